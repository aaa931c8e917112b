#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for SECONDS (default 20), starting from its seed corpus in
# fuzz/corpus/<target>. Fails on any crash, leak, timeout or sanitizer report.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(field_reader settings_file data_file grain_age_file binomfit_file elevation_file scenario_file age_table_file bedrock_samples)

export LC_ALL=C
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"

echo "== fuzz build (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARA_FUZZ=ON -DKELVARA_BENCH=OFF -DKELVARA_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_targets

summary=()
failed=0
for target in "${targets[@]}"; do
    work="build/fuzz/work/$target"
    artifacts="build/fuzz/artifacts/$target"
    rm -rf "$work" && mkdir -p "$work" "$artifacts"
    log="build/fuzz/$target.log"
    echo "== fuzz $target for ${seconds}s"
    # New inputs go to the work folder (first corpus argument); the seeds stay untouched.
    if build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 \
        && ! grep -q "runtime error:" "$log"; then
        outcome=ok
    else
        outcome=FAILED
        failed=1
        tail -n 40 "$log"
        ls "$artifacts"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$(printf '%-16s %10s executions  %s' "$target" "${runs:-?}" "$outcome")")
done

echo "== fuzz summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
