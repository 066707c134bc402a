/*
 * Checks which addresses GetWebAdr returns with and without an addresses file, and how two helpers
 * strip the prefix of an address for display. SetWebAdrFile stores the file and section for later
 * GetWebAdr calls, so this state outlives a test unless the fixture clears it. The display test is
 * a plain table and needs no file.
 */
#include "FisWebAdr.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class FisWebAdrTest : public ::testing::Test {
protected:
    // The destructor body runs before the member folder is destroyed, so the setting no longer
    // names a file there when the folder goes.
    ~FisWebAdrTest() override { SetWebAdrFile(QString(), QString()); }
    TempProgramFolder folder;
};

TEST_F(FisWebAdrTest, DefaultsWithoutAnAddressesFile) {
    SetWebAdrFile(folder.filePath(QStringLiteral("Sorvan.adr")),
                  QStringLiteral("Sorvan addresses"));
    EXPECT_TRUE(GetWebAdr(WebAdrSupportMail).startsWith(QStringLiteral("mailto:")));
    for (quint8 index : {WebAdrWebPageOrvane, WebAdrWebPagePrgAll, WebAdrWhatsNewUrlFile})
        EXPECT_TRUE(GetWebAdr(index).startsWith(QStringLiteral("https://"))) << int(index);
    EXPECT_TRUE(
        GetWebAdr(WebAdrWhatsNewUrlFile).contains(QStringLiteral("/download/.../whats_new_")));
    // Qt compares null and empty strings as equal, so either result passes for an index without an
    // address.
    EXPECT_EQ(GetWebAdr(3), QString());
}

TEST_F(FisWebAdrTest, TheFileOverridesOnlyTheKeysOfItsSection) {
    // Both defaults must be read before SetWebAdrFile below, or they would not be the built-in
    // values to compare with.
    const QString defaultPage = GetWebAdr(WebAdrWebPageOrvane);
    const QString defaultPrograms = GetWebAdr(WebAdrWebPagePrgAll);
    const QString file = folder.writeTextFile(
        QStringLiteral("Sorvan.adr"), {QStringLiteral("[Sorvan addresses]"),
                                       QStringLiteral("SupportMail=mailto:help@test.example"),
                                       QStringLiteral("[Other addresses]"),
                                       QStringLiteral("WebPagePrgAll=https://elsewhere.example/")});
    SetWebAdrFile(file, QStringLiteral("Sorvan addresses"));
    EXPECT_EQ(GetWebAdr(WebAdrSupportMail), QStringLiteral("mailto:help@test.example"));
    EXPECT_EQ(GetWebAdr(WebAdrWebPageOrvane), defaultPage);
    EXPECT_EQ(GetWebAdr(WebAdrWebPagePrgAll), defaultPrograms);
}

TEST(FisWebAdrDisplayTest, SchemeAndMailtoPrefixAreDropped) {
    const struct {
        const char* address;
        const char* withoutScheme;
        const char* withoutMailto;
    } cases[] = {
        {"https://  www.orvane.example/  ", "www.orvane.example/",
         "https://  www.orvane.example/  "},
        {"www.orvane.example\t", "www.orvane.example\t", "www.orvane.example\t"},
        {"a://b://c", "b://c", "a://b://c"},
        {"mailto:x@y.example", "mailto:x@y.example", "x@y.example"},
        {"MAILTO:x@y.example", "MAILTO:x@y.example", "MAILTO:x@y.example"},
        {"see mailto:x@y.example", "see mailto:x@y.example", "see mailto:x@y.example"},
        {"http://\tx ", "\tx", "http://\tx "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RemoveUrlScheme(QString::fromUtf8(c.address)),
                  QString::fromUtf8(c.withoutScheme));
        EXPECT_EQ(RemoveMailtoPrefix(QString::fromUtf8(c.address)),
                  QString::fromUtf8(c.withoutMailto));
    }
}

} // namespace
