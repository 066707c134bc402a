/*
 * Runs MediaPaper over a table of media names and checks the name, key and inch size it gives,
 * then over malformed names, which must give no paper at all.
 */
#include "PaperNames.h"

#include <gtest/gtest.h>

namespace {

struct MediaCase {
    const char* media;
    const char* name;
    // The media name without its "_borderless" ending, so a sheet and its borderless twin share
    // one key.
    const char* key;
    double widthInch;
    double heightInch;
};

// The printing system's media names become names that tell the paper's size
// in the unit it is defined in; a name that tells a size keeps it.
TEST(PaperNames, TheMediaNameTellsItsSize) {
    // The last entries probe what counts as a size within a name: "10 cm X 15 cm" does, so nothing
    // is appended, while "x 2" and "4in x" lack a full pair of measures and get the size added.
    const MediaCase cases[] = {
        {"iso_a3_297x420mm", "A3 297 x 420 mm", "iso_a3_297x420mm", 297 / 25.4, 420 / 25.4},
        {"iso_a4_210x297mm_borderless", "A4 210 x 297 mm", "iso_a4_210x297mm", 210 / 25.4,
         297 / 25.4},
        {"na_letter_8.5x11in", "Letter 8.5\"x11\"", "na_letter_8.5x11in", 8.5, 11},
        {"na_govt-letter_8x10in", "Govt letter 8\"x10\"", "na_govt-letter_8x10in", 8, 10},
        {"jis_b5_182x257mm", "JIS B5 182 x 257 mm", "jis_b5_182x257mm", 182 / 25.4, 257 / 25.4},
        {"na_index-4x6_4x6in", "Index 4x6", "na_index-4x6_4x6in", 4, 6},
        {"custom_148.52x209.9mm_148.52x209.9mm_borderless", "148.52x209.9mm",
         "custom_148.52x209.9mm_148.52x209.9mm", 148.52 / 25.4, 209.9 / 25.4},
        {"om_my_label_100x150.5mm", "My_label 100 x 150.5 mm", "om_my_label_100x150.5mm",
         100 / 25.4, 150.5 / 25.4},
        {"om_card-10-cm-X-15-cm_100x150mm", "Card 10 cm X 15 cm", "om_card-10-cm-X-15-cm_100x150mm",
         100 / 25.4, 150 / 25.4},
        {"om_pack-x-2_100x150mm", "Pack x 2 100 x 150 mm", "om_pack-x-2_100x150mm", 100 / 25.4,
         150 / 25.4},
        {"om_photo-4in-x_4x6in", "Photo 4in x 4\"x6\"", "om_photo-4in-x_4x6in", 4, 6},
    };
    for (const MediaCase& each : cases) {
        SCOPED_TRACE(each.media);
        const std::optional<TMediaPaper> paper = MediaPaper(each.media);
        // Ends the whole test on an empty result, since the checks below dereference it.
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->Name, each.name);
        EXPECT_EQ(paper->Key, each.key);
        EXPECT_DOUBLE_EQ(paper->WidthInch, each.widthInch);
        EXPECT_DOUBLE_EQ(paper->HeightInch, each.heightInch);
    }
    // Each breaks one part of the form: no unit, one name part too few, a number without digits on
    // both sides of its point, a missing width, trailing text or spaces.
    for (const char* sizeless :
         {"", "A4", "iso_a4", "iso_a4_210x297", "x_210x297mm", "iso_a4_210.x297mm",
          "iso_a4_210x297mmx", "iso_a4_x297mm", "iso_a4_210x.5mm", "iso_a4_210 x 297mm"})
        EXPECT_FALSE(MediaPaper(sizeless)) << sizeless;
}

} // namespace
