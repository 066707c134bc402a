#!/usr/bin/python3
"""Makes examples/survey_points.coo: survey points along the road axis of
road.dxf, their levels taken from the same window of the Jacksboro fault
elevation model (python-matplotlib-data) on the terrain's triangles.

One blank-separated line a point: name, northing, easting, level and code.
The axis stations every 50 m are points 1, 2, ... (code AX); terrain points
30 m to the left (code TL) and to the right (code TR) of every second station
are L1, L2, ... and R1, R2, ...; the axis's start was surveyed twice, the
second time as point CHK (code CK) within a centimetre of point 1, so that
the drawing removes it as a common point.

Run with Debian's own interpreter, python3-ezdxf and python3-numpy:
    /usr/bin/python3 examples/make_survey_points.py [OUT.coo]
"""
import math
import sys

import ezdxf
from ezdxf import path

from make_road_drawing import AXIS, grid, level_at

STATION_INTERVAL = 50.0
SIDE_OFFSET = 30.0


def axis_points():
    """The axis flattened to points 1 cm apart at most, with their chainages."""
    doc = ezdxf.new()
    axis = doc.modelspace().add_lwpolyline(AXIS, format="xyb")
    points = [(v.x, v.y) for v in path.make_path(axis).flattening(0.01)]
    chainages = [0.0]
    for a, b in zip(points, points[1:]):
        chainages.append(chainages[-1] + math.dist(a, b))
    return points, chainages


def station(points, chainages, at):
    """The plan point at chainage `at` and the unit vector to the left there."""
    for i in range(1, len(points)):
        if chainages[i] >= at or i == len(points) - 1:
            (ax, ay), (bx, by) = points[i - 1], points[i]
            length = chainages[i] - chainages[i - 1]
            t = 0.0 if length == 0 else min(1.0, (at - chainages[i - 1]) / length)
            return (ax + t * (bx - ax), ay + t * (by - ay)), (-(by - ay) / length,
                                                              (bx - ax) / length)
    raise ValueError(at)


def survey_points():
    window, cell_x, cell_y = grid()
    points, chainages = axis_points()

    def point(name, x, y, code):
        return name, y, x, level_at(window, cell_x, cell_y, x, y), code

    result = []
    count = int(chainages[-1] // STATION_INTERVAL) + 1
    for k in range(count):
        (x, y), (lx, ly) = station(points, chainages, k * STATION_INTERVAL)
        result.append(point(str(k + 1), x, y, "AX"))
        if k % 2 == 0:
            result.append(point(f"L{k // 2 + 1}", x + SIDE_OFFSET * lx, y + SIDE_OFFSET * ly, "TL"))
            result.append(point(f"R{k // 2 + 1}", x - SIDE_OFFSET * lx, y - SIDE_OFFSET * ly, "TR"))
    first = result[0]
    result.append(("CHK", first[1] + 0.004, first[2] - 0.003, first[3] + 0.002, "CK"))
    return result


def main(out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for name, north, east, level, code in survey_points():
            f.write(f"{name} {north:.3f} {east:.3f} {level:.3f} {code}\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "survey_points.coo")
