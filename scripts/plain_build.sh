#!/usr/bin/env bash
# Compiles every target (programs, tests, fuzz replays, benchmarks) the way a
# plain CMake build does: no preset, no unity sources, no precompiled headers.
# The test build merges units and forces common headers into them, which hides
# a file that does not include what it uses; this build does not. It only
# checks: each source is compiled with -fsyntax-only (what a missing include
# breaks), its object and every library and program are empty files, and
# nothing is run. ccache keeps it cheap when little changed. SORVAN_JOBS sets
# the number of jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SORVAN_PLAIN_DIR:-build-plain}
check='-fsyntax-only <SOURCE> && touch <OBJECT>'
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Plain \
    -DCMAKE_C_FLAGS_PLAIN="-O0 -g0" -DCMAKE_CXX_FLAGS_PLAIN="-O0 -g0" \
    "-DCMAKE_CXX_COMPILE_OBJECT=<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> $check" \
    "-DCMAKE_C_COMPILE_OBJECT=<CMAKE_C_COMPILER> <DEFINES> <INCLUDES> <FLAGS> $check" \
    "-DCMAKE_CXX_LINK_EXECUTABLE=touch <TARGET>" "-DCMAKE_C_LINK_EXECUTABLE=touch <TARGET>" \
    "-DCMAKE_CXX_CREATE_SHARED_LIBRARY=touch <TARGET>" \
    "-DCMAKE_CXX_CREATE_SHARED_MODULE=touch <TARGET>" \
    "-DCMAKE_CXX_ARCHIVE_CREATE=touch <TARGET>" "-DCMAKE_CXX_ARCHIVE_APPEND=touch <TARGET>" \
    "-DCMAKE_CXX_ARCHIVE_FINISH=true" "-DCMAKE_C_ARCHIVE_CREATE=touch <TARGET>" \
    "-DCMAKE_C_ARCHIVE_APPEND=touch <TARGET>" "-DCMAKE_C_ARCHIVE_FINISH=true" \
    -DSORVAN_BUILD_TESTS=ON -DSORVAN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${SORVAN_JOBS:-$(nproc)}"
echo "plain build: every target compiled"
