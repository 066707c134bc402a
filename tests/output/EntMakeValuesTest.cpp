/*
 * Checks how numbers, points, layer values and strings are written as LISP source, by exact text
 * and, for strings, also by reading them back through ScanLisp.
 */
#include "EntMakeValues.h"
#include "LispTextCheck.h"
#include "OutputTestFixture.h"

using EntMakeValuesTest = OutputTest;

TEST_F(EntMakeValuesTest, NumbersAndPoints) {
    EXPECT_EQ(LspReal(2.5, 9), L("2.5"));
    EXPECT_EQ(LspReal(12, 9), L("12.0"));
    EXPECT_EQ(LspReal(0, 9), L("0.0"));
    EXPECT_EQ(LspPointGen(12.5, 0), L("(list 12.5 0.0)"));
    // LspPointGen leaves the whole number 3 without a decimal point, where LspReal would write
    // 3.0, yet zero still comes out as 0.0.
    EXPECT_EQ(LspPointGen(3, 0.001), L("(list 3 0.001)"));
    EXPECT_EQ(LspPoint2D(1.23456, -2, 2), L("(list 1.23 -2.0)"));
    EXPECT_EQ(LspPoint3D(1, 2.5, 0, 9), L("(list 1.0 2.5 0.0)"));
    EXPECT_EQ(LspBoolText[0], L("nil"));
    EXPECT_EQ(LspBoolText[1], L("T"));
}

TEST_F(EntMakeValuesTest, LayerValuesAreQuotedUnlessExpressions) {
    const struct {
        const char* value;
        const char* lisp;
    } cases[] = {
        {"0", R"("0")"},
        {R"((getvar "CLAYER"))", R"((getvar "CLAYER"))"},
        {"(abc", R"("(abc")"},
        {"()", "()"},
        {"(", R"("(")"},
        // A layer name is made a valid one, so nothing in it can end the string.
        {R"(a"b\c)", R"("a'b_c")"},
        {" PRF_TAB ", R"("PRF_TAB")"},
    };
    // Text passes as an expression only when it both opens and closes with a parenthesis, so (abc
    // and a lone ( are quoted as names.
    for (const auto& c : cases) {
        EXPECT_EQ(LspQuoteValue(L(c.value)), L(c.lisp)) << c.value;
    }
}

TEST_F(EntMakeValuesTest, StringsReadBackAsTheirValue) {
    for (const char* value : {"", "plain", R"(C:\dir\)", R"(say "hi")", R"(\"\\")", "\\"}) {
        const QString lisp = LspString(L(value));
        const LispScan scan = ScanLisp(lisp);
        ASSERT_TRUE(scan.balanced) << value;
        ASSERT_EQ(scan.strings.size(), 1) << value;
        EXPECT_EQ(scan.strings[0], L(value));
    }
    EXPECT_EQ(LspString(L(R"(C:\a "b")")), L(R"("C:\\a \"b\"")"));
}
