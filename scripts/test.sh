#!/usr/bin/env bash
# Builds Kelvara twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# every test in both builds; then runs each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
export LC_ALL=C
export QT_QPA_PLATFORM=offscreen

echo "== plain build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure

echo "== sanitizer build (address, undefined)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON -DKELVARA_BENCH=OFF >/dev/null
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

echo "== fuzzing"
./scripts/fuzz.sh 20
