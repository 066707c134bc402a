#include "OtherUser.h"

#include <update/UpdateInstallation.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>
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
}

// In a temporary folder where others may rename what is not theirs, the
// leftovers stay; with the sticky bit they go. (A folder its group may write
// counts when the group holds another user: UpdateInstallationOtherUserTest.)
TEST(UpdateInstallationTest, LeftoversStayWhereOthersMayRenameThem) {
    for (const mode_t mode : {0777, 01777}) {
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

// Whatever comes to stand at a leftover's name once it is locked (a link to a
// folder of the user's files, or such a folder renamed there) loses nothing:
// the leftover is listed and removed through the folder it locked, and the
// name only when it still names that folder.
TEST(UpdateInstallationTest, ASwapAfterALeftoversLockNeverDeletesTheUsersFiles) {
    const QStringList kept = {QStringLiteral("plan.dwg"), QStringLiteral("notes.txt")};
    const auto fill = [&kept](const QString& folder) {
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString& name : kept) {
            QFile file(folder + u'/' + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
    };
    const struct {
        const char* name;
        bool link;
    } swaps[] = {{"a link to the user's folder", true}, {"the user's folder renamed there", false}};
    for (const auto& swap : swaps) {
        SCOPED_TRACE(swap.name);
        QTemporaryDir temp;
        const QString leftover = temp.filePath(QStringLiteral("sorvan-update-a1B2c3"));
        fill(leftover);
        const QString mine = temp.filePath(QStringLiteral("mine"));
        fill(mine);
        bool swapped = false;
        SetLeftoverLockedHook([&](const QString& locked) {
            swapped = QFile::rename(locked, locked + QStringLiteral(".away")) &&
                      (swap.link ? QFile::link(mine, locked) : QFile::rename(mine, locked));
        });
        RemoveLeftoverPatchFolders(temp.path());
        SetLeftoverLockedHook(nullptr);
        ASSERT_TRUE(swapped);
        const QString folder = swap.link ? mine : leftover;
        for (const QString& name : kept)
            EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    }
}

// Run as root. A temporary folder with the sticky bit that belongs to another
// user (who may rename anything in it, a folder of the user's files to a
// leftover's name too) keeps its leftovers, as does one another user's group
// may write and another user's leftover anywhere; in root's folder (as /tmp) a user's leftovers go.
TEST(UpdateInstallationOtherUserTest, OnlyTheUserOrRootMayOwnWhatIsRemoved) {
    if (const std::string reason = otherUserUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::optional<UserIds> other = otherUserIds();
    ASSERT_TRUE(other);
    const auto makeLeftover = [](const QString& folder) {
        QFile patch(folder + QStringLiteral("/patch_64.zip"));
        return QDir().mkpath(folder) && patch.open(QIODevice::WriteOnly);
    };
    const auto give = [&other](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), other->uid, other->gid) == 0;
    };
    {
        QTemporaryDir othersTemp;
        const QString mine = othersTemp.filePath(QStringLiteral("sorvan-update-a1B2c3"));
        ASSERT_TRUE(makeLeftover(mine));
        ASSERT_TRUE(give(othersTemp.path()));
        ASSERT_EQ(::chmod(QFile::encodeName(othersTemp.path()).constData(), 01777), 0);
        RemoveLeftoverPatchFolders(othersTemp.path());
        EXPECT_TRUE(QFileInfo::exists(mine + QStringLiteral("/patch_64.zip")))
            << "in another user's folder";
    }
    {
        // The group of the other user, who may then rename the user's entries.
        QTemporaryDir groupsTemp;
        const QString mine = groupsTemp.filePath(QStringLiteral("sorvan-update-a1B2c3"));
        ASSERT_TRUE(makeLeftover(mine));
        ASSERT_EQ(
            ::chown(QFile::encodeName(groupsTemp.path()).constData(), ::geteuid(), other->gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(groupsTemp.path()).constData(), 0770), 0);
        RemoveLeftoverPatchFolders(groupsTemp.path());
        EXPECT_TRUE(QFileInfo::exists(mine + QStringLiteral("/patch_64.zip")))
            << "in a folder of another user's group";
    }
    QTemporaryDir rootsTemp;
    ASSERT_EQ(::chmod(QFile::encodeName(rootsTemp.path()).constData(), 01777), 0);
    const QString theirs = rootsTemp.filePath(QStringLiteral("sorvan-update-d4E5f6"));
    ASSERT_TRUE(makeLeftover(theirs));
    ASSERT_TRUE(give(theirs) && give(theirs + QStringLiteral("/patch_64.zip")));
    RemoveLeftoverPatchFolders(rootsTemp.path());
    EXPECT_TRUE(QFileInfo::exists(theirs + QStringLiteral("/patch_64.zip")))
        << "another user's leftover";
    const QString path = rootsTemp.path();
    EXPECT_TRUE(runAsOtherUser([&path] {
        RemoveLeftoverPatchFolders(path);
        return !QFileInfo::exists(path + QStringLiteral("/sorvan-update-d4E5f6"));
    })) << "the other user's own leftover in root's folder";
}

} // namespace
