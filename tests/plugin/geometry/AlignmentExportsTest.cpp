/*
 * Compares the bytes that the alignment's export methods write with stored golden files, and
 * checks the distances and refusals that those files do not show. The shared case table supplies a
 * function for each golden file, which builds an alignment and writes it to a BytesExportWriter.
 * The remaining tests call the export methods directly, one of them through a writer that collects
 * the reals as numbers.
 */
#include "Alignment.h"

#include "AlignmentExportCases.h"
#include "AlignmentFixtures.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace sorvan::plugin;

namespace {

// Binary mode keeps CR LF and the mark untouched on every platform. A file that cannot be opened
// gives an empty string, which SameBytes treats as a failure.
std::string Golden(const char* name) {
    std::ifstream in(std::string(ALIGNMENT_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal bytes; on a difference the texts in UTF-8, for reading.
::testing::AssertionResult SameBytes(const std::string& actual, const char* golden) {
    const std::string expected = Golden(golden);
    if (!expected.empty() && actual == expected)
        return ::testing::AssertionSuccess();
    // Skips the two bytes of the mark and then takes the low byte of each unit, which for ASCII
    // text is the character itself.
    const auto narrow = [](const std::string& bytes) {
        std::string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i];
        return text;
    };
    return ::testing::AssertionFailure() << "written:\n"
                                         << narrow(actual) << "\ngolden " << golden << ":\n"
                                         << narrow(expected);
}

} // namespace

TEST(AlignmentExports, RowsAndRecordsMatchTheGoldenFiles) {
    for (const AlignmentExportCase& c : kAlignmentExportCases) {
        SCOPED_TRACE(c.golden);
        // A fresh writer for each case, because the mark is written once, on construction.
        BytesExportWriter out;
        c.write(out);
        EXPECT_TRUE(SameBytes(out.bytes(), c.golden));
    }
}

TEST(AlignmentExports, ProfileDistancesFollowArcsAndTheLengthScale) {
    // Collects reals unrounded instead of writing them, so they can be compared with a tolerance;
    // the other output still goes to the bytes.
    struct Reals : BytesExportWriter {
        std::vector<double> reals;
        void WriteReal(double value) override { reals.push_back(value); }
    };
    const CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}, {20, 0, 0}}, 0, 1, 0.95);
    Reals out;
    a.WriteProfileVertices(out);
    // Z, Dnext and the object level of each of three rows.
    ASSERT_EQ(out.reals.size(), 9u);
    // Row i has its Dnext at index 3 * i + 1. The half circle gives 0.95 * 5 pi, the straight 0.95
    // * 10, and the last row has no next vertex.
    EXPECT_NEAR(out.reals[1], 0.95 * 5 * kPi, 1e-9);
    EXPECT_NEAR(out.reals[4], 9.5, 1e-12);
    EXPECT_EQ(out.reals[7], 0.0);
}

// A reference or centre that names no vertex writes nothing and changes nothing.
TEST(AlignmentExports, WritersWithoutTheirVerticesWriteNothing) {
    const CAlignment three = MakeAlignment({{0, 0, 0}, {5, 0, 1}, {9, 0, 2}});
    const struct {
        const char* name;
        CAlignment alignment;
        int k;
    } cases[] = {
        {"one vertex", MakeAlignment({{0, 0, 0}}), 0},
        {"index below", three, -1},
        {"index beyond", three, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlignment a = c.alignment;
        int counter = 1;
        BytesExportWriter out;
        a.WriteOffsetElevationPairs(out, 1, c.k, 1, 0.0);
        a.Write26RORecords(out, 1, c.k, 1, 0.0, 1.0, u"", u"", u"", u"", u"", u"", counter);
        // The two profile writers take no vertex index, so with three vertices they would rightly
        // write rows. They are called for the single vertex alone.
        if (a.VertexCount() < 2) {
            a.WriteProfileVertices(out);
            a.WriteProfileVerticesAlongChord(out);
            a.WriteSectionVertices(out, 1, c.k, 1, 0.0);
        }
        EXPECT_EQ(out.bytes(), "\xFF\xFE");
        // No point number was handed out, and the first vertex is still in place: a reversed list
        // would start with x = 9.
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(a.vertices[0].x, c.alignment.vertices[0].x);
        EXPECT_EQ(a.vertices[0].pointName, u"");
    }
}
