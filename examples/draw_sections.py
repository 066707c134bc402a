#!/usr/bin/python3
"""Draws the cross sections of a job's result as one PNG picture.

    draw_sections.py OUT.dxf OUT-sections.png

The sections stand in a grid, in the order of their numbers, row by row, all
at one scale and each framed alike about its insertion point, so that their
axis lines line up in every column as in the drawing's stack.
"""
import math
import statistics
import sys

import drawn_tables

plt = drawn_tables.pyplot()

COLUMNS = 3
# The cross sections' data texts come out this many pixels high.
TEXT_PIXELS = 12
DPI = 100
# Room around each section, as a share of its frame.
MARGIN = 0.04


def text_height(doc, inserts):
    """The most common text height of the sections' tables, in drawing units."""
    heights = [
        text.dxf.height * insert.dxf.xscale
        for insert in inserts
        for text in doc.blocks[insert.dxf.name].query("TEXT")
    ]
    return statistics.mode(heights)


def frame(inserts):
    """The box about the insertion point that holds every section:
    (left, bottom, right, top) relative to it."""
    left = bottom = math.inf
    right = top = -math.inf
    for insert in inserts:
        box = drawn_tables.extents([insert])
        x, y = insert.dxf.insert.x, insert.dxf.insert.y
        left, bottom = min(left, box.extmin.x - x), min(bottom, box.extmin.y - y)
        right, top = max(right, box.extmax.x - x), max(top, box.extmax.y - y)
    width, height = right - left, top - bottom
    return (left - MARGIN * width, bottom - MARGIN * height,
            right + MARGIN * width, top + MARGIN * height)


def main(dxf, png):
    doc = drawn_tables.read(dxf)
    _, sections = drawn_tables.tables(doc)
    if not sections:
        sys.exit(f"draw_sections: {dxf} holds no cross-section table")
    left, bottom, right, top = frame(sections)
    width, height = right - left, top - bottom
    pixels_per_unit = TEXT_PIXELS / text_height(doc, sections)
    rows = math.ceil(len(sections) / COLUMNS)
    figure = plt.figure(figsize=(COLUMNS * width * pixels_per_unit / DPI,
                                 rows * height * pixels_per_unit / DPI), dpi=DPI)
    for k, insert in enumerate(sections):
        row, column = divmod(k, COLUMNS)
        axes = figure.add_axes([column / COLUMNS, 1 - (row + 1) / rows, 1 / COLUMNS, 1 / rows])
        axes.set_axis_off()
        drawn_tables.draw(doc, [insert], axes)
        x, y = insert.dxf.insert.x, insert.dxf.insert.y
        axes.set_xlim(x + left, x + right)
        axes.set_ylim(y + bottom, y + top)
    drawn_tables.save(figure, png, DPI)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
