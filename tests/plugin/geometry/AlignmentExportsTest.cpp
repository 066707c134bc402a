#include "Alignment.h"

#include "AlignmentFixtures.h"
#include "PlaneAngles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace plugin;

namespace {

std::string Golden(const char* name) {
    std::ifstream in(std::string(ALIGNMENT_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal bytes; on a difference the texts in UTF-8, for reading.
::testing::AssertionResult SameBytes(const std::string& actual, const char* golden) {
    const std::string expected = Golden(golden);
    if (!expected.empty() && actual == expected)
        return ::testing::AssertionSuccess();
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

void Name(CAlignment& a, int i, const char16_t* name, const char16_t* code) {
    a.vertices[static_cast<std::size_t>(i)].pointName = name;
    a.vertices[static_cast<std::size_t>(i)].pointCode = code;
}

} // namespace

TEST(AlignmentExports, ProfileRowsOfAClosedSquareRepeatTheFirstVertex) {
    CAlignment a = MakeAlignment({{0, 0, 100}, {10, 0, 101}, {10, 10, 102}, {0, 10, 103}}, 1, 0);
    Name(a, 0, u"P1", u"AX");
    Name(a, 1, u"P2", u"AX");
    Name(a, 2, u"P3", u"");
    Name(a, 3, u"P4", u"");
    a.vertices[1].sectionNumber = u"S7";
    a.vertices[2].objectFlag = 1;
    a.vertices[2].objectLabel = u"PILE";
    a.vertices[2].objectLevel = 105.5;
    BytesExportWriter out;
    a.WriteProfileVertices(out);
    EXPECT_TRUE(SameBytes(out.bytes(), "profile-closed-square.txt"));
}

TEST(AlignmentExports, ProfileDistancesFollowArcsAndTheLengthScale) {
    struct Reals : BytesExportWriter {
        std::vector<double> reals;
        void WriteReal(double value) override { reals.push_back(value); }
    };
    const CAlignment a = MakeAlignment({{0, 0, 0, 1.0}, {10, 0, 0}, {20, 0, 0}}, 0, 1, 0.95);
    Reals out;
    a.WriteProfileVertices(out);
    // Z, Dnext and the object level of each of three rows.
    ASSERT_EQ(out.reals.size(), 9u);
    EXPECT_NEAR(out.reals[1], 0.95 * 5 * kPi, 1e-9);
    EXPECT_NEAR(out.reals[4], 9.5, 1e-12);
    EXPECT_EQ(out.reals[7], 0.0);
}

TEST(AlignmentExports, ProfileRowsAlongTheChordGoBackWhereTheLineDoes) {
    const CAlignment a = MakeAlignment({{0, 0, 1}, {10, 0, 2}, {4, 0, 3}, {20, 0, 4}}, 0, 0);
    BytesExportWriter out;
    a.WriteProfileVerticesAlongChord(out);
    EXPECT_TRUE(SameBytes(out.bytes(), "profile-along-chord.txt"));
}

TEST(AlignmentExports, SectionRowsOfAReversedSectionMarkTheSameVertex) {
    CAlignment a = MakeAlignment({{0, 0, 10}, {2, 0, 11}, {5, 0, 12}, {9, 0, 13}, {14, 0, 14}});
    const char16_t* names[] = {u"N0", u"N1", u"N2", u"N3", u"N4"};
    const char16_t* codes[] = {u"C0", u"C1", u"C2", u"C3", u"C4"};
    for (int i = 0; i < 5; ++i)
        Name(a, i, names[i], codes[i]);
    BytesExportWriter out;
    a.WriteSectionVertices(out, 1, 2, 1, kPi);
    EXPECT_TRUE(SameBytes(out.bytes(), "section-reversed.txt"));
    // The alignment stays reversed.
    EXPECT_EQ(a.vertices[0].pointName, u"N4");
}

TEST(AlignmentExports, OffsetElevationPairsThreeToALine) {
    CAlignment a = MakeAlignment({});
    for (int i = 0; i < 7; ++i)
        a.AddVertex(1.5 * i, 0, 100.25 + i, 0);
    BytesExportWriter out;
    a.WriteOffsetElevationPairs(out, 0, 3, 0, 0.0);
    EXPECT_TRUE(SameBytes(out.bytes(), "offset-elevation-pairs.txt"));
}

TEST(AlignmentExports, SurveyRecordsNumberOnAcrossCalls) {
    int counter = 1;
    CAlignment first = MakeAlignment({{100, 200, 10}, {105, 200, 11}, {112, 200, 12}});
    Name(first, 0, u"", u"L-X");
    Name(first, 1, u"", u"AX");
    Name(first, 2, u"", u"R-Y");
    CAlignment second = MakeAlignment({{50, 60, 5}, {50, 64, 6}});
    Name(second, 0, u"P9", u"AX");
    Name(second, 1, u"", u"L");
    BytesExportWriter out;
    first.Write26RORecords(out, 1, 1, 0, 0.0, 2.5, u"AX", u"CL", u"L", u"LEFT", u"R", u"RT",
                           counter);
    second.Write26RORecords(out, 1, 0, 1, kPi / 2, 2.5, u"AX", u"CL", u"L", u"LEFT", u"R", u"RT",
                            counter);
    EXPECT_TRUE(SameBytes(out.bytes(), "26ro-two-calls.txt"));
    EXPECT_EQ(counter, 5);
    // The numbers stay in the vertices; the codes are rewritten only in the file.
    EXPECT_EQ(first.vertices[1].pointName, u"1");
    EXPECT_EQ(first.vertices[1].pointCode, u"AX");
    EXPECT_EQ(second.vertices[0].pointName, u"4");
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
        if (a.VertexCount() < 2) {
            a.WriteProfileVertices(out);
            a.WriteProfileVerticesAlongChord(out);
            a.WriteSectionVertices(out, 1, c.k, 1, 0.0);
        }
        EXPECT_EQ(out.bytes(), "\xFF\xFE");
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(a.vertices[0].x, c.alignment.vertices[0].x);
        EXPECT_EQ(a.vertices[0].pointName, u"");
    }
}
