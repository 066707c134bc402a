// The alignments whose rows and records the golden files in
// tests/plugin/data/alignment hold (UTF-16 after a mark, CR LF), each
// written to any writer: the geometry's tests write them as bytes, the
// core's through the export file.
#pragma once

#include "AlignmentFixtures.h"
#include "PlaneTypes.h"

#include <gtest/gtest.h>

namespace sorvan::plugin {

inline void NameVertex(CAlignment& a, int i, const char16_t* name, const char16_t* code) {
    a.vertices[static_cast<std::size_t>(i)].pointName = name;
    a.vertices[static_cast<std::size_t>(i)].pointCode = code;
}

// Five rows with Dnext 10, 10, 10, 10, 0, the last repeating vertex 0.
inline void WriteClosedSquareProfile(ExportWriter& out) {
    CAlignment a = MakeAlignment({{0, 0, 100}, {10, 0, 101}, {10, 10, 102}, {0, 10, 103}}, 1, 0);
    NameVertex(a, 0, u"P1", u"AX");
    NameVertex(a, 1, u"P2", u"AX");
    NameVertex(a, 2, u"P3", u"");
    NameVertex(a, 3, u"P4", u"");
    a.vertices[1].sectionNumber = u"S7";
    a.vertices[2].objectFlag = 1;
    a.vertices[2].objectLabel = u"PILE";
    a.vertices[2].objectLevel = 105.5;
    a.WriteProfileVertices(out);
}

// A line that turns back: Dnext 10, -6, 16, 0.
inline void WriteProfileAlongChord(ExportWriter& out) {
    const CAlignment a = MakeAlignment({{0, 0, 1}, {10, 0, 2}, {4, 0, 3}, {20, 0, 4}}, 0, 0);
    a.WriteProfileVerticesAlongChord(out);
}

// Five vertices reversed; the connection mark stays on the old vertex 2.
inline void WriteReversedSection(ExportWriter& out) {
    CAlignment a = MakeAlignment({{0, 0, 10}, {2, 0, 11}, {5, 0, 12}, {9, 0, 13}, {14, 0, 14}});
    const char16_t* names[] = {u"N0", u"N1", u"N2", u"N3", u"N4"};
    const char16_t* codes[] = {u"C0", u"C1", u"C2", u"C3", u"C4"};
    for (int i = 0; i < 5; ++i)
        NameVertex(a, i, names[i], codes[i]);
    a.WriteSectionVertices(out, 1, 2, 1, kPi);
    // The alignment stays reversed.
    EXPECT_EQ(a.vertices[0].pointName, u"N4");
}

// Seven pairs on three lines: three, three, one.
inline void WriteSevenPairs(ExportWriter& out) {
    CAlignment a = MakeAlignment({});
    for (int i = 0; i < 7; ++i)
        a.AddVertex(1.5 * i, 0, 100.25 + i, 0);
    a.WriteOffsetElevationPairs(out, 0, 3, 0, 0.0);
}

// Two calls numbering the unnamed points on from where the first stopped.
inline void WriteTwoSurveyRecordCalls(ExportWriter& out) {
    int counter = 1;
    CAlignment first = MakeAlignment({{100, 200, 10}, {105, 200, 11}, {112, 200, 12}});
    NameVertex(first, 0, u"", u"L-X");
    NameVertex(first, 1, u"", u"AX");
    NameVertex(first, 2, u"", u"R-Y");
    CAlignment second = MakeAlignment({{50, 60, 5}, {50, 64, 6}});
    NameVertex(second, 0, u"P9", u"AX");
    NameVertex(second, 1, u"", u"L");
    first.Write26RORecords(out, 1, 1, 0, 0.0, 2.5, u"AX", u"CL", u"L", u"LEFT", u"R", u"RT",
                           counter);
    second.Write26RORecords(out, 1, 0, 1, kPi / 2, 2.5, u"AX", u"CL", u"L", u"LEFT", u"R", u"RT",
                            counter);
    EXPECT_EQ(counter, 5);
    // The numbers stay in the vertices; the codes are rewritten only in the file.
    EXPECT_EQ(first.vertices[1].pointName, u"1");
    EXPECT_EQ(first.vertices[1].pointCode, u"AX");
    EXPECT_EQ(second.vertices[0].pointName, u"4");
}

struct AlignmentExportCase {
    const char* golden;
    void (*write)(ExportWriter&);
};

inline constexpr AlignmentExportCase kAlignmentExportCases[] = {
    {"profile-closed-square.txt", WriteClosedSquareProfile},
    {"profile-along-chord.txt", WriteProfileAlongChord},
    {"section-reversed.txt", WriteReversedSection},
    {"offset-elevation-pairs.txt", WriteSevenPairs},
    {"26ro-two-calls.txt", WriteTwoSurveyRecordCalls},
};

} // namespace sorvan::plugin
