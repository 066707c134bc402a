#pragma once

#include <QString>

class LispEntityList;

// LISP texts that make TEXT and MTEXT entities. Angles are in radians; colours,
// layers and tails as for the other entity texts (EntMakeEntities.h).

// A single-line text. alignH is the horizontal justification (0 left, 1
// centre, 2 right, 3 aligned, 4 middle, 5 fit), alignV the vertical one (0
// baseline, 1 bottom, 2 middle, 3 top). abcA, abcC and descent, in drawing
// units, are the font's left bearing of the first character, right bearing of
// the last character and descent: the insertion point is moved by them so that
// the visible text lines up with the point. styleName is a style the program
// made with LspTextStyle. With a list variable name the entity list is assigned
// to it instead of making the text. Empty for a height or width factor of 0 or
// less, or an empty text.
QString LspEntText(double x, double y, double z, double height, double widthFactor, double angle,
                   double abcA, double abcC, double descent, int alignH, int alignV, int cadColour,
                   const QString& txt, const QString& styleName, const QString& layer,
                   const QString& tail, bool isShxFont, const QString& varLstName);
// The entity list of LspEntText(...) added to `list`; false, and nothing
// added, when the text is empty.
bool AddLspEntTextGroups(LispEntityList& list, double x, double y, double z, double height,
                         double widthFactor, double angle, double abcA, double abcC, double descent,
                         int alignH, int alignV, int cadColour, const QString& txt,
                         const QString& styleName, const QString& layer, bool isShxFont);

// A multiline text of reference width refWidth, attachment point `attach` (1
// to 9). "\r\n" (written as LISP escapes) in the text become paragraphs. A text
// of 1024 units or more is assigned in pieces to the LISP variables S_1, S_2,
// ... and joined into Txt before the entity is made: the result then holds
// several lines. Empty for a height or reference width of 0 or less, or an
// empty text.
QString LspEntMText(double x, double y, double z, double height, double widthFactor,
                    double refWidth, double angle, bool justified, int attach, int cadColour,
                    const QString& txt, const QString& styleName, const QString& layer,
                    const QString& tail);
