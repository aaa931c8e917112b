#!/usr/bin/env bash
# Builds Kelvara and starts the desktop program with its demo data. Without a display it says
# so and writes a picture of the start-up window instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARA_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target kelvara
exec ./build/run/src/desktop/kelvara "$@"
