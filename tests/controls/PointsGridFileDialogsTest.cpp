/*
 * Runs the loading and saving of a points grid on real files in a temporary folder, with the test
 * answering the dialogs. A test sets the chosen file name or queues replies first, then calls the
 * load or save, and afterwards reads the dialog titles and texts, the log lines, the cells and
 * AllocFileName. That name is set by a completed load or save of points and stays empty after a
 * failed write or a PDF. The dialog source and the message handler are installed globally, so
 * their helpers put back on destruction what they found.
 */
#include "PointsGridFileDialogs.h"
#include "DialogAnswers.h"
#include "OfficeExportSettings.h"
#include "RecordingPorts.h"
#include "XStringGrid.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Answers a file dialog with a chosen name and every other dialog from a
// script; records what the other dialogs showed.
class TFileAndScriptAnswers final : public DialogAnswerSource {
public:
    TFileAndScriptAnswers() : FPrevious(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~TFileAndScriptAnswers() override { SetDialogAnswerSource(FPrevious); }
    // A copy would restore the previous source a second time, at the wrong moment.
    TFileAndScriptAnswers(const TFileAndScriptAnswers&) = delete;
    TFileAndScriptAnswers& operator=(const TFileAndScriptAnswers&) = delete;

    void answer(QDialog& Dialog) override {
        if (auto* Files = qobject_cast<QFileDialog*>(&Dialog)) {
            Titles << Files->windowTitle();
            // An empty name plays the user who cancels, which is the state a test starts in.
            if (ChosenFile.isEmpty()) {
                Dialog.reject();
                return;
            }
            Files->selectFile(ChosenFile);
            // Ending the dialog with done() goes round accept(), whose own checks may ask before
            // overwriting or step into a folder instead of returning its name.
            Dialog.done(QDialog::Accepted);
            return;
        }
        // The texts are taken before the script answers, since the answer ends the dialog.
        Shown << TakeDialogSnapshot(Dialog).labels.join(u' ').trimmed();
        Script.answer(Dialog);
    }

    QString ChosenFile;
    QStringList Titles;
    QStringList Shown;
    ScriptedDialogAnswers Script;

private:
    // Declared after Script, so the current source is read only once Script has been built. The
    // destructor's body runs before Script is destroyed, which undoes both steps in reverse order.
    DialogAnswerSource* FPrevious;
};

// The log lines written while it lives.
class TLogLines {
public:
    TLogLines() {
        // The list outlives the objects, so lines from an earlier test are dropped here.
        Lines().clear();
        FPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& Line) { Lines() << Line; });
    }
    ~TLogLines() { qInstallMessageHandler(FPrevious); }
    TLogLines(const TLogLines&) = delete;
    TLogLines& operator=(const TLogLines&) = delete;
    // The Qt message handler is a plain function pointer and cannot carry an object, so the lines
    // are kept in a static list.
    static QStringList& Lines() {
        static QStringList Captured;
        return Captured;
    }

private:
    QtMessageHandler FPrevious;
};

class PointsGridFileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.Core().SetColCount(5);
        Grid.Core().SetRowCount(2);
        // Row 0 is the header, so this cell is in the single data row. It shows later whether a
        // failed load touched the grid.
        Grid.Core().SetCells(1, 1, "kept");
    }
    QString WriteFile(const QString& Name, const QByteArray& Bytes) {
        const QString Path = Folder.filePath(Name);
        QFile File(Path);
        File.open(QIODevice::WriteOnly);
        File.write(Bytes);
        // The file is closed as the function returns, so the bytes are on disk before a test loads
        // them.
        return Path;
    }
    // Fixes the arguments that the tests do not vary; the name reported back in Loaded is dropped.
    bool Load(const QString& FileName, bool ClearFirst = true, bool TestDbl = false) {
        QString Loaded;
        return LoadPointsFileToGrid(FileName, "(N,E)", ClearFirst, &Grid, nullptr, ctNEH, puMeter,
                                    false, false, false, true, true, false, true, TestDbl, Loaded);
    }

    QTemporaryDir Folder;
    InstalledRecordingPorts Ports;
    TFileAndScriptAnswers User;
    TXStringGrid Grid;
};

TEST_F(PointsGridFileDialogs, LoadAsksOnceForDuplicatesWhenToldNotToAskAgain) {
    const QString File = WriteFile("points.csv", "12;1;2;A\r\n12;3;4;B\r\n12;5;6;C\r\n");
    // The true ticks the box against asking again. The second 12 asks and the third must not, so
    // one reply is enough.
    User.Script.reply(ScriptedReply{"ButtonYes", true, {}});
    EXPECT_TRUE(Load(File, true, true));
    ASSERT_EQ(User.Shown.size(), 1);
    EXPECT_EQ(User.Shown[0], "Point: 12 there again in table!");
    // Yes keeps the duplicates: the header and three points make 4 rows.
    EXPECT_EQ(Grid.Core().RowCount(), 4);
    EXPECT_EQ(Grid.Core().AllocFileName, File);
    EXPECT_EQ(PointsGridFileState().LastFolder, QDir(Folder.path()).absolutePath());
    EXPECT_EQ(Ports.cursor.cursor, TScreenCursor::crDefault);
}

// A file that cannot be read is named with the system's cause, never as a
// want of memory.
TEST_F(PointsGridFileDialogs, FailedLoadNamesTheFileAndTheCause) {
    const QString Unreadable = Folder.filePath("folder.txt");
    // A folder under a file's name exists and yet cannot be read as a file, which gives the known
    // cause EISDIR whatever rights the user has.
    QDir().mkpath(Unreadable);
    TLogLines Log;
    EXPECT_FALSE(Load(Unreadable));
    ASSERT_EQ(User.Shown.size(), 1);
    EXPECT_TRUE(User.Shown[0].contains(Unreadable)) << User.Shown[0].toStdString();
    EXPECT_TRUE(User.Shown[0].contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
        << User.Shown[0].toStdString();
    ASSERT_FALSE(TLogLines::Lines().isEmpty());
    EXPECT_TRUE(TLogLines::Lines().last().startsWith(Unreadable + ": "))
        << TLogLines::Lines().join('\n').toStdString();
    EXPECT_EQ(Grid.Core().Cells(1, 1), "kept");
    // A missing file asks for one; cancelled, nothing changes.
    EXPECT_FALSE(Load(Folder.filePath("missing.csv")));
    // The single title belongs to the missing file, so the unreadable one did not lead to a file
    // dialog.
    EXPECT_EQ(User.Titles, QStringList{"Select file with (N,E) coordinates"});
    EXPECT_EQ(Grid.Core().Cells(1, 1), "kept");
}

TEST_F(PointsGridFileDialogs, SaveWritesThePointsFileChosen) {
    Grid.Core().SetCells(2, 1, "10.5");
    Grid.Core().SetCells(3, 1, "20.5");
    User.ChosenFile = Folder.filePath("out.csv");
    // The empty file name makes the save ask for one, and the answer is ChosenFile.
    EXPECT_TRUE(SaveGridToFile("", "(N,E)", &Grid, nullptr, ctNEH, cd2D, {}, puMeter, false, false,
                               false, false));
    EXPECT_EQ(User.Titles, QStringList{"Save (N,E) coordinates to file"});
    QFile File(User.ChosenFile);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Columns are written in grid order with a semicolon between them, starting with the name in
    // column 1.
    EXPECT_TRUE(File.readAll().contains("kept;10.5"));
    EXPECT_EQ(Grid.Core().AllocFileName, User.ChosenFile);
}

// A file that cannot be put in place: the save message of the table, the
// cause in the log, the grid's file name unchanged.
TEST_F(PointsGridFileDialogs, FailedWriteShowsTheSaveMessageAndLogsTheCause) {
    Grid.Core().SetCells(2, 1, "10.5");
    Grid.Core().SetCells(3, 1, "20.5");
    User.ChosenFile = Folder.filePath("taken.csv");
    // A folder already holds the chosen name, so the finished file cannot take its place.
    QDir().mkpath(User.ChosenFile);
    TLogLines Log;
    EXPECT_FALSE(SaveGridToFile("", "(N,E)", &Grid, nullptr, ctNEH, cd2D, {}, puMeter, false, false,
                                false, false));
    ASSERT_EQ(User.Shown.size(), 1);
    EXPECT_EQ(User.Shown[0], "Insufficient memory! Unable to save data from table!");
    ASSERT_FALSE(TLogLines::Lines().isEmpty());
    EXPECT_TRUE(TLogLines::Lines().last().startsWith(User.ChosenFile + ": "))
        << TLogLines::Lines().join('\n').toStdString();
    EXPECT_TRUE(Grid.Core().AllocFileName.isEmpty());
}

// A common-point list chosen as PDF is written as a PDF.
TEST_F(PointsGridFileDialogs, CommonPointsAsPdf) {
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    User.ChosenFile = Folder.filePath("common.pdf");
    // The last argument marks the common-point list. The result is false although the PDF is
    // written, so false alone does not mean failure here; the empty list of shown dialogs tells
    // the difference.
    EXPECT_FALSE(SaveGridToFile("", "(N,E)", &Grid, nullptr, ctNEH, cd2D, {}, puMeter, false, false,
                                false, true));
    QFile File(User.ChosenFile);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Every PDF begins with these five bytes, so a text file merely named .pdf would fail here.
    EXPECT_TRUE(File.read(5) == "%PDF-");
    EXPECT_TRUE(User.Shown.isEmpty());
    EXPECT_TRUE(Grid.Core().AllocFileName.isEmpty()); // a table is no points file
}

} // namespace
