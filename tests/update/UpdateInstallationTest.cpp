#include "OtherUser.h"

#include <update/UpdateInstallation.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(UpdateInstallationTest, TheMinimumPatchVersionChoosesKitOrPatch) {
    TUpdateReply reply;
    reply.verMinPatch = QStringLiteral("17.2.0.0");
    reply.dnlLinkPatch = QStringLiteral("https://u.example/dl/Patch_64.ZIP");
    reply.dnlLinkKit = QStringLiteral("https://u.example/dl/kit_64.exe");
    reply.sizePatch = 10;
    reply.sizeKit = 20;
    const struct {
        const char* running;
        const char* minPatch;
        const char* file;
        bool isPatch;
        qint64 size;
    } cases[] = {
        {"17.1.5.0", "17.2.0.0", "kit_64.exe", false, 20},
        {"17.3.0.0", "17.2.0.0", "Patch_64.ZIP", true, 10},
        {"17.2.0.0", "17.2.0.0", "Patch_64.ZIP", true, 10},
        {"17.3.0.0", "", "kit_64.exe", false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running);
        reply.verMinPatch = QString::fromLatin1(c.minPatch);
        const TDownloadChoice choice = ChooseDownload(reply, QString::fromLatin1(c.running));
        EXPECT_EQ(choice.fileName, QString::fromLatin1(c.file));
        EXPECT_EQ(choice.isPatch, c.isPatch);
        EXPECT_EQ(choice.size, c.size);
    }
}

TEST(UpdateInstallationTest, WhatsNewAddressAndLinks) {
    EXPECT_EQ(WhatsNewAddress(QStringLiteral("https://w.example/download/.../whats_new_....htm"),
                              QStringLiteral("Sorvan"), QStringLiteral("17"), QStringLiteral("ro")),
              QStringLiteral("https://w.example/download/Sorvan-V17/whats_new_ro.htm"));
    EXPECT_EQ(WhatsNewAddress(QString(), QStringLiteral("Sorvan"), QStringLiteral("17"),
                              QStringLiteral("en")),
              QString());
    EXPECT_TRUE(IsHttpsLink(QStringLiteral("https://w.example/a")));
    for (const char* link :
         {"http://w.example/a", "file:///etc/passwd", "javascript:alert(1)", "https://"})
        EXPECT_FALSE(IsHttpsLink(QString::fromLatin1(link))) << link;
}

// A start removes the download folders that installations cut short left in
// the temporary folder: only the user's own, of the program's name, that
// hold only files and that no running installation uses.
TEST(UpdateInstallationTest, AStartRemovesOnlyLeftoverDownloadsOfTheUser) {
    QTemporaryDir temp;
    const auto make = [&temp](const QString& name, const QString& file) {
        const QString folder = temp.filePath(name);
        QFile patch(folder + u'/' + file);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(patch).absolutePath()));
        EXPECT_TRUE(patch.open(QIODevice::WriteOnly));
        patch.write("PK");
        return folder;
    };
    const QString leftover =
        make(QStringLiteral("sorvan-update-a1B2c3"), QStringLiteral("patch_64.zip"));
    const QString partial =
        make(QStringLiteral("sorvan-update-d4E5f6"), QStringLiteral(".patch_64.zip.part"));
    const QString otherName =
        make(QStringLiteral("sorvan-update-x"), QStringLiteral("patch_64.zip"));
    const QString withFolder =
        make(QStringLiteral("sorvan-update-g7H8i9"), QStringLiteral("sub/x"));
    const QString othersFolder =
        make(QStringLiteral("sorvan-update-j1K2l3"), QStringLiteral("patch_64.zip"));
    const bool otherUser =
        ::geteuid() == 0 && ::chown(QFile::encodeName(othersFolder).constData(), 65534, 65534) == 0;
    const QString inUse = NewPatchDownloadFolder(temp.path());
    ASSERT_FALSE(inUse.isEmpty());
    QFile downloading(inUse + QStringLiteral("/patch_64.zip"));
    ASSERT_TRUE(downloading.open(QIODevice::WriteOnly));

    RemoveLeftoverPatchFolders(temp.path());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(QFileInfo::exists(otherName));
    EXPECT_TRUE(QFileInfo::exists(withFolder + QStringLiteral("/sub/x")));
    EXPECT_TRUE(QFileInfo::exists(inUse + QStringLiteral("/patch_64.zip"))) << "in use";
    if (otherUser) {
        EXPECT_TRUE(QFileInfo::exists(othersFolder + QStringLiteral("/patch_64.zip")));
    }
}

// In a temporary folder where others may rename what is not theirs, the
// leftovers stay; with the sticky bit they go.
TEST(UpdateInstallationTest, LeftoversStayWhereOthersMayRenameThem) {
    for (const mode_t mode : {0777, 0770, 01777}) {
        SCOPED_TRACE(mode);
        QTemporaryDir temp;
        const QString leftover = temp.filePath(QStringLiteral("sorvan-update-a1B2c3"));
        QFile patch(leftover + QStringLiteral("/patch_64.zip"));
        ASSERT_TRUE(QDir().mkpath(leftover) && patch.open(QIODevice::WriteOnly));
        patch.close();
        ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), mode), 0);
        RemoveLeftoverPatchFolders(temp.path());
        EXPECT_EQ(QFileInfo::exists(patch.fileName()), (mode & S_ISVTX) == 0);
    }
}

// Another user who may rename in the temporary folder (its owner) swaps the
// leftovers with links to a folder of the user's files, over and over, while
// starts remove them: the user's files stay.
TEST(UpdateInstallationTest, ASwapByAnotherUserNeverDeletesTheUsersFiles) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::optional<UserIds> other = otherUserIds();
    ASSERT_TRUE(other);
    QTemporaryDir temp;
    QTemporaryDir mine;
    const QStringList kept = {QStringLiteral("plan.dwg"), QStringLiteral("notes.txt")};
    for (const QString& name : kept) {
        QFile file(mine.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    ASSERT_EQ(::chown(QFile::encodeName(temp.path()).constData(), other->uid, other->gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
    // Names made before the fork: the swapping child only calls the system.
    std::vector<QByteArray> names;
    std::vector<QByteArray> aways;
    for (int i = 0; i < 20; ++i) {
        names.push_back(QFile::encodeName(
            temp.filePath(QStringLiteral("sorvan-update-swap%1").arg(i, 2, 10, QChar(u'0')))));
        aways.push_back(names.back() + ".away");
    }
    const QByteArray target = QFile::encodeName(mine.path());
    for (int round = 0; round < 10; ++round) {
        for (const QByteArray& name : names) {
            ::mkdir(name.constData(), 0700);
            QFile patch(QFile::decodeName(name) + QStringLiteral("/patch_64.zip"));
            if (patch.open(QIODevice::WriteOnly))
                patch.write("PK");
        }
        const pid_t swapper = ::fork();
        if (swapper == 0) {
            if (!becomeUser(*other))
                ::_exit(1);
            for (;;)
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (::rename(names[i].constData(), aways[i].constData()) != 0)
                        continue;
                    if (::symlink(target.constData(), names[i].constData()) == 0)
                        ::unlink(names[i].constData());
                    ::rename(aways[i].constData(), names[i].constData());
                }
        }
        ASSERT_GT(swapper, 0);
        for (int start = 0; start < 5; ++start)
            RemoveLeftoverPatchFolders(temp.path());
        ::kill(swapper, SIGKILL);
        ::waitpid(swapper, nullptr, 0);
        for (const QString& name : kept)
            ASSERT_TRUE(QFileInfo::exists(mine.filePath(name))) << "round " << round;
    }
}

} // namespace
