#!/usr/bin/env bash
# Builds Kelvara and runs every test:
#   1. the README's run command exactly as a newcomer runs it, without a display, checking the
#      picture of the window it writes;
#   2. the plain stage in the run command's Release build: every test, and no compiler warning in
#      the build log (the user's build does not stop on warnings, so this stage catches them);
#   3. the same tests built with -Werror under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. each fuzz target for a bounded time.
# Prints the time of each stage at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
export LC_ALL=C
timings=()
stage_start=$SECONDS
finish_stage() {
    timings+=("$(printf '%-34s %5d s' "$1" $((SECONDS - stage_start)))")
    stage_start=$SECONDS
}
# Fails when a build log holds a compiler warning.
check_no_warnings() {
    if grep -E "warning:" "$1"; then
        echo "FAILED: the build above has compiler warnings (see $1)"
        return 1
    fi
}

private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT

echo "== run command without a display"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$private" ./scripts/run.sh 2>&1 \
    | tee "$private/run.log"
check_no_warnings "$private/run.log"
picture=$(sed -n 's/^kelvara: no display found; the start-up window is in //p' "$private/run.log")
if [ -z "$picture" ] || [ "$(dirname "$picture")" != "$private" ]; then
    echo "FAILED: the run command did not say where it wrote the window's picture in its TMPDIR"
    exit 1
fi
finish_stage "run command (Release build, picture)"

echo "== plain build (the run command's Release build, all targets)"
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARA_BENCH=ON >/dev/null
cmake --build build/run -j "$jobs" 2>&1 | tee "$private/build.log"
check_no_warnings "$private/build.log"
build/run/src/desktop/kelvara --screenshot "$private/reference.png"
build/run/tests/check_window_picture "$picture" "$private/reference.png"
ctest --test-dir build/run -j "$jobs" --output-on-failure
finish_stage "plain build and tests"

echo "== sanitizer build (address, undefined)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
# Line tables are all a sanitizer's report needs (-g1): the build and its links take less time.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKELVARA_SANITIZE=ON \
    -DKELVARA_BENCH=OFF -DKELVARA_WERROR=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
# Here each test program runs all its tests in one process: under the sanitizers a process takes
# a good part of a second to start, which one process per test would pay more than a thousand times.
run_test_program() {
    local log
    log=$(mktemp)
    if "$1" >"$log" 2>&1; then
        echo "ok      $1 ($(grep -c '^\[       OK \]' "$log") tests)"
    else
        echo "FAILED  $1"
        cat "$log"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}
export -f run_test_program
find build/sanitize/tests -maxdepth 2 -type f -name '*_test' -perm -u+x | sort \
    | xargs -P "$jobs" -I{} bash -c 'run_test_program "$1"' _ {}
finish_stage "sanitizer build and tests"

echo "== fuzzing"
./scripts/fuzz.sh 10
finish_stage "fuzz build and runs"

echo "== stage times"
printf '%s\n' "${timings[@]}"
