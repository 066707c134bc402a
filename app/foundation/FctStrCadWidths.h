#pragma once

#include <QString>

// Width estimates of texts drawn in the CAD host's stroke fonts, whose glyphs
// the program cannot measure. A width is given in units of the text height: a
// text of height H is about H times the estimate wide. Three width tables cover
// the usual stroke fonts; the font class picks the table.

// 0 for "STANDARD" or "TXT", 1 "ROMANS", 2 "ROMAND", 3 "ROMANT", 4 any other
// font. The first name contained in fontName decides; the test is
// case-sensitive, so callers pass upper-case names.
int GetCadFontClass(const QString& fontName);

// The sum of the widths of the UTF-16 code units of text in the font class;
// 0 for an empty text or an unknown class.
double EstimateTextWidth(int fontClass, const QString& text);

// The width of a point label. Mode 0 or 3: the text; 1 or 4: value written
// with `decimals` decimals; 2: the wider of both; any other mode: 0.
double EstimateLabelWidth(int mode, int fontClass, int decimals, const QString& text, double value);
