/*
 * Checks the rules that supply an about box with its logo, texts, links and band colour. They are
 * plain functions from values to values, so the tests need no window and share no state. Most
 * compare literal inputs with expected results, often from a table of cases.
 */
#include <core/AboutBoxRules.h>

#include <gtest/gtest.h>

TEST(AboutBoxRulesTest, LogoFollowsTheDensity) {
    // The pairs 143/144 and 239/240 pin the borders. Against 96 ppi they are the factors 1.5 and
    // 2.5, from which the next logo is taken; 384 ppi is factor 4 and still gets 300.
    const std::pair<int, int> cases[] = {{96, 100},  {120, 100}, {143, 100}, {144, 200},
                                         {192, 200}, {239, 200}, {240, 300}, {384, 300}};
    for (auto [ppi, tag] : cases)
        EXPECT_EQ(AboutLogoTag(ppi), tag) << ppi;
}

TEST(AboutBoxRulesTest, ProgramNameAndCaption) {
    EXPECT_EQ(AboutProgramName(QStringLiteral("Sorvan"), QStringLiteral("2.7")),
              QStringLiteral("Sorvan V2.7"));
    EXPECT_EQ(AboutBoxCaption(QStringLiteral("About ..."), QStringLiteral("Sorvan")),
              QStringLiteral("About Sorvan"));
}

TEST(AboutBoxRulesTest, LinksShowTheAddressWithoutSchemeAndKeepTheFullOne) {
    const TAboutLinks links = AboutLinks(QStringLiteral("https://example.org/sorvan"),
                                         QStringLiteral("mailto:support@example.org"),
                                         QStringLiteral("http://maker.example"));
    EXPECT_EQ(links.WebSite, QStringLiteral("example.org/sorvan"));
    EXPECT_EQ(links.WebSiteUrl, QStringLiteral("https://example.org/sorvan"));
    EXPECT_EQ(links.Email, QStringLiteral("support@example.org"));
    EXPECT_EQ(links.EmailUrl, QStringLiteral("mailto:support@example.org"));
    EXPECT_EQ(links.MakerPage, QStringLiteral("maker.example"));
}

TEST(AboutBoxRulesTest, OnlyFullWebAndMailAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/sorvan", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org", true},
        {"example.org/sorvan", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"mailto:", false},
        {"smb://server/share", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutLinkUrl(QString::fromLatin1(c.address)).has_value(), c.opened) << c.address;
}

TEST(AboutBoxRulesTest, LeftBandNeverTakesTheWindowColour) {
    TAboutStyleColors light;
    EXPECT_EQ(AboutLeftBandColor(light), light.Light3D) << "white highlight on white";
    TAboutStyleColors distinct;
    distinct.BtnHighlight = 0x336699;
    EXPECT_EQ(AboutLeftBandColor(distinct), 0x336699u);
    TAboutStyleColors dark;
    // The window's colour is given to the other candidates, so the choice has to reach MenuBar.
    dark.Window = dark.BtnHighlight = dark.Light3D = dark.InfoBk = dark.InactiveCaption = 0x202020;
    dark.MenuBar = 0x303030;
    EXPECT_EQ(AboutLeftBandColor(dark), 0x303030u);
}
