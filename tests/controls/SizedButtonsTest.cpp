/*
 * Checks how buttons, bitmap buttons and check boxes shorten a caption to their width, and how
 * image margins grow with the form's density. A helper puts one control in a form, gives it a
 * measurer with fixed character widths and paints it, so expected widths can be worked out by
 * hand. CaptionBase keeps the caption that was asked for, text() holds the part that fits, and a
 * button's tooltip holds the full caption once it is cut. Fitting starts with the first paint, so
 * the paint has to come before the expectations.
 */
#include "GridTestSupport.h"
#include "DataModuleSRN.h"
#include "LangObjectSetters.h"
#include "ProgramForm.h"
#include "SizeBitBtn.h"
#include "SizeButton.h"
#include "SizeCheckBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ten pixels a character (half the font's pixel size when it has one), and
// the number of texts measured.
class TCountingMeasurer final : public TGridTextMeasurer {
public:
    // Width depends on the number of UTF-16 units, so a surrogate pair counts as two characters
    // here: 20 pixels at the default advance.
    int TextWidth(const QString& Text, const QFont& Font, int) const override {
        ++Calls;
        const int Advance = Font.pixelSize() > 0 ? Font.pixelSize() / 2 : 10;
        return Advance * static_cast<int>(Text.size());
    }
    // Mutable because TextWidth is const; tests reset it to count the measures of a single fit.
    mutable int Calls = 0;
};

// Measured as one character: the 14-pixel case below has 12 pixels for text and still shows it,
// and the 11-pixel case, with 9, does not.
const QString Ellipsis = CaptionEllipsisText();

// The control in a form at the density, sized, given its caption, shown and
// painted once.
template <typename Control> struct Shown {
    // Declared before Widget, whose initialiser takes the form as its parent; the form also
    // deletes the control.
    std::unique_ptr<ProgramForm> Form = std::make_unique<ProgramForm>();
    Control* Widget = new Control(Form.get());
    TCountingMeasurer Measurer;
    explicit Shown(int Width, int PPI = 96, const QString& Caption = {}) {
        Form->resize(400, 100);
        // Scaling comes before setGeometry, so Width is the control's final width in pixels at any
        // density.
        Form->scaleForPPI(PPI);
        Widget->SetMeasurer(&Measurer);
        Widget->setGeometry(0, 0, Width, 24);
        Widget->SetCaptionBase(Caption);
        Form->show();
        (void)QTest::qWaitForWindowExposed(Form.get());
        // Paints at once instead of waiting for the event loop, so the caption is already fitted
        // when the constructor returns.
        Widget->repaint();
    }
};

class SizedButtons : public ::testing::Test {};

TEST_F(SizedButtons, ButtonFitsItsCaption) {
    struct TCase {
        const char* Name;
        int Width;
        QString Caption;
        QString Shown;
        QString Hint;
    };
    const QString Long = QStringLiteral("ABCDEFGHIJ"); // needs 100 pixels
    // A button keeps 2 pixels for itself. At width 60 there are 58 left: four letters and the
    // ellipsis take 50, a fifth letter would make 60. In the surrogate case four units would fit
    // too, but the fourth is the first half of a pair, so the cut moves back to three. With no
    // room at all the tooltip stays empty as well.
    const TCase Cases[] = {
        {"a caption that fits", 200, "Hello", "Hello", ""},
        {"one that fits exactly", 102, Long, Long, ""},
        {"60 pixels: 58 for the text", 60, Long, "ABCD" + Ellipsis, Long},
        {"room for the ellipsis alone", 14, Long, Ellipsis, Long},
        {"too narrow even for the ellipsis", 11, Long, "", Long},
        {"no room at all", 2, Long, "", ""},
        {"empty caption", 60, "", "", ""},
        {"a pair of surrogates is not split", 60,
         QString::fromUtf8("ABC\xF0\x9D\x84\x9E"
                           "DEF"),
         "ABC" + Ellipsis,
         QString::fromUtf8("ABC\xF0\x9D\x84\x9E"
                           "DEF")},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Shown<TSizeButton> Button(Case.Width);
        Button.Widget->SetCaptionBase(Case.Caption);
        EXPECT_EQ(Button.Widget->text(), Case.Shown);
        EXPECT_EQ(Button.Widget->toolTip(), Case.Hint);
        EXPECT_EQ(Button.Widget->CaptionBase(), Case.Caption);
    }
}

TEST_F(SizedButtons, NothingIsFittedBeforeTheFirstPaint) {
    ProgramForm Form;
    auto* Button = new TSizeButton(&Form);
    TCountingMeasurer Measurer;
    Button->SetMeasurer(&Measurer);
    Button->setGeometry(0, 0, 60, 24);
    Button->setText("Old");
    Button->SetCaptionBase("ABCDEFGHIJ");
    // Before the first paint SetCaptionBase leaves the text alone and measures nothing; the
    // repaint below then fits the stored caption.
    EXPECT_EQ(Button->text(), "Old");
    EXPECT_EQ(Measurer.Calls, 0);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Button->repaint();
    EXPECT_EQ(Button->text(), "ABCD" + Ellipsis);
}

TEST_F(SizedButtons, FittingTriggers) {
    Shown<TSizeButton> Button(60);
    TSizeButton& B = *Button.Widget;
    B.SetCaptionBase("ABCDEFGHIJ");
    // A caption written directly gives way to CaptionBase at the next paint.
    B.setText("Written directly");
    B.repaint();
    EXPECT_EQ(B.text(), "ABCD" + Ellipsis);
    // Resize.
    B.resize(120, 24);
    EXPECT_EQ(B.text(), "ABCDEFGHIJ");
    EXPECT_EQ(B.toolTip(), "");
    // Font change: 20 pixels a character.
    QFont Font = B.font();
    // The ten letters now need 200 pixels of the 118. Four and the ellipsis take 100, a fifth
    // would make 120.
    Font.setPixelSize(40);
    B.setFont(Font);
    EXPECT_EQ(B.text(), "ABCD" + Ellipsis);
    // ResetCaption fits again; the language layer writes CaptionBase.
    B.ResetCaption();
    EXPECT_EQ(B.text(), "ABCD" + Ellipsis);
    Font.setPixelSize(20);
    B.setFont(Font);
    SetObjectCaption(&B, "OK");
    EXPECT_EQ(B.CaptionBase(), "OK");
    EXPECT_EQ(B.text(), "OK");
    SetObjectCaptionHint(&B, "Cancel", "Leaves the form");
    EXPECT_EQ(B.text(), "Cancel");
    // The hint handed over does not turn up in the tooltip, which stays empty for a caption that
    // fits.
    EXPECT_EQ(B.toolTip(), "");
}

TEST_F(SizedButtons, ButtonReservesImageAndSplitParts) {
    // Declared before the buttons, which are given the address of its list, so the list outlives
    // them.
    TDataModuleSRN Module; // its 16-pixel lists
    struct TCase {
        const char* Name;
        int PPI;
        bool Split;
        int ImageIndex;
        int Needed;
    };
    // "Hello" takes 50 pixels and the button 2. The split part adds 17 at 96 and doubles to 34 at
    // 192. An image adds its 16 pixels and its side margins, but an index outside the list adds
    // neither.
    const TCase Cases[] = {
        {"plain", 96, false, -1, 50 + 2},
        {"split part at 96", 96, true, -1, 50 + 17 + 2},
        {"split part at 192", 192, true, -1, 50 + 34 + 2},
        {"image with margins", 96, false, 0, 50 + 16 + 3 + 2 + 2},
        {"image index outside the list", 96, false, 20, 50 + 2},
        {"image and split", 96, true, 0, 50 + 21 + 17 + 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Shown<TSizeButton> Button(200, Case.PPI);
        TSizeButton& B = *Button.Widget;
        B.SetImages(&Module.VIL_CommonGrid_LT_Enab);
        B.SetImageIndex(Case.ImageIndex);
        B.SetImageMargins({3, 0, 2, 0});
        B.SetStyle(Case.Split ? TButtonStyle::bsSplitButton : TButtonStyle::bsPushButton);
        EXPECT_EQ(B.GetLngBtn("Hello"), Case.Needed);
        // The caption fits exactly at that width, not a pixel less.
        B.SetCaptionBase("Hello");
        B.resize(Case.Needed, 24);
        EXPECT_EQ(B.text(), "Hello");
        // One pixel less leaves 49 for the text: "Hell" with the ellipsis needs 50, so it is cut
        // to "Hel", which takes 40.
        B.resize(Case.Needed - 1, 24);
        EXPECT_EQ(B.text(), "Hel" + Ellipsis);
    }
    Shown<TSizeButton> Narrow(30);
    Narrow.Widget->SetCaptionBase("Hello");
    Narrow.Widget->SetImages(&Module.VIL_CommonGrid_LT_Enab);
    Narrow.Widget->SetImageIndex(0);
    // 8 + 16 + 6 is the full 30 pixels, so not even the ellipsis has room.
    Narrow.Widget->SetImageMargins({8, 0, 6, 0});
    EXPECT_EQ(Narrow.Widget->text(), ""); // the image part takes the whole width
}

TEST_F(SizedButtons, BitmapButtonFitsBesideItsGlyph) {
    Shown<TSizeBitBtn> Button(200);
    TSizeBitBtn& B = *Button.Widget;
    // The sum is margin, text, glyph, spacing, margin and the 2 pixels of the button. The spacing
    // counts even when there is no glyph.
    EXPECT_EQ(B.GetLngBtn("Hello"), 4 + 50 + 0 + 4 + 4 + 2);
    B.SetKind(TBitBtnKind::bkOK);
    EXPECT_EQ(B.GetLngBtn("Hello"), 4 + 50 + 16 + 4 + 4 + 2);
    EXPECT_EQ(B.ShownGlyph().size(), QSize(16, 16));
    B.SetKind(TBitBtnKind::bkCustom);
    B.SetGlyph(QImage(40, 20, QImage::Format_ARGB32));
    // The 40-pixel image is now two glyphs side by side, so 20 pixels count for the width and the
    // total is 79.
    B.SetNumGlyphs(2);
    B.SetMargin(2);
    B.SetSpacing(3);
    EXPECT_EQ(B.GetLngBtn("Hello"), 2 + 50 + 20 + 3 + 2 + 2);
    B.SetCaptionBase("Hello");
    B.resize(79, 24);
    EXPECT_EQ(B.text(), "Hello");
    B.resize(78, 24);
    EXPECT_EQ(B.text(), "Hel" + Ellipsis);
    B.resize(24, 24); // glyph and both margins fill it
    EXPECT_EQ(B.text(), "");
    B.SetNumGlyphs(7); // refused
    EXPECT_EQ(B.NumGlyphs(), 2);
}

TEST_F(SizedButtons, CheckBoxShrinksToItsCaption) {
    struct TCase {
        const char* Name;
        int PPI;
        int Width;
        QString Caption;
        QString Shown;
        int FinalWidth;
    };
    // The box and its gap take 22 pixels at 96 and 44 at 192. A caption that fits pulls the width
    // in to text plus that part; a cut one leaves the width alone. Boxes narrower than the 22
    // pixels are still fitted: 12 shows the ellipsis, 9 shows nothing.
    const TCase Cases[] = {
        {"wider than needed at 96", 96, 300, "Hello", "Hello", 50 + 22},
        {"wider than needed at 192", 192, 300, "Hello", "Hello", 50 + 44},
        {"exactly wide enough", 96, 72, "Hello", "Hello", 72},
        {"shortened: keeps its width", 96, 80, "ABCDEFGHIJ", "ABCD" + Ellipsis, 80},
        {"room for the ellipsis alone", 96, 12, "ABCDEFGHIJ", Ellipsis, 12},
        {"too narrow for the ellipsis", 96, 9, "ABCDEFGHIJ", "", 9},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Shown<TSizeCheckBox> Box(Case.Width, Case.PPI, Case.Caption);
        EXPECT_EQ(Box.Widget->text(), Case.Shown);
        EXPECT_EQ(Box.Widget->width(), Case.FinalWidth);
    }
    Shown<TSizeCheckBox> Box(300, 96, "Hello");
    Box.Widget->SetToMaxWidth();
    EXPECT_EQ(Box.Widget->maximumWidth(), 72);
}

TEST_F(SizedButtons, LongCaptionsFitInFewMeasures) {
    for (const int Length : {100, 10'000}) {
        SCOPED_TRACE(Length);
        Shown<TSizeButton> Button(300);
        const QString Caption(Length, u'W');
        // Reset after the first paint, so the limit below covers one SetCaptionBase. The same
        // limit holds for both lengths: halving 10,000 takes about 14 steps, while dropping
        // letters one by one would take thousands.
        Button.Measurer.Calls = 0;
        Button.Widget->SetCaptionBase(Caption);
        EXPECT_EQ(Button.Widget->text(), QString(28, u'W') + Ellipsis); // 298 pixels
        EXPECT_LE(Button.Measurer.Calls, 20);
    }
    // With the font's own metrics too.
    Shown<TSizeCheckBox> Box(300, 96, "x");
    // The box has already shrunk to 10 + 22 = 32 pixels for its one-letter caption when the long
    // one arrives.
    Box.Widget->SetMeasurer(nullptr);
    Box.Widget->SetCaptionBase(QString(10'000, u'x'));
    EXPECT_TRUE(Box.Widget->text().endsWith(Ellipsis));
    EXPECT_LT(Box.Widget->text().size(), 300);
}

TEST_F(SizedButtons, ImageMarginsScaleWithTheButtonsDensity) {
    for (const int PPI : {96, 144}) {
        SCOPED_TRACE(PPI);
        ProgramForm Form;
        Form.scaleForPPI(PPI);
        auto* Left = new TButton(&Form);
        auto* Centred = new TButton(&Form);
        Centred->SetImageAlignment(TImageAlignment::iaCenter);
        Centred->SetImageMargins({1, 1, 1, 1});
        auto* Sized = new TSizeButton(&Form);
        Sized->SetImageAlignment(TImageAlignment::iaRight);
        // Null entries are skipped and a centred image keeps its own margins. The two numbers
        // become the left and right margins, scaled by the form's density: at 144, 3 gives 4.5 and
        // so 5, and 2 gives 3.
        TDataModuleSRN::SetButtonImageMargin({Left, Centred, nullptr}, 3, 2);
        TDataModuleSRN::SetButtonImageMargin(QList<TSizeButton*>{Sized, nullptr}, 3, 0);
        const int Three = PPI == 96 ? 3 : 5; // 4.5 rounds away from zero
        const int Two = PPI == 96 ? 2 : 3;
        EXPECT_EQ(Left->ImageMargins(), (TImageMargins{Three, 0, Two, 0}));
        EXPECT_EQ(Centred->ImageMargins(), (TImageMargins{1, 1, 1, 1}));
        EXPECT_EQ(Sized->ImageMargins(), (TImageMargins{Three, 0, 0, 0}));
    }
}

} // namespace
