// Point files in UTF-8 or the code page are read from their bytes; the same
// text in UTF-16 goes through the point-line parsers of FctConv.h. Both must
// give the same records, bit for bit, for every layout.
#include "FisCoo.h"
#include "FisCooTextLines.h"

#include <AnsiCodePage.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// One way of reading a point file; chCsv is the separator handed to the list along with the file
// type.
struct PointLayout {
    const char* what;
    int tipFile;
    QChar chCsv;
};

const PointLayout PointLayouts[] = {
    {"delimited ;", CooTipCsv, u';'},     {"delimited |", CooTipCsv, u'|'},
    {"delimited blank", CooTipCsv, u' '}, {"delimited beyond ASCII", CooTipCsv, u'§'},
    {"blank", CooTipBlank, u' '},         {"tab", CooTipTab, u' '},
};

// The lines of the bytes as the list decodes them, as UTF-16 with a mark.
QByteArray AsUtf16(const QByteArray& bytes) {
    // The production line reader does the splitting and decoding, so both loads start from the
    // same lines and only the parsing of fields can differ.
    TCooTextLines reader(bytes);
    QByteArray utf16("\xFF\xFE", 2);
    QStringView line;
    while (reader.Next(line)) {
        // Copies the UTF-16 units as they lie in memory, two bytes each, which matches the FF FE
        // mark on a little-endian machine.
        utf16.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
        // The length is given because the literal contains a zero byte, at which a plain C string
        // would end.
        utf16.append("\n\0", 2);
    }
    return utf16;
}

std::unique_ptr<TCoo> LoadedList(const QByteArray& bytes, const PointLayout& layout,
                                 bool infoLines) {
    auto list = std::make_unique<TCoo>(QString(), layout.chCsv, layout.tipFile, 0, 3, 3, 3, 3,
                                       puMeter, false, false);
    // Set before loading, since it decides whether lines that are no points are kept as records.
    list->setRecordInfoLine(infoLines);
    list->LoadFromBytes(bytes);
    return list;
}

// Equal texts that are both null or both not.
void ExpectSameText(const QString& got, const QString& want, const char* field) {
    EXPECT_EQ(got, want) << field;
    // QString compares null and empty as equal, so a missing code and an empty one differ only
    // here.
    EXPECT_EQ(got.isNull(), want.isNull()) << field;
}

// Loads the bytes and their UTF-16 form under 6 layouts, each with and without information lines,
// and compares the records in 12 pairs of lists. Most layouts do not fit a given line, which is
// wanted: a misread must be the same misread on both sides.
void ExpectSameLoad(const QByteArray& bytes, const std::string& what) {
    const QByteArray utf16 = AsUtf16(bytes);
    for (const PointLayout& layout : PointLayouts) {
        for (const bool infoLines : {false, true}) {
            SCOPED_TRACE(what + " / " + layout.what + (infoLines ? " / info lines" : ""));
            const auto got = LoadedList(bytes, layout, infoLines);
            const auto want = LoadedList(utf16, layout, infoLines);
            // Stops this call on a difference, because the loop indexes both lists by the size of
            // the first.
            ASSERT_EQ(got->Size(), want->Size());
            for (int i = 0; i < got->Size(); ++i) {
                SCOPED_TRACE(i);
                const TRecCoo g = got->GetE(i);
                const TRecCoo w = want->GetE(i);
                ExpectSameText(g.dp, w.dp, "name");
                ExpectSameText(g.cod1, w.cod1, "code");
                ExpectSameText(g.InfoLine, w.InfoLine, "information line");
                EXPECT_EQ(g.codIsInfoLine, w.codIsInfoLine);
                EXPECT_EQ(g.codOn, w.codOn);
                // Comparing the bits tells -0 from 0, as in "P14;+1;.5;5.;-0", and lets a NaN
                // equal itself, neither of which == on doubles would do.
                for (const auto& [x, y] : {std::pair(g.x, w.x), {g.y, w.y}, {g.z, w.z}})
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y));
            }
        }
    }
}

TEST(PointLineBytesTest, SeedFilesReadAsTheirTextDoes) {
    const QDir seeds(QStringLiteral(SORVAN_COO_TEXT_SEEDS));
    const QStringList names = seeds.entryList(QDir::Files);
    // A wrong seed path would give an empty list and a test that passes without comparing
    // anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ExpectSameLoad(file.readAll(), name.toStdString());
    }
}

// Lines at the edges of each layout: quotes, tabs, missing and empty fields,
// numbers at the ends of their range, reserved names, codes of information
// lines, characters beyond ASCII and sequences that are no UTF-8.
TEST(PointLineBytesTest, EdgeLinesReadAsTheirTextDoes) {
    // Only agreement of the two readers is checked, so no line states its expected result. Some
    // literals are split after a \x escape because it would swallow a following hex digit: "\xA0"
    // and "1" would join into one escape.
    const QByteArray lines[] = {
        "P1;100.5;200.25;3;AX",
        "  P2 ; 1 ; 2 ; 3 ; K 1  ",
        "P3;1;2",
        "P4;1;2;;",
        "P5;1;2;x;\tA\tB\t",
        "\"P 6\";1;2;3;C",
        "\"P;7\" junk;1;2;3;C",
        "\"unclosed;1;2;3",
        "\"",
        "\"\";1;2",
        "P8,1,2,3,D",
        "P9|1|2|3|E",
        "P10 1 2 3 F",
        "P11\t1\t2\t3.5\tG H",
        "P12 1 2 G",
        "P13 1e3 -2E-2 +4.5 code with blanks",
        "P14;+1;.5;5.;-0",
        "P15;1e400;2",
        "P16;1;1e-400;2e-320",
        "P17;1;2;1e400;big height",
        "P18;0x10;2",
        "P19;1 2;3",
        "P20;1;2;3;INFO_LINE",
        "P21 1 2 INFO_LINE",
        "ENT_POLYGON;1;2",
        "PLACES_NAME 1 2",
        "; only a separator",
        "\t\t",
        "no point here",
        "P22 1",
        "P23 1.5",
        "\"Q 24\"\t5\t6\t7.5\tK",
        "P25 1 2 3.0.1 X",
        "P26 - 1 2",
        "P27\xC2\xA0"
        "1 2",
        "\xC8\x98tefan;1;2;3;Bordur\xC4\x83",
        "Jos\xE9;1;2;3;\x80",
        "\xE9t\xE9 1 2 3 \xE9",
        "P28;1;2;3;\xC3",
        "P29\xC3;1;2",
        "P30;1;2;3;\xF0\x9F\x98\x80 smile",
        "P31\xC2\xA7"
        "1\xC2\xA7"
        "2",
        "P32\xA7"
        "1\xA7"
        "2",
        "P33;1;2;3;",
        "P34;1;2;3;AX",
        "P35;1;2;3;A\tX",
        "P36;1;2;3;A X",
        "P37 \"x\" 1 2",
        "<P38> 1 2 ($)",
        "P39;1 ;2\t;3 \t;X",
        "P40; \t1;\t 2; 3;X",
        "P41;1x;2",
        "P42;inf;2;3",
        "P43;1;nan;3",
        "P44;1,5;2;3",
        "P45;1;2;3e;X",
        "P46;-;2",
        "P47,1.5 ,2,3 4,D",
        "P48|1|2 |3 x|E",
        "P49;1e400 ;2",
        "P50;1;2;3;A;more;fields",
        "P51;1;2;-inf;X",
        "P52;1;2;1e-400;X",
        "P\t53;1;2;3;X",
        "P54\t;1;2;3",
        "\"P55;1|2|3",
        "P56,1;2;3",
        "\"P 57\" x|1|2;3",
        "P58;4308656.462953460875;18446744073709551621;0.1234567890123456789",
        "P59;1.5e3;-2E-2;4e1;X",
    };
    QByteArray crLf;
    QByteArray mixed;
    for (const QByteArray& line : lines) {
        crLf += line + "\r\n";
        // The length of the text so far picks the line end, which mixes CR and LF in a fixed
        // pattern; the first line, at length 0, gets CR.
        mixed += line + (mixed.size() % 3 == 0 ? "\r" : "\n");
    }
    ExpectSameLoad(crLf, "CR LF");
    // The word after the last line end checks that a final line without one is read too.
    ExpectSameLoad(mixed + "last", "CR and LF, no last line end");
    ExpectSameLoad("\xEF\xBB\xBF" + crLf, "marked UTF-8");
    // A missing code before an empty one, and the other way round.
    ExpectSameLoad("P1;1;2\r\nP2;1;2;3;\r\n", "absent code first");
    // The same two kinds of code in the other order, so that neither reader can carry the first
    // point's null or empty text over to the second.
    ExpectSameLoad("P1;1;2;3;\r\nP2;1;2\r\n", "empty code first");
    ExpectSameLoad("bad\r\nP2;1;2;3;\r\n", "information line first");
    // Bytes that are no UTF-8 depend on the code page: C3 is Ă in Windows-1250 and Ã in
    // Windows-1252. AsUtf16 decodes under the same setting, so both sides change together.
    platform::setAnsiCodePage(platform::windows1250());
    ExpectSameLoad(crLf, "Windows-1250");
    // The setting outlives this test, so Windows-1252 is put in place for those that follow.
    platform::setAnsiCodePage(platform::windows1252());
}

// Codes beyond the few met last and beyond the most the list shares, met
// again in turns: each point keeps its own code.
TEST(PointLineBytesTest, ManyCodesReadAsTheirTextDoes) {
    QByteArray text;
    const auto add = [&](int point, int code) {
        text += "P" + QByteArray::number(point) + ";1;2;3;C" + QByteArray::number(code) + "\r\n";
    };
    int point = 0;
    // Codes C0 to C4199, each met once, give points 1 to 4200.
    for (int code = 0; code < 4200; ++code)
        add(++point, code);
    // Eleven codes in rotation, so each comes back only after ten others.
    for (int turn = 0; turn < 30; ++turn)
        add(++point, turn % 11);
    // Mixes codes met late (4199, 4100), one met early (7) and new ones (4300, 4301), with 4300
    // repeated at once and again after another code.
    for (const int code : {4199, 4100, 4199, 7, 4100, 4300, 4300, 4301, 4300})
        add(++point, code);
    ExpectSameLoad(text, "many codes");
}

// Lines, names and codes that begin with U+FEFF keep it: only the file's first
// three bytes are a byte-order mark.
TEST(PointLineBytesTest, LeadingByteOrderMarksReadAsTheirTextDoes) {
    const QByteArray mark("\xEF\xBB\xBF");
    // The first entry needs its length of 9 because it holds zero bytes that would end a C string.
    const QByteArray lines[] = {
        mark + mark + QByteArray("\x01\0\0\0\x1E\xC8 \xC8 ", 9),
        mark + "not a point",
        mark + "P1;1;2;3;A",
        mark + "P2 1 2 3 A",
        mark + "P3\t1\t2\t3.5\tA",
        mark + ";1;2",
        "\"" + mark + "Q 4\";1;2",
        "P5;1;2;3;" + mark + "code",
        "P6 1 2 3 " + mark + "code",
        "  " + mark + "P7;1;2",
        mark + mark + "P8|1|2|3|" + mark,
    };
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    // The mark put in front is the file's own; the first line still begins with two more, which
    // belong to its text.
    ExpectSameLoad(mark + text, "marked UTF-8");
    // The P0 line keeps the marks away from the start of the file, where the first would be taken
    // for a byte-order mark.
    ExpectSameLoad("P0;1;2\r\n" + text, "UTF-8 without a mark");
}

// Lines made at random from the pieces of point lines.
TEST(PointLineBytesTest, RandomLinesReadAsTheirTextDoes) {
    // Separators, halves of numbers, values beyond the range of double and bytes that are no UTF-8
    // on their own, which can join into forms the edge lines do not list.
    const char* const pieces[] = {
        "P1",        "Q",           "12",
        "-3.5",      "+7",          ".25",
        "1e5",       "1E-3",        "e",
        "E",         ".",           "-",
        "+",         ";",           ",",
        "|",         " ",           "  ",
        "\t",        "\"",          "x y",
        "INFO_LINE", "ENT_GRP_PTS", "\xC3\xA9",
        "\xE9",      "\xC2\xA0",    "\xC2\xA7",
        "\xA7",      "$",           "(",
        "<",         "0",           "999999999999",
        "1e309",     "1e-330",      "inf",
        "nan",       "NAN(1)",      "infinity",
        "0x1",       "+-",          "1e",
        "e5",        "5.",          "-.",
    };
    // The fixed seed gives the same lines in every run, so a failure named "random 13" can be
    // repeated.
    std::mt19937 random(7);
    for (int file = 0; file < 20; ++file) {
        QByteArray bytes;
        for (int line = 0; line < 200; ++line) {
            // From 0 to 11 pieces; 0 makes an empty line.
            const int count = int(random() % 12);
            for (int k = 0; k < count; ++k)
                bytes += pieces[random() % std::size(pieces)];
            bytes += random() % 4 == 0 ? "\r\n" : "\n";
        }
        ExpectSameLoad(bytes, "random " + std::to_string(file));
    }
}

} // namespace
