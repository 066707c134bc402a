#pragma once

#include "WorkbookWriter.h"

#include <FontProp.h>

#include <QString>

// The small conversions and the spreadsheet formatting that the table
// exports share.

// The worksheet name of Name: "*" becomes "x", "/" and "\" U+2044, ":"
// U+0589, "?" U+0294, "[" "(" and "]" ")", control characters go; an
// apostrophe at either end becomes U+02BC; over 31 characters it is cut to 30 and "…"; empty it is
// "Sheet1".
QString SafeSheetName(const QString& Name);
// The header/footer codes of the font (name, size, bold, italic) followed by
// Text with every "&" doubled (a single "&" starts a code). A text beginning
// with a digit is set off by a blank from the size.
QString FooterFontPrefix(const QString& Text, const TFontProp& Font);
// The pattern's first "..." as the page number code, the second as the page
// count code, every "&" of the pattern itself doubled; the font codes first.
QString PageNumbersFooter(const QString& Pattern, const TFontProp& Font);

// The number format of Decimals (negative: none) with or without digit
// grouping, always in the file's invariant codes ("#,##0.00", "0.00", "#,##0",
// "0"); the program showing the file applies its own separators.
QString NumberFormatCode(int Decimals, bool GroupDigits);
void SetNumberFormat(TCellStyle& Range, int Decimals, bool GroupDigits);

// A column of the worksheet: its width in characters (negative: the default)
// and the look of its cells.
struct TSheetColumn {
    double Width = -1;
    TCellStyle Style;
};
// Width + Extra limited to MinW..MaxW, set and returned.
int SetColumnWidthLimited(TSheetColumn& Column, int Width, int Extra, int MinW, int MaxW);

// A rectangle of cells (0-based, inclusive) with one look, merged or not.
struct TSheetRange {
    int FirstRow = 0, FirstCol = 0, LastRow = 0, LastCol = 0;
    TCellStyle Style;
    bool MergeCells = false;
};
// Font, number format, the alignments that are not 0, wrapping and merging.
void FormatTitleRange(TSheetRange& Range, const TFontProp& Font, const QString& NumberFormat,
                      TXlHAlign HAlign, TXlVAlign VAlign, bool WrapText, bool MergeCells);
// The table font of a style.
void SetStyleFont(TCellStyle& Style, const TFontProp& Font);

// Text widths in mm at the default pixel density: on the screen, or a fixed
// advance in tests.
class TOfficeTextWidths {
public:
    virtual double TextWidthMM(const QString& Text, const TFontProp& Font) const = 0;

protected:
    ~TOfficeTextWidths() = default;
};
// Measured on the screen in pixels, converted to 96 pixels per inch and to mm.
const TOfficeTextWidths& ScreenOfficeTextWidths();
// The width of "0" in the font.
double FontDigitWidthMM(const TFontProp& Font, const TOfficeTextWidths& Widths);
double FontDigitWidthMM(const TFontProp& Font);
