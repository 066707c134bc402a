// An editor over a file it could not read names the file and the system's
// cause, and its Save writes nothing over the file: the file stays as it was,
// whatever stands at the name.

#include "FileEditorFixture.h"
#include "FileEditors.h"
#include "FormChild.h"
#include "UnreadFileShapes.h"
#include "UserChild.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user who owns the folder in which another user's file lies.
constexpr uid_t FolderOwner = 4242;

// What stands at the name: its kind, mode and owner, and a file's bytes.
QByteArray Standing(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "nothing";
    QByteArray standing = QByteArray::number(status.st_mode, 8) + ' ' +
                          QByteArray::number(status.st_uid) + ' ' +
                          QByteArray::number(qint64(status.st_size));
    if (S_ISREG(status.st_mode))
        standing += ' ' + FileBytes(path).toHex();
    return standing;
}

// Opens each editor over the file: it names the file and the cause once drawn,
// Save tells the same again and leaves the editor open, Cancel closes it.
void ExpectEditorsKeep(const QString& file, const QString& cause, const TLangFile& english) {
    for (const EditorOver& editor : Editors(english)) {
        SCOPED_TRACE(editor.name);
        ScriptedDialogAnswers user;
        const std::unique_ptr<TFileEditorForm> form = editor.open(file);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.shown().isEmpty(); }));
        const QString told = user.shown()[0].labels.join(u' ');
        EXPECT_TRUE(told.contains(file)) << told.toStdString();
        EXPECT_TRUE(told.contains(cause)) << told.toStdString();
        Child<QPushButton>(*form, editor.save)->click();
        ASSERT_EQ(user.shown().size(), 2) << "Save tells why it writes nothing";
        EXPECT_EQ(user.shown()[1].labels.join(u' '), told);
        EXPECT_TRUE(form->isVisible());
        form->reject();
    }
}

using FileEditorUnreadTest = FileEditorTest;

// Each thing at the name that cannot be read.
TEST_F(FileEditorUnreadTest, AFileThatCannotBeReadIsNamedWithTheCauseAndNeverWrittenOver) {
    for (const UnreadShape& shape : UnreadShapes()) {
        SCOPED_TRACE(shape.name);
        const QString path =
            folder.filePath(QString::fromLatin1(shape.name) + QStringLiteral(".cod"));
        ASSERT_TRUE(shape.make(path));
        const QByteArray before = Standing(path);
        ExpectEditorsKeep(path, shape.cause, english);
        EXPECT_EQ(Standing(path), before);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
    }
}

// The user's part of the next test: the editors over the file named by the
// argument, as the folder's owner, who may not read it.
class FileEditorUnreadOtherUserChild : public FileEditorTest {
protected:
    void SetUp() override {
        if (!std::getenv(userChildVariable))
            return;
        FileEditorTest::SetUp();
        // The settings are written in the test's folder, as the user.
        ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), FolderOwner, FolderOwner),
                  0);
        argument = userChildArgument();
    }
    std::optional<std::string> argument;
};

TEST_F(FileEditorUnreadOtherUserChild, EditorsKeepTheFile) {
    if (!argument)
        GTEST_SKIP() << "the user's part of AnotherUsersFileInTheUsersFolderIsNeverWrittenOver";
    ExpectEditorsKeep(QString::fromStdString(*argument), SystemCause(EACCES), english);
}

// Root's file of mode 0600 in a folder of the user, as the user meets it:
// the user could replace it by a rename, and must not.
TEST(FileEditorUnreadOtherUserTest, AnotherUsersFileInTheUsersFolderIsNeverWrittenOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    const QTemporaryDir top;
    const QString usersFolder = MakeUsersFolder(top, FolderOwner);
    ASSERT_FALSE(usersFolder.isEmpty());
    const QString file = usersFolder + QStringLiteral("/Test.cod");
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        ASSERT_EQ(made.write(QByteArray(458, 'c')), 458);
    }
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = Standing(file);
    EXPECT_TRUE(runUserChild(FolderOwner, FolderOwner,
                             "FileEditorUnreadOtherUserChild.EditorsKeepTheFile",
                             file.toStdString()));
    EXPECT_EQ(Standing(file), before);
}

} // namespace
