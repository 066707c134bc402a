#!/usr/bin/python3
"""Draws the longitudinal profile of a job's result as a PNG picture.

    draw_profile.py OUT.dxf OUT.png

The picture is framed on the profile table (the insert on the profile table
layer) so that its texts can be read; ezdxf's drawing add-on with matplotlib.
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
# Drawing units across the picture.
FRAME_WIDTH = 360.0


def main(dxf, png):
    # Fonts the drawing names but the machine lacks fall back quietly.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    doc = ezdxf.readfile(dxf)
    msp = doc.modelspace()
    tables = msp.query(f'INSERT[layer=="{TABLE_LAYER}"]')
    if not len(tables):
        sys.exit(f"draw_profile: {dxf} holds no profile table")
    box = bbox.extents(tables, fontless=True)
    # The start of the profile: the title, the band captions and the first
    # stations, at a scale where the table's texts can be read.
    width = min(box.size.x, FRAME_WIDTH)
    height = min(box.size.y, width * 0.6)
    left, bottom = box.extmin.x - 5, box.extmin.y - 5
    figure = plt.figure(figsize=(16, 16 * height / width), dpi=150)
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
    figure.savefig(png, dpi=150, facecolor="white")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
