/*
 * Checks a colour button, an owner-drawn colour combo and a logo image, mostly against small
 * tables of expected results. ColorAnswer plays the user at the colour dialog: it registers itself
 * as the answer source when built and clears that source when destroyed, so it has to be alive
 * while the button is clicked. The combo tests judge drawing by counting reddish pixels that the
 * item delegate paints into an off-screen image. The density tests scale a ProgramForm first and
 * then make the control on it.
 */
#include "ColorBtn.h"
#include "ComboTxtCol.h"
#include "DialogAnswers.h"
#include "FctStyle.h"
#include "ImageSigla.h"
#include "ProgramForm.h"
#include "SharedColorDialog.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers the colour dialog with a colour, or cancels it without one.
class ColorAnswer final : public DialogAnswerSource {
public:
    explicit ColorAnswer(std::optional<TColor> color) : color_(color) {
        // There is one answer source at a time and the destructor sets it to null whoever is
        // registered, so two of these objects must not overlap.
        SetDialogAnswerSource(this);
    }
    ~ColorAnswer() override { SetDialogAnswerSource(nullptr); }
    void answer(QDialog& dialog) override {
        // Counted before the kind of dialog is checked, so a count of 0 means that no dialog asked
        // at all.
        ++shown;
        auto* colorDialog = qobject_cast<QColorDialog*>(&dialog);
        if (!color_ || !colorDialog) {
            dialog.reject();
            return;
        }
        // The colour has to be set before accept(), because QColorDialog takes its current colour
        // as the chosen one when it closes.
        colorDialog->setCurrentColor(ColorToQColor(*color_));
        dialog.accept();
    }
    int shown = 0;

private:
    std::optional<TColor> color_;
};

TEST(ColorButtonLogo, SwatchTransparentColourIsNeverTheSwatch) {
    struct Case {
        TColor selected, transparent;
    };
    // Each expected value is half the selected one, rounded down, or white where that half is 0:
    // 0x00FF00 gives 0x7F80 and 2 gives 1, while 1 and 0 both give 0xFFFFFF.
    const Case cases[] = {{1, 0xFFFFFF}, {2, 1}, {0, 0xFFFFFF}, {0x00FF00, 0x7F80}};
    TColorBtn button;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        button.SetSelectedColor(c.selected);
        EXPECT_EQ(button.GlyphTransparentColor(), c.transparent);
        EXPECT_EQ(button.Glyph().pixelColor(8, 8), ColorToQColor(c.selected));
    }
}

TEST(ColorButtonLogo, ClickRunsTheSharedDialog) {
    struct Case {
        const char* name;
        bool dialogExists;
        std::optional<TColor> answer;
        int endEdits;
        TColor selected;
    };
    // The end-of-edit callback is expected just for an accepted colour that differs from the
    // starting 0x102030.
    const Case cases[] = {
        {"cancelled", true, std::nullopt, 0, 0x102030},
        {"same colour", true, 0x102030, 0, 0x102030},
        {"new colour", true, 0x0000FF, 1, 0x0000FF},
        {"no dialog", false, 0x0000FF, 0, 0x102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dialogExists)
            CreateSharedColorDialog();
        // Registered before the click, since the results are read right after click() returns.
        ColorAnswer answer(c.answer);
        TColorBtn button;
        button.SetSelectedColor(0x102030);
        int endEdits = 0;
        int clicks = 0;
        button.OnEndEditColor = [&endEdits](TColorBtn*) { ++endEdits; };
        QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
        button.click();
        EXPECT_EQ(endEdits, c.endEdits);
        EXPECT_EQ(button.SelectedColor(), c.selected);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(answer.shown, c.dialogExists ? 1 : 0);
        // Freed in each pass, so that the "no dialog" case really starts without one.
        FreeSharedColorDialog();
    }
}

TEST(ColorButtonLogo, GlyphSizeFollowsTheDensity) {
    ProgramForm form;
    form.scaleForPPI(144);
    TColorBtn button(&form);
    // The width is given in units of 96 ppi: at 144 ppi, 16 becomes 16 * 144 / 96 = 24 pixels,
    // while ImageWidth() still answers 16.
    button.SetImageWidth(16);
    EXPECT_EQ(button.Glyph().width(), 24);
    EXPECT_EQ(button.ImageWidth(), 16);
    // Both sides grow by 192 / 144: the width from 24 to 32, the height from 16 to 21.3, cut to
    // 21.
    button.ChangeScale(192, 144);
    EXPECT_EQ(button.Glyph().width(), 32);
    EXPECT_EQ(button.Glyph().height(), 21) << "the height was still 16 pixels";
}

// The reddish pixels of the combo's first item drawn in the given state.
int RedPixelsOfFirstItem(TComboTxtCol& combo, QStyle::State state) {
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.rect = image.rect();
    // initFrom() copies the view's own state, so selection and focus are cleared before the wanted
    // state is added; otherwise the result would depend on the view.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    option.state |= state;
    combo.itemDelegate()->paint(&painter, option, combo.model()->index(0, 0));
    painter.end();
    int reddish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The loose bounds also count the blended edges of red letters; white fails on green
            // and blue, black fails on red.
            reddish += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    return reddish;
}

TEST(ColorButtonLogo, ComboStaysOwnerDrawnAndDrawsItemColours) {
    TComboTxtCol combo;
    // A request for another style is ignored, because the item colours need owner drawing.
    combo.SetStyle(TComboTxtCol::csSimple);
    EXPECT_EQ(combo.Style(), TComboTxtCol::csOwnerDrawFixed);
    combo.addItems({"WWWWWW", "MMMMMM"});
    combo.SetTxtColor(0, 0x0000FF); // red
    combo.SetTxtColor(1, 0);        // black reads as the font colour
    combo.SetTxtColor(5, 0x00FF00); // no such item
    EXPECT_EQ(combo.GetTxtColor(0), 0x0000FFu);
    EXPECT_EQ(combo.GetTxtColor(1), combo.FontColor());
    EXPECT_EQ(combo.GetTxtColor(-1), combo.FontColor());

    // The item is drawn in its colour.
    EXPECT_GT(RedPixelsOfFirstItem(combo, QStyle::State_None), 10);
}

// Whether the selected item keeps its colour is the combo's choice; the
// other items always keep theirs.
TEST(ColorButtonLogo, ComboColoursTheSelectedItemWhenAsked) {
    TComboTxtCol combo;
    combo.addItems({"WWWWWW"});
    combo.SetTxtColor(0, 0x0000FF);
    const struct {
        bool useColor;
        QStyle::State state;
        bool red;
    } cases[] = {
        {true, QStyle::State_Selected, true},
        {false, QStyle::State_Selected, false},
        {false, QStyle::State_None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useColor << " " << int(c.state));
        combo.SetUseColorAtSelection(c.useColor);
        EXPECT_EQ(combo.UseColorAtSelection(), c.useColor);
        // The bound of 10 works both ways: a few stray reddish pixels do not pass for red text.
        EXPECT_EQ(RedPixelsOfFirstItem(combo, c.state) > 10, c.red);
    }
}

TEST(ColorButtonLogo, LogoAtDoubleDensity) {
    ProgramForm form;
    form.scaleForPPI(192);
    struct Case {
        TIconType type;
        QString name;
        int size;
    };
    // The style flag decides which of the two icons the adapted type stands for, so its expected
    // name and size are worked out from the flag.
    const bool masked = GetStyleLogoFlag();
    const Case cases[] = {
        {TIconType::itOnlyMainWithMask, "MAINMASKICON", 80},
        {TIconType::itOnlyMain, "MAINICON", 64},
        {TIconType::itAdaptedToBackground, masked ? "MAINMASKICON" : "MAINICON", masked ? 80 : 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TImageSigla logo(&form);
        // Starting from itOnlyMain makes the next call a real change of type, except in the
        // itOnlyMain case, where it checks that a repeated call does no harm.
        logo.SetIconType(TIconType::itOnlyMain);
        logo.SetIconType(c.type);
        EXPECT_EQ(logo.IconName(), c.name);
        EXPECT_EQ(logo.IconSize(), QSize(c.size, c.size));
        ASSERT_FALSE(logo.pixmap().isNull());
        // The picture is drawn: its centre is not transparent.
        EXPECT_GT(logo.pixmap().toImage().pixelColor(c.size / 2, c.size / 2).alpha(), 0);
    }
    TImageSigla frozen(&form);
    // With StopChange set the new type is not applied, and the logo keeps the icon it started
    // with, the one the style flag selects.
    frozen.StopChange = true;
    frozen.SetIconType(TIconType::itOnlyMainWithMask);
    EXPECT_EQ(frozen.IconName(), masked ? "MAINMASKICON" : "MAINICON");
}

} // namespace
