#!/usr/bin/python3
"""Draws the longitudinal profile of a job's result as a PNG picture.

    draw_profile.py OUT.dxf OUT.png

The picture is framed on the whole drawn profile (its insert on the profile
table layer: the ground line above its band table).
"""
import sys

import drawn_tables

plt = drawn_tables.pyplot()

# The picture's width in inches and its resolution.
WIDTH_INCHES = 16
DPI = 150


def main(dxf, png):
    doc = drawn_tables.read(dxf)
    longitudinal, _ = drawn_tables.tables(doc)
    if not longitudinal:
        sys.exit(f"draw_profile: {dxf} holds no longitudinal profile table")
    box = drawn_tables.extents(longitudinal)
    margin = 0.02 * max(box.size.x, box.size.y)
    width, height = box.size.x + 2 * margin, box.size.y + 2 * margin
    left, bottom = box.extmin.x - margin, box.extmin.y - margin
    figure = plt.figure(figsize=(WIDTH_INCHES, WIDTH_INCHES * height / width), dpi=DPI)
    axes = figure.add_axes([0, 0, 1, 1])
    drawn_tables.draw(doc, longitudinal, axes)
    axes.set_xlim(left, left + width)
    axes.set_ylim(bottom, bottom + height)
    drawn_tables.save(figure, png, DPI)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
