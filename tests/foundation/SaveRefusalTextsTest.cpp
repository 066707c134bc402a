#include "SaveRefusalTexts.h"
#include "FctStrMessages.h"
#include "ProgramPaths.h"
#include "SafeSaveFile.h"
#include "UserChild.h"

#include <LockFile.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A colleague, whose folder, link or file the user's save meets, and the
// user, each without an account.
constexpr uid_t colleague = 4242;
constexpr uid_t user = 4243;

// The kind's text with the file, the refused entry and its owner filled in.
QString told(const QString& templ, const QString& file, const QString& entry,
             const QString& owner) {
    return FillPlaceholder(FillPlaceholder(FillPlaceholder(templ, file), entry), owner);
}

} // namespace

// What the user is told of a failed save says what refused it and whose it
// is: the program folder of another user, another user's link at the name,
// a file the user may not write; a save that failed otherwise, or a
// refusal of another file, tells nothing of the kind. Acts as another user:
// its own ctest entry (test_foundation_other_user).
TEST(SaveRefusalTextsOtherUser, AFailedSaveSaysWhatRefusedItAndWhose) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString root = top.path();
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    const auto made = [](const QString& path, uid_t owner, mode_t mode, bool folder) {
        const QByteArray name = QFile::encodeName(path);
        if (folder)
            ASSERT_EQ(::mkdir(name.constData(), mode), 0);
        else
            ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        ASSERT_EQ(::lchown(name.constData(), owner, owner), 0);
    };
    made(root + QStringLiteral("/program"), colleague, 0777, true);
    made(root + QStringLiteral("/shared"), colleague, 0777, true);
    made(root + QStringLiteral("/shared/theirs.txt"), colleague, 0644, false);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("theirs.txt"), root + QStringLiteral("/shared/theirs.lnk")));
    ASSERT_EQ(::lchown(QFile::encodeName(root + QStringLiteral("/shared/theirs.lnk")).constData(),
                       colleague, colleague),
              0);
    EXPECT_TRUE(
        runUserChild(user, user, "SaveRefusalTextsOtherUserChild.Tells", root.toStdString()));
}

// The user's part of the test above, in a run of its own as the user:
// ROOT is the test's folder.
TEST(SaveRefusalTextsOtherUserChild, Tells) {
    const std::optional<std::string> what = userChildArgument();
    if (!what)
        GTEST_SKIP() << "the user's part of the tests of the refusals' texts";
    const QString root = QString::fromStdString(*what);
    ProgramPaths::setProgramFolder(root + QStringLiteral("/program"));
    const SaveRefusalTexts& texts = SaveRefusalMessages();
    const QString owner = QString::fromStdString(platform::userDescription(colleague));
    const struct {
        const char* name;
        QString file;
        // The text told; empty for none.
        QString text;
    } cases[] = {
        {"the program folder of another user", root + QStringLiteral("/program/new.txt"),
         told(texts.programFolder, root + QStringLiteral("/program/new.txt"),
              root + QStringLiteral("/program"), owner)},
        {"another user's link", root + QStringLiteral("/shared/theirs.lnk"),
         told(texts.link, root + QStringLiteral("/shared/theirs.lnk"),
              root + QStringLiteral("/shared/theirs.lnk"), owner)},
        {"a file the user may not write", root + QStringLiteral("/shared/theirs.txt"),
         told(texts.file, root + QStringLiteral("/shared/theirs.txt"),
              root + QStringLiteral("/shared/theirs.txt"), owner)},
        {"no folder to save in", root + QStringLiteral("/none/new.txt"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SaveFileContent(c.file, "new"));
        EXPECT_EQ(SaveRefusalText(c.file), c.text);
        EXPECT_TRUE(SaveRefusalText(root + QStringLiteral("/shared/other.txt")).isEmpty());
    }
    // A save that lands tells nothing of an earlier refusal.
    EXPECT_TRUE(SaveFileContent(root + QStringLiteral("/shared/new.txt"), "new"));
    EXPECT_TRUE(SaveRefusalText(root + QStringLiteral("/shared/new.txt")).isEmpty());
    ProgramPaths::setProgramFolder(QString());
}
