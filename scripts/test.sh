#!/usr/bin/env bash
# Builds Kelvara and runs every test:
#   1. the README's run command exactly as a newcomer runs it, without a display, checking the
#      picture of the window it writes;
#   2. the plain stage in the run command's Release build: every test, and no compiler warning in
#      the build log (the user's build does not stop on warnings, so this stage catches them);
#   3. the same tests built with -Werror under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. each fuzz target for a bounded time.
# Every stage runs even when an earlier one failed, so that one failure does not hide what the
# later stages find; the end lists each stage's result and time, and the command fails if any
# stage did.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh || exit 1

jobs=$(nproc)
export LC_ALL=C

private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT

# Fails when a build log holds a compiler warning.
check_no_warnings() {
    if grep -E "warning:" "$1"; then
        echo "FAILED: the build above has compiler warnings (see $1)"
        return 1
    fi
}

run_command_stage() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$private" ./scripts/run.sh 2>&1 \
        | tee "$private/run.log" || return 1
    check_no_warnings "$private/run.log" || return 1
    picture=$(sed -n 's/^kelvara: no display found; the start-up window is in //p' "$private/run.log")
    if [ -z "$picture" ] || [ "$(dirname "$picture")" != "$private" ]; then
        echo "FAILED: the run command did not say where it wrote the window's picture in its TMPDIR"
        return 1
    fi
    cp "$picture" "$private/start-up.png"
}

plain_stage() {
    export QT_QPA_PLATFORM=offscreen
    cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARA_BENCH=ON >/dev/null \
        || return 1
    cmake --build build/run -j "$jobs" 2>&1 | tee "$private/build.log" || return 1
    check_no_warnings "$private/build.log" || return 1
    local failed=0
    if [ -f "$private/start-up.png" ]; then
        build/run/src/desktop/kelvara --screenshot "$private/reference.png" \
            && build/run/tests/check_window_picture "$private/start-up.png" "$private/reference.png" || failed=1
    fi
    ctest --test-dir build/run -j "$jobs" --output-on-failure || failed=1
    return $failed
}

# Runs one test program with all its tests in one process: under the sanitizers a process takes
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

sanitizer_stage() {
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
    # Line tables are all a sanitizer's report needs (-g1): the build and its links take less time.
    cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKELVARA_SANITIZE=ON \
        -DKELVARA_BENCH=OFF -DKELVARA_WERROR=ON >/dev/null || return 1
    cmake --build build/sanitize -j "$jobs" || return 1
    find build/sanitize/tests -maxdepth 2 -type f -name '*_test' -perm -u+x | sort \
        | xargs -P "$jobs" -I{} bash -c 'run_test_program "$1"' _ {}
}

fuzz_stage() {
    ./scripts/fuzz.sh 10
}

results=()
failures=0
run_stage() {
    local name=$1 start=$SECONDS outcome=passed
    echo "== $name"
    # Each stage in its own shell: what one exports or changes does not reach the next.
    ( "$2" ) || { outcome=FAILED; failures=$((failures + 1)); }
    results+=("$(printf '%-38s %-7s %5d s' "$name" "$outcome" $((SECONDS - start)))")
}

run_stage "run command (Release build, picture)" run_command_stage
run_stage "plain build and tests" plain_stage
run_stage "sanitizer build and tests" sanitizer_stage
run_stage "fuzz build and runs" fuzz_stage

echo "== stages"
printf '%s\n' "${results[@]}"
if [ "$failures" -gt 0 ]; then
    echo "$failures of ${#results[@]} stages failed"
    exit 1
fi
echo "all ${#results[@]} stages passed"
