#!/usr/bin/env bash
# Writes what the program prints for a fixed set of inputs into OUT, so that a change meant to keep
# behaviour can be checked with `diff -r` against a snapshot taken before it: the dumps of every
# docs/*.replay script, the dumps of the app tests' replays, and the JSON of each kelvara-cli example
# of the README (files they write go to OUT/files instead of /tmp).
# Usage: scripts/snapshot-outputs.sh BUILD OUT     (BUILD: a configured and built build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
out=$(realpath -m "$2")
rm -rf "$out" && mkdir -p "$out/replay" "$out/app-tests" "$out/cli" "$out/files/plots"
export LC_ALL=C QT_QPA_PLATFORM=offscreen
cli="$build/src/kelvara-cli"
tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

for script in docs/*.replay; do
    (cd docs && "$cli" replay "$(basename "$script")") >"$out/replay/$(basename "$script" .replay).jsonl" 2>&1 || true
done

KELVARA_RECORD_DUMPS="$out/app-tests" "$build/tests/app_test" >/dev/null 2>&1 || true

number=0
grep -E '^\$cli ' README.md | sed -e 's/ *#.*$//' -e 's/^\$cli //' | while read -r example; do
    [[ $example == replay* ]] && continue
    number=$((number + 1))
    example=${example//\/tmp/$out/files}
    { echo "\$ kelvara-cli $example"; eval "\"$cli\" $example" 2>&1; echo "exit $?"; } \
        >"$out/cli/$(printf '%02d' "$number").txt" || true
done
# The build folder, OUT and the build's source tree are written as BUILD, OUT and TREE, so that
# snapshots taken from two checkouts or into two folders compare equal.
find "$out" -type f \( -name '*.jsonl' -o -name '*.txt' \) \
    -exec sed -i -e "s|$build|BUILD|g" -e "s|$out|OUT|g" -e "s|$tree|TREE|g" {} +
echo "outputs of $(ls "$out"/*/ | wc -l) runs in $out"
