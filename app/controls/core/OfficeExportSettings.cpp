/*
 * Holds the one settings object of the table exports and converts table scale and font size to
 * millimetres. Two bulk setters, one for options and one for texts, write through the same
 * accessor. What they store stays until it is set again, so values carry over from one export to
 * the next.
 */
#include "OfficeExportSettings.h"

#include <LangSharedTexts.h>

#include <cmath>
#include <cstdlib>

namespace {

TFontProp fontOf(const char* Name, int Size) {
    TFontProp font;
    font.Name = QString::fromLatin1(Name);
    font.Size = Size;
    return font;
}

// 2 points in mm, a point being 25.4 / 72 mm.
constexpr double TwoPointsMM = 0.7055555555555555;

} // namespace

// Fields not listed here take their defaults from the class. The row-limit message is copied, so a
// later change of the language texts does not reach it.
TOfficeExportSettings::TOfficeExportSettings()
    : OfficeTitleFont(fontOf("Courier New", 12)), OfficeTextsFont(fontOf("Courier New", 9)),
      OfficeTableFont(fontOf("Courier New", 9)), OfficeFooterFont(fontOf("Times New Roman", 9)),
      OfficeTooManyRowsMsg(ExportTexts().tooManyRows) {}

TOfficeExportSettings& OfficeExportSettings() {
    // The constructor runs at the first call, and a call of either setter below counts as that
    // first use.
    static TOfficeExportSettings settings;
    return settings;
}

void SetOfficeExportOptions(std::uint8_t LeftMarginMode, double ExtraLeftMM, double TablePercent,
                            bool HeaderRow, bool FillHeader, bool DrawBorders,
                            bool DoubleOuterLines, bool UseFormattedCells, bool GroupDigits,
                            bool WriteLeftFooter, bool WritePageNumbers, const TFontProp& TableFont,
                            const TFontProp& FooterFont, const TPrnPaper& PrnPaper) {
    // The margins and the title and texts fonts are not among these options and keep their values.
    TOfficeExportSettings& s = OfficeExportSettings();
    s.OfficeLeftMarginMode = LeftMarginMode;
    s.OfficeExtraLeftMM = ExtraLeftMM;
    s.OfficeTablePercent = TablePercent;
    s.OfficeHeaderRow = HeaderRow;
    s.OfficeFillHeader = FillHeader;
    s.OfficeDrawBorders = DrawBorders;
    s.OfficeDoubleOuterLines = DoubleOuterLines;
    s.OfficeUseFormattedCells = UseFormattedCells;
    s.OfficeGroupDigits = GroupDigits;
    s.OfficeWriteLeftFooter = WriteLeftFooter;
    s.OfficeWritePageNumbers = WritePageNumbers;
    s.OfficeTableFont = TableFont;
    s.OfficeFooterFont = FooterFont;
    s.OfficePrnPaper = PrnPaper;
}

void SetOfficeExportTexts(const QString& SheetName, const QString& WordCaption,
                          const QString& Title1, const QString& Title2, const QString& Subject,
                          const QString& Comments, const QString& Author,
                          const QString& PageFooterPattern, const QString& RtfLeftFooter,
                          const QString& ExcelLeftFooter) {
    // All ten texts are replaced, so an empty argument clears the earlier value, the default page
    // footer pattern included.
    TOfficeExportSettings& s = OfficeExportSettings();
    s.OfficeSheetName = SheetName;
    s.OfficeWordCaption = WordCaption;
    s.OfficeTitle1 = Title1;
    s.OfficeTitle2 = Title2;
    s.OfficeSubject = Subject;
    s.OfficeComments = Comments;
    s.OfficeAuthor = Author;
    s.OfficePageFooterPattern = PageFooterPattern;
    s.OfficeRtfLeftFooter = RtfLeftFooter;
    s.OfficeExcelLeftFooter = ExcelLeftFooter;
}

QString& SpreadsheetProgramName() {
    // Callers get the string itself: an assignment through the reference changes the name for
    // everyone after.
    static QString name = QStringLiteral("Spreadsheet");
    return name;
}

double GetLineWidthMMFromPercent(double Percent) {
    // The steps are 0, 0.1, 0.5, 1 and 2 points, each upper bound belonging to its own step:
    // exactly 80 gives half a point.
    if (Percent <= 50)
        return 0;
    if (Percent <= 65)
        return 0.035277777777777776;
    if (Percent <= 80)
        return 0.17638888888888887;
    if (Percent <= 95)
        return 0.35277777777777775;
    if (Percent <= 105)
        return TwoPointsMM;
    // Above 105 the spacing grows with the scale: 120 gives 2.4 points, about 0.847 mm.
    return Percent * TwoPointsMM / 100;
}

double GetLineWidthMMFromPercent() {
    return GetLineWidthMMFromPercent(OfficeExportSettings().OfficeTablePercent);
}

double FontSizeToTextHeightMM(int Size) {
    // Size 9 gives 12 / 3.3, about 3.64 mm, and −9 the same. The cast comes first so that the
    // absolute value and the divisions are done in floating point.
    return std::abs(static_cast<double>(Size)) * 32 * 3 / 72 / 3.3;
}
