/*
 * Checks how a program and its arguments are joined into one UTF-16 command line and split apart
 * again, each direction alone and then as a round trip.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CommandLine, BuildsAsThePlugInDoes) {
    EXPECT_EQ(buildCommandLine(u"/opt/sorvan/Sorvan", {u"QDR", u"123456"}),
              u"/opt/sorvan/Sorvan \"QDR\" \"123456\"");
    // The program is copied as given, so a path with a space has to arrive already quoted; only
    // the arguments gain quotes.
    EXPECT_EQ(buildCommandLine(u"\"/opt/my apps/Sorvan\"", {u"CFG", u"7", u"/cad/fonts/", u"0"}),
              u"\"/opt/my apps/Sorvan\" \"CFG\" \"7\" \"/cad/fonts/\" \"0\"");
    EXPECT_EQ(buildCommandLine(u"Sorvan", {}), u"Sorvan");
}

// A quote just switches quoting on or off: in `ab"c d"e` the space falls inside, giving `abc de`.
// A backslash before a closing quote stays an ordinary character, `""` still yields an empty
// argument, and an unclosed quote runs to the end.
TEST(CommandLine, QuotesMakeOneArgumentAndNothingElseIsSpecial) {
    const struct {
        std::u16string line;
        std::vector<std::u16string> arguments;
    } cases[] = {
        {u"", {}},
        {u"  Sorvan   QDR\t1 ", {u"Sorvan", u"QDR", u"1"}},
        {u"Sorvan \"CFG\" \"C:\\CAD\\Fonts\\\" \"0\"",
         {u"Sorvan", u"CFG", u"C:\\CAD\\Fonts\\", u"0"}},
        {u"\"/opt/my apps/Sorvan\" \"a b\"", {u"/opt/my apps/Sorvan", u"a b"}},
        {u"Sorvan \"\" x", {u"Sorvan", u"", u"x"}},
        {u"ab\"c d\"e", {u"abc de"}},
        {u"Sorvan \"open", {u"Sorvan", u"open"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments);
}

TEST(CommandLine, BuiltLineSplitsBackIntoItsArguments) {
    const std::vector<std::u16string> arguments = {
        u"DPT", u"4294967295", u"/cad/fonts dir/", u"3", u"240000", u"/data/\u00EEn puncte.txt"};
    auto split = splitCommandLine(buildCommandLine(u"/opt/sorvan/Sorvan", arguments));
    // The program comes back first, hence one extra element; a wrong count stops the test before
    // front() and erase() could touch an empty vector.
    ASSERT_EQ(split.size(), arguments.size() + 1);
    EXPECT_EQ(split.front(), u"/opt/sorvan/Sorvan");
    split.erase(split.begin());
    EXPECT_EQ(split, arguments);
}
