#!/usr/bin/python3
"""Draws the longitudinal profile of a job's result as a PNG picture.

    draw_profile.py OUT.dxf OUT.png

The picture is framed on the whole drawn profile (the insert on the profile
table layer: the ground line above its band table); ezdxf's drawing add-on
with matplotlib.
"""
import logging
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf import bbox  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402

TABLE_LAYER = "PROFILE_TABLES"
# The picture's width in inches and its resolution.
WIDTH_INCHES = 16
DPI = 150


def main(dxf, png):
    # Fonts the drawing names but the machine lacks fall back quietly.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    doc = ezdxf.readfile(dxf)
    msp = doc.modelspace()
    tables = msp.query(f'INSERT[layer=="{TABLE_LAYER}"]')
    if not len(tables):
        sys.exit(f"draw_profile: {dxf} holds no profile table")
    box = bbox.extents(tables, fontless=True)
    margin = 0.02 * max(box.size.x, box.size.y)
    width, height = box.size.x + 2 * margin, box.size.y + 2 * margin
    left, bottom = box.extmin.x - margin, box.extmin.y - margin
    figure = plt.figure(figsize=(WIDTH_INCHES, WIDTH_INCHES * height / width), dpi=DPI)
    axes = figure.add_axes([0, 0, 1, 1])
    context = RenderContext(doc)
    context.set_current_layout(msp)
    # Dark lines on white paper: colour 7 is drawn black.
    context.current_layout_properties.set_colors("#ffffff")
    backend = MatplotlibBackend(axes, adjust_figure=False)
    Frontend(context, backend).draw_entities(tables)
    backend.finalize()
    axes.set_xlim(left, left + width)
    axes.set_ylim(bottom, bottom + height)
    figure.savefig(png, dpi=DPI, facecolor="white")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
