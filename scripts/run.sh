#!/usr/bin/env bash
# Builds Kelvara and runs its main job on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/run -j "$(nproc)"
exec ./build/run/src/kelvara-cli synth "$@"
