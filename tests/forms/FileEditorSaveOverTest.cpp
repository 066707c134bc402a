// An editor's Save over a file that another program changed since the
// editor read it, or over a file it read only in part, asks first: No keeps
// the file as it is and the editor open, Yes saves. A file read whole and
// unchanged is saved without a question.

#include "FctStrMessages.h"
#include "FileEditorFixture.h"
#include "FileEditors.h"
#include "FormChild.h"
#include "MsgDlg.h"
#include "UnreadFileTexts.h"

#include <QByteArray>
#include <QFile>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

bool WriteEditedFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes, or "nothing" when no file is there.
QByteArray BytesOrNothing(const QString& path) {
    return QFile::exists(path) ? FileBytes(path) : QByteArray("nothing");
}

// Clicks Save twice: the first question answered No keeps what stands at the
// name and the editor open, the second answered Yes saves and closes it.
void ExpectSavedOnlyAfterYes(TFileEditorForm& form, const char* save, ScriptedDialogAnswers& user,
                             const QString& file, const QString& question) {
    const QByteArray kept = BytesOrNothing(file);
    const qsizetype before = user.shown().size();
    user.reply(QStringLiteral("No"));
    Child<QPushButton>(form, save)->click();
    ASSERT_EQ(user.shown().size(), before + 1);
    EXPECT_EQ(user.shown().last().labels.join(u' ').trimmed(), question);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(BytesOrNothing(file), kept);
    user.reply(QStringLiteral("Yes"));
    Child<QPushButton>(form, save)->click();
    EXPECT_EQ(user.shown().size(), before + 2);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_NE(BytesOrNothing(file), kept);
}

using FileEditorSaveOverTest = FileEditorTest;

TEST_F(FileEditorSaveOverTest, AFileChangedSinceItWasReadIsSavedOverOnlyAfterYes) {
    const QByteArray other("written by another program\r\n");
    struct Change {
        const char* name;
        std::function<bool(const QString&)> change;
    };
    const Change changes[] = {
        {"replaced",
         [&](const QString& file) {
             return WriteEditedFile(file + QStringLiteral(".new"), other) &&
                    std::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                                QFile::encodeName(file).constData()) == 0;
         }},
        {"rewritten in place",
         [&](const QString& file) {
             QFile same(file);
             return same.open(QIODevice::Append) && same.write(other) == other.size();
         }},
        {"removed", [](const QString& file) { return QFile::remove(file); }},
    };
    for (const EditorOver& editor : Editors(english))
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(editor.name) + ", " + change.name);
            const QString file = folder.writeFile(QStringLiteral("edited.txt"), "; first\r\n");
            ScriptedDialogAnswers user;
            const std::unique_ptr<TFileEditorForm> form = editor.open(file);
            form->show();
            ASSERT_TRUE(change.change(file));
            ExpectSavedOnlyAfterYes(*form, editor.save, user, file,
                                    FillPlaceholder(FisUtilMsg::ChangedSinceRead, file));
            QFile::remove(file);
        }
}

// Each editor over each file that does not decode whole: told once it is
// drawn; Save asks.
TEST_F(FileEditorSaveOverTest, AFileReadInPartIsToldAndSavedOverOnlyAfterYes) {
    // Comment lines, which every editor keeps without a note of its own.
    const QByteArray files[] = {
        "\xEF\xBB\xBF; caf\xE9\r\n",
        QByteArray("\xFF\xFE;\x00y", 5),
        QByteArray("\xFE\xFF\x00;\x00", 5),
        QByteArray("\xFF\xFE;\x00\x3D\xD8", 6),
    };
    for (const EditorOver& editor : Editors(english))
        for (const QByteArray& bytes : files) {
            SCOPED_TRACE(std::string(editor.name) + ", " + bytes.toHex().toStdString());
            const QString file = folder.writeFile(QStringLiteral("in part.txt"), bytes);
            ScriptedDialogAnswers user;
            const std::unique_ptr<TFileEditorForm> form = editor.open(file);
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.shown().isEmpty(); }));
            EXPECT_EQ(user.shown()[0].labels.join(u' ').trimmed(),
                      FillPlaceholder(FisUtilMsg::ReadInPart, file));
            ExpectSavedOnlyAfterYes(*form, editor.save, user, file,
                                    FillPlaceholder(FisUtilMsg::SaveOverReadInPart, file));
            EXPECT_EQ(user.shown().size(), 3) << "told once";
        }
}

TEST_F(FileEditorSaveOverTest, AFileReadWholeAndUnchangedIsSavedWithoutAQuestion) {
    for (const EditorOver& editor : Editors(english)) {
        SCOPED_TRACE(editor.name);
        const QString file =
            folder.writeFile(QStringLiteral("whole.txt"), "\xEF\xBB\xBF; caf\xC3\xA9\r\n");
        ScriptedDialogAnswers user;
        const std::unique_ptr<TFileEditorForm> form = editor.open(file);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
        Child<QPushButton>(*form, editor.save)->click();
        EXPECT_EQ(form->result(), mrOk);
        EXPECT_TRUE(user.shown().isEmpty());
    }
}

} // namespace
