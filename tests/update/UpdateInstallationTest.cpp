#include <update/UpdateInstallation.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
