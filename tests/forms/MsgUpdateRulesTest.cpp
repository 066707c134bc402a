/*
 * Checks how the update window's texts are taken from a language file and how its page zoom is
 * worked out. A made-up file shows which line feeds which text and how a line is split; the
 * program's English file is then compared with the built-in defaults. Both use language objects of
 * their own and not the program-wide one, so nothing has to be restored.
 */
#include "FisLmb.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <core/MsgUpdateRules.h>

#include <gtest/gtest.h>

namespace {

TEST(MsgUpdateRulesTest, TheLanguageFilesBlockGivesTheTexts) {
    TempProgramFolder folder;
    // 708 empty lines, so the last index is 707. The index counts from 0, and a line not set below
    // stays empty and stands for a missing translation.
    QStringList lines(708);
    lines[0] = QStringLiteral("Sorvan language file;Test");
    lines[4] = QStringLiteral("Zu");
    // Two texts share this line; the install text is the part before the ";".
    lines[29] = QStringLiteral("&Installieren;Installiert");
    lines[102] = QStringLiteral("Aktualisierung");
    // Here both parts are used: the first for the full version, the second for the patch.
    lines[108] = QStringLiteral("Vollversion;Flicken");
    // The dots mark the place of the number of days, so the line is cut there into "Alle" and
    // "Tage suchen", without the spaces next to the dots.
    lines[110] = QStringLiteral("Alle ... Tage suchen");
    // This text keeps its dots, unlike the one above.
    lines[112] = QStringLiteral("Neueste Version von ....");
    lines[582] = QStringLiteral("Fehler beim Herunterladen!");
    lines[584] = QStringLiteral("Nicht gelöscht!");
    // The ";" becomes a carriage return, which puts the hint on a line of its own, while the dots
    // inside stay.
    lines[631] = QStringLiteral("Ein ...-Fenster ist offen!;Weiter?");
    lines[706] = QStringLiteral("Frühere Installation in ... offen.");
    lines[707] = QStringLiteral("Andere dürfen in ... schreiben.");
    TLangFile lang(-1);
    ASSERT_TRUE(lang.LoadLangFromFile(folder.writeTextFile(QStringLiteral("Test.lng"), lines)));
    TMsgUpdateTexts texts;
    texts.Load(lang);
    // An object that never loaded a file holds the built-in texts.
    const TMsgUpdateTexts defaults;
    EXPECT_EQ(texts.close, QStringLiteral("Zu"));
    EXPECT_EQ(texts.install, QStringLiteral("&Installieren"));
    EXPECT_EQ(texts.title, QStringLiteral("Aktualisierung"));
    EXPECT_EQ(texts.updVersion, QStringLiteral("Vollversion"));
    EXPECT_EQ(texts.patchVersion, QStringLiteral("Flicken"));
    EXPECT_EQ(texts.checkEvery, QStringLiteral("Alle"));
    EXPECT_EQ(texts.days, QStringLiteral("Tage suchen"));
    EXPECT_EQ(texts.latest, QStringLiteral("Neueste Version von ...."));
    EXPECT_EQ(texts.errDownload, QStringLiteral("Fehler beim Herunterladen!"));
    EXPECT_EQ(texts.errDelete, QStringLiteral("Nicht gelöscht!"));
    EXPECT_EQ(texts.errUnresolved, QStringLiteral("Frühere Installation in ... offen."));
    EXPECT_EQ(texts.errFolderOpen, QStringLiteral("Andere dürfen in ... schreiben."));
    EXPECT_EQ(texts.confirmOpenCad, QStringLiteral("Ein ...-Fenster ist offen!\rWeiter?"))
        << "the question's second line is the hint";
    EXPECT_EQ(texts.prodName, defaults.prodName) << "an empty line keeps the default";
    EXPECT_EQ(texts.errOverwrite, defaults.errOverwrite);

    // The program's English file holds the defaults.
    TLangFile english(-1);
    ASSERT_TRUE(english.LoadLangFromFile(CopyEnglishLangFile(folder.path())));
    TMsgUpdateTexts read;
    read.Load(english);
    // A default changed in the code but not in the English file, or the other way round, fails
    // here, so the two have to be edited together.
    for (const auto& [got, expected] : {std::pair{read.title, defaults.title},
                                        std::pair{read.showNews, defaults.showNews},
                                        std::pair{read.checkEvery, defaults.checkEvery},
                                        std::pair{read.days, defaults.days},
                                        std::pair{read.dnlKit, defaults.dnlKit},
                                        std::pair{read.installing, defaults.installing},
                                        std::pair{read.install, defaults.install},
                                        std::pair{read.close, defaults.close},
                                        std::pair{read.errDownload, defaults.errDownload},
                                        std::pair{read.errOverwrite, defaults.errOverwrite},
                                        std::pair{read.errDelete, defaults.errDelete},
                                        std::pair{read.errUnresolved, defaults.errUnresolved},
                                        std::pair{read.errFolderOpen, defaults.errFolderOpen},
                                        std::pair{read.errLockHeld, defaults.errLockHeld},
                                        std::pair{read.errLockFailed, defaults.errLockFailed},
                                        std::pair{read.errNotWritable, defaults.errNotWritable},
                                        std::pair{read.errPartlyUndone, defaults.errPartlyUndone},
                                        std::pair{read.errNoExchange, defaults.errNoExchange},
                                        std::pair{read.errNotOwner, defaults.errNotOwner},
                                        std::pair{read.confirmOpenCad, defaults.confirmOpenCad}})
        EXPECT_EQ(got, expected);
}

} // namespace

TEST(MsgUpdateRulesTest, ThePageIsZoomedByTheRatioOfTheDensities) {
    // The zoom is the form's density divided by the base: 144 / 96 = 1.5 enlarges and 96 / 144,
    // about 0.67, reduces. When either density is zero or negative the zoom stays at 1.0, so there
    // is no division by zero and no page of no size.
    const struct {
        int formPPI, baseDPI;
        double zoom;
    } cases[] = {{96, 96, 1.0}, {144, 96, 1.5}, {96, 144, 96.0 / 144},
                 {144, 0, 1.0}, {0, 96, 1.0},   {120, -1, 1.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WhatsNewZoom(c.formPPI, c.baseDPI), c.zoom)
            << c.formPPI << " on " << c.baseDPI;
}
