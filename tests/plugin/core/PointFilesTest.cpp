// Point files in every layout against the expected files of
// tests/plugin/data (written by hand from the layouts' printf formats).
#include "CoreTestDrawing.h"
#include "TempFolder.h"

#include "LineFiles.h"
#include "PluginState.h"
#include "PointFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;
using sorvan::plugin::CPointRecord;

// Fills PointList, writes it with WritePointFile into a temporary folder and compares the bytes
// with reference files from this folder. The layout number, the separator and CodePageFlag
// together decide the text and its encoding, so tests about encoding set the flag before each
// call. FormatPointRecord is checked on its own for quoting, blanks and characters that do not fit
// the layout.
const std::filesystem::path dataFolder = SORVAN_PLUGIN_TEST_DATA;

class PointFilesDrawing : public CoreTestDrawing {
protected:
    std::u16string file(const std::string& name) const { return (folder / name).u16string(); }

    // Covers a blank and an underscore in names, a ten-character name, a twenty-character code,
    // and negative and zero coordinates. Values such as 100.1251 and -12.3456 have more digits
    // than the three decimals written, so rounding shows in the files.
    static std::vector<CPointRecord> surveyed() {
        return {{u"P 1", u"FENCE", u"", 1000.5, 2000.25, 100.1251},
                {u"P_2", u"TREE", u"", -12.3456, 7.5, 0.0},
                {u"LONGNAME12", u"ROAD-EDGE-LONGCODE17", u"", 123456.789, 654321.987, 1234.5678}};
    }
    // One point has letters above 255 in its code, the other in its name, so either field alone
    // has to be noticed.
    static std::vector<CPointRecord> cyrillic() {
        return {{u"C 1", u"\u0414\u041E\u041C-1", u"", 1, 2, 3}, {u"\u0416", u"A", u"", 4, 5, 6}};
    }

    TempFolder folder;
};

TEST_F(PointFilesDrawing, EveryLayoutForwardAndBackwardAsExpected) {
    const struct {
        const char* expected;
        int layout;
        const char16_t* separator;
        int swapXY, decimals, forward;
    } cases[] = {
        {"points-layout0-forward.txt", 0, u",", 0, 3, 1},
        {"points-layout1-backward-swapped.txt", 1, u";", 1, 3, 0},
        {"points-layout2-forward.txt", 2, u",", 0, 3, 1},
        {"points-layout3-backward.txt", 3, u",", 0, 3, 0},
        {"points-layout5-swapped.txt", 5, u" ", 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        pluginState().PointList = surveyed();
        EXPECT_EQ(
            WritePointFile(file("out.txt"), c.layout, c.separator, c.swapXY, c.decimals, c.forward),
            3);
        // Each case writes the same out.txt, so a match also shows that the previous case's
        // content was replaced, not appended to.
        EXPECT_EQ(readBytes(folder / "out.txt"), readBytes(dataFolder / c.expected));
    }
    EXPECT_EQ(pluginState().PointList.size(), 3u) << "the list stays for its caller";
}

TEST_F(PointFilesDrawing, WideCodesMakeDelimitedFilesUnicodeAndFixedOnes8Bit) {
    const struct {
        const char* expected;
        int layout;
        int flagAfter;
    } cases[] = {
        {"points-cyrillic-layout0.txt", 0, 1},
        {"points-cyrillic-layout2.txt", 2, 0},
        {"points-cyrillic-layout3.txt", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        pluginState().PointList = cyrillic();
        // Set again for each case because a write can change it: the layout 2 case leaves 0
        // behind, which would otherwise be the starting value for layout 3.
        pluginState().CodePageFlag = 1;
        EXPECT_EQ(WritePointFile(file("out.txt"), c.layout, u",", 0, 2, 1), 2);
        EXPECT_EQ(readBytes(folder / "out.txt"), readBytes(dataFolder / c.expected));
        EXPECT_EQ(pluginState().CodePageFlag, c.flagAfter);
    }
}

TEST_F(PointFilesDrawing, NoPointsOrNoFileWriteNothing) {
    // With old content in place, an empty list can be seen to leave the file alone instead of
    // truncating it.
    std::ofstream(folder / "kept.txt", std::ios::binary) << "old\r\n";
    pluginState().PointList.clear();
    EXPECT_EQ(WritePointFile(file("kept.txt"), 0, u",", 0, 3, 1), 0);
    EXPECT_EQ(readBytes(folder / "kept.txt"), "old\r\n");

    pluginState().PointList = surveyed();
    EXPECT_EQ(WritePointFile(file("missing/out.txt"), 0, u",", 0, 3, 1), 0)
        << "a file that cannot be made counts no points";
    EXPECT_FALSE(host().progressMeter.visible) << "the status bar is restored";
}

TEST_F(PointFilesDrawing, FormattedRecordIsACopy) {
    pluginState().CodePageFlag = 1;
    const CPointRecord record = {u"A B", u"\u0416", u"", 1, 2, 3};
    // For the same record, layout 4 keeps the blank in the name, layout 0 quotes the name, and
    // layout 2 turns the blank into an underscore and the wide letter into a question mark. Layout
    // 2 also puts X first, where the other two put Y first.
    EXPECT_EQ(FormatPointRecord(record, 1, 0, u";", 4), u"A B;2.0;1.0;3.0;\u0416");
    EXPECT_EQ(FormatPointRecord(record, 1, 0, u";", 0), u"\"A B\";2.0;1.0;3.0;\u0416");
    EXPECT_EQ(FormatPointRecord(record, 1, 0, u";", 2),
              u"   A_B         1.0000         2.0000    3.0000 ?");
}

// A line break in a name or code from the drawing is written as a blank: each
// point stays one record in every layout.
TEST_F(PointFilesDrawing, LineBreaksInNamesAndCodesMakeNoRecords) {
    pluginState().PointList = {{u"P\r\n1", u"FEN\nCE", u"", 1, 2, 3},
                               {u"P2\r", u"\nTREE", u"", 4, 5, 6}};
    for (int layout : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(layout);
        ASSERT_EQ(WritePointFile(file("out.txt"), layout, u",", 0, 2, 1), 2);
        std::vector<std::u16string> lines;
        ReadLines(file("out.txt"), 1, -1, lines);
        // A break that survived in a name or code would give more than two lines.
        EXPECT_EQ(lines.size(), 2u);
    }
    // CR and LF each become a blank of their own, hence two blanks between P and 1.
    EXPECT_EQ(FormatPointRecord({u"P\r\n1", u"A\nB", u"", 1, 2, 3}, 1, 0, u";", 4),
              u"P  1;2.0;1.0;3.0;A B");
    // The line breaks beyond CR and LF, which a reader splitting at blanks
    // cut the name at: blanks too, so the name is quoted.
    EXPECT_EQ(FormatPointRecord({u"P\u2028"
                                 u"3\u0085",
                                 u"A\u2029\vB\f", u"", 1, 2, 3},
                                1, 0, u";", 0),
              u"\"P 3 \";2.0;1.0;3.0;A  B ");
}

} // namespace
