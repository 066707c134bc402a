#!/usr/bin/python3
"""Makes the block drawings Sorvan's default configuration names, as the CAD
host reads them: a block "NAME.dwg" is read from the drawing "NAME.dxf" beside
it, whose model space becomes the block (base point 0,0). The stand-in host
draws each one with entmake and writes it:

    make_support_drawings.py CADHOST FOLDER

- Pnt: the survey point, a circle 1 unit across with the attributes NAME, Z
  and CODE (drawing units).
- Decliv, DeclivInch: the mark at a change of slope in the band of slopes, a
  stem 10 mm high under a circle 4 mm across, its right half filled (paper
  millimetres; the Inch form in inches).
- CartExLong, CartExLongInch: the example title block of the longitudinal
  sheets, 60 x 180 mm hanging down and to the left of its insertion point (the
  frame's top right corner), with the attributes NO_PLAN, SCALE_LENGTH and
  SCALE_ELEV.
- CartExTran, CartExTranInch: the example title block of the cross-section
  sheets, 170 x 36 mm up and to the left of its insertion point (the frame's
  bottom right corner), with the attributes SHEET and SCALE.
"""
import os
import subprocess
import sys

MM_PER_INCH = 25.4


def lisp_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def point(x, y, scale):
    return f"{x * scale:.6f} {y * scale:.6f} 0.0"


def line(x1, y1, x2, y2, scale):
    return (f"(entmake (list '(0 . \"LINE\") '(8 . \"0\") '(10 {point(x1, y1, scale)})"
            f" '(11 {point(x2, y2, scale)})))")


def circle(x, y, radius, scale):
    return (f"(entmake (list '(0 . \"CIRCLE\") '(8 . \"0\") '(10 {point(x, y, scale)})"
            f" (cons 40 {radius * scale:.6f})))")


def polyline(vertices, scale, closed=False, width=0.0, bulges=None):
    groups = [f"'(90 . {len(vertices)})", f"'(70 . {1 if closed else 0})",
              f"(cons 43 {width * scale:.6f})"]
    for i, (x, y) in enumerate(vertices):
        groups.append(f"'(10 {x * scale:.6f} {y * scale:.6f})")
        if bulges:
            groups.append(f"'(42 . {bulges[i]:.6f})")
    return ("(entmake (list '(0 . \"LWPOLYLINE\") '(100 . \"AcDbEntity\") '(8 . \"0\")"
            " '(100 . \"AcDbPolyline\") " + " ".join(groups) + "))")


def text(x, y, height, value, scale):
    return (f"(entmake (list '(0 . \"TEXT\") '(8 . \"0\") '(10 {point(x, y, scale)})"
            f" (cons 40 {height * scale:.6f}) (cons 1 {lisp_text(value)})))")


def attribute(x, y, height, tag, prompt, value, scale, invisible=False):
    return (f"(entmake (list '(0 . \"ATTDEF\") '(8 . \"0\") '(10 {point(x, y, scale)})"
            f" (cons 40 {height * scale:.6f}) (cons 1 {lisp_text(value)})"
            f" (cons 3 {lisp_text(prompt)}) (cons 2 {lisp_text(tag)})"
            f" '(70 . {1 if invisible else 0})))")


def point_block():
    scale = 1.0
    return [circle(0, 0, 0.5, scale),
            attribute(0.6, 0.0, 0.5, "NAME", "Point name", "", scale),
            attribute(0.6, -1.0, 0.5, "Z", "Level", "", scale),
            attribute(0.6, -2.0, 0.5, "CODE", "Code", "", scale)]


def slope_block(scale):
    # A polyline 2 mm wide along a half circle of radius 1 fills the half disc.
    return [line(0, 0, 0, 10, scale),
            circle(0, 8, 2, scale),
            polyline([(0, 7), (0, 9)], scale, width=2.0, bulges=[1.0, 0.0])]


def long_title_block(scale):
    entities = [polyline([(0, 0), (-60, 0), (-60, -180), (0, -180)], scale, closed=True)]
    for y in (-20, -40, -60):
        entities.append(line(-60, y, 0, y, scale))
    entities += [text(-58, -6, 2.5, "SHEET", scale),
                 attribute(-40, -17, 5.0, "NO_PLAN", "Sheet number", "1", scale),
                 text(-58, -26, 2.5, "LENGTH SCALE", scale),
                 attribute(-58, -37, 3.5, "SCALE_LENGTH", "Length scale", "", scale),
                 text(-58, -46, 2.5, "LEVEL SCALE", scale),
                 attribute(-58, -57, 3.5, "SCALE_ELEV", "Level scale", "", scale),
                 text(-58, -66, 2.5, "PROJECT", scale)]
    return entities


def cross_title_block(scale):
    entities = [polyline([(0, 0), (-170, 0), (-170, 36), (0, 36)], scale, closed=True)]
    for x in (-60, -30):
        entities.append(line(x, 0, x, 36, scale))
    entities += [text(-168, 30, 2.5, "PROJECT", scale),
                 text(-58, 30, 2.5, "SCALE", scale),
                 attribute(-58, 14, 3.5, "SCALE", "Scale", "", scale),
                 text(-28, 30, 2.5, "SHEET", scale),
                 attribute(-22, 14, 5.0, "SHEET", "Sheet number", "1", scale)]
    return entities


BLOCKS = {
    "Pnt": point_block(),
    "Decliv": slope_block(1.0),
    "DeclivInch": slope_block(1.0 / MM_PER_INCH),
    "CartExLong": long_title_block(1.0),
    "CartExLongInch": long_title_block(1.0 / MM_PER_INCH),
    "CartExTran": cross_title_block(1.0),
    "CartExTranInch": cross_title_block(1.0 / MM_PER_INCH),
}


def main(cadhost, folder):
    for name, entities in BLOCKS.items():
        out = os.path.join(folder, name + ".dxf")
        command = [cadhost]
        for entity in entities:
            command += ["--eval", f"(if (null {entity}) (entmake-failed))"]
        command += ["--out", out]
        subprocess.run(command, check=True, timeout=60, stdout=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
