#!/usr/bin/python3
"""Makes examples/road.dxf: a window of the Jacksboro fault elevation model
(python-matplotlib-data) as 3DFACEs, a road axis across it (two straights and
one arc) and survey point blocks with name, level and code attributes at the
axis's vertices.

Run with Debian's own interpreter and python3-ezdxf:
    /usr/bin/python3 examples/make_road_drawing.py [OUT.dxf]
"""
import math
import sys

import ezdxf
import numpy as np

SOURCE = "/usr/share/matplotlib/mpl-data/sample_data/jacksboro_fault_dem.npz"
# The window of grid cells taken: rows and columns from the northern corner.
ROW0, COL0, ROWS, COLS = 160, 160, 12, 12
EARTH_RADIUS = 6371000.0
# The road axis: a straight, an arc to the left (bulge), a straight; x, y, bulge.
AXIS = [(120.0, 150.0, 0.0), (420.0, 300.0, 0.25), (620.0, 600.0, 0.0), (720.0, 950.0, 0.0)]


def grid():
    data = np.load(SOURCE)
    elevation = data["elevation"].astype(float)
    latitude = math.radians((float(data["ymin"]) + float(data["ymax"])) / 2)
    # Grid spacing in degrees turned into metres at the model's latitude.
    cell_x = math.radians(float(data["dx"])) * EARTH_RADIUS * math.cos(latitude)
    cell_y = math.radians(float(data["dy"])) * EARTH_RADIUS
    window = elevation[ROW0 : ROW0 + ROWS + 1, COL0 : COL0 + COLS + 1]
    return window, cell_x, cell_y


def node(window, cell_x, cell_y, row, col):
    # Row 0 is the northern edge: y grows southward rows down.
    return (col * cell_x, (ROWS - row) * cell_y, window[row, col])


def level_at(window, cell_x, cell_y, x, y):
    """The terrain's level at (x, y) on the triangles the faces make."""
    u, v = x / cell_x, ROWS - y / cell_y
    col, row = min(int(u), COLS - 1), min(int(v), ROWS - 1)
    fu, fv = u - col, v - row
    z00, z01 = window[row, col], window[row, col + 1]
    z10, z11 = window[row + 1, col], window[row + 1, col + 1]
    # Cells are split along the diagonal from (row, col) to (row+1, col+1).
    if fu >= fv:
        return z00 + fu * (z01 - z00) + fv * (z11 - z01)
    return z00 + fv * (z10 - z00) + fu * (z11 - z10)


def main(out):
    window, cell_x, cell_y = grid()
    doc = ezdxf.new("R2000")
    doc.layers.add("TERRAIN", color=8)
    doc.layers.add("AXIS", color=1)
    doc.layers.add("POINTS", color=3)
    msp = doc.modelspace()
    for row in range(ROWS):
        for col in range(COLS):
            a = node(window, cell_x, cell_y, row, col)
            b = node(window, cell_x, cell_y, row, col + 1)
            c = node(window, cell_x, cell_y, row + 1, col + 1)
            d = node(window, cell_x, cell_y, row + 1, col)
            msp.add_3dface([a, b, c, c], dxfattribs={"layer": "TERRAIN"})
            msp.add_3dface([a, c, d, d], dxfattribs={"layer": "TERRAIN"})

    axis = AXIS
    msp.add_lwpolyline(axis, format="xyb", dxfattribs={"layer": "AXIS"})

    block = doc.blocks.new("PT")
    block.add_circle((0, 0), 0.5)
    for tag, dy in (("NAME", 0.0), ("Z", -1.0), ("CODE", -2.0)):
        block.add_attdef(tag, (0.6, dy), dxfattribs={"height": 0.5})
    for number, (x, y, _) in enumerate(axis, start=1):
        z = level_at(window, cell_x, cell_y, x, y)
        insert = msp.add_blockref("PT", (x, y, z), dxfattribs={"layer": "POINTS"})
        code = "AX" if number in (1, len(axis)) else "TP"
        for tag, text in (("NAME", f"P{number}"), ("Z", f"{z:.2f}"), ("CODE", code)):
            insert.add_attrib(tag, text, (x + 0.6, y), dxfattribs={"height": 0.5})
    doc.saveas(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "road.dxf")
