"""The profile tables a job drew, and their drawing into matplotlib axes.

Sorvan draws each profile as an insert of an anonymous block on the profile
table layer: the longitudinal profile carries its title word LONGITUDINAL, the
cross sections their number and chainage ("7 [Km0+300.000m]"). Pictures are
drawn with ezdxf's drawing add-on and matplotlib (Debian's own Python 3 with
python3-ezdxf, python3-matplotlib and python3-pil); the tables are found with ezdxf alone.
"""
import logging
import re

TABLE_LAYER = "PROFILE_TABLES"
LONGITUDINAL_TITLE = "LONGITUDINAL"
SECTION_CAPTION = re.compile(r"^(\d+) \[(.*)\]$")


def block_texts(doc, insert):
    return [text.dxf.text for text in doc.blocks[insert.dxf.name].query("TEXT")]


def section_caption(doc, insert):
    """The number and the chainage text of a cross section's table, or None."""
    for text in block_texts(doc, insert):
        match = SECTION_CAPTION.match(text)
        if match:
            return int(match.group(1)), match.group(2)
    return None


def tables(doc):
    """The longitudinal profiles' inserts and the cross sections' inserts, the
    latter in the order of their numbers."""
    inserts = doc.modelspace().query(f'INSERT[layer=="{TABLE_LAYER}"]')
    longitudinal = [i for i in inserts if LONGITUDINAL_TITLE in block_texts(doc, i)]
    sections = [i for i in inserts if section_caption(doc, i)]
    sections.sort(key=lambda i: section_caption(doc, i)[0])
    return longitudinal, sections


def pyplot():
    """matplotlib's pyplot drawing into files only."""
    # Fonts the drawing names but the machine lacks fall back quietly.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot

    return matplotlib.pyplot


def extents(entities):
    from ezdxf import bbox

    return bbox.extents(entities, fontless=True)


def draw(doc, entities, axes):
    """Draws the entities into the axes, dark lines on white paper."""
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    context = RenderContext(doc)
    context.set_current_layout(doc.modelspace())
    # Colour 7 is drawn black.
    context.current_layout_properties.set_colors("#ffffff")
    backend = MatplotlibBackend(axes, adjust_figure=False)
    Frontend(context, backend).draw_entities(entities)
    backend.finalize()


def save(figure, png, dpi):
    """Writes the figure as a PNG of 16 colours: line drawings on white need
    no more, and the file is a fraction of the size."""
    import io

    from PIL import Image

    buffer = io.BytesIO()
    figure.savefig(buffer, format="png", dpi=dpi, facecolor="white")
    buffer.seek(0)
    Image.MAX_IMAGE_PIXELS = None
    with Image.open(buffer) as picture:
        picture.convert("RGB").quantize(colors=16, method=Image.Quantize.FASTOCTREE).save(
            png, optimize=True)


def read(dxf):
    import ezdxf

    return ezdxf.readfile(dxf)
