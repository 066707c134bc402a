#!/usr/bin/python3
"""Draws the survey points of a point job's result as a PNG picture.

    draw_points.py OUT.dxf OUT.png

The picture is framed on the drawn points (layers SURVEY_POINTS and
SURVEY_TEXTS) and shows the road axis (layer AXIS) under them in light grey.
"""
import sys

import drawn_tables

plt = drawn_tables.pyplot()

POINT_LAYERS = ("SURVEY_POINTS", "SURVEY_TEXTS")
# The labels are drawn in a narrow font, near the CAD fonts whose widths the
# label placement estimates (matplotlib's default font is far wider).
LABEL_FONT = "DejaVuSansCondensed.ttf"
LIGHT_GREY = 9
# The picture's width in inches and its resolution.
WIDTH_INCHES = 12
DPI = 150


def points(doc):
    """The drawn points' circles and label texts."""
    return [e for e in doc.modelspace() if e.dxf.layer in POINT_LAYERS]


def main(dxf, png):
    doc = drawn_tables.read(dxf)
    doc.styles.get("STANDARD").dxf.font = LABEL_FONT
    drawn = points(doc)
    if not drawn:
        sys.exit(f"draw_points: {dxf} holds no drawn points")
    box = drawn_tables.extents(drawn)
    margin = 0.03 * max(box.size.x, box.size.y)
    width, height = box.size.x + 2 * margin, box.size.y + 2 * margin
    left, bottom = box.extmin.x - margin, box.extmin.y - margin
    figure = plt.figure(figsize=(WIDTH_INCHES, WIDTH_INCHES * height / width), dpi=DPI)
    axes = figure.add_axes([0, 0, 1, 1])
    axis = list(doc.modelspace().query('LWPOLYLINE[layer=="AXIS"]'))
    for line in axis:
        line.dxf.color = LIGHT_GREY
    drawn_tables.draw(doc, axis + drawn, axes)
    axes.set_xlim(left, left + width)
    axes.set_ylim(bottom, bottom + height)
    drawn_tables.save(figure, png, DPI)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
