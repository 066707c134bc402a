/*
 * Checks where long LISP strings may be cut and how their quotes and closing backslashes are
 * escaped.
 */
#include "LispStringBackslashes.h"
#include "LispTextCheck.h"

#include <gtest/gtest.h>

// A cut at 4 inside a backslash run moves back to the run's start: "abc\def" gives 3.
TEST(LispStringBackslashes, PieceCutsAvoidBackslashRuns) {
    const struct {
        const char* text;
        qsizetype length;
    } cases[] = {
        {"abcdef", 4},     {"abc\\def", 3},   {"ab\\\\cdef", 4},   {"a\\\\\\\\bcd", 1},
        {"ab\\\\\\cd", 2}, {"abc\\\\def", 3}, {"\\\\\\\\\\\\", 4}, {"\\\\\\\\\\", 4},
        {"abc", 3},        {"abc\\", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LispStringPieceLength(L(c.text), 4), c.length) << c.text;
    }
    // A run from the very start has no earlier cut, so 5 drops to 4, keeping pairs whole.
    EXPECT_EQ(LispStringPieceLength(L("\\\\\\\\\\\\\\\\"), 5), 4);
}

TEST(LispStringBackslashes, QuotesAndEnds) {
    EXPECT_EQ(EscapeQuotesInLispString(L(R"(a"b)")), L(R"(a\"b)"));
    EXPECT_EQ(EscapeQuotesInLispString(L(R"(\n\)")), L(R"(\n\\)"));
    EXPECT_EQ(EvenTrailingBackslashes(L(R"(a\)")), L(R"(a\\)"));
    EXPECT_EQ(EvenTrailingBackslashes(L(R"(a\\)")), L(R"(a\\)"));
    EXPECT_EQ(EvenTrailingBackslashes(QString()), QString());
}
