#!/usr/bin/python3
"""Writes NoPerMille.ttf beside this script: a tiny font of box glyphs for the
digits, the point, the minus sign and the blank, without the per-mille sign,
so that the tests can see the slope texts fall back to another font.

Needs python3-fonttools (Debian). Run it again only to change the font.
"""
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Sorvan No Per Mille"
ADVANCE = 600
ASCENT = 800
DESCENT = 200


def box(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


def main():
    characters = {ord(c): "g%04X" % ord(c) for c in "0123456789.-"}
    characters[ord(" ")] = "space"
    order = [".notdef", "space"] + sorted(n for n in characters.values() if n != "space")
    glyphs = {name: box(50, 0, ADVANCE - 50, 700) for name in order}
    glyphs["space"] = TTGlyphPen(None).glyph()

    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(characters)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (ADVANCE, 50) for name in order})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT,
                     usWinDescent=DESCENT)
    builder.setupPost()
    builder.save(str(Path(__file__).with_name("NoPerMille.ttf")))


if __name__ == "__main__":
    main()
