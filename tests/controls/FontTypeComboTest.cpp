/*
 * Checks how the font combo matches a stored "name;file" text to its entries and what it does with
 * a font it lacks. Each case builds a small font list, fills the combo from it and then selects
 * stored texts. SelectFont may match loosely or fall back to a default font, while
 * SelectStoredFont keeps the stored pair and marks it as missing.
 */
#include "FontTypeCombo.h"
#include "FontLst.h"
#include "FormScreenshot.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace {

TFontLst ThreeKindsOfFonts() {
    TFontLst fonts;
    fonts.AddFont(QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVuSans.ttf"),
                  QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), ftTTF);
    fonts.AddFont(QStringLiteral("ROMANS.SHX"), QStringLiteral("romans.shx"),
                  QStringLiteral("DejaVu Sans"), QStringLiteral("ROMANS"), ftSHX);
    fonts.AddFont(QStringLiteral("System"), QStringLiteral("system.fon"),
                  QStringLiteral("DejaVu Sans"), QStringLiteral("System"), ftFON);
    fonts.RefreshFontNames(0);
    return fonts;
}

} // namespace

TEST(FontTypeComboTest, ItemsShowTheirKindAndKeepTheirStoredText) {
    const TFontLst fonts = ThreeKindsOfFonts();
    TFontTypeCombo combo;
    combo.Fill(fonts);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_FALSE(combo.itemIcon(0).isNull());
    EXPECT_FALSE(combo.itemIcon(1).isNull());
    EXPECT_TRUE(combo.itemIcon(2).isNull()) << "bitmap fonts have no picture";

    struct Case {
        const char* name;
        const char* stored;
        const char* shown;
        const char* selected;
    };
    // The rows run in order on one combo. The first three must land on the listed SHX entry
    // without adding anything; the fourth adds one, which takes the count from 3 to 4.
    const Case cases[] = {
        {"by its name", "romans.shx;romans.shx", "ROMANS.SHX", "ROMANS.SHX;ROMANS.SHX"},
        {"by its file", "ROMANS;ROMANS.SHX", "ROMANS.SHX", "ROMANS.SHX;ROMANS.SHX"},
        {"by its name with the other prefix", "IC-ROMANS.SHX", "ROMANS.SHX",
         "ROMANS.SHX;ROMANS.SHX"},
        {"missing without a default: added", "Gone;gone.ttf", "Gone", "GONE;GONE.TTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combo.SelectFont(fonts, QString::fromLatin1(c.stored));
        EXPECT_EQ(combo.currentText(), QString::fromLatin1(c.shown));
        // The text shown and the pair returned can differ in case: "Gone;gone.ttf" shows "Gone"
        // but gives back "GONE;GONE.TTF".
        EXPECT_EQ(combo.SelectedNameAndFile(), QString::fromLatin1(c.selected));
    }
    EXPECT_EQ(combo.count(), 4);
    EXPECT_FALSE(combo.itemIcon(3).isNull()) << "the added font's kind from its file";
    TFontLst withDefault = fonts;
    withDefault.SetDefaultFontName(QStringLiteral("DejaVu Sans"));
    // The font is just as unknown as "Gone" above, but with a default name set the combo selects
    // that font.
    combo.SelectFont(withDefault, QStringLiteral("Other;other.ttf"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("DejaVu Sans")) << "the default font";

    // The drop-down list as the user sees it.
    combo.resize(220, 26);
    combo.show();
    combo.showPopup();
    // The drop-down list is a window of its own, so grabbing the combo would not show it.
    QWidget* popup = combo.view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(SaveFormScreenshot(popup->grab().toImage(), QStringLiteral("font-kind-list.png")));
    combo.hidePopup();
}

// A stored font is selected as stored: one the list holds by its text, one
// it lacks (not installed here) added as it is and shown as missing, never
// replaced by another face of the same name.
TEST(FontTypeComboTest, StoredFontsAreKeptAndMissingOnesMarked) {
    TFontLst fonts = ThreeKindsOfFonts();
    // Shares its file with "DejaVu Sans", so the first selection below cannot be settled by the
    // file alone. The second one matches this entry in name but not in file, and so has to be
    // added.
    fonts.AddFont(QStringLiteral("SEGOE UI LIGHT"), QStringLiteral("DejaVuSans.ttf"),
                  QStringLiteral("DejaVu Sans"), QStringLiteral("SEGOE UI LIGHT"), ftTTF);
    fonts.RefreshFontNames(0);
    TFontTypeCombo combo;
    combo.Fill(fonts);
    const int listed = combo.count();
    combo.SelectStoredFont(QStringLiteral("DejaVu Sans;DejaVuSans.ttf"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(combo.IsMissingFont(combo.currentIndex()));
    EXPECT_EQ(combo.count(), listed);

    combo.SelectStoredFont(QStringLiteral("SEGOE UI LIGHT;SEGOEUIL.TTF"));
    EXPECT_EQ(combo.count(), listed + 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("SEGOE UI LIGHT"));
    EXPECT_EQ(combo.SelectedNameAndFile(), QStringLiteral("SEGOE UI LIGHT;SEGOEUIL.TTF"));
    EXPECT_TRUE(combo.IsMissingFont(combo.currentIndex()));
}
