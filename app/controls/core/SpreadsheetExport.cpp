/*
 * Runs a spreadsheet export around a caller's Fill function and supplies the rules for dates,
 * titles and page layout. RunSpreadsheetExport starts the workbook file, sets its properties,
 * worksheet and page, lets Fill write the cells and then finishes and, if asked, opens the file.
 * Errors collect in the writer's ErrorText, which is looked at before and after Fill and decides
 * how the file is finished. The outcome comes back as a status with a message where one is needed.
 */
#include "SpreadsheetExport.h"

#include "ExcelSession.h"
#include "OfficePaperSizes.h"
#include "SpreadsheetExportRun.h"
#include "XlsxWorkbookWriter.h"

#include <FctStrMessages.h>
#include <LangSharedTexts.h>
#include <UnitSystems.h>

#include <QDir>

#include <cmath>

namespace {

// The spreadsheet's paper code of A4.
constexpr int PaperA4 = 9;
constexpr int LandscapeOrientation = 2;
// Counts the "&L" and "&R" marks too, which is why footerOf subtracts their sizes.
constexpr int MaxFooterLength = 255;

double roundedToPoints(double Inch) {
    return std::round(Inch * 72) / 72;
}

// At most MaxLength characters, no surrogate pair split, no single "&" at the end.
QString cutFooterPart(const QString& Part, qsizetype MaxLength) {
    if (Part.size() <= MaxLength)
        return Part;
    // The rest left for a part can be negative: after a right part of 255 characters it is 255 - 2
    // - 255 = -2, which counts as 0.
    QString cut = Part.left(std::max<qsizetype>(MaxLength, 0));
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    // In a footer "&&" stands for one "&", so only an odd run ends in half a code: "A&&&" loses
    // one character, "A&&" stays whole.
    qsizetype ampersands = 0;
    while (ampersands < cut.size() && cut[cut.size() - 1 - ampersands] == u'&')
        ++ampersands;
    if (ampersands % 2 == 1)
        cut.chop(1);
    return cut;
}

// The right part is built first and the left one gets what remains: after a right part of 40
// characters, 255 - 2 - 40 = 213. A long left text therefore never shortens the page numbers.
QString footerOf(const TOfficeExportSettings& S) {
    const QString left = QStringLiteral("&L");
    const QString right = QStringLiteral("&R");
    QString rightPart;
    if (S.OfficeWritePageNumbers)
        rightPart =
            right + cutFooterPart(PageNumbersFooter(S.OfficePageFooterPattern, S.OfficeFooterFont),
                                  MaxFooterLength - right.size());
    QString leftPart;
    if (S.OfficeWriteLeftFooter)
        leftPart =
            left + cutFooterPart(FooterFontPrefix(S.OfficeExcelLeftFooter, S.OfficeFooterFont),
                                 MaxFooterLength - left.size() - rightPart.size());
    return leftPart + rightPart;
}

void setUpPage(TWorkbookWriter& Writer, TOfficeExportSettings& S) {
    // Tries the set paper, then one of equal size, then A4. The second SetPaper relies on the
    // search having put the code it found into OfficeExcelPaper, so the caller's settings can
    // change here.
    if (!Writer.SetPaper(S.OfficeExcelPaper)) {
        if (!FindEqualPaperSize(ExcelPaperSizes, S.OfficeExcelPaper) ||
            !Writer.SetPaper(S.OfficeExcelPaper))
            Writer.SetPaper(PaperA4);
    }
    TWorksheetPageSetup setup;
    setup.Landscape = S.OfficeExcelOrientation == LandscapeOrientation;
    double left = S.OfficeMarginLeftInch;
    // Mode 0 adds the extra millimetres and mode 2 centres the table; any other mode uses the
    // plain margin.
    if (S.OfficeLeftMarginMode == 0)
        left += MmToInch(S.OfficeExtraLeftMM);
    setup.CenterHorizontally = S.OfficeLeftMarginMode == 2;
    setup.LeftInch = roundedToPoints(left);
    setup.RightInch = roundedToPoints(S.OfficeMarginRightInch);
    setup.TopInch = roundedToPoints(S.OfficeMarginTopInch);
    setup.BottomInch = roundedToPoints(S.OfficeMarginBottomInch);
    // Header and footer sit at two thirds of their margin: a top margin of 0.75 inch puts the
    // header at 0.5 inch.
    setup.HeaderInch = roundedToPoints(S.OfficeMarginTopInch * 2 / 3);
    setup.FooterInch = roundedToPoints(S.OfficeMarginBottomInch * 2 / 3);
    setup.Footer = footerOf(S);
    Writer.SetPageSetup(setup);
}

QString failure(const QString& ErrorText) {
    return SpreadsheetProgramName() + QStringLiteral(": ") + ErrorText;
}

} // namespace

// False also for a readable date outside these years, such as one of 1850. Date may have been
// filled even then, so the result must be checked first.
bool SpreadsheetDate(const QString& Text, const TDateFormatSettings& Settings, QDate& Date) {
    // The spreadsheet counts its dates from 1900 on.
    constexpr int FirstDateYear = 1900;
    constexpr int LastDateYear = 9999;
    return TextToDate(Text, Settings, Date) && Date.year() >= FirstDateYear &&
           Date.year() <= LastDateYear;
}

// Letters become lower case and "/" the set separator: "dd/MM/yyyy" with "." gives "dd.mm.yyyy".
QString SpreadsheetDateFormat(const TDateFormatSettings& Settings) {
    QString format;
    for (const QChar ch : Settings.ShortDateFormat) {
        const QChar lower = ch.toLower();
        if (lower == u'd' || lower == u'm' || lower == u'y') {
            format += lower;
            continue;
        }
        const QChar literal = ch == u'/' ? Settings.DateSeparator : ch;
        // Separators the number format takes as they are; any other
        // character is quoted with a backslash.
        if (!QStringLiteral(".-/ ,:").contains(literal))
            format += u'\\';
        format += literal;
    }
    return format;
}

int TitleRowCount(const TOfficeExportSettings& Settings) {
    return (Settings.OfficeTitle1.isEmpty() ? 0 : 1) + (Settings.OfficeTitle2.isEmpty() ? 0 : 1);
}

// Above is the number of rows used over the data; the message gives both the full limit and what
// is left after them.
TSpreadsheetExportResult TooManyRowsResult(const TOfficeExportSettings& Settings, int Above) {
    TSpreadsheetExportResult result;
    result.Status = TSpreadsheetExportStatus::TooManyRows;
    // The message names the target as the export settings do.
    const QString name = QStringLiteral("spreadsheet");
    result.Message = FillPlaceholders(Settings.OfficeTooManyRowsMsg,
                                      {name, name, QString::number(OfficeMaxExcelRows),
                                       QString::number(OfficeMaxExcelRows - Above)},
                                      true);
    return result;
}

TSpreadsheetExportResult
RunSpreadsheetExport(TOfficeExportSettings& Settings, const TSpreadsheetExportPorts& Ports,
                     const std::function<void(TWorkbookWriter& Writer)>& Fill) {
    TSpreadsheetExportResult result;
    // Failed from the start, so the early return below needs only a message.
    result.Status = TSpreadsheetExportStatus::Failed;
    // Also the file's name, so it holds no lone surrogate either.
    const QString sheetName = XlsxPlainText(SafeSheetName(Settings.OfficeSheetName));
    const QString folder = Ports.Folder.isEmpty() ? PrivateTablesFolder() : Ports.Folder;
    TExcelApp app;
    // Without a folder of its own the message names the temporary folder
    // where none could be made.
    if (folder.isEmpty() ||
        !StartExcel(app, folder, sheetName,
                    Ports.CreateWriter ? Ports.CreateWriter : XlsxWorkbookWriterFactory())) {
        result.Message = failure(
            QStringLiteral("No file can be made in the folder \u201E%1\u201D.")
                .arg(QDir::toNativeSeparators(folder.isEmpty() ? QDir::tempPath() : folder)));
        return result;
    }
    TWorkbookWriter& writer = *app.Writer;
    writer.SetProperties({Settings.OfficeTitle1, Settings.OfficeSubject, Settings.OfficeComments,
                          Settings.OfficeAuthor});
    writer.AddWorksheet(sheetName);
    setUpPage(writer, Settings);
    // A writer that already failed is not filled. The error is read again after Fill, since Fill
    // can fail too.
    if (writer.ErrorText().isEmpty())
        Fill(writer);
    const bool quit = !writer.ErrorText().isEmpty();
    switch (FinishExcel(app, true, quit, Ports.OpenDocument)) {
    case TFinishExcel::Failed:
        result.Message = failure(app.ErrorText);
        break;
    case TFinishExcel::Written:
        result.Status = TSpreadsheetExportStatus::Written;
        break;
    case TFinishExcel::Opened:
        result.Status = TSpreadsheetExportStatus::Opened;
        break;
    case TFinishExcel::NotOpened:
        result.Status = TSpreadsheetExportStatus::NotOpened;
        result.Message =
            FillPlaceholder(ExportTexts().notOpened, QDir::toNativeSeparators(app.FileName));
        break;
    }
    // NotOpened gets the name as well, because the file exists even though nothing opened it.
    if (result.Status != TSpreadsheetExportStatus::Failed)
        result.FileName = app.FileName;
    return result;
}

void SetSecondTitleHeight(TSpreadsheetSheet& Sheet, const TOfficeExportSettings& Settings,
                          const TOfficeTextWidths& Widths, int TitleRows) {
    if (Settings.OfficeTitle2.isEmpty())
        return;
    // Column widths count digits, so the digit's width turns their sum into millimetres, less a
    // third of a digit. The widths must be set before this call: without them tableMM is not
    // positive and the height stays as it was.
    const double digit = FontDigitWidthMM(Settings.OfficeTableFont, Widths);
    const double tableMM = Sheet.SetWidthsSum() * digit - 2 * digit / 6;
    const double titleMM = Widths.TextWidthMM(Settings.OfficeTitle2, Settings.OfficeTextsFont);
    if (tableMM <= 0 || titleMM <= tableMM)
        return;
    // One line per started table width plus a fifth of a line: a title of 150 mm over a table of
    // 100 mm gives 1 + 1.2 = 2.2 row heights.
    const double factor = std::floor(titleMM / tableMM) + 1.2;
    Sheet.SetRowHeight(TitleRows - 1, RowHeightForFont(Settings.OfficeTitleFont.Size) * factor);
}
