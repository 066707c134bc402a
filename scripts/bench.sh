#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark (not part of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SORVAN_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVAN_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
