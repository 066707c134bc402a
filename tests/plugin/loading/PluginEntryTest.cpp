// The plug-in's core in process: the argument reader over result-buffer
// lists, and what the application's handlers do with the module state.
#include "ArgumentReader.h"
#include "CSRNapp.h"
#include "ModuleState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using sorvan::plugin::ArgumentReader;

// Nine arguments: 7, 70000, -65538, 2.5, "s", nil, T, the nested list (1 (nil)) and a point. The
// integers are cast because a variadic call does not convert them to the width that RTLONG
// announces. The closing 0 ends the list.
ResultList sampleList() {
    const SdkPoint point = {1, 2, 0};
    return ResultList(acutBuildList(RTSHORT, 7, RTLONG, std::int32_t(70000), RTLONG,
                                    std::int32_t(-65536 - 2), RTREAL, 2.5, RTSTR, u"s", RTNIL, RTT,
                                    RTLB, RTSHORT, 1, RTLB, RTNIL, RTLE, RTLE, RTPOINT, point, 0));
}

// Which of the reads succeed at each position of the sample list.
TEST(PluginEntry, ArgumentReaderAcceptsEachKindOnlyWhereItsConventionSays) {
    using Read = std::function<std::string(ArgumentReader&)>;
    // A dash stands for a refused read in all these wrappers. The short reader keeps the low 16
    // bits of a long: 70000 - 65536 gives 4464, and -65538 + 65536 gives -2.
    const auto integer = [](ArgumentReader& a) {
        std::int16_t v = 0;
        return a.integer(v) ? std::to_string(v) : "-";
    };
    const auto longInteger = [](ArgumentReader& a) {
        std::int32_t v = 0;
        return a.longInteger(v) ? std::to_string(v) : "-";
    };
    // The second argument is the value a nil stands for, so position 5 reads as -1 while T at
    // position 6 is still refused.
    const auto integerOrNil = [](ArgumentReader& a) {
        std::int16_t v = 0;
        return a.integerOrNil(v, -1) ? std::to_string(v) : "-";
    };
    const auto real = [](ArgumentReader& a) {
        double v = 0;
        return a.real(v) ? std::to_string(v) : "-";
    };
    const auto text = [](ArgumentReader& a) {
        std::u16string v = u"old";
        return a.text(v) ? std::string(v.begin(), v.end()) : "-";
    };
    // The quotes tell an accepted empty text from a refusal. Starting from "old" shows that nil
    // overwrites the variable with an empty text rather than leaving it alone.
    const auto textOrNil = [](ArgumentReader& a) {
        std::u16string v = u"old";
        return a.textOrNil(v) ? "'" + std::string(v.begin(), v.end()) + "'" : "-";
    };
    // Only nil and T count as a switch; a number or a text is refused, not taken as true.
    const auto switchValue = [](ArgumentReader& a) {
        bool v = false;
        return a.switchValue(v) ? (v ? "T" : "nil") : "-";
    };
    const struct {
        const char* name;
        Read read;
        // Its answer at each of the sample's eight positions.
        std::vector<std::string> expected;
    } cases[] = {
        {"integer", integer, {"7", "4464", "-2", "-", "-", "-", "-", "-"}},
        {"long integer", longInteger, {"7", "70000", "-65538", "-", "-", "-", "-", "-"}},
        {"integer or nil", integerOrNil, {"7", "4464", "-2", "-", "-", "-1", "-", "-"}},
        {"real", real, {"-", "-", "-", "2.500000", "-", "-", "-", "-"}},
        {"text", text, {"-", "-", "-", "-", "s", "-", "-", "-"}},
        {"text or nil", textOrNil, {"-", "-", "-", "-", "'s'", "''", "-", "-"}},
        {"switch", switchValue, {"-", "-", "-", "-", "-", "nil", "T", "-"}},
    };
    const ResultList list = sampleList();
    // Each read gets a fresh reader moved forward with any(), so a refused or accepted read cannot
    // shift the position of the next one. The point, ninth in the list, is left out here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t position = 0; position < c.expected.size(); ++position) {
            SCOPED_TRACE(position);
            ArgumentReader args(list.get());
            for (std::size_t skipped = 0; skipped < position; ++skipped) {
                ASSERT_TRUE(args.any());
            }
            EXPECT_EQ(c.read(args), c.expected[position]);
        }
    }
}

TEST(PluginEntry, ArgumentReaderTakesAWholeListAsOneArgumentAndStopsAtTheEnd) {
    const ResultList list = sampleList();
    ArgumentReader args(list.get());
    // Nine steps reach the end although the list has more nodes: the nested list, from its first
    // RTLB to the matching RTLE, is passed in one step. A reader that stopped at the inner RTLE
    // would need more steps.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(args.any()) << i;
    }
    EXPECT_TRUE(args.atEnd());
    EXPECT_FALSE(args.any());
    // At the end a read fails and leaves the caller's variable as it was, so a default set
    // beforehand survives.
    std::int16_t value = 3;
    EXPECT_FALSE(args.integer(value));
    EXPECT_EQ(value, 3);
}

// The hooks append to one string that is emptied before each message, so every expected text
// belongs to a single message. Messages without a hook, even the unknown 999, still answer kRetOK.
TEST(PluginEntry, InitialisationResetsAndEachDrawingLoadAndUnloadClears) {
    std::string events;
    sorvan::plugin::addResetHook([&] { events += "reset "; });
    sorvan::plugin::addClearHook([&] { events += "clear "; });
    const struct {
        int message;
        const char* expected;
    } cases[] = {
        {kInitAppMsg, "reset "},
        {kLoadDwgMsg, "clear "},
        {kUnloadDwgMsg, "clear "},
        {kInvkSubrMsg, ""},
        {kUnloadAppMsg, ""},
        {kSaveMsg, ""},
        {999, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        events.clear();
        EXPECT_EQ(sorvan::plugin::pluginEntryPoint(c.message, nullptr), kRetOK);
        EXPECT_EQ(events, c.expected);
    }
}

} // namespace
