/*
 * Exports a two-column table to an .xlsx file, reads the file back and compares each non-empty
 * cell with the text it came from. The same parts fill both columns: the first as plain text, the
 * second as the type chosen by the flags byte. The first part of the input names the sheet and is
 * not a cell.
 */
#include "SpreadsheetCellsFuzzTarget.h"

#include "FuzzInput.h"
#include "SpreadsheetExport.h"
#include "XlsxReadBack.h"

#include <FctStrNumbers.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int MaxCells = 64;

QString columnLetterRef(char column, int row) {
    return QString(QChar::fromLatin1(column)) + QString::number(row);
}

// What the file holds of a text.
QString readBackOf(const QString& text) {
    QString expected = text.left(32767);
    // The cut can fall inside a surrogate pair; the lone first half is dropped, which leaves
    // 32,766 code units.
    if (expected.size() == 32767 && expected.back().isHighSurrogate())
        expected.chop(1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QChar c = expected[i];
        // A complete pair is stepped over as a whole, so that only unpaired halves are replaced.
        if (c.isHighSurrogate() && i + 1 < expected.size() && expected[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() >= 0xFFFE || c.unicode() == 0)
            expected[i] = QChar(0xFFFD);
    }
    return expected;
}

} // namespace

int FuzzSpreadsheetCells(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // Static, so all runs of the process share one folder instead of creating one each.
    static QTemporaryDir dir;
    const std::uint8_t flags = data[0];
    const QStringList parts = FuzzText(flags & 1, data + 1, size - 1).split(QChar(0x1E));
    const QStringList cells = parts.mid(1, MaxCells);
    if (cells.isEmpty())
        return 0;
    // The three bits give 0 to 7; the modulo folds 5, 6 and 7 back onto 0, 1 and 2.
    const auto type = static_cast<TValueType>(((flags >> 1) & 7) % 5);

    TOfficeExportSettings settings;
    settings.ExcelInstalled = true;
    settings.OfficeSheetName = parts[0];
    settings.OfficeGroupDigits = flags & 16;
    TStringsGridExport table;
    table.Table = {QStringList{"Text"} + cells, QStringList{"Typed"} + cells};
    table.ValueTypes = {vtText, type};
    table.Decimals = {-1, 2};
    TSpreadsheetExportPorts ports;
    ports.Folder = dir.path();
    const auto result = ExportStringsGridToExcel(table, settings, ports);
    FuzzCheck(result.Status == TSpreadsheetExportStatus::Written);
    const XlsxWorkbook book = ReadXlsx(result.FileName);
    // Removed before the checks on its content, so that files don't pile up in the shared folder.
    QFile::remove(result.FileName);
    FuzzCheck(book.read && book.formulas == 0);
    for (int i = 0; i < cells.size(); ++i) {
        const QString& text = cells[i];
        // Row 1 holds the headings and sheet rows count from 1, so cell 0 is found at A2 and B2.
        const XlsxCell* plain = book.cell(columnLetterRef('A', i + 2));
        const XlsxCell* typed = book.cell(columnLetterRef('B', i + 2));
        if (text.isEmpty())
            continue;
        FuzzCheck(plain && plain->type == u"s" && plain->text == readBackOf(text));
        double value = 0;
        // Only a text that parses as a number, or a column of type vtData, may be stored as
        // something other than a string.
        const bool number = type != vtText && type != vtData && ParseRealText(text, value);
        FuzzCheck(typed && (number || type == vtData || typed->type == u"s"));
        if (typed->type == u"s")
            FuzzCheck(typed->text == readBackOf(text));
    }
    return 0;
}
