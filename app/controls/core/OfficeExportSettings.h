#pragma once

#include <FontProp.h>
#include <PrnPaper.h>

#include <QString>

#include <cstdint>

// The settings that the table exports to the spreadsheet, the word processor
// and RTF documents share: layout, fonts, margins, paper, document properties
// and footers. One instance serves the program; a form sets it just before it
// exports.
struct TOfficeExportSettings {
    TOfficeExportSettings();

    // 0: left margin plus OfficeExtraLeftMM; 1: left margin only; 2: left
    // margin and the page centred horizontally.
    std::uint8_t OfficeLeftMarginMode = 2;
    double OfficeExtraLeftMM = 0;
    double OfficeTablePercent = 100;
    bool OfficeHeaderRow = true;
    bool OfficeFillHeader = false;
    bool OfficeDrawBorders = true;
    bool OfficeDoubleOuterLines = true;
    bool OfficeUseFormattedCells = false;
    bool OfficeGroupDigits = false;
    TFontProp OfficeTitleFont;
    TFontProp OfficeTextsFont;
    TFontProp OfficeTableFont;
    TFontProp OfficeFooterFont;
    bool OfficeWriteLeftFooter = false;
    bool OfficeWritePageNumbers = false;
    double OfficeMarginLeftInch = 25 / 25.4;
    double OfficeMarginRightInch = 10 / 25.4;
    double OfficeMarginTopInch = 15 / 25.4;
    double OfficeMarginBottomInch = 15 / 25.4;
    QString OfficeTitle1;
    QString OfficeTitle2;
    QString OfficeSubject;
    QString OfficeComments;
    QString OfficeAuthor;
    // The first "..." becomes the page number, the second the page count.
    QString OfficePageFooterPattern = QStringLiteral("Page ... of ...");
    // Placeholders: program name (twice), its row limit, the most table rows
    // that fit.
    QString OfficeTooManyRowsMsg;
    QString OfficeRtfLeftFooter;
    QString OfficeWordCaption;
    QString OfficeExcelLeftFooter;
    QString OfficeSheetName = QStringLiteral("Sheet1");
    std::int32_t OfficeWordPaper = 7;
    std::int32_t OfficeWordOrientation = 0;
    std::int32_t OfficeExcelPaper = 9;
    // 1 portrait, 2 landscape.
    std::int32_t OfficeExcelOrientation = 1;
    TPrnPaper OfficePrnPaper;
    bool ExcelInstalled = false;
    bool WordInstalled = false;
};

// The program's settings, made at their first use (after the language set-up,
// whose row-limit message they take).
TOfficeExportSettings& OfficeExportSettings();

// The fourteen options of the point drawing form.
void SetOfficeExportOptions(std::uint8_t LeftMarginMode, double ExtraLeftMM, double TablePercent,
                            bool HeaderRow, bool FillHeader, bool DrawBorders,
                            bool DoubleOuterLines, bool UseFormattedCells, bool GroupDigits,
                            bool WriteLeftFooter, bool WritePageNumbers, const TFontProp& TableFont,
                            const TFontProp& FooterFont, const TPrnPaper& PrnPaper);
void SetOfficeExportTexts(const QString& SheetName, const QString& WordCaption,
                          const QString& Title1, const QString& Title2, const QString& Subject,
                          const QString& Comments, const QString& Author,
                          const QString& PageFooterPattern, const QString& RtfLeftFooter,
                          const QString& ExcelLeftFooter);

// The most rows a table sent to the spreadsheet may have.
inline constexpr int OfficeMaxExcelRows = 65536;
// The name the messages give the spreadsheet program.
QString& SpreadsheetProgramName();

// The cell paragraph spacing in mm of RTF tables at the table scale Percent
// (OfficeTablePercent without argument).
double GetLineWidthMMFromPercent(double Percent);
double GetLineWidthMMFromPercent();
// |Size| × 32 × 3 / 72 / 3.3.
double FontSizeToTextHeightMM(int Size);
