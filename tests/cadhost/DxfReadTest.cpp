/*
 * Checks the DXF reader from several sides: files the writer made, small files built from group
 * lines, and files with errors whose message and line number are compared. Most tests build a
 * text, read it and look into the resulting drawing or its error and notes. Where two drawings
 * should be equal, their summaries are compared, since entity names belong to one drawing. The
 * last test covers the writer's way of handing its text on in pieces.
 */
#include "DrawingSummary.h"
#include "DrawingTestSupport.h"
#include "DxfFile.h"
#include "DxfReader.h"
#include "DxfWriter.h"
#include "EveryKindDrawing.h"
#include "TextCase.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <unistd.h>

namespace cadhost::test {
namespace {

// A minimal file around the given ENTITIES section text (group lines).
std::string fileWithEntities(const std::string& entities, const std::string& header = "") {
    return "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n" +
           "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Handles in drawing order without the erased entities, so comparing two lists checks order as
// well as values.
std::vector<std::string> handles(const Drawing& drawing) {
    std::vector<std::string> result;
    for (EntityName e : drawing.drawingOrder())
        if (!drawing.isErased(e))
            result.push_back(formatHandle(drawing.object(e)->handle));
    return result;
}

// Another program truncates the drawing while it is loaded: the load ends
// with the drawing or with an error, never with the process.
TEST(DxfRead, ADrawingTruncatedDuringItsLoadIsAnErrorNotACrash) {
    // The many lines make the load last long enough for the truncation to fall into it.
    std::string entities;
    for (int i = 0; i < 100000; ++i)
        entities += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n1\n 21\n1\n";
    const std::string content = fileWithEntities(entities);
    // The process id keeps test runs at the same time from sharing the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("sorvan-truncated-" + std::to_string(::getpid()) + ".dxf");
    for (int delay = 0; delay < 3; ++delay) {
        SCOPED_TRACE(delay);
        // Each round writes the file anew because the one before cut it to 64 bytes. The temporary
        // stream closes at the end of this statement, so the content is complete before the thread
        // starts.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        std::thread truncate([&path, delay] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            std::filesystem::resize_file(path, 64);
        });
        const DxfReadResult result = loadDxfFile(path.string());
        // The thread must end before the next round rewrites the file, and before the path it
        // refers to goes away.
        truncate.join();
        // Timing decides which outcome occurs, so both are accepted; a failed load must still say
        // why.
        EXPECT_TRUE(result.ok() || !result.error.empty());
    }
    std::filesystem::remove(path);
}

TEST(DxfRead, OwnFileReadsBackTheSameDrawing) {
    Drawing drawing = drawingWithEveryKind();
    ASSERT_EQ(drawing.setVar("TEXTSIZE", 3.5), SetVarStatus::Ok);
    ASSERT_EQ(drawing.setVar("CLAYER", std::string("AXES")), SetVarStatus::Ok);
    ASSERT_EQ(drawing.setVar("CECOLOR", std::string("BYBLOCK")), SetVarStatus::Ok);
    // An erased entity must not return through the file; the summaries and handle lists compared
    // below leave it out on both sides.
    const EntityName erased = makeLine(drawing, 0, 0, 1, 1);
    ASSERT_EQ(drawing.erase(erased), "");
    const DxfReadResult read = readDxf(writeDxf(drawing));
    ASSERT_TRUE(read.ok()) << read.error;
    // The message is evaluated just when the check fails, and then there is a first note to show.
    EXPECT_TRUE(read.notes.empty()) << read.notes.front();
    EXPECT_EQ(drawingSummary(*read.drawing), drawingSummary(drawing));
    EXPECT_EQ(handles(*read.drawing), handles(drawing)) << "handles are kept";
    for (const char* variable : {"TEXTSIZE", "CLAYER", "CECOLOR", "LUPREC", "INSUNITS"})
        EXPECT_EQ(read.drawing->getVar(variable), drawing.getVar(variable)) << variable;
    // Entity lists read back alike, extended data included.
    const EntityName original = drawing.drawingOrder()[4];
    // The handle is the link between the two drawings, as it is kept in the file while entity
    // names are not.
    const EntityName copy =
        read.drawing->fromHandle(formatHandle(drawing.object(original)->handle));
    auto expected = *drawing.get(original, {"*"});
    auto actual = *read.drawing->get(copy, {"*"});
    // Groups -1 and 330 refer to objects of their own drawing, so they are removed from both lists
    // before the comparison.
    std::erase_if(expected, [](const Group& g) { return g.code == -1 || g.code == 330; });
    std::erase_if(actual, [](const Group& g) { return g.code == -1 || g.code == 330; });
    EXPECT_EQ(actual, expected);
    // A lower value would let a new entity take a handle that the original drawing has already
    // given out.
    EXPECT_GE(read.drawing->nextHandle(), drawing.nextHandle());
}

TEST(DxfRead, AnglesAreDegreesInTheFileAndRadiansInLists) {
    const DxfReadResult read = readDxf(
        fileWithEntities("  0\nARC\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n3\n 50\n90\n 51\n180\n"));
    ASSERT_TRUE(read.ok()) << read.error;
    const auto list = *read.drawing->get(read.drawing->last());
    // 90 degrees in the file becomes pi / 2 in the list, and the check below sees 180 come back as
    // "180.0", without a tail of digits from the two conversions.
    EXPECT_DOUBLE_EQ(*findReal(list, 50), std::numbers::pi / 2);
    EXPECT_NE(writeDxf(*read.drawing).find(" 51\n180.0\n"), std::string::npos);
}

// Entities read as the entity lists of their groups make them, whether the
// reader takes their groups one by one (a type spelt as the host spells it)
// or as a list (spelt otherwise): handles, pointers, markers, comments,
// repeated and unkept groups, spaces, layouts, 102 sections, extended data, defaults,
// computed groups, angles, repairs and refusals alike.
TEST(DxfRead, EntitiesReadAlikeGroupByGroupAndAsLists) {
    // The first line of a case is its type and the rest are its groups. Some cases end in an
    // entity and others in a note, and both outcomes are compared.
    const std::string cases[] = {
        "3DFACE\n  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\nTIN\n100\nAcDbFace\n"
        " 10\n0\n 20\n0\n 30\n1\n 11\n1\n 21\n0\n 31\n2\n 12\n1\n 22\n1\n 32\n3\n"
        " 13\n0\n 23\n1\n 33\n4\n 70\n5\n",
        "3DFACE\n  8\nTIN\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 12\n1\n 22\n1\n",
        "ARC\n  8\n0\n 62\n3\n 39\n0.5\n 10\n1\n 20\n2\n 30\n0\n 40\n3\n 50\n90\n 51\n180\n",
        "LINE\n  8\nA\n  8\nB\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n",
        "LINE\n  8\n0\n 40\n7\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n",
        "LINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n 12\n5\n 22\n5\n 39\n2\n",
        "CIRCLE\n 67\n1\n  8\n0\n 10\n0\n 20\n0\n 40\n2\n",
        "CIRCLE\n410\nSheet\n  8\n0\n 10\n0\n 20\n0\n 40\n2\n",
        "CIRCLE\n102\n{ACAD_REACTORS\n330\n2B\n102\n}\n  8\n0\n 10\n0\n 20\n0\n 40\n2\n",
        "LINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n1001\nSURVEY\n1070\n3\n",
        "LINE\n  8\nWALLS\n  6\nDASHED\n 62\n300\n370\n7\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n",
        "LINE\n  8\nA<B\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n",
        "LINE\n  8\n0\n 10\n0\n 20\n0\n",
        "LINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  1\ntext\n",
        "CIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n-2\n",
        "TEXT\n  8\n0\n 10\n1\n 20\n2\n 40\n1\n  1\nx\n  7\nROMANS\n 50\n30\n",
        "POINT\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n160\n12\n",
        "LINE\n105\n3C\n  5\n2D\n  8\n0\n 10\n0\n999\nc\n 20\n0\n 11\n1\n 21\n1\n999\nc\n 31\n4\n",
        "LINE\n  5\n2E\n  8\n0\n999\nc\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n 39\n2\n",
        "LINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n 31\n1\n 10\n5\n 20\n5\n",
    };
    struct Read {
        std::vector<std::string> notes; // in capitals
        std::vector<GroupList> entities;
        std::vector<bool> paperSpace;
        bool operator==(const Read&) const = default;
    };
    const auto read = [](const std::string& type, const std::string& groups) {
        const DxfReadResult result = readDxf(fileWithEntities("  0\n" + type + "\n" + groups));
        EXPECT_TRUE(result.ok()) << result.error;
        Read seen;
        // A note may quote the type as the file spells it, so capitals keep "line" and "LINE" from
        // counting as a difference.
        for (const std::string& note : result.notes)
            seen.notes.push_back(toUpperAscii(note));
        if (result.ok())
            for (EntityName e = result.drawing->next(); e; e = result.drawing->next(e)) {
                // The lists keep their entity names and handles, so both ways of reading must
                // create the same objects in the same order.
                seen.entities.push_back(*result.drawing->get(e, {"*"}));
                seen.paperSpace.push_back(result.drawing->object(e)->body.paperSpace);
            }
        return seen;
    };
    for (const std::string& c : cases) {
        const std::size_t typeEnd = c.find('\n');
        const std::string type = c.substr(0, typeEnd), groups = c.substr(typeEnd + 1);
        SCOPED_TRACE(c);
        // Lower case is the other spelling: "3DFACE" becomes "3dface". The cast to unsigned char
        // is needed because tolower is undefined for negative values other than EOF.
        std::string lowerType = type;
        for (char& letter : lowerType)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        const Read groupByGroup = read(type, groups);
        // Without this, a case that gives neither an entity nor a note on either side would pass
        // as equal.
        EXPECT_TRUE(groupByGroup.entities.size() + groupByGroup.notes.size() > 0);
        EXPECT_TRUE(groupByGroup == read(lowerType, groups));
    }
}

TEST(DxfRead, BadFilesGiveAnErrorNamingTheLine) {
    // A line of 0 means that the number is not compared, as for the empty text, which has no line
    // to name.
    struct Case {
        std::string text;
        std::size_t line;
        const char* message;
    };
    const std::string line = "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    const Case cases[] = {
        {"", 0, "no DXF sections"},
        {"AutoCAD Binary DXF\r\n\x1a", 1, "binary"},
        {"  0\nSECTION\n  2\nENTITIES\n" + line, 14, "ends inside the ENTITIES section"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10", 7, "ends after group code 10"},
        {fileWithEntities("  0\nLINE\n1234\n5\n"), 13, "unknown group code 1234"},
        {fileWithEntities("  0\nLINE\nabc\n5\n"), 13, "group code expected, found \"abc\""},
        {fileWithEntities("  0\nLINE\n 10\n1.5x\n 20\n0\n"), 14, "group 10 is no number"},
        {fileWithEntities("  0\nLINE\n 10\n1.5x\n 20\n0\n1234\n5\n"), 17,
         "unknown group code 1234"},
        {fileWithEntities("  0\nLINE\n 10\n1\n 30\n0\n"), 13, "not followed by its Y"},
        {fileWithEntities("  0\nLINE\n 62\n99999\n"), 14, "out of range"},
        {fileWithEntities("  0\nLINE\n 40\nnan\n"), 14, "no number"},
        {"  0\nSECTION\n  2\nENTITIES\n 10\n1\n", 5, "an object (group 0) expected"},
        {"  0\nLINE\n", 1, "SECTION expected"},
    };
    for (const Case& c : cases) {
        const DxfReadResult read = readDxf(c.text);
        EXPECT_FALSE(read.ok()) << c.message;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        if (c.line) {
            EXPECT_EQ(read.errorLine, c.line) << read.error;
        }
    }
}

TEST(DxfRead, CodeLinesAreReadWhateverTheirBlanksAndZeros) {
    const auto lineWithCode = [](const std::string& code) {
        return readDxf(fileWithEntities("  0\nLINE\n" + code + "\n7\n 20\n8\n 11\n1\n 21\n1\n"));
    };
    // Blanks and tabs on either side and any run of leading zeros leave the code at 10, even when
    // the digits are more than an int could hold.
    for (const char* code : {"10", " 10", "010", "10 ", "\t10", "\t010 \t", "10  ", "0000010",
                             "00000000000000000010"}) {
        const DxfReadResult read = lineWithCode(code);
        ASSERT_TRUE(read.ok()) << "\"" << code << "\": " << read.error;
        EXPECT_EQ(findPoint(*read.drawing->get(read.drawing->last()), 10), (Point3{7, 8, 0}))
            << "\"" << code << "\"";
    }
    // Refused are a sign, a blank between digits, a letter after them, a line without digits, and
    // a number beyond 32 bits.
    for (const char* code : {"+10", " +1", "1 0", "10x", " ", "  ", "99999999999"}) {
        const DxfReadResult read = lineWithCode(code);
        EXPECT_NE(read.error.find("group code expected"), std::string::npos)
            << "\"" << code << "\": " << read.error;
        EXPECT_EQ(read.errorLine, 13u) << code;
    }
}

TEST(DxfRead, LinesEndInLfCrLfOrCrAlike) {
    // Some code lines carry blanks and tabs, so these are also tried next to each kind of line
    // end.
    const std::string lf = fileWithEntities("  0\nLINE\n  8\nEDGE\n 10 \t\n1.25\n\t20\n-2\n 11\n3\n"
                                            " 21\n4\n  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n2.5\n");
    const DxfReadResult expected = readDxf(lf);
    ASSERT_TRUE(expected.ok()) << expected.error;
    const auto withLineEnd = [&lf](const std::string& end) {
        std::string text;
        for (char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    // The third file also starts with a UTF-8 byte order mark, which must not become part of the
    // first group code.
    for (const std::string& file :
         {withLineEnd("\r\n"), withLineEnd("\r"), "\xEF\xBB\xBF" + withLineEnd("\r\n")}) {
        const DxfReadResult read = readDxf(file);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(drawingSummary(*read.drawing), drawingSummary(*expected.drawing));
    }
    // A code line without its line end closes the file.
    const std::string crLf = withLineEnd("\r\n");
    // The 6 covers the four letters of the layer name and its CR LF, so the text is cut at a line
    // start and then ends in a code without a value.
    const DxfReadResult cut = readDxf(crLf.substr(0, crLf.find("EDGE\r\n") + 6) + " 10");
    EXPECT_NE(cut.error.find("ends after group code 10"), std::string::npos) << cut.error;
}

TEST(DxfRead, RealsAreReadAsFromChars) {
    // The samples lie around the limits of a quick conversion: 15 and 16 digits, twenty nines
    // (more than 64 bits hold), long runs of zeros, a missing digit before or after the point,
    // exponents, and a subnormal value.
    for (const char* text :
         {"0", "-0", "7", "-2.675", "0.1", "100.07000000000001", "123456789012345",
          "1234567890123456", "99999999999999999999", "-999999999999999.9",
          "0.000000000000000000001", "00000000000000000000001.5", "1.5e3", "5.", ".5", "1e-320"}) {
        const DxfReadResult read = readDxf(fileWithEntities(std::string("  0\nLINE\n 10\n") + text +
                                                            "\n 20\n0\n 11\n1\n 21\n1\n"));
        ASSERT_TRUE(read.ok()) << text << ": " << read.error;
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        const auto x = findPoint(*read.drawing->get(read.drawing->last()), 10)->x;
        // Comparing bits tells -0 from 0, which == would call equal, and allows no difference in
        // the last place.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(DxfRead, CountsInTheFileAreNotTrusted) {
    // The polyline claims two billion vertices and has two, and the spline claims 32000 control
    // points and has one. Space reserved by these numbers would be out of all proportion to the
    // file. The handle seed is the largest 64-bit value.
    const DxfReadResult read = readDxf(
        fileWithEntities("  0\nLWPOLYLINE\n 90\n2000000000\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n"
                         "  0\nSPLINE\n 72\n32000\n 73\n32000\n 10\n0\n 20\n0\n 30\n0\n",
                         "  9\n$HANDSEED\n  5\nFFFFFFFFFFFFFFFF\n"));
    ASSERT_TRUE(read.ok()) << read.error;
    const auto& order = read.drawing->drawingOrder();
    ASSERT_EQ(order.size(), 2u);
    // The stored counts are those of the groups found, not those of the file.
    EXPECT_EQ(findInteger(read.drawing->object(order[0])->body.groups, 90), 2);
    EXPECT_EQ(findInteger(read.drawing->object(order[1])->body.groups, 73), 1);
    // The reference order leads into the drawing moved from here, so it must not be used from this
    // point on.
    Drawing drawing = std::move(*read.drawing);
    const EntityName added = makeLine(drawing, 0, 0, 1, 1);
    // Counting on from the largest 64-bit value would wrap to 0, which is no handle.
    EXPECT_NE(drawing.object(added)->handle, 0u) << "new objects still get handles";
}

TEST(DxfRead, RealWorldFaultsAreRepairedAndNoted) {
    // A inserts B before B is defined, and B inserts A, so the cycle can be seen just when both
    // are known.
    const std::string blocks =
        "  0\nSECTION\n  2\nBLOCKS\n"
        "  0\nBLOCK\n  2\nA\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n  0\nENDBLK\n"
        "  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nA\n 10\n0\n 20\n0\n  0\nENDBLK\n"
        "  0\nENDSEC\n";
    const std::string entities =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\nWALLS\n  6\nDASHED\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "1001\nSURVEY\n1070\n3\n"
        "  0\nHATCH\n  8\n0\n"
        "  0\nINSERT\n  2\nNOWHERE\n 10\n0\n 20\n0\n"
        "  0\nTEXT\n 10\n0\n 20\n0\n 40\n1\n  1\nx\n  7\nROMANS\n"
        "  0\nENDSEC\n  0\nEOF\n";
    const DxfReadResult read = readDxf(blocks + entities);
    ASSERT_TRUE(read.ok()) << read.error;
    std::string notes;
    for (const std::string& note : read.notes)
        notes += note + "\n";
    // Each word comes from one of the repairs: linetype, application, entity type, block, cycle
    // and text style.
    for (const char* expected :
         {"DASHED", "SURVEY", "HATCH", "NOWHERE", "contain itself", "ROMANS"})
        EXPECT_NE(notes.find(expected), std::string::npos) << expected << " in\n" << notes;
    const Drawing& drawing = *read.drawing;
    // A missing layer, application or text style is created, so the entities that name it can
    // stay.
    EXPECT_TRUE(drawing.layer("WALLS"));
    EXPECT_TRUE(drawing.isApplicationRegistered("SURVEY"));
    EXPECT_TRUE(drawing.tableSearch("STYLE", "ROMANS"));
    std::vector<std::string> kept;
    for (EntityName e = drawing.next(); e; e = drawing.next(e))
        kept.push_back(std::string(drawing.object(e)->type()));
    // The hatch and the insert of an unknown block are dropped, while the entities around them
    // keep their order.
    EXPECT_EQ(kept, (std::vector<std::string>{"LINE", "TEXT"}));
}

TEST(DxfRead, AnEmptyLayerNameIsReplacedByZeroFromTheFirstEntityOn) {
    // The empty line after group 8 is the layer name. It is a value like any other, so the lines
    // after it must still be read in step.
    const std::string line = "  0\nLINE\n  8\n\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    const DxfReadResult read =
        readDxf("  0\nSECTION\n  2\nENTITIES\n" + line + line + "  0\nENDSEC\n  0\nEOF\n");
    ASSERT_TRUE(read.ok()) << read.error;
    // The same name is met twice and noted twice, so the second line does not pass unnoticed after
    // the first was repaired.
    ASSERT_EQ(read.notes.size(), 2u);
    EXPECT_NE(read.notes[0].find("invalid layer name"), std::string::npos) << read.notes[0];
    const Drawing& drawing = *read.drawing;
    int lines = 0;
    for (EntityName e = drawing.next(); e; e = drawing.next(e), ++lines)
        EXPECT_EQ(*findString(drawing.object(e)->body.groups, 8), "0");
    EXPECT_EQ(lines, 2);
}

TEST(DxfRead, NestedBlocksAreCheckedOnceForCycles) {
    // B0 inserts B1, ..., the last inserts B0 again: one INSERT closes the
    // cycle and goes, whatever the depth; an INSERT in the drawing stays.
    constexpr int depth = 2000;
    std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    // The remainder closes the ring: block 0 inserts 1, and block 1999 inserts 0. At this depth, a
    // check that started afresh at each block would follow about 2000 inserts 2000 times.
    for (int i = 0; i < depth; ++i)
        blocks += "  0\nBLOCK\n  2\nB" + std::to_string(i) +
                  "\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nB" + std::to_string((i + 1) % depth) +
                  "\n 10\n0\n 20\n0\n  0\nENDBLK\n";
    blocks += "  0\nENDSEC\n";
    const DxfReadResult read =
        readDxf(blocks + "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB0\n 10\n0\n 20\n0\n"
                         "  0\nENDSEC\n  0\nEOF\n");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("contain itself"), std::string::npos) << read.notes[0];
    // Of 2000 inserts in the blocks, 1999 must remain. Erased ones are tested for because they may
    // still stand in a block's list; the insert in the drawing is counted separately below.
    std::size_t inserts = 0;
    for (const BlockDefinition& block : read.drawing->blocks())
        for (EntityName e : block.entities)
            inserts += read.drawing->isErased(e) ? 0 : 1;
    EXPECT_EQ(inserts, std::size_t(depth - 1));
    EXPECT_EQ(handles(*read.drawing).size(), 1u);
}

TEST(DxfRead, TextsFollowTheFilesEncoding) {
    struct Case {
        std::string header;
        std::string raw;
        std::string expected;
    };
    const std::string r2000 = "  9\n$ACADVER\n  1\nAC1015\n";
    // The first file names no code page, and its byte E4 is read as 1252 while the escape gives
    // U+0219. With code page 1250, the byte BA is U+015F. AC1021 files hold UTF-8, so the bytes
    // stay. In the last case, two escapes form a surrogate pair: D83D and DE00 together are the
    // one character U+1F600, four bytes in UTF-8.
    const Case cases[] = {
        {r2000, "\xE4\\U+0219", "\xC3\xA4\xC8\x99"},
        {r2000 + "  9\n$DWGCODEPAGE\n  3\nANSI_1250\n", "\xBA", "\xC5\x9F"},
        {"  9\n$ACADVER\n  1\nAC1021\n", "\xC8\x9B", "\xC8\x9B"},
        {r2000, "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        const DxfReadResult read = readDxf(
            fileWithEntities("  0\nTEXT\n 10\n0\n 20\n0\n 40\n1\n  1\n" + c.raw + "\n", c.header));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(*findString(*read.drawing->get(read.drawing->last()), 1), c.expected);
    }
    // Whatever a text holds, it cannot break the file's lines.
    Drawing drawing;
    // Written as it is, this text would put a line "0" and a line "EOF" into the file and end it
    // early. It must come back with its LF and CR LF unchanged.
    makeEntity(drawing,
               {text(0, "TEXT"), point(10, 0, 0), real(40, 1), text(1, "two\nlines\r\n  0\nEOF")});
    const DxfReadResult read = readDxf(writeDxf(drawing));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*findString(*read.drawing->get(read.drawing->last()), 1), "two\nlines\r\n  0\nEOF");
}

} // namespace

TEST(DxfReadWrite, TextHandedOnInPiecesIsTheWholeTextAndStopsAtAFailedPiece) {
    Drawing drawing = drawingWithEveryKind();
    // The added lines make the text long enough to need several pieces.
    for (int i = 0; i < 20000; ++i)
        makeLine(drawing, i, 0, i, 1);
    const std::string whole = writeDxf(drawing);
    std::vector<std::string> pieces;
    ASSERT_TRUE(writeDxf(drawing, [&](std::string_view piece) {
        // Each piece is copied as it arrives, so joining them later does not depend on how long a
        // view stays valid.
        pieces.emplace_back(piece);
        return true;
    }));
    ASSERT_GT(pieces.size(), 1u) << "a large drawing is not handed on at once";
    std::string joined;
    for (const std::string& piece : pieces) {
        // Bounds the size of a piece, so that one holding nearly the whole text does not pass as
        // handing on in parts.
        EXPECT_LT(piece.size(), whole.size() / 2);
        joined += piece;
    }
    EXPECT_EQ(joined, whole);

    int calls = 0;
    // The first call answers false, as 1 > 1 does not hold, and a further one would answer true. A
    // count of 1 therefore shows that writing stopped at the first refusal.
    EXPECT_FALSE(writeDxf(drawing, [&](std::string_view) { return ++calls > 1; }));
    EXPECT_EQ(calls, 1) << "nothing more is handed on after a failed piece";
}

} // namespace cadhost::test
