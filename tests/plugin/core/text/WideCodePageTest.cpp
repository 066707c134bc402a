/*
 * Checks that a text is reduced to the characters of the process's code page, with a question mark
 * for each other one. Random texts are built side by side with their expected outcome, taking the
 * code page itself as the measure of what is held. A made-up page then shows that a change of the
 * process-wide setting is followed.
 */
#include "WideCodePage.h"

#include "AnsiCodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

using namespace sorvan::plugin;

namespace {

// Every unit the process's code page holds.
std::set<char16_t> heldUnits() {
    std::set<char16_t> held;
    // The counter is an int because an 8-bit one would wrap after 255 and never end the loop.
    for (int byte = 0; byte < 256; ++byte)
        held.insert(platform::ansiCodePage().toUnicode(static_cast<std::uint8_t>(byte)));
    return held;
}

// Restores the process's code page after a test that changes it.
class ScopedCodePage {
public:
    // The initialiser notes the current page before the body replaces it; the other way round, the
    // destructor would put the new page back.
    explicit ScopedCodePage(const platform::AnsiCodePage& codePage)
        : previous_(platform::ansiCodePage()) {
        platform::setAnsiCodePage(codePage);
    }
    ~ScopedCodePage() { platform::setAnsiCodePage(previous_); }

private:
    const platform::AnsiCodePage& previous_;
};

} // namespace

TEST(WideStringCodePage, RoundTripKeepsWhatTheCodePageHoldsAndMarksTheRest) {
    const auto held = heldUnits();
    std::mt19937 random(20261214);
    // Stops below the surrogates, so no random unit is half of a pair, and leaves out the null
    // character.
    std::uniform_int_distribution<int> unit(1, 0xD7FF);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> heldIndex(0, static_cast<int>(held.size()) - 1);
    for (int round = 0; round < 200; ++round) {
        std::u16string text;
        std::u16string expected;
        // One long text first, then lengths 0 to 39, the empty text among them.
        const int length = round == 0 ? 5000 : round % 40;
        for (int i = 0; i < length; ++i) {
            const int k = kind(random);
            // Of ten draws, one adds a surrogate pair, five a held unit and four a random unit.
            // The pair is two units going in but a single question mark coming out.
            if (k == 0) {
                text += u"\U0001F600";
                expected += u'?';
            } else if (k < 6) {
                const auto c = *std::next(held.begin(), heldIndex(random));
                text += c;
                expected += c;
            } else {
                const auto c = static_cast<char16_t>(unit(random));
                text += c;
                expected += held.count(c) ? c : u'?';
            }
        }
        ToAnsiRepresentable(text);
        ASSERT_EQ(text, expected) << "round " << round;
    }
}

TEST(WideStringCodePage, FollowsTheProcessCodePage) {
    platform::AnsiCodePage::UpperHalf cyrillic{};
    for (int i = 0; i < 128; ++i)
        cyrillic[i] = static_cast<char16_t>(0x0400 + i);
    const platform::AnsiCodePage codePage(1251, cyrillic);
    // Declared after codePage and so destroyed before it: the earlier page is back in force before
    // this one goes away.
    const ScopedCodePage scoped(codePage);

    std::u16string text = u"\u0416\u00E9";
    ToAnsiRepresentable(text);
    EXPECT_EQ(text, u"\u0416?");
}

TEST(WideStringCodePage, FindsCharactersAbove255) {
    EXPECT_FALSE(HasCharAbove255(u""));
    EXPECT_FALSE(HasCharAbove255(u"abc\u00FF"));
    EXPECT_TRUE(HasCharAbove255(u"abc\u0100"));
    EXPECT_TRUE(HasCharAbove255(u"\u20AC"));
}
