#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark (not part of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SORVAN_BENCH_DIR:-build-bench}
cmake --preset bench -B "$build"
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
