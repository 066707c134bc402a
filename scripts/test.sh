#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, every unit on its own, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libclang-rt-dev ccache pkg-config qt6-base-dev libgl-dev libgtest-dev
          libgmock-dev libbenchmark-dev libboost-dev qt6-svg-dev libfontconfig-dev libxlsxwriter-dev
          libzip-dev libicu-dev libxcb1-dev lld fonts-dejavu-core fonts-liberation2 python3-ezdxf locales)
# Forms on a real X server: the screen, its window manager, xprop and
# xwininfo, and xdotool for the pointer and keys of the typing tests and to
# close the windows of the modes started from the CAD host with Escape.
packages+=(xvfb openbox x11-utils xdotool)
# LibreOffice turns the RTF reports into PDF; the tests read both back with
# poppler's pdftotext and unrtf.
packages+=(libreoffice-writer-nogui poppler-utils unrtf)
# The update service: HTTPS, signatures, and the local HTTPS server of its tests.
packages+=(libcurl4-openssl-dev libsodium-dev libcpp-httplib-dev libssl-dev)
# libacl reads the access control list of the program folder and its parents.
packages+=(libacl1-dev)
# The printers are asked through the printing system's client library.
packages+=(libcups2-dev)
# strace answers one call of the update's installation with an error.
packages+=(strace)
# Other scripts add their own packages and stop after the installation.
packages+=(${SORVAN_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    # Installing takes root's rights: through sudo for any other user.
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ -z "${SORVAN_INSTALL_ONLY:-}" ] || exit 0

build=${SORVAN_BUILD_DIR:-build-test}
jobs=${SORVAN_JOBS:-$(nproc)}
# The test preset (CMakePresets.json): clang with the sanitizers, line tables
# only (all a sanitizer report needs) and the LLVM linker. Every unit is
# compiled on its own, as a plain CMake build does (no unity sources, no
# precompiled headers), so the same build finds a file that does not include
# what it uses; the benchmarks are compiled and linked too (scripts/bench.sh
# runs them, optimised).
cmake --preset test -B "$build"
# The compiler spends a fifth of its time faulting in fresh memory a page at
# a time; glibc's heap on transparent huge pages (where the kernel offers
# them on request) cuts that to a few faults per 2 MiB.
GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1 \
    cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

# The forms on a real screen once more, from an optimised build with the
# system's compiler (the optimised preset: GCC at -O2, unity sources, warnings
# as errors): a window's events come in another order there, and a test that
# passes in one build only fails here.
optimised=${SORVAN_OPTIMISED_BUILD_DIR:-build-optimised}
cmake --preset optimised -B "$optimised"
GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1 \
    cmake --build "$optimised" -j "$jobs" --target real_screen_tests
ctest --test-dir "$optimised" --output-on-failure --timeout 600 -R '^real_x_forms$'
