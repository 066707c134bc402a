#pragma once

// The fixture of the spreadsheet export tests: settings of their own, a
// folder of their own, text widths of a fixed advance, a recording feedback
// and opener, and grids built from rows.

#include "CellEditor.h"
#include "GridTestSupport.h"
#include "RecordingWorkbookWriter.h"
#include "SpreadsheetExport.h"
#include "XStringGridCore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Every character is Advance mm wide in every font.
class FixedAdvanceWidths final : public TOfficeTextWidths {
public:
    double advance = 1;
    double TextWidthMM(const QString& text, const TFontProp&) const override {
        return advance * static_cast<double>(text.size());
    }
};

struct RecordingFeedback final : WorkProgress {
    QStringList calls;
    void setBusy(bool busy) override { calls << (busy ? "busy" : "idle"); }
    void start(qint64 count) override { calls << QStringLiteral("start %1").arg(count); }
    void step() override { ++steps; }
    void finish() override { calls << "end"; }
    int steps = 0;
};

class SpreadsheetExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TOfficeExportSettings settings;
    RecordedWorkbook book;
    FixedAdvanceWidths widths;
    RecordingFeedback feedback;
    QStringList opened;
    bool openerAnswer = true;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.ExcelInstalled = true;
    }

    // The recording writer, or with real the .xlsx writer.
    TSpreadsheetExportPorts ports(bool real = false) {
        TSpreadsheetExportPorts p;
        if (!real)
            p.CreateWriter = RecordingWriterFactory(book);
        p.OpenDocument = [this](const QString& file) {
            opened << file;
            return openerAnswer;
        };
        p.TextWidths = &widths;
        p.Progress = &feedback;
        p.Folder = dir.path();
        return p;
    }

    QStringList filesInFolder() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }
};

// A grid of the header texts in row 0 and the rows below, one data column
// per header text.
inline void MakeGrid(TXStringGridCore& grid, const QStringList& header,
                     const std::vector<QStringList>& rows) {
    grid.SetColCount(grid.FixedCols() + static_cast<int>(header.size()));
    for (int c = 0; c < header.size(); ++c)
        grid.SetCells(grid.FixedCols() + c, 0, header[c]);
    FillRows(grid, rows);
}

// An editor of the value type, owned by the test, bound to the column.
inline std::unique_ptr<TCellEditor> BindEditor(TXStringGridCore& grid, int col, TCellType type,
                                               int decimals = 3) {
    auto editor = std::make_unique<TCellEditor>();
    editor->CellFormat().CellType = type;
    editor->CellFormat().NrZecReal = static_cast<std::uint8_t>(decimals);
    grid.Columns().Items(col).SetEditor(editor.get());
    return editor;
}

// The texts a table takes from outside that must come back as they were.
inline QStringList HostileTexts() {
    return {QStringLiteral("=cmd|' /C calc'!A0"),
            QStringLiteral("@SUM(A1)"),
            QStringLiteral("+1"),
            QStringLiteral("-2"),
            QStringLiteral("007"),
            QStringLiteral("1-2"),
            QStringLiteral("=HYPERLINK(\"http://x\")"),
            QString(40000, u'w'),
            QStringLiteral("a\x01"
                           "b\rc\td\x1f"),
            QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"),
            QStringLiteral("_x0041_ stays"),
            QStringLiteral("_x0047\x01 too"),
            QStringLiteral("<tag attr=\"&amp;\">")};
}
