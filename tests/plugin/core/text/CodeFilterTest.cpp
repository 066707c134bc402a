/*
 * Checks a filter that cuts a code such as A-B_C into parts and compares them with a list of whole
 * codes and with one prefix. The matching calls take the code text, split it themselves and leave
 * the parts in the filter, where they can be read afterwards. Listed codes and the prefix are set
 * beforehand and stay until cleared or replaced. The free function ReplaceCodeToken is checked as
 * well; it needs no filter and puts a new field in place of an equal one.
 */
#include "CodeFilter.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorvan::plugin;

namespace {

using Texts = std::vector<std::u16string>;

// Adds no codes, so a match by the returned filter can come only from the prefix.
CCodeFilter filterWithPrefix(std::u16string prefix) {
    CCodeFilter filter;
    filter.SetPrefix(std::move(prefix));
    return filter;
}

} // namespace

TEST(CodeFilterParts, SplitsAtEverySeparatorIntoTheFirstEightFields) {
    const struct {
        std::u16string code;
        Texts parts;
    } cases[] = {
        {u"", {}},
        {u"---", {}},
        {u"A-B-C", {u"A", u"B", u"C"}},
        {u"A_B C", {u"A", u"B", u"C"}},
        {u"A,B;C", {u"A", u"B", u"C"}},
        {u"-A--B-", {u"A", u"B"}},
        {u"1-2-3-4-5-6-7-8-9-10", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}},
        {u"\tA", {u"\tA"}},
    };
    // Empty fields are dropped rather than kept as empty parts: -A--B- gives A and B, and ---
    // gives none. A tab is no separator and stays in its part.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.code));
        CCodeFilter filter;
        filter.SplitParts(c.code);
        EXPECT_EQ(filter.Parts(), c.parts);
    }
}

TEST(CodeFilterParts, CutsPartsAt31UnitsAndKeepsSurrogatePairsWhole) {
    CCodeFilter filter;
    filter.SplitParts(std::u16string(40, u'a') + u"-B");
    EXPECT_EQ(filter.Parts(), (Texts{std::u16string(31, u'a'), u"B"}));

    // The emoji takes two units, 31 and 32. Cutting at 31 would leave half of the pair, so the
    // whole character goes and 30 units remain.
    filter.SplitParts(std::u16string(30, u'a') + u"\U0001F600");
    EXPECT_EQ(filter.Parts(), (Texts{std::u16string(30, u'a')}));
}

TEST(CodeFilterParts, OnlyANonEmptyCodeReplacesThePartList) {
    auto filter = filterWithPrefix(u"H");
    filter.SplitParts(u"A-B");
    // An empty code is refused with the earlier parts left as they were, whereas the failing
    // MatchesPrefix call below does replace them. SplitParts itself empties the list when given an
    // empty text.
    EXPECT_FALSE(filter.Matches(u""));
    EXPECT_EQ(filter.Parts(), (Texts{u"A", u"B"}));
    EXPECT_FALSE(filter.MatchesPrefix(u"C"));
    EXPECT_EQ(filter.Parts(), (Texts{u"C"}));
    filter.SplitParts(u"");
    EXPECT_TRUE(filter.Parts().empty());
}

TEST(CodeFilterMatch, MatchesAPrefixedPartOrAListedCode) {
    CCodeFilter filter;
    filter.AddCode(u"TREE");
    filter.AddCode(u"B");
    const struct {
        std::u16string prefix;
        std::u16string code;
        bool matches;
        bool matchesPrefix;
    } cases[] = {
        {u"", u"TREE", true, false},
        {u"", u"X_TREE", true, false},
        {u"", u"A B C", true, false},
        {u"", u"A-b-C", false, false},
        {u"", u"TREES", false, false},
        {u"", u"", false, false},
        {u"P", u"X-P12", true, true},
        {u"P", u"p12", false, false},
        {u"PQ", u"P-Q", false, false},
        // Only the first eight fields count.
        {u"", u"1-2-3-4-5-6-7-8-TREE", false, false},
        {u"", u"1-2-3-4-5-6-7-TREE", true, false},
    };
    // One filter serves all cases, with TREE and B listed throughout and just the prefix changing.
    // A listed code must equal a whole part, case included, so TREES and b fail; a prefix must lie
    // within one part, so PQ does not match P-Q. An empty prefix matches no part.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.prefix + u" / " + c.code));
        filter.SetPrefix(c.prefix);
        EXPECT_EQ(filter.Matches(c.code), c.matches);
        EXPECT_EQ(filter.MatchesPrefix(c.code), c.matchesPrefix);
    }
}

TEST(CodeFilterMatch, MatchesNothingWithoutCodesOrPrefix) {
    CCodeFilter filter;
    for (const auto* code : {u"A", u"", u"A-B", u" "})
        EXPECT_FALSE(filter.Matches(code));
}

TEST(CodeFilterMatch, ResetAndClearEmptyTheListsAndOnlyResetDropsThePrefix) {
    auto filter = filterWithPrefix(u"H");
    filter.AddCode(u"A");
    filter.SplitParts(u"A-B");
    filter.Clear();
    EXPECT_EQ(filter.CodeCount(), 0);
    EXPECT_TRUE(filter.Parts().empty());
    EXPECT_EQ(filter.Prefix(), u"H");
    // The code is put back so that Reset has a list to empty as well as a prefix.
    filter.AddCode(u"A");
    filter.Reset();
    EXPECT_EQ(filter.CodeCount(), 0);
    EXPECT_EQ(filter.Prefix(), u"");
}

TEST(CodeFilterValue, TakesTheTextAfterThePrefix) {
    const struct {
        std::u16string prefix;
        std::u16string code;
        bool found;
        std::u16string value;
    } cases[] = {
        {u"H", u"H12-A", true, u"12"},
        {u"H", u"H-7", true, u"7"},
        {u"H", u"H", true, u"H"},
        {u"H", u"A H5 H6", true, u"5"},
        {u"H", u"A-B", false, u"untouched"},
        {u"H", u"", false, u"untouched"},
        {u"", u"H12", false, u"untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.prefix + u" / " + c.code));
        auto filter = filterWithPrefix(c.prefix);
        // The starting text shows whether the output was written: it must survive when no part has
        // the prefix.
        std::u16string value = u"untouched";
        // The first prefixed part decides, so A H5 H6 gives 5. If that part is the bare prefix,
        // the following part is the value, as in H-7; with no following part, H itself comes back.
        EXPECT_EQ(filter.ValueAfterPrefix(c.code, value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(CodeFilterMark, MarksEveryPrefixedPart) {
    const struct {
        std::u16string prefix;
        std::u16string code;
        std::u16string marked;
    } cases[] = {
        {u"P", u"P1-X", u".P1-X"}, {u"P", u"X_P1 P2", u"X-.P1-.P2"},
        {u"P", u"X", u"X"},        {u"", u"P1-X", u""},
        {u"P", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.prefix + u" / " + c.code));
        auto filter = filterWithPrefix(c.prefix);
        // The parts are joined again with a hyphen whatever separated them, so X_P1 P2 becomes
        // X-.P1-.P2. Without a prefix the result is empty, not the unmarked code.
        EXPECT_EQ(filter.MarkPrefixedParts(c.code, u"."), c.marked);
    }
}

TEST(CodeFilterMark, CutsTheResultAt255Units) {
    auto filter = filterWithPrefix(u"P");
    const std::u16string part(31, u'P');
    std::u16string code;
    for (int i = 0; i < 8; ++i)
        code += part + u"-";
    // Uncut, the result would hold 8 * (20 + 31) units and 7 hyphens, 415 in all. The first 52
    // units are one mark, one part and its hyphen.
    const auto marked = filter.MarkPrefixedParts(code, std::u16string(20, u'.'));
    EXPECT_EQ(marked.size(), 255u);
    EXPECT_EQ(marked.substr(0, 52), std::u16string(20, u'.') + part + u"-");
}

TEST(CodeFilterReplace, ReplacesTheFirstEqualField) {
    const struct {
        const char* name;
        std::u16string oldPart;
        std::u16string newPart;
        std::u16string code;
        std::u16string result;
    } cases[] = {
        {"second part", u"B", u"Z", u"A B_C", u"A-Z-C"},
        {"only the first equal field", u"B", u"Z", u"B-B", u"Z-B"},
        {"nothing equal, separators normalised", u"Q", u"Z", u"A  B", u"A-B"},
        {"empty first field", u"B", u"Z", u"-B", u"-Z"},
        {"empty old part", u"", u"Z", u"A B_C", u"A B_C"},
        {"empty new part", u"A", u"", u"A B", u"A B"},
        {"empty code", u"A", u"Z", u"", u""},
        {"ninth field dropped", u"1", u"0", u"1-2-3-4-5-6-7-8-9", u"0-2-3-4-5-6-7-8"},
    };
    // An empty old or new part returns the code as it was, separators included; otherwise the
    // fields are joined again with hyphens even if none was equal. Unlike in SplitParts, an empty
    // first field keeps its place: -B becomes -Z.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceCodeToken(c.oldPart, c.newPart, c.code), c.result);
    }
}

TEST(CodeFilterReplace, CutsTheNewPartAt31AndTheResultAt255Units) {
    EXPECT_EQ(ReplaceCodeToken(u"A", std::u16string(40, u'n'), u"A-B"),
              std::u16string(31, u'n') + u"-B");
    std::u16string code;
    // Each field repeats its own letter, a to h, so just the first equals the old part. With the
    // new part cut from 40 to 31 units, 8 * 31 plus 7 hyphens comes to 255.
    for (int i = 0; i < 8; ++i)
        code += std::u16string(31, static_cast<char16_t>(u'a' + i)) + u"-";
    const auto result = ReplaceCodeToken(std::u16string(31, u'a'), std::u16string(40, u'z'), code);
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result.substr(0, 32), std::u16string(31, u'z') + u"-");
}
