/*
 * Exports grids and string tables to a workbook with the desktop, the cursor and the message boxes
 * replaced by recording fakes. The fixture points TMPDIR at its own folder, so the exported files
 * land there and can be counted. Each test runs an export and then reads back which file was
 * handed to the opener and, where it matters, the messages, the cursor or the progress bar. The
 * fakes and the export settings are global state, which the fixture sets up and puts back around
 * each test.
 */
#include "SpreadsheetExportUi.h"
#include "GridWidgetSupport.h"
#include "ProgrBarProc.h"
#include "RecordingPorts.h"

#include <DialogAnswers.h>
#include <ExcelSession.h>
#include <OfficeExportSettings.h>
#include <XStringGridCore.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: notes what it is asked and answers with the two flags, so no program
// is started.
struct AnsweringOpener final : TDocumentOpener {
    bool registered = true;
    bool opens = true;
    QStringList asked, opened;
    bool OpenDocument(const QString& fileName) override {
        opened << fileName;
        return opens;
    }
    bool IsProgramRegistered(const QString& type) override {
        asked << type;
        return registered;
    }
};

// The exports write into a temporary folder of their own (into the private
// folder for tables there) and see the
// answering opener, the recording cursor and scripted message boxes.
class SpreadsheetExportUi : public ::testing::Test {
protected:
    // The initialiser list saves the old TMPDIR before the body overwrites it. The temporary
    // folder is a member declared earlier, so it is itself made under the old setting.
    SpreadsheetExportUi()
        : hadTemp(qEnvironmentVariableIsSet("TMPDIR")), oldTemp(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", dir.path().toUtf8());
        SetDocumentOpener(&opener);
        SetScreenCursorPort(&cursor);
        OfficeExportSettings() = TOfficeExportSettings();
    }
    // The fakes are members and die after this body, so they are unregistered here first.
    ~SpreadsheetExportUi() override {
        SetDocumentOpener(nullptr);
        SetScreenCursorPort(nullptr);
        OfficeExportSettings() = TOfficeExportSettings();
        // Unset again when it was: an empty TMPDIR stops LibreOffice, which
        // later tests of the program start.
        if (hadTemp)
            qputenv("TMPDIR", oldTemp);
        else
            qunsetenv("TMPDIR");
    }

    // The user's private folder for tables, in the temporary folder of the test.
    QString tables() const { return PrivateTablesFolder(); }
    // Hidden files are listed too, so a leftover working file would show up beside the workbook.
    QStringList files() const { return QDir(tables()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    bool hadTemp;
    QByteArray oldTemp;
    AnsweringOpener opener;
    RecordingScreenCursor cursor;
    ScriptedDialogAnswers user;
};

// Row 0 stays free as the header, which makes one row more than asked for; the values go into
// columns 1 and 2.
void fill(TXStringGridCore& grid, int rows) {
    grid.SetColCount(3);
    grid.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCells(1, r, QStringLiteral("P%1").arg(r));
        grid.SetCells(2, r, QString::number(r));
    }
}

} // namespace

TEST_F(SpreadsheetExportUi, ExcelInstalledAsTheDesktopAnswers) {
    for (bool registered : {true, false}) {
        opener.registered = registered;
        CheckExcelInstalled();
        EXPECT_EQ(OfficeExportSettings().ExcelInstalled, registered);
    }
    EXPECT_EQ(opener.asked.first(), XlsxMediaType);
}

TEST_F(SpreadsheetExportUi, GridExportOpensTheWorkbook) {
    TProgressBarProc bar;
    TXStringGridCore grid;
    fill(grid, 150);
    ExportGridToExcel(&grid, &bar, {});
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(QFileInfo(opener.opened[0]).fileName(), "Sheet1.xlsx");
    EXPECT_TRUE(QFileInfo::exists(opener.opened[0]));
    // Exactly one file remains, the workbook that was opened.
    EXPECT_EQ(files(), QStringList{"Sheet1.xlsx"});
    EXPECT_EQ(cursor.cursor, TScreenCursor::crDefault);
    EXPECT_GE(cursor.changes, 2);
    // The bar counts the 150 filled rows without the header, and is hidden again when the export
    // ends.
    EXPECT_EQ(bar.OperPosition(), 150u);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(user.shown().isEmpty());
}

TEST_F(SpreadsheetExportUi, GridOnScreenEndsEditingBeforeItsExport) {
    ShownGrid g;
    // Registered again after ShownGrid is made, so that the export reaches the fakes of this
    // fixture.
    SetDocumentOpener(&opener);
    SetScreenCursorPort(&cursor);
    fill(g.core(), 3);
    g.grid->SetOptions(g.grid->Options() | goEditing);
    TCellEditor text;
    g.core().Columns().Items(1).SetEditor(&text);
    g.grid->MarkSelection(1, 1, 1, 1);
    g.grid->SetEditorMode(true);
    ASSERT_TRUE(g.grid->EditorMode());
    ExportGridToExcel(g.grid.get(), nullptr, {});
    EXPECT_FALSE(g.grid->EditorMode());
    EXPECT_EQ(opener.opened.size(), 1);
    // The editor is destroyed before the grid, being declared after it, so the column lets go of
    // it first.
    g.core().Columns().Items(1).SetEditor(nullptr);
}

TEST_F(SpreadsheetExportUi, MessagesOnScreen) {
    TXStringGridCore grid;
    fill(grid, 2);
    // The workbook is written but cannot be opened, so the message names its full path for the
    // user to find.
    opener.opens = false;
    ExportGridToExcel(&grid, nullptr, {});
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown().last().labels.join(u' ').contains(
        QDir::toNativeSeparators(QDir(tables()).filePath("Sheet1.xlsx"))));
    EXPECT_TRUE(tables().startsWith(dir.path()));

    // 65536 rows lie below the header, one more than the 65535 the message allows.
    grid.SetRowCount(65537);
    ExportGridToExcel(&grid, nullptr, {});
    ASSERT_EQ(user.shown().size(), 2);
    EXPECT_TRUE(user.shown().last().labels.join(u' ').contains("65535 rows"));

    // TMPDIR now names a folder that does not exist, so the export has nowhere to write.
    qputenv("TMPDIR", dir.filePath("missing").toUtf8());
    grid.SetRowCount(3);
    ExportGridToExcel(&grid, nullptr, {});
    ASSERT_EQ(user.shown().size(), 3);
    EXPECT_TRUE(user.shown().last().labels.join(u' ').contains("Spreadsheet: No file can be made"));
    // Still the one attempt of the first export: the other two stopped before reaching the opener.
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_FALSE(QFileInfo::exists("Sheet1.xlsx")) << "nothing in the current folder";
}

// Unlike the grid export, which opens its file with the default settings, the table export does
// nothing until ExcelInstalled is set.
TEST_F(SpreadsheetExportUi, TableExportNeedsTheProgram) {
    const TStringsGrid table = {{"Name", "P1"}, {"H", "1.5"}};
    ExportStringsGridToExcel(table, true, false, {}, {}, {vtText, vtNumericDecimals}, {-1, 2}, {},
                             {}, {}, -1);
    EXPECT_TRUE(opener.opened.isEmpty()) << "ExcelInstalled is off";
    OfficeExportSettings().ExcelInstalled = true;
    ExportStringsGridToExcel(table, true, false, {}, {}, {vtText, vtNumericDecimals}, {-1, 2}, {},
                             {}, {}, -1);
    EXPECT_EQ(opener.opened.size(), 1);
}
