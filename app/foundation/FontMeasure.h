#pragma once

#include <QFont>
#include <QString>

class QPainter;

// Texts measured in named fonts: widths on screen, widths relative to the
// text height for drawing texts, and the characters a font cannot show. Face
// names are resolved as FontOfFace does (SystemFonts.h).

// Width in pixels of the text drawn with the font on the screen.
int TextWidthOfFont(const QString& text, const QFont& font);
// TextWidthOfFont with the face of that name, without added bold or italic, at
// `size` points; a size of 0 or less keeps the font's default size.
int TextWidthOfFontName(const QString& text, const QString& face, int size);

// The width of the text in units of the font's typographic ascent: the sum of
// every character's left bearing, black box and right bearing taken as
// absolute values, without the first character's left bearing and the last
// character's right bearing. firstA, lastC and descent receive these two
// bearings and the font's descent in the same unit. An empty text gives 0 (and
// zeros); a text without black boxes (blanks) gives 1; a face that cannot be
// measured gives 1 and zeros. Faces are cut to 31 characters.
double GetTextWidthFactor(const QString& text, const QString& face, double& firstA, double& lastC,
                          double& descent);
// The factor times height × widthFactor; firstA and lastC times height ×
// widthFactor, descent times height.
double GetTextWidthFactorScaled(const QString& text, double height, double widthFactor,
                                const QString& face, double& firstA, double& lastC,
                                double& descent);
// The drawing width of a text: the factor times height × widthFactor.
double GetTextWidthScaled(const QString& text, double height, double widthFactor,
                          const QString& face);

// The ascent in pixels of the painter's font on its device; 0 without a
// painter or when it is not painting.
int GetDCFontAscent(const QPainter* painter);

// True when the face has no glyph for some UTF-16 unit of the text; false for
// an empty text or face and when the face cannot be queried.
bool FontLacksGlyphs(const QString& face, const QString& text);
// Every UTF-16 unit the face cannot show replaced by the unit at the same
// place of TextToAsciiAnsi(text); the text unchanged when nothing is missing
// or the face cannot be queried.
QString ReplaceMissingGlyphs(const QString& face, const QString& text);
