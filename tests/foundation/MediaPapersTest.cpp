/*
 * Checks how the paper list of a print server is turned into papers the program can use.
 * ReadServerMedia judges one entry and returns no value for a size range or an impossible paper.
 * ReadServerPapers does this for a list, merges entries of one name, numbers the result from 1 and
 * counts the impossible papers left out. Sizes and margins go in as hundredths of a millimetre and
 * come out in inches.
 */
#include "MediaPapers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A4 with margins of 4.23 mm, in hundredths of a millimetre.
TServerMedia a4(std::string name = "iso_a4_210x297mm") {
    return {std::move(name), 21000, 29700, 423, 423, 423, 423};
}

// One entry, whether it should give a paper, and the words shown when the case fails.
struct MediaCase {
    TServerMedia media;
    bool paper;
    const char* why;
};

// Ranges are no papers; a paper whose size or margins cannot be is none
// either, whether its name or the server's numbers tell the size.
TEST(MediaPapers, RangesAndPapersThatCannotBeAreLeftOut) {
    // The strip cases bracket the least printable width: two margins of 10440 leave 21000 - 20880
    // = 120, or 1.2 mm, which is accepted; two of 10460 leave 80, or 0.8 mm, which is not. Two
    // margins of INT_MAX add up to more than an int can hold. The list below picks cases by index,
    // so a new case belongs at the end.
    const MediaCase cases[] = {
        {a4(), true, "a plain paper"},
        {{"na_letter_8.5x11in", 0, 0, 0, 0, 0, 0}, true, "the name tells the size"},
        {{"Plotter roll", 91440, 100000, 500, 500, 500, 500}, true, "the server tells the size"},
        {{"roll_min_4x1in", 10160, 2540, 0, 0, 0, 0}, false, "a roll's least size"},
        {{"roll_max_36x1200in", 91440, 3048000, 0, 0, 0, 0}, false, "a roll's largest size"},
        {{"custom_min_3x5in", 7620, 12700, 0, 0, 0, 0}, false, "a custom size's least"},
        {{"custom_max_8.5x14in", 21590, 35560, 0, 0, 0, 0}, false, "a custom size's largest"},
        {{"Zero", 0, 0, 0, 0, 0, 0}, false, "0 x 0"},
        {{"iso_a4_0x297mm", 0, 0, 0, 0, 0, 0}, false, "no width in the name"},
        {{"Negative", -21000, 29700, 0, 0, 0, 0}, false, "a negative width"},
        {{"Huge", 2147483600, 2147483600, 0, 0, 0, 0}, false, "845,466 inches"},
        {{"na_huge_845466x845466in", 0, 0, 0, 0, 0, 0}, false, "845,466 inches in the name"},
        {{"custom_roll_2000x20001mm", 0, 0, 0, 0, 0, 0}, false, "longer than a 20 m roll"},
        {{"custom_roll_914x20000mm", 0, 0, 0, 0, 0, 0}, true, "a 20 m roll"},
        {{"iso_a4_210x297mm", 21000, 29700, -100, 423, 423, 423}, false, "a negative margin"},
        {{"iso_a4_210x297mm", 21000, 29700, 10500, 0, 10500, 0}, false, "margins meet"},
        {{"iso_a4_210x297mm", 21000, 29700, 0, 20000, 0, 20000}, false, "margins overlap"},
        {{"iso_a4_210x297mm", 21000, 29700, 0, INT_MAX, 0, INT_MAX}, false, "endless margins"},
        {{"iso_a4_210x297mm", 21000, 29700, 10440, 0, 10440, 0}, true, "a 1.2 mm strip"},
        {{"iso_a4_210x297mm", 21000, 29700, 10460, 0, 10460, 0}, false, "a 0.8 mm strip"},
    };
    for (const MediaCase& each : cases) {
        SCOPED_TRACE(each.why);
        EXPECT_EQ(ReadServerMedia(each.media).has_value(), each.paper);
    }
    // In order: least roll size, plain A4, 0 x 0, largest roll size, negative margin. One paper
    // remains, and the 0 x 0 and negative margin entries make LeftOut 2.
    const std::vector<TServerMedia> told = {cases[3].media, cases[0].media, cases[7].media,
                                            cases[4].media, cases[14].media};
    const TServerPapers read = ReadServerPapers(told);
    ASSERT_EQ(read.Papers.size(), 1u);
    EXPECT_EQ(read.Papers.front().Paper.Name, "A4 210 x 297 mm");
    EXPECT_EQ(read.LeftOut, 2) << "ranges are not counted";
}

// Papers of one name with and without borders are one paper, with the widest
// margins, numbered by their place among the papers.
TEST(MediaPapers, PapersOfOneNameAreOne) {
    // The borderless entry comes first, so the merged paper has to take its wider margins from the
    // later A4 entry while keeping place 1.
    TServerMedia borderless = a4("iso_a4_210x297mm_borderless");
    borderless.Left = borderless.Top = borderless.Right = borderless.Bottom = 0;
    const TServerMedia letter = {"na_letter_8.5x11in", 21590, 27940, 635, 635, 635, 635};
    const TServerPapers read = ReadServerPapers({borderless, letter, a4()});
    ASSERT_EQ(read.Papers.size(), 2u);
    EXPECT_EQ(read.LeftOut, 0);
    const TPrinterPaper& first = read.Papers[0].Paper;
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(read.Papers[0].Key, "iso_a4_210x297mm");
    // An inch is 2540 hundredths of a millimetre, so 423 becomes about 0.167 inch.
    EXPECT_DOUBLE_EQ(first.LeftInch, 423 / 2540.0);
    EXPECT_DOUBLE_EQ(first.WidthInch, 210 / 25.4);
    EXPECT_EQ(read.Papers[1].Paper.Number, 2);
    EXPECT_EQ(read.Papers[1].Paper.Name, "Letter 8.5\"x11\"");
}

} // namespace
