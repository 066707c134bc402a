#include "EntMakeLibrary.h"
#include "EntMakeTextMeasure.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

class EntMakeTextMeasureRunTest : public HostRunTest {
protected:
    void SetUp() override {
        HostRunTest::SetUp();
        for (const QString& definition :
             {LspFctFixReal(), LspFctRoundReal(), LspFctGetLngTextBox(), LspFctGetLngText(),
              LspFctGetFactWidthText(), LspFctGetAlignMText(), LspFctGetValEnt(), LspFctEntGet2(),
              LspFctEntMake2(), LspFctDesText(), LspFctGetBoxHeight(), LspFctDesMText()}) {
            Run(definition);
        }
    }
};

TEST_F(EntMakeTextMeasureRunTest, AlignmentsAndWidths) {
    // GetAlignMText takes the horizontal and vertical codes of a TEXT (groups 72 and 73) and gives
    // the attachment point of an MTEXT: 2 and 1, right and bottom, make 9. Baseline counts as
    // bottom, and the horizontal code 5 falls back to 1, top left.
    const char* cases[][2] = {
        {"(GetAlignMText 2 1)", "9"},
        {"(GetAlignMText 1 0)", "8"},
        {"(GetAlignMText 0 3)", "1"},
        {"(GetAlignMText 1 2)", "5"},
        {"(GetAlignMText 5 2)", "1"},
        {"(GetLngTextBox nil 0.0)", "0.0"},
        {"(GetLngTextBox '((0.0 0.0)(120.0 3.0)) 0.0)", "120.0"},
        {"(GetLngTxt \"\" 2.5 1.0 \"STANDARD\")", "0.0"},
        {"(GetFactWidthText \"\" 2.5 \"STANDARD\" 1.0)", "1.0"},
        {"(GetFactWidthText \"AB\" 2.5 \"STANDARD\" 1000.0)", "1.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(L(c[0])), c[1]) << c[0];
    }
    const double width = std::stod(Eval(L(R"((GetLngTxt "ABCD" 2.5 1.0 "STANDARD"))")));
    EXPECT_GT(width, 0);
    // Comparing just the first three characters keeps differences in later digits out of the
    // check.
    EXPECT_EQ(Eval(L(R"((GetLngTxt "ABCD" 2.5 2.0 "STANDARD"))")).substr(0, 3),
              Eval(L("(* 2 (GetLngTxt \"ABCD\" 2.5 1.0 \"STANDARD\"))")).substr(0, 3));
    // A text 120 wide into 100 gets the factor that fits, to two decimals.
    Run(QStringLiteral("(setq w (GetLngTxt \"ABCD\" 2.5 1.0 \"STANDARD\"))"));
    // The limit is derived from the measured width w, so the ratio 100/120 = 0.833 holds whatever
    // font the host measures with.
    EXPECT_EQ(Eval(L(R"((GetFactWidthText "ABCD" 2.5 "STANDARD" (* w (/ 100.0 120.0))))")), "0.83");
}

TEST_F(EntMakeTextMeasureRunTest, DesTextMakesAlignedTexts) {
    EXPECT_EQ(Eval(L(R"((DesText "T" "STANDARD" 1 2 '(1.0 2.0) 2.5 0.0 1.0 ""))")), "nil");
    EXPECT_EQ(Eval(L(R"((DesText "T" "STANDARD" 1 2 '(1.0 2.0) 0.0 0.0 1.0 "x"))")), "nil");
    Run(L(R"((DesText "TAB" "STANDARD" 1 2 '(1.0 2.0) 2.5 0.0 0.8 "12.50"))"));
    const cadhost::GroupList text = Only("TEXT");
    EXPECT_EQ(Str(text, 8), "TAB");
    EXPECT_EQ(Str(text, 1), "12.50");
    EXPECT_EQ(Int(text, 72), 1);
    EXPECT_EQ(Int(text, 73), 2);
    EXPECT_DOUBLE_EQ(Real(text, 41), 0.8);
    ExpectPoint(Pt(text, 11), 1, 2, 0);
}

TEST_F(EntMakeTextMeasureRunTest, BoxHeightOfMultilineTexts) {
    // After the text come height, width factor, style, box width, hmin and spacing: 2.5 + 1.5 =
    // 4.0, which an hmin of 9.0 then raises.
    const char* cases[][2] = {
        // Empty text: the text height plus the spacing, at least hmin.
        {"(GetBoxHeight \"\" 2.5 1.0 \"STANDARD\" 10.0 0.0 1.5)", "4.0"},
        {"(GetBoxHeight \"\" 2.5 1.0 \"STANDARD\" 10.0 9.0 1.5)", "9.0"},
        // One line: its height plus the spacing.
        {"(GetBoxHeight \"AB\" 2.5 1.0 \"STANDARD\" 100.0 0.0 1.0)", "3.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(L(c[0])), c[1]) << c[0];
    }
    Run(L("(setq long \"one two three four five six seven eight nine ten\")"));
    const double wrapped =
        std::stod(Eval(L(R"((GetBoxHeight long 2.5 1.0 "STANDARD" 20.0 0.0 0.0))")));
    const double narrow =
        std::stod(Eval(L(R"((GetBoxHeight long 2.5 0.5 "STANDARD" 20.0 0.0 0.0))")));
    // Each further line adds 5/3 of the text height, so two lines are 2.5 * (1 + 5/3) = 6.67 high
    // and more than that needs a third.
    EXPECT_GT(wrapped, 2.5 * (1 + 5.0 / 3)) << "at least three lines";
    // The width code narrows the characters, so fewer lines are needed.
    EXPECT_LT(narrow, wrapped);
    // The measuring text is erased again.
    EXPECT_TRUE(host.entities("MTEXT").empty());
}

TEST_F(EntMakeTextMeasureRunTest, DesMTextMakesMultilineTexts) {
    for (const char* nothing :
         {R"((DesMText "T" "STANDARD" 1 nil '(0.0 0.0) 2.5 0.0 1.0 10.0 ""))",
          R"((DesMText "T" "STANDARD" 1 nil '(0.0 0.0) 0.0 0.0 1.0 10.0 "x"))",
          R"((DesMText "T" "STANDARD" 1 nil '(0.0 0.0) 2.5 0.0 1.0 0.0 "x"))"}) {
        EXPECT_EQ(Eval(L(nothing)), "nil") << nothing;
    }
    // The empty layer name puts the text on the current layer, so CLAYER is set to a known one
    // first. The LISP reader turns \r\n into real line breaks, which arrive in group 1 as \P.
    Run(L(
        R"((setvar "CLAYER" "0")(DesMText "" "STANDARD" 5 T '(1.0 2.0) 2.5 0.3 0.8 40.0 "a\r\nb\r\nc"))"));
    const cadhost::GroupList text = Only("MTEXT");
    EXPECT_EQ(Str(text, 1), "\\pxqj;\\W0.80;a\\Pb\\Pc");
    EXPECT_EQ(Str(text, 8), "0");
    EXPECT_EQ(Str(text, 7), "STANDARD");
    EXPECT_EQ(Int(text, 71), 5);
    EXPECT_DOUBLE_EQ(Real(text, 40), 2.5);
    EXPECT_DOUBLE_EQ(Real(text, 41), 40.0);
    EXPECT_DOUBLE_EQ(Real(text, 50), 0.3);
    ExpectPoint(Pt(text, 10), 1, 2, 0);
}
