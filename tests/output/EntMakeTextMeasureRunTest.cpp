#include "EntMakeLibrary.h"
#include "EntMakeTextMeasure.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

class TextMeasureRun : public HostRunTest {
protected:
    void SetUp() override {
        HostRunTest::SetUp();
        for (const QString& definition :
             {LspFctFixReal(), LspFctRoundReal(), LspFctGetLngTextBox(), LspFctGetLngText(),
              LspFctGetFactWidthText(), LspFctGetAlignMText(), LspFctEntMake2(), LspFctDesText()}) {
            Run(definition);
        }
    }
};

TEST_F(TextMeasureRun, AlignmentsAndWidths) {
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
    EXPECT_EQ(Eval(L(R"((GetLngTxt "ABCD" 2.5 2.0 "STANDARD"))")).substr(0, 3),
              Eval(L("(* 2 (GetLngTxt \"ABCD\" 2.5 1.0 \"STANDARD\"))")).substr(0, 3));
    // A text 120 wide into 100 gets the factor that fits, to two decimals.
    Run(QStringLiteral("(setq w (GetLngTxt \"ABCD\" 2.5 1.0 \"STANDARD\"))"));
    EXPECT_EQ(Eval(L(R"((GetFactWidthText "ABCD" 2.5 "STANDARD" (* w (/ 100.0 120.0))))")), "0.83");
}

TEST_F(TextMeasureRun, DesTextMakesAlignedTexts) {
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
