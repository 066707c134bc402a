#!/usr/bin/env bash
# Sorvan's main job end to end: installs what is missing, builds an optimised
# tree in build-job, runs the profile job of examples/ in the stand-in CAD
# host (OUT.dxf) and draws the longitudinal profile (OUT.png) and the cross
# sections (OUT-sections.png) it made; then the point job (OUT-points.dxf) and
# the points it drew (OUT-points.png). SORVAN_JOBS sets how many jobs build.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build's packages are those of scripts/test.sh; the picture needs matplotlib.
SORVAN_EXTRA_PACKAGES=python3-matplotlib SORVAN_INSTALL_ONLY=1 ./scripts/test.sh

build=${SORVAN_JOB_DIR:-build-job}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVAN_SANITIZE=OFF \
    -DSORVAN_BUILD_TESTS=OFF
cmake --build "$build" -j "${SORVAN_JOBS:-$(nproc)}" --target cadhost sorvan_plugins Sorvan

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 examples/run_profile_job.py --cadhost "$build/bin/cadhost" \
    --plugin "$build/bin/plugins/SRNal64.dll" --sorvan "$build/bin/Sorvan" \
    --drawing examples/road.dxf --out OUT.dxf --work "$work"
/usr/bin/python3 examples/draw_profile.py OUT.dxf OUT.png
/usr/bin/python3 examples/draw_sections.py OUT.dxf OUT-sections.png
/usr/bin/python3 examples/run_point_job.py --cadhost "$build/bin/cadhost" \
    --plugin "$build/bin/plugins/SRNal64.dll" --sorvan "$build/bin/Sorvan" \
    --drawing examples/road.dxf --out OUT-points.dxf --work "$work/points"
/usr/bin/python3 examples/draw_points.py OUT-points.dxf OUT-points.png
echo "wrote OUT.dxf, OUT.png, OUT-sections.png, OUT-points.dxf and OUT-points.png"
