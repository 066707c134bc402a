/*
 * Stands in for a real workbook file by keeping each call's arguments in a RecordedWorkbook owned
 * by the test. The export gets its writer from RecordingWriterFactory, and each call on that
 * writer changes the record through a reference. The four cell writers meet in the private
 * write(), which also plays the failure the test asked for. Afterwards the test reads the record
 * directly or through cell() and styleAt().
 */
#pragma once

// A workbook writer that writes nothing down but what it is asked, for the
// fast tests of the spreadsheet exports. The record outlives the writer the
// export makes and releases.

#include "WorkbookWriter.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// Only the member matching kind is filled; the others keep empty or zero values.
struct RecordedCell {
    enum Kind { String, Number, Date, Blank };
    Kind kind = Blank;
    QString text;
    double number = 0;
    QDate date;
    int format = -1;
};

struct RecordedWorkbook {
    // Set by the test: papers the writer refuses, and the number of cell
    // writes after which every call fails.
    std::set<int> refusedPapers;
    // Negative means no limit. With 2, the first two cell writes are stored, and the third stores
    // nothing and sets the error.
    int failAfterWrites = -1;

    QString path;
    TWorkbookProperties properties;
    QString sheetName;
    std::vector<TCellStyle> formats;
    std::vector<int> papersTried;
    // Stays 0 until a paper is accepted; refused codes appear only in papersTried.
    int paper = 0;
    TWorksheetPageSetup pageSetup;
    std::map<int, std::pair<double, int>> columns; // width, format
    std::map<int, double> rowHeights;
    std::vector<std::array<int, 4>> merges;
    // A second write to the same cell replaces the first, though both count in writes.
    std::map<std::pair<int, int>, RecordedCell> cells; // (row, col)
    int writes = 0;
    QString error;
    bool closed = false;

    // Null when the cell was never written, which differs from a cell written as Blank.
    const RecordedCell* cell(int row, int col) const {
        const auto found = cells.find({row, col});
        return found == cells.end() ? nullptr : &found->second;
    }
    // A missing cell and a negative format both give the default style, so the result can be used
    // without a check.
    const TCellStyle& styleAt(int row, int col) const {
        static const TCellStyle none;
        const RecordedCell* c = cell(row, col);
        return c && c->format >= 0 ? formats[static_cast<std::size_t>(c->format)] : none;
    }
};

class RecordingWorkbookWriter final : public TWorkbookWriter {
public:
    explicit RecordingWorkbookWriter(RecordedWorkbook& record) : r(record) {}

    void SetProperties(const TWorkbookProperties& p) override { r.properties = p; }
    void AddWorksheet(const QString& name) override { r.sheetName = name; }
    // The index returned is the position in formats, which styleAt() relies on: the first style
    // gets 0, the second 1.
    int AddFormat(const TCellStyle& style) override {
        r.formats.push_back(style);
        return static_cast<int>(r.formats.size()) - 1;
    }
    bool SetPaper(int code) override {
        r.papersTried.push_back(code);
        if (r.refusedPapers.count(code))
            return false;
        r.paper = code;
        return true;
    }
    void SetPageSetup(const TWorksheetPageSetup& setup) override { r.pageSetup = setup; }
    void SetColumn(int col, double width, int format) override { r.columns[col] = {width, format}; }
    void SetRowHeight(int row, double height) override { r.rowHeights[row] = height; }
    void MergeRange(int r1, int c1, int r2, int c2) override {
        r.merges.push_back({r1, c1, r2, c2});
    }
    void WriteString(int row, int col, const QString& text, int format) override {
        write(row, col, {RecordedCell::String, text, 0, QDate(), format});
    }
    void WriteNumber(int row, int col, double value, int format) override {
        write(row, col, {RecordedCell::Number, QString(), value, QDate(), format});
    }
    void WriteDate(int row, int col, const QDate& date, int format) override {
        write(row, col, {RecordedCell::Date, QString(), 0, date, format});
    }
    void WriteBlank(int row, int col, int format) override {
        write(row, col, {RecordedCell::Blank, QString(), 0, QDate(), format});
    }
    QString ErrorText() const override { return r.error; }
    // The record is marked closed even when an earlier write failed; the failure shows in the
    // result.
    bool Close() override {
        r.closed = true;
        return r.error.isEmpty();
    }

private:
    void write(int row, int col, const RecordedCell& cell) {
        if (r.failAfterWrites >= 0 && r.writes >= r.failAfterWrites) {
            // The first error text is kept.
            if (r.error.isEmpty())
                r.error = QStringLiteral("Disk full.");
            return;
        }
        ++r.writes;
        r.cells[{row, col}] = cell;
    }

    RecordedWorkbook& r;
};

// A factory whose writers record into the record.
inline TWorkbookWriterFactory RecordingWriterFactory(RecordedWorkbook& record) {
    // The record is captured by reference, so it must outlive both the factory and its writers.
    return [&record](const QString& path) -> std::unique_ptr<TWorkbookWriter> {
        record.path = path;
        return std::make_unique<RecordingWorkbookWriter>(record);
    };
}
