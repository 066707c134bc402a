/*
 * Exports a small grid as an RTF document and checks the file, the messages shown and the state
 * left behind. The fixture swaps the outside world for recorders: opened documents land in
 * Ports.opener, message boxes in User, and files in a temporary folder. The export settings and
 * the export folder are global, so the fixture sets them before each test and puts them back
 * afterwards. Tests that need another opener install it around the export and then return to the
 * recording one.
 */
#include "GridWordExport.h"
#include "DialogAnswers.h"
#include "OfficeExportSettings.h"
#include "ProgrBarProc.h"
#include "RecordingPorts.h"
#include "XStringGrid.h"

#include <ExcelSession.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GridWordExport : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = OfficeExportSettings();
        // The three gaps are filled in order with the program, its row capacity and the number of
        // rows the grid may have, as the row limit test shows.
        OfficeExportSettings().OfficeTooManyRowsMsg =
            QStringLiteral("Too many rows for ... (... holds ...; at most ... rows).");
        WordExportFolder() = Folder.path();
        Grid.Core().SetColCount(3);
        Grid.Core().SetRowCount(3);
        Grid.Core().SetCells(1, 0, "Name");
        // Braces delimit groups in RTF, so this text shows whether cell content is escaped.
        Grid.Core().SetCells(1, 1, "P{1}");
        Grid.Core().SetCells(2, 2, "12.5");
    }
    void TearDown() override {
        OfficeExportSettings() = FSaved;
        // An empty folder setting means the private default folder.
        WordExportFolder().clear();
    }
    // Gives an empty string when nothing was shown, so a missing message fails a comparison
    // instead of reading past an empty list.
    QString LastShown() const {
        return User.shown().isEmpty() ? QString() : User.shown().last().labels.join(u' ').trimmed();
    }

    QTemporaryDir Folder;
    InstalledRecordingPorts Ports;
    ScriptedDialogAnswers User;
    TXStringGrid Grid;

private:
    TOfficeExportSettings FSaved;
};

TEST_F(GridWordExport, OpensAPrivateDocumentOfTheExportFolder) {
    ExportGridToWord(&Grid, nullptr, {});
    ExportGridToWord(&Grid, nullptr, {});
    ASSERT_EQ(Ports.opener.opened.size(), 2);
    EXPECT_TRUE(User.shown().isEmpty());
    const QString First = Ports.opener.opened[0];
    EXPECT_NE(First, Ports.opener.opened[1]); // a new name each time
    EXPECT_EQ(QFileInfo(First).absolutePath(), QDir(Folder.path()).absolutePath());
    EXPECT_TRUE(First.endsWith(".rtf"));
    QFile File(First);
    // Neither the group nor other users may read the document; the mask ignores the owner's bits.
    EXPECT_EQ(File.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Rtf = File.readAll();
    EXPECT_TRUE(Rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(Rtf.contains("P\\{1\\}"));
    EXPECT_EQ(Ports.cursor.cursor, TScreenCursor::crDefault);
}

TEST_F(GridWordExport, RowLimit) {
    TXStringGridCore& Core = Grid.Core();
    // One fixed row and 32,767 data rows: with the header written that makes 32,768, one more than
    // fits.
    Core.SetRowCount(32768);
    OfficeExportSettings().OfficeHeaderRow = true;
    ExportGridToWord(&Grid, nullptr, {});
    EXPECT_TRUE(Ports.opener.opened.isEmpty());
    EXPECT_EQ(LastShown(), "Too many rows for Word (Word holds 32767; at most 32766 rows).");
    // Without the header row the fixed row does not count: 32,767 data rows pass.
    OfficeExportSettings().OfficeHeaderRow = false;
    EXPECT_TRUE(WordRowLimitMessage(Core, OfficeExportSettings()).isEmpty());
    // Now there are 32,768 data rows, one too many even without the header.
    Core.SetRowCount(32769);
    EXPECT_TRUE(WordRowLimitMessage(Core, OfficeExportSettings()).endsWith("at most 32767 rows)."));
}

TEST_F(GridWordExport, AFolderThatCannotTakeTheDocumentIsNamed) {
    // The subfolder does not exist, and the export reports that instead of creating it.
    WordExportFolder() = Folder.filePath("missing");
    ExportGridToWord(&Grid, nullptr, {});
    EXPECT_TRUE(Ports.opener.opened.isEmpty());
    // The language's error that a file cannot be saved, with the folder.
    EXPECT_TRUE(LastShown().startsWith("Unable to save the file")) << LastShown().toStdString();
    EXPECT_TRUE(LastShown().contains("\u201E" + Folder.filePath("missing") + "\u201D"))
        << LastShown().toStdString();
}

// The documents go to the user's private folder of transient tables; each
// export removes the documents there older than a day, nothing else.
TEST_F(GridWordExport, DocumentsOlderThanADayGoAtTheNextExport) {
    const QDateTime Now = QDateTime::currentDateTime();
    // The time is set while the file is open, as setFileTime requires. ASSERT_TRUE returns from
    // the enclosing function without a value, so the lambda has to return void.
    const auto Make = [this](const char* Name, qint64 AgeSeconds, const QDateTime& At) {
        QFile File(Folder.filePath(QString::fromLatin1(Name)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.setFileTime(At.addSecs(-AgeSeconds), QFileDevice::FileModificationTime);
    };
    // Only this file meets all the conditions for removal. The next is an hour too young,
    // Report.rtf lacks the name prefix and the last one has another extension.
    Make("Table-old123.rtf", 25 * 60 * 60, Now);
    Make("Table-new123.rtf", 23 * 60 * 60, Now);
    Make("Report.rtf", 48 * 60 * 60, Now);
    Make("Table-old123.pdf", 48 * 60 * 60, Now);
    ExportGridToWord(&Grid, nullptr, {});
    ASSERT_EQ(Ports.opener.opened.size(), 1);
    QStringList Left = QDir(Folder.path()).entryList(QDir::Files, QDir::Name);
    // The export's own document has an unpredictable name, so it is taken out before the
    // comparison.
    Left.removeOne(QFileInfo(Ports.opener.opened[0]).fileName());
    EXPECT_EQ(Left, (QStringList{"Report.rtf", "Table-new123.rtf", "Table-old123.pdf"}));

    WordExportFolder().clear();
    ExportGridToWord(&Grid, nullptr, {});
    ASSERT_EQ(Ports.opener.opened.size(), 2);
    EXPECT_EQ(QFileInfo(Ports.opener.opened[1]).absolutePath(), PrivateTablesFolder());
    // This document was written outside the temporary folder, so nothing else in the test would
    // clean it up.
    QFile::remove(Ports.opener.opened[1]);
}

// No program to open the document (xdg-open missing): the message names the
// file written, which stays for the user.
TEST_F(GridWordExport, AMissingOpenerNamesTheDocumentWritten) {
    struct NoOpener final : TDocumentOpener {
        QStringList tried;
        bool OpenDocument(const QString& FileName) override {
            tried << FileName;
            return false;
        }
        bool IsProgramRegistered(const QString&) override { return false; }
    } Opener;
    SetDocumentOpener(&Opener);
    ExportGridToWord(&Grid, nullptr, {});
    // The opener is a local object installed by address, so it must be replaced before the test
    // ends.
    SetDocumentOpener(&Ports.opener);
    ASSERT_EQ(Opener.tried.size(), 1);
    EXPECT_TRUE(QFileInfo(Opener.tried[0]).isFile());
    ASSERT_EQ(User.shown().size(), 1);
    EXPECT_TRUE(LastShown().contains(Opener.tried[0])) << LastShown().toStdString();
    EXPECT_TRUE(LastShown().startsWith("No program could be started")) << LastShown().toStdString();
}

// Once the rows are written the bar turns to its marquee while the word
// processor is handed the document, and is hidden, the marquee stopped, once
// it has it or could not be started.
TEST_F(GridWordExport, MarqueeWhileTheDocumentIsHandedOver) {
    struct WatchingOpener final : TDocumentOpener {
        TProgressBarProc* Bar = nullptr;
        bool Opens = true;
        bool SawMarquee = false;
        bool OpenDocument(const QString&) override {
            // The bar is sampled inside the call because the marquee runs only during the handover
            // and is gone when the export returns.
            SawMarquee = Bar->isVisible() && Bar->ThreadActive() && Bar->TimerRunning();
            return Opens;
        }
        bool IsProgramRegistered(const QString&) override { return true; }
    };
    Grid.Core().SetRowCount(150); // the bar shows above 100 rows
    // Both outcomes must leave the bar hidden and stopped; they differ in the single message shown
    // when the document was not opened.
    for (const bool Opens : {true, false}) {
        SCOPED_TRACE(Opens ? "opened" : "not opened");
        TProgressBarProc Bar;
        WatchingOpener Opener;
        Opener.Bar = &Bar;
        Opener.Opens = Opens;
        SetDocumentOpener(&Opener);
        ExportGridToWord(&Grid, &Bar, {});
        // Opener ends with each pass of the loop, so the global pointer is reset before that.
        SetDocumentOpener(&Ports.opener);
        EXPECT_TRUE(Opener.SawMarquee);
        EXPECT_FALSE(Bar.isVisible());
        EXPECT_FALSE(Bar.ThreadActive());
        EXPECT_FALSE(Bar.TimerRunning());
        EXPECT_EQ(Ports.cursor.cursor, TScreenCursor::crDefault);
        EXPECT_EQ(User.shown().size(), Opens ? 0 : 1);
    }
}

TEST_F(GridWordExport, InstalledWhenTheDesktopOpensRtf) {
    // Starts as false so that the true below can only come from the check.
    OfficeExportSettings().WordInstalled = false;
    CheckWordInstalled(); // the recording opener names a program for every type
    EXPECT_TRUE(OfficeExportSettings().WordInstalled);
}

} // namespace
