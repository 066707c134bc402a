#!/usr/bin/env bash
# Compiles every target (programs, tests, fuzz replays, benchmarks) the way a
# plain CMake build does: no preset, no unity sources, no precompiled headers.
# The test build merges units and forces common headers into them, which hides
# a file that does not include what it uses; this build does not. Nothing is
# run: -O0 and no debug information keep it short, ccache keeps it cheap when
# little changed. SORVAN_JOBS sets the number of jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SORVAN_PLAIN_DIR:-build-plain}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Plain \
    -DCMAKE_C_FLAGS_PLAIN="-O0 -g0" -DCMAKE_CXX_FLAGS_PLAIN="-O0 -g0" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
    -DSORVAN_BUILD_TESTS=ON -DSORVAN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${SORVAN_JOBS:-$(nproc)}"
echo "plain build: every target compiled"
