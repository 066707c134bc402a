#include <update/UpdateInstallation.h>

#include <gtest/gtest.h>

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

} // namespace
