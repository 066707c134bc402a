// The export file: opening, appending, closing with and without a last line,
// the value writers and their number texts, whatever the C locale.
#include "CoreTestDrawing.h"
#include "TempFolder.h"

#include "ExportFile.h"
#include "PointFiles.h"

#include <TextFile.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace {

using namespace sorvan::plugin;
using Lines = std::vector<std::u16string>;

// Checks the export file by opening it, writing values and lines, closing it and comparing the
// bytes on disk with an expected text. One file is open at a time, and
// pluginState().ExportFileOpen tells whether there is one, so the tests follow the order open,
// write, close, then read. Expected Unicode contents come from encoding a list of lines as
// UTF-16LE. A second group needs no file: it compares ExportRealText with printf's 13-digit
// general form over two runs of random doubles, one of them under a locale with a decimal comma.
std::string unicodeFile(const Lines& lines) {
    return platform::encodeTextLines(lines, platform::TextEncoding::Utf16LE);
}

// Formats through the C library, so the result follows the current numeric locale. That lets a
// test see whether a decimal comma is really in force.
std::string printed(const char* format, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Cuts each UTF-16 unit to one char, which loses nothing for number texts, as they are plain
// ASCII.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class ExportFileDrawing : public CoreTestDrawing {
protected:
    std::u16string file(const std::string& name) const { return (folder / name).u16string(); }
    std::string bytes(const std::string& name) const { return readBytes(folder / name); }

    TempFolder folder;
};

TEST_F(ExportFileDrawing, ExchangeFileStartsWithTheMarkAndItsFirstLine) {
    ASSERT_EQ(OpenExportFile(file("Entities.lsp"), u"SORVAN_V9", 0, u"UNICODE"), 1);
    EXPECT_EQ(pluginState().ExportFileOpen, 1);
    ExportWriteReal(0.1);
    ExportWriteReal(2.5);
    ExportWriteReal(1e-20);
    ExportWriteInt(-7);
    // Above the signed 32-bit range: written as a signed number it would come out as -294967296.
    ExportWriteUnsigned(4000000000u);
    ExportWriteLine(u"\u0416");
    // The line before is already finished, so this gives an empty line. After the pair below,
    // which leaves its line open, the same call just ends it.
    ExportWriteNewLine();
    // Two columns of ten characters with four decimals, then two spaces, which stay in the file.
    ExportWritePair(1.5, -2.25);
    ExportWriteNewLine();
    // An empty last line adds nothing to the file, whereas a text here would become one more line.
    EXPECT_EQ(CloseExportFile(u""), 1);
    EXPECT_EQ(pluginState().ExportFileOpen, 0);
    EXPECT_EQ(bytes("Entities.lsp"),
              unicodeFile({u"SORVAN_V9", u"0.1", u"2.5", u"1e-20", u"-7", u"4000000000", u"\u0416",
                           u"", u"    1.5000   -2.2500  "}));
}

TEST_F(ExportFileDrawing, AppendZeroReplacesAppendOneAdds) {
    std::ofstream(folder / "out.txt", std::ios::binary) << unicodeFile({u"old"});
    // With 1 the old contents stay. The result must equal three lines encoded in one go, so
    // appending may not put a second mark in the middle.
    ASSERT_EQ(OpenExportFile(file("out.txt"), u"first", 1, u"UNICODE"), 1);
    EXPECT_EQ(CloseExportFile(u"last"), 1);
    EXPECT_EQ(bytes("out.txt"), unicodeFile({u"old", u"first", u"last"}));

    // With 0 the three old lines go. The empty first line writes nothing, not even a line end.
    ASSERT_EQ(OpenExportFile(file("out.txt"), u"", 0, u""), 1);
    ExportWriteLine(u"caf\u00E9");
    EXPECT_EQ(CloseExportFile(u""), 1);
    EXPECT_EQ(bytes("out.txt"), "caf\xE9\r\n") << "8-bit text without an encoding";
}

TEST_F(ExportFileDrawing, OpeningAgainClosesTheOpenFileFirst) {
    ASSERT_EQ(OpenExportFile(file("a.txt"), u"A", 0, u""), 1);
    ASSERT_EQ(OpenExportFile(file("b.txt"), u"B", 0, u""), 1);
    // Read while b.txt is still open: opening it must already have finished a.txt.
    EXPECT_EQ(bytes("a.txt"), "A\r\n");
    ExportWriteLine(u"more");
    EXPECT_EQ(CloseExportFile(u""), 1);
    EXPECT_EQ(bytes("b.txt"), "B\r\nmore\r\n");

    ASSERT_EQ(OpenExportFile(file("b.txt"), u"kept?", 0, u"UNICODE"), 1);
    // Aimed at the very file that is open. It has to be closed first and then emptied, so that
    // "kept?" does not reach the disk afterwards.
    CreateExportFile(file("b.txt"));
    EXPECT_EQ(pluginState().ExportFileOpen, 0);
    EXPECT_EQ(bytes("b.txt"), "\xFF\xFE") << "only the mark";
}

TEST_F(ExportFileDrawing, WritersWithoutAnOpenFileDoNothing) {
    // Closing with nothing open counts as success, and the last line goes nowhere.
    EXPECT_EQ(CloseExportFile(u"last"), 1);
    ExportWriteReal(1.0);
    ExportWriteLine(u"x");
    ExportWriteNamedPoint(u"P", 1, 2, 3);
    EXPECT_EQ(pluginState().ExportFileOpen, 0);

    EXPECT_EQ(OpenExportFile(file("missing/out.txt"), u"x", 0, u"UNICODE"), 0);
    // An unknown encoding name must fail before the file is created, which the check for out.txt
    // at the end confirms.
    EXPECT_EQ(OpenExportFile(file("out.txt"), u"x", 0, u"KOI8"), 0);
    EXPECT_EQ(pluginState().ExportFileOpen, 0);
    ExportWriteLine(u"nowhere");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

TEST_F(ExportFileDrawing, FailedWriteIsReportedAndUnloadingCloses) {
    std::filesystem::create_directory(folder / "sub");
    ASSERT_EQ(OpenExportFile(file("sub/out.txt"), u"x", 0, u"UNICODE"), 1);
    // Removing a folder this way works while it is empty, so the test relies on the export text
    // not being on disk before the close. The close then has no folder to write into and returns
    // 0, yet the state must still say closed.
    std::filesystem::remove(folder / "sub");
    EXPECT_EQ(CloseExportFile(u"END"), 0);
    EXPECT_EQ(pluginState().ExportFileOpen, 0);

    ASSERT_EQ(OpenExportFile(file("open.txt"), u"kept", 0, u""), 1);
    // Destroying the state with a file open must write out the pending text.
    destroyPluginState();
    EXPECT_EQ(bytes("open.txt"), "kept\r\n");
}

TEST_F(ExportFileDrawing, FixedColumnRecordsAsTheCLibraryWritesThem) {
    ASSERT_EQ(OpenExportFile(file("records.txt"), u"", 0, u"UNICODE"), 1);
    // The name column holds single-byte characters, so the Cyrillic letter comes out as a question
    // mark.
    ExportWriteNamedPoint(u"P\u0416", 1234.56789, -2.5, 3.0625);
    // The width 4 is a minimum, so a longer name is not cut but pushes the columns right. As 1e9
    // fills its 15 columns exactly, the line starts LONGNAME1000000000.0000 with no space between.
    ExportWriteNamedPoint(u"LONGNAME", 1e9, 0, -0.0004);
    // The two coordinates are written in swapped order, 200.5 before 100.25, and the space in the
    // name becomes an underscore. The last argument picks the final column: 0 writes the value,
    // 1.500000 here, and 1 writes a bare 0 in place of the 5 below.
    ExportWrite26RO(u"P 1", u"C\u0416", 100.25, 200.5, 3.125, 10.0, 1.5, 0);
    ExportWrite26RO(u"P2", u"EDGE", 1, 2, 3, 4, 5, 1);
    EXPECT_EQ(CloseExportFile(u""), 1);

    char expected[4][256];
    std::snprintf(expected[0], 256, "%4s%15.4f%15.4f%9.3f", "P?", 1234.56789, -2.5, 3.0625);
    std::snprintf(expected[1], 256, "%4s%15.4f%15.4f%9.3f", "LONGNAME", 1e9, 0.0, -0.0004);
    std::snprintf(expected[2], 256, "26RO       %5s%11.3f%11.3f%8.3f%-16s%10.3f%8s", "P_1", 200.5,
                  100.25, 3.125, "C?", 10.0, "1.500000");
    std::snprintf(expected[3], 256, "26RO       %5s%11.3f%11.3f%8.3f%-16s%10.3f%8s", "P2", 2.0, 1.0,
                  3.0, "EDGE", 4.0, "0");
    Lines lines;
    for (const char* line : expected) {
        lines.emplace_back(line, line + std::strlen(line));
    }
    EXPECT_EQ(bytes("records.txt"), unicodeFile(lines));
}

// A locale whose decimal separator is ",", made in a folder of its own and
// set for numbers while the object lives.
class CommaLocale {
public:
    explicit CommaLocale(const std::filesystem::path& folder) {
        const std::filesystem::path source = folder / "comma.def";
        // The codes are the comma for decimals and the full stop for thousands.
        std::ofstream(source) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                 "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep "
                                 "\"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + source.string() +
                                    "' -f ANSI_X3.4-1968 '" + (folder / "comma").string() +
                                    "' >/dev/null 2>&1";
        // The exit status is not used, since setlocale below decides whether the locale can be
        // loaded. LOCPATH has to be set before that call, because it tells the C library where to
        // look.
        [[maybe_unused]] const int status = std::system(command.c_str());
        ::setenv("LOCPATH", folder.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaLocale() {
        // The numeric locale belongs to the whole process, so it must go back to "C" or later
        // tests would print commas.
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// Random doubles of every exponent (bit patterns, NaN and infinities among
// them) and of everyday sizes, alternately.
class RandomReals {
public:
    explicit RandomReals(std::uint64_t seed) : engine_(seed) {}
    double next() {
        // The count is raised first, so odd calls, the first among them, take raw bits and even
        // calls take everyday sizes.
        if (++count_ % 2) {
            const std::uint64_t bits = engine_();
            double value;
            // Copying the bytes gives the double with exactly these bits, with no conversion of
            // the integer's value.
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        // Gives a power from -5 to 10. The cast to int comes before the subtraction, as an
        // unsigned remainder below 5 would wrap round.
        const double exponent = double(int(engine_() % 16) - 5);
        return std::uniform_real_distribution<double>(-1, 1)(engine_) * std::pow(10.0, exponent);
    }

private:
    std::mt19937_64 engine_;
    std::uint64_t count_ = 0;
};

// Whether the text is what printf's "%.13g" writes, the decimal comma of
// the current locale read as ".".
bool writtenAsPrintf(double value, const std::u16string& text) {
    char expected[64];
    const int length = std::snprintf(expected, sizeof expected, "%.13g", value);
    // Equal lengths keep the loop below inside the formatted text. The longest form, such as
    // -1.234567890123e-308, has 20 characters, well within the buffer.
    if (length < 0 || std::size_t(length) != text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != char16_t(expected[i] == ',' ? '.' : expected[i])) {
            return false;
        }
    }
    return true;
}

// Counts the values of the random sequence whose text differs from printf's.
int mismatches(RandomReals& reals, int count) {
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        const double value = reals.next();
        const std::u16string text = ExportRealText(value);
        // The counter rises for each mismatch, but the message appears for the first one alone, so
        // a broken writer does not flood the log. Its 17 digits are enough to identify the double.
        if (!writtenAsPrintf(value, text) && wrong++ == 0) {
            ADD_FAILURE() << printed("%.17g", value) << " written as " << narrow(text);
        }
    }
    return wrong;
}

TEST(ExportFileReals, GeneralFormIsPrintfs) {
    EXPECT_EQ(ExportRealText(0.1), u"0.1");
    EXPECT_EQ(ExportRealText(2.5), u"2.5");
    EXPECT_EQ(ExportRealText(1e-20), u"1e-20");
    // Thirteen significant digits: nine before the point leave four after it. An exponent of 13 or
    // more, or below -4, switches to the e form, as with 1e15 and 1e-20.
    EXPECT_EQ(ExportRealText(123456789.0123456), u"123456789.0123");
    EXPECT_EQ(ExportRealText(1e15), u"1e+15");
    RandomReals reals(1);
    EXPECT_EQ(mismatches(reals, 500000), 0);
}

// The other half of a million values, under the decimal comma.
TEST(ExportFileReals, GeneralFormIsPrintfsUnderADecimalComma) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the locale is reset while the folder
    // object still exists.
    const CommaLocale comma(folder.path());
    ASSERT_TRUE(comma.active()) << "localedef could not make the test locale";
    // Proves that printf itself now writes a comma. Without this the comparison could pass without
    // testing the locale at all.
    ASSERT_EQ(printed("%.1f", 2.5), "2,5");
    EXPECT_EQ(ExportRealText(2.5), u"2.5");
    RandomReals reals(2);
    EXPECT_EQ(mismatches(reals, 500000), 0);
}

} // namespace
