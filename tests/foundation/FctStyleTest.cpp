/*
 * Pins the table of styles, the switch between them, the colours taken from the active style, and
 * the sizing of forms around their client area. ApplyVclStyle changes state shared by the whole
 * process, namely the active style and the application palette. Tests that switch styles therefore
 * use the FctStyleTest fixture, which goes back to "Windows" afterwards. The other tests use plain
 * TEST, as they look only at the table, geometry, fixed colour values or desktop colours.
 */
#include "FctStyle.h"
#include "ScrollBoxStyleHookFix.h"
#include "SystemColors.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

// Ends each test under "Windows". Otherwise a test that finished under Carbon would leave its
// palette to the next one, and the checks that start from the plain style would fail.
class FctStyleTest : public ::testing::Test {
protected:
    void TearDown() override { ApplyVclStyle(nullptr, QStringLiteral("Windows")); }
};

} // namespace

TEST(StyleInfoTable, HasWindowsFirstAndTheOthersInAlphabeticalOrder) {
    EXPECT_EQ(QString::fromUtf16(StyleInfoTable[0].Name), QStringLiteral("Windows"));
    // Starts at 2 because each entry is compared with the one before it, and "Windows" at 0 stands
    // outside the alphabetical order.
    for (int i = 2; i < StyleInfoCount; ++i)
        EXPECT_LT(QString::fromUtf16(StyleInfoTable[i - 1].Name)
                      .compare(QString::fromUtf16(StyleInfoTable[i].Name), Qt::CaseInsensitive),
                  0)
            << i;
}

TEST(StyleInfoTable, IndexOfStyleInfoMatchesNamesCaseSensitively) {
    EXPECT_EQ(IndexOfStyleInfo(QStringLiteral("Windows")), 0);
    // These indexes follow from the table's order, so a style added before "Zircon SE" shifts this
    // number and CurrentStyleIndex below.
    EXPECT_EQ(IndexOfStyleInfo(QStringLiteral("Zircon SE")), 74);
    EXPECT_EQ(IndexOfStyleInfo(QStringLiteral("Amakrits")), 1);
    EXPECT_EQ(IndexOfStyleInfo(QStringLiteral("zircon se")), 0);
    // 0 is the index of "Windows" and also the answer for a name that is not found, so a caller
    // cannot tell the two apart by the index.
    EXPECT_EQ(IndexOfStyleInfo(QStringLiteral("No such style")), 0);
    EXPECT_EQ(IndexOfStyleInfo(QString()), 0);
}

TEST_F(FctStyleTest, ApplyVclStyleActivatesKnownNamesAndFallsBackToWindows) {
    EXPECT_EQ(ApplyVclStyle(nullptr, QStringLiteral("Calypso")), QStringLiteral("Calypso"));
    EXPECT_EQ(CurrentStyleIndex(), 6);
    EXPECT_TRUE(IsDarkStyle());
    EXPECT_TRUE(GetStyleLogoFlag());
    EXPECT_TRUE(IsCustomStyleActive());
    // Colours hold red in the lowest byte: 0x004C331B is red 0x1B, green 0x33, blue 0x4C.
    EXPECT_EQ(GetStylePanelColor(), 0x004C331Bu);
    EXPECT_EQ(GetStyleLightColor(), 0x004C331Bu);
    EXPECT_EQ(GetStyleFrameColor(), 0x00917D64u);
    EXPECT_EQ(GetStyleTitleColor(), 0x00BFBF94u);
    EXPECT_EQ(GetStyleEditMargins(), (TVerticalEditSize{0, 0, 2}));
    // The switch must also reach the application palette, from which ordinary Qt widgets take
    // their colours.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), ColorToQColor(0x004C331B));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), ColorToQColor(0x00BFBF94));

    // An empty name changes nothing and comes back empty.
    EXPECT_EQ(ApplyVclStyle(nullptr, QString()), QString());
    EXPECT_EQ(ActiveStyleName(), QStringLiteral("Calypso"));

    // Registered names are found regardless of case; the table's spelling wins.
    EXPECT_EQ(ApplyVclStyle(nullptr, QStringLiteral("zircon se")), QStringLiteral("Zircon SE"));
    EXPECT_EQ(CurrentStyleIndex(), 74);
    EXPECT_FALSE(IsDarkStyle());

    // The return value names the style now in force, not the one asked for. An unknown name really
    // switches back to "Windows", unlike the empty name above.
    EXPECT_EQ(ApplyVclStyle(nullptr, QStringLiteral("No such style")), QStringLiteral("Windows"));
    EXPECT_EQ(CurrentStyleIndex(), 0);
    EXPECT_FALSE(IsCustomStyleActive());
    // Under "Windows" the application palette agrees with the desktop's again.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              SystemPalette().color(QPalette::Window));
}

TEST_F(FctStyleTest, ApplyVclStyleKeepsTheClientSizeOfTheFormAndItsOwners) {
    ProgramForm owner;
    owner.setBorderStyle(TFormBorderStyle::bsSingle);
    owner.setGeometry(100, 100, 500, 400);
    ProgramForm form(&owner);
    form.setBorderStyle(TFormBorderStyle::bsDialog);
    form.setGeometry(150, 150, 300, 200);
    // Only the inner form is passed; the owner has to be reached through it and keep its size too.
    ApplyVclStyle(&form, QStringLiteral("Glow"));
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(owner.size(), QSize(500, 400));
}

TEST(FctStyleFillStyleNamesCombo, PutsWindowsFirstSortsTheRestAndSelectsTheName) {
    QComboBox combo;
    FillStyleNamesCombo(&combo, QStringLiteral("Glow"));
    ASSERT_EQ(combo.count(), StyleInfoCount);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Windows"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Amakrits"));
    EXPECT_EQ(combo.itemText(StyleInfoCount - 1), QStringLiteral("Zircon SE"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Glow"));

    // Filling a second time replaces the entries, so the count stays the same. A name not in the
    // list selects "Windows".
    FillStyleNamesCombo(&combo, QStringLiteral("Not registered"));
    EXPECT_EQ(combo.count(), StyleInfoCount);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Windows"));
}

TEST(FctStyleGetFormRectForClientSize, GrowsAroundTheHorizontalCentreForFramedFormsOnly) {
    // Without a form the result is an empty rectangle.
    EXPECT_EQ(GetFormRectForClientSize(nullptr, 10, 10), ScreenRect{});

    ProgramForm form;
    form.setGeometry(100, 100, 400, 300);
    const ScreenRect bounds = form.bounds();
    form.setBorderStyle(TFormBorderStyle::bsDialog);
    // The geometry is set again after each border change, so that the expected rectangles start
    // from 400 by 300 at (100, 100).
    form.setGeometry(100, 100, 400, 300);
    // The width grows by 100, half of it to each side, so the left edge moves from 100 to 50. The
    // top edge stays, and the added height goes downwards.
    EXPECT_EQ(GetFormRectForClientSize(&form, 500, 350), ScreenRect::fromXYWH(50, 100, 500, 350));
    // A width of 0 is no usable size, so the present bounds come back.
    EXPECT_EQ(GetFormRectForClientSize(&form, 0, 350), bounds);

    form.setBorderStyle(TFormBorderStyle::bsNone);
    form.setGeometry(100, 100, 400, 300);
    // A borderless form has no frame to allow for and keeps its bounds, which makes
    // SetFormClientSize below leave the size alone.
    EXPECT_EQ(GetFormRectForClientSize(&form, 500, 350), bounds);
    SetFormClientSize(&form, 500, 350);
    EXPECT_EQ(form.size(), QSize(400, 300));

    form.setBorderStyle(TFormBorderStyle::bsSizeable);
    form.setGeometry(100, 100, 400, 300);
    KeepFormClientSize(&form, 300, 200);
    // Shrinking works the same way: 100 less in width moves the left edge 50 to the right.
    EXPECT_EQ(form.bounds(), ScreenRect::fromXYWH(150, 100, 300, 200));
    // Nothing to compare; the call just has to return without a form.
    KeepFormClientSize(nullptr, 300, 200);
}

TEST(FctStyleGetStyleBorderSizes, IsZeroForBorderlessOrMissingForms) {
    EXPECT_EQ(GetStyleBorderSizes(nullptr), TStyleBorderSizes{});
    ProgramForm form;
    form.setBorderStyle(TFormBorderStyle::bsNone);
    EXPECT_EQ(GetStyleBorderSizes(&form), TStyleBorderSizes{});
}

TEST_F(FctStyleTest, ControlAndHintColoursFollowTheActiveStyle) {
    QLineEdit edit;
    QPushButton button;
    QPalette own = edit.palette();
    // A colour of the control's own, so that the checks can tell it from the colour of the style.
    own.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
    edit.setPalette(own);

    // Without a custom style the edit's own palette counts. Once Amakrits is active, the
    // application palette takes its place.
    EXPECT_EQ(GetControlBackColor(&edit, true), RGBColor(0x12, 0x34, 0x56));
    // A button gives the same system colour with or without a custom style, enabled or not.
    EXPECT_EQ(GetControlBackColor(&button, true), clBtnShadow);
    EXPECT_EQ(GetHintGradientColor(0x00123456), 0x00123456u);
    EXPECT_EQ(GetHintBackColor(nullptr), clBtnFace);
    EXPECT_EQ(GetHintTextColor(nullptr), clWindowText);
    EXPECT_EQ(GetHintBackColor(&edit), RGBColor(0x12, 0x34, 0x56));

    ApplyVclStyle(nullptr, QStringLiteral("Amakrits"));
    const QPalette p = QApplication::palette();
    EXPECT_EQ(GetControlBackColor(&edit, true),
              QColorToColor(p.color(QPalette::Active, QPalette::Base)));
    // The second argument picks the palette group, Active or Disabled.
    EXPECT_EQ(GetControlBackColor(&edit, false),
              QColorToColor(p.color(QPalette::Disabled, QPalette::Base)));
    EXPECT_EQ(GetControlBackColor(&button, false), clBtnShadow);
    EXPECT_EQ(GetHintGradientColor(0x00123456), QColorToColor(p.color(QPalette::ToolTipBase)));
    EXPECT_EQ(GetHintBackColor(nullptr), QColorToColor(p.color(QPalette::ToolTipBase)));
    EXPECT_EQ(GetHintTextColor(nullptr), QColorToColor(p.color(QPalette::ToolTipText)));
}

TEST_F(FctStyleTest, MaximizeStyledFormOnlyActsUnderACustomStyle) {
    ProgramForm form;
    MaximizeStyledForm(&form);
    // Under "Windows" the call leaves the form as it was.
    EXPECT_EQ(form.windowStateValue(), TWindowState::wsNormal);
    ApplyVclStyle(nullptr, QStringLiteral("Jet"));
    MaximizeStyledForm(&form);
    EXPECT_EQ(form.windowStateValue(), TWindowState::wsMaximized);
}

TEST_F(FctStyleTest, ScrollBoxesWithAPositiveTagTakeThePanelColour) {
    TScrollBoxStyleHookFix::Register();
    ApplyVclStyle(nullptr, QStringLiteral("Carbon"));
    QScrollArea tagged;
    // The hook looks at this dynamic property. The second box does not set it and must stay red,
    // though the same style is active.
    tagged.setProperty("Tag", 1);
    QScrollArea plain;
    for (QScrollArea* box : {&tagged, &plain}) {
        // Their own background is red, so that the panel colour shows where it is painted.
        QPalette red = box->viewport()->palette();
        red.setColor(QPalette::Window, Qt::red);
        box->viewport()->setPalette(red);
        box->viewport()->setBackgroundRole(QPalette::Window);
        box->viewport()->setAutoFillBackground(true);
        box->resize(120, 80);
        box->show();
    }

    const QColor panel = ColorToQColor(GetStylePanelColor());
    // Both boxes have the same size, so one point serves for both. It lies in the viewport, away
    // from the frame.
    const QPoint inside = tagged.viewport()->geometry().center();
    EXPECT_EQ(tagged.grab().toImage().pixelColor(inside), panel);
    EXPECT_EQ(plain.grab().toImage().pixelColor(inside), QColor(Qt::red));

    TScrollBoxStyleHookFix::Unregister();
    EXPECT_FALSE(TScrollBoxStyleHookFix::IsRegistered());
    // Carbon is still active here, so the red coming back shows that the painting was the hook's
    // and ended with it.
    EXPECT_EQ(tagged.grab().toImage().pixelColor(inside), QColor(Qt::red));
}

TEST(ColorValues, SystemColoursResolveToTheDesktopPalette) {
    std::uint8_t r = 0, g = 0, b = 0;
    ColorToRGBBytes(0x00112233, r, g, b);
    // The lowest byte is red, so 0x00112233 splits into 0x33, 0x22, 0x11.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0x33, 0x22, 0x11}));
    EXPECT_EQ(ColorToQColor(clWindow), SystemPalette().color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clBtnFace), SystemPalette().color(QPalette::Button));
    EXPECT_EQ(ColorToRGB(0xFF0000FF), 0u); // no such system colour
}

TEST(ColorValues, TheWidgetFreeSystemColoursAreThoseOfTheDesktopPalette) {
    // Both ways of resolving a system colour must agree for each number from 0 to 31; the trace
    // names the number that failed.
    for (TColor number = 0; number < 32; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ResolveSystemColor(SystemColorFlag | number),
                  ColorToRGB(SystemColorFlag | number));
    }
    // Without the system colour flag the value is already a colour and comes back unchanged.
    EXPECT_EQ(ResolveSystemColor(0x00112233), 0x00112233u);
}

TEST(FctStyleScaleToPPI, ScalesFromTheFirstDensityToTheSecond) {
    // 600 * 144 / 96 = 900.
    EXPECT_EQ(ScaleToPPI(600, 96, 144), 900);
    // A source density of 0 cannot be divided by and gives -1.
    EXPECT_EQ(ScaleToPPI(600, 0, 144), -1);
}
