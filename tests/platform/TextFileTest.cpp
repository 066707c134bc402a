/*
 * Checks how text files turn into lines and back: the single-byte code pages, the UTF-8 and UTF-16
 * conversions, the splitting into lines, the choice of an encoding and the replacing of a file on
 * disk. Most tests run a table of cases with exact bytes, so a change of a single byte shows.
 * Bytes without a mark that are not valid UTF-8 are read in the current ANSI code page, a setting
 * shared by the whole program; the expected texts hold for windows-1252, so a test that changes
 * the setting has to put it back.
 */
#include "TextFile.h"
#include "AnsiCodePage.h"
#include "TempFolder.h"
#include "Utf8.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;

namespace {

// Writes the low byte of each unit first by shifting, so the result does not depend on the byte
// order of the machine.
std::string utf16le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

// Checks a choice of bytes in both directions, then all 256 in a round trip. A byte for which the
// page has no character of its own maps to the control character of the same number, as 0x81 to
// U+0081; that is what lets every byte survive.
TEST(TextFileSingleByteCodePages, MapEveryByteAsWindowsDoesAndAreFoundByNumber) {
    struct Mapping {
        std::uint8_t byte;
        char16_t unit;
    };
    const struct {
        const AnsiCodePage& cp;
        std::vector<Mapping> cases;
    } codePages[] = {
        {windows1252(),
         {{0x41, u'A'},
          {0x80, 0x20AC},
          {0x81, 0x0081},
          {0x8D, 0x008D},
          {0x8F, 0x008F},
          {0x90, 0x0090},
          {0x9D, 0x009D},
          {0x9F, 0x0178},
          {0x8A, 0x0160},
          {0xA0, 0x00A0},
          {0xE9, 0x00E9},
          {0xFF, 0x00FF}}},
        {windows1250(),
         {{0x80, 0x20AC},
          {0x81, 0x0081},
          {0x83, 0x0083},
          {0x88, 0x0088},
          {0x8C, 0x015A},
          {0x98, 0x0098},
          {0x9F, 0x017A},
          {0xA3, 0x0141},
          {0xAA, 0x015E},
          {0xC3, 0x0102},
          {0xDE, 0x0162},
          {0xE3, 0x0103},
          {0xF5, 0x0151},
          {0xFE, 0x0163},
          {0xFF, 0x02D9}}},
    };
    std::string all;
    // The counter is an int because an 8-bit one would wrap to 0 after 255 and never end the loop.
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    for (const auto& page : codePages) {
        SCOPED_TRACE(page.cp.number());
        for (const Mapping& c : page.cases) {
            EXPECT_EQ(page.cp.toUnicode(c.byte), c.unit) << int(c.byte);
            EXPECT_EQ(page.cp.fromUnicode(c.unit), c.byte) << int(c.byte);
        }
        // Every byte survives a round trip.
        EXPECT_EQ(page.cp.encode(page.cp.decode(all)), all);
        // Compares addresses: the lookup gives the very object, not an equal copy.
        EXPECT_EQ(singleByteCodePage(page.cp.number()), &page.cp);
    }
    // A number that belongs to no single-byte page gives null.
    EXPECT_EQ(singleByteCodePage(65001), nullptr);
}

TEST(TextFileWindows1252, CharactersItCannotHoldBecomeQuestionMarks) {
    // U+0100, U+4E2D, a lone surrogate, and a surrogate pair (one character).
    const std::u16string text = u"a\u0100b\u4E2D\xD800"
                                u"c\U0001F600d";
    // The nine units give eight characters, because the surrogate pair becomes one question mark
    // and not two.
    EXPECT_EQ(windows1252().encode(text), "a?b??c?d");
}

TEST(Utf8, IllFormedInputBecomesReplacementCharacters) {
    EXPECT_EQ(utf8ToUtf16("\xC3\xA9\xE2\x82\xAC"), u"\u00E9\u20AC");
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    // C0 and AF give one replacement character each, the encoded surrogate ED A0 80 gives one for
    // its three bytes, and so does the cut sequence E2 82. The literal is split because b and c
    // are hex digits and would otherwise join the escape before them.
    EXPECT_EQ(utf8ToUtf16("a\xC0\xAF"
                          "b\xED\xA0\x80"
                          "c\xE2\x82"),
              u"a\uFFFD\uFFFDb\uFFFDc\uFFFD");
    // The low surrogate DC00 has no high one before it, so it is written as U+FFFD, the bytes EF
    // BF BD.
    EXPECT_EQ(utf16ToUtf8(u"\U0001F600\xDC00"), "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// CR LF counts as one line end, and CR or LF alone as one each. A line end closes a line but opens
// no new one, so "a\r\n" gives one line. In "a\r\r\n" the first CR ends "a" and the CR LF after it
// ends an empty line.
TEST(TextFile, SplitsAtEveryKindOfLineEnd) {
    const struct {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\n", {u"a"}},
        {u"\r\n", {u""}},
        {u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
        {u"a\n\r\nb", {u"a", u"", u"b"}},
        {u"a\r\r\n", {u"a", u""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << std::string(c.text.begin(), c.text.end());
}

TEST(TextFile, DecodesByByteOrderMarkElseUtf8WhenValidElseAnsi) {
    // One bad sequence sends the whole text to the code page: in C8 98 E9 the first two bytes are
    // valid UTF-8, but E9 lacks its continuation, so all three are read as single characters. A
    // U+FFFD that is properly encoded in the file, EF BF BD, is no such error. The UTF-16 texts
    // give their length because they contain zero bytes, at which a plain literal would end.
    const struct {
        std::string bytes;
        TextEncoding encoding;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"\xEF\xBB\xBF\xC3\xA9\r\nx", TextEncoding::Utf8, {u"\u00E9", u"x"}},
        {std::string("\xFF\xFE\xE9\x00\r\x00\n\x00x\x00", 10),
         TextEncoding::Utf16LE,
         {u"\u00E9", u"x"}},
        {std::string("\xFE\xFF\x00\xE9\x00\n\x00x\x00", 9),
         TextEncoding::Utf16BE,
         {u"\u00E9", u"x"}}, // the odd last byte is dropped
        // Without a mark: UTF-8 when every sequence is well formed.
        {"\xC8\x98tefan\r\n\xEF\xBF\xBD\xF0\x9F\x98\x80",
         TextEncoding::Utf8NoMark,
         {u"\u0218tefan", u"\uFFFD\U0001F600"}},
        {"plain\n", TextEncoding::Utf8NoMark, {u"plain"}},
        {"", TextEncoding::Utf8NoMark, {}},
        // Else the code page: a byte no sequence allows, an overlong form, an
        // encoded surrogate, a sequence cut at the end.
        {"\x80\xE9\rx", TextEncoding::Ansi, {u"\u20AC\u00E9", u"x"}},
        {"\xC8\x98\xE9", TextEncoding::Ansi, {u"\u00C8\u02DC\u00E9"}},
        {"\xC0\xAF", TextEncoding::Ansi, {u"\u00C0\u00AF"}},
        {"\xED\xA0\x80", TextEncoding::Ansi, {u"\u00ED\u00A0\u20AC"}},
        {"ok\xC3", TextEncoding::Ansi, {u"ok\u00C3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const TextLines text = decodeTextLines(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.lines, c.lines);
    }
}

// A text some of whose bytes are no text in its encoding is told apart: the
// lines it gives hold the file only in part, and writing them back would
// replace those bytes.
TEST(TextFile, TellsATextWhoseBytesAreNotAllTextInItsEncoding) {
    // Text read in the code page is whole whatever its bytes are, since each of them maps to a
    // unit; "caf\xE9\x81" shows it with a byte that has no character of its own.
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"UTF-8 mark, a Latin-1 byte", "\xEF\xBB\xBF\x63\x61\x66\xE9\r\n", false},
        {"UTF-8 mark, a sequence cut at the end", "\xEF\xBB\xBFok\xC3", false},
        {"UTF-16 LE, an odd last byte", std::string("\xFF\xFEo\x00k\x00!", 7), false},
        {"UTF-16 BE, an odd last byte", std::string("\xFE\xFF\x00o\x00k\x00", 7), false},
        {"UTF-16 LE, a high surrogate alone", std::string("\xFF\xFE\x3D\xD8x\x00", 6), false},
        {"UTF-16 LE, a high surrogate last", std::string("\xFF\xFEx\x00\x3D\xD8", 6), false},
        {"UTF-16 BE, a low surrogate alone", std::string("\xFE\xFF\xDE\x00\x00x", 6), false},
        {"UTF-8 mark, well formed", "\xEF\xBB\xBF\xC3\xA9\xF0\x9F\x98\x80\r\n", true},
        {"UTF-16 LE, a surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDEx\x00", 8), true},
        {"UTF-16 BE, even", std::string("\xFE\xFF\x00o\x00k", 6), true},
        {"no mark, UTF-8", "\xC8\x98tefan", true},
        {"no mark, the code page", "caf\xE9\x81\r\n", true},
        {"empty", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeTextLines(c.bytes).whole, c.whole);
        // Decoded whole, the text is the bytes: written back in its encoding
        // it gives them again.
        TextEncoding encoding{};
        // Starts as the opposite of the expected value, so the check passes only if decodeText
        // really sets it.
        bool whole = !c.whole;
        const std::u16string text = decodeText(c.bytes, &encoding, &whole);
        EXPECT_EQ(whole, c.whole);
        // The mark is not part of the decoded text and has to be put in front again. A text that
        // is not whole is left out, as its replaced or dropped bytes cannot come back.
        if (c.whole) {
            EXPECT_EQ(std::string(byteOrderMark(encoding)) + encodeText(text, encoding), c.bytes);
        }
    }
}

// Every line, the last one included, gets CR LF, and the empty line in the middle must survive.
TEST(TextFile, WritesMarkAndCrLfAfterEveryLineAndReadsItBack) {
    TempFolder folder;
    const std::vector<std::u16string> lines = {u"[Sect\u0103]", u"", u"\u20AC=1"};
    const struct {
        TextEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TextEncoding::Ansi, "[Sect?]\r\n\r\n\x80=1\r\n"},
        {TextEncoding::Utf8, "\xEF\xBB\xBF[Sect\xC4\x83]\r\n\r\n\xE2\x82\xAC=1\r\n"},
        {TextEncoding::Utf8NoMark, "[Sect\xC4\x83]\r\n\r\n\xE2\x82\xAC=1\r\n"},
        {TextEncoding::Utf16LE, "\xFF\xFE" + utf16le(u"[Sect\u0103]\r\n\r\n\u20AC=1\r\n")},
    };
    for (const auto& c : cases) {
        const auto file = folder / "out.txt";
        ASSERT_TRUE(writeTextFile(file, lines, c.encoding));
        EXPECT_EQ(readBytes(file), c.bytes);
        const auto back = readTextFile(file);
        ASSERT_TRUE(back);
        // The ANSI file is recognised only because of its byte 0x80, which cannot start a UTF-8
        // sequence; with ASCII alone it would be read back as Utf8NoMark.
        EXPECT_EQ(back->encoding, c.encoding);
        if (c.encoding != TextEncoding::Ansi) {
            EXPECT_EQ(back->lines, lines);
        }
    }
    ASSERT_TRUE(writeTextFile(folder / "be.txt", {u"\u00E9"}, TextEncoding::Utf16BE));
    EXPECT_EQ(readBytes(folder / "be.txt"), std::string("\xFE\xFF\x00\xE9\x00\r\x00\n", 8));
}

TEST(TextFile, ReadErrorsGiveNoLinesInsteadOfThrowing) {
    TempFolder folder;
    // Opening a folder succeeds; reading it fails with an I/O error.
    EXPECT_FALSE(readTextFile(folder.path()));
}

TEST(TextFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder folder;
    EXPECT_FALSE(readTextFile(folder / "missing.txt"));
    // A missing parent folder is not created; the write fails.
    EXPECT_FALSE(writeTextFile(folder / "no-such-folder" / "a.txt", {u"x"}, TextEncoding::Utf8));

    // A target that cannot be replaced (a folder in its place): the rename fails.
    const auto blocked = folder / "blocked.txt";
    // The folder inside keeps the target from being empty, and its survival shows below that
    // nothing was cleared away for the write.
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(writeTextFile(blocked, {u"new"}, TextEncoding::Ansi));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    // Only blocked.txt may be left, so a temporary file that stayed behind would raise the count
    // to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    // A link is followed: the target is replaced, the link stays.
    writeBytes(folder / "target.txt", "old\r\n");
    // The link's target is relative and counts from the link's own folder, not from the working
    // directory.
    std::filesystem::create_symlink("target.txt", folder / "link.txt");
    ASSERT_TRUE(writeTextFile(folder / "link.txt", {u"new"}, TextEncoding::Ansi));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_EQ(readBytes(folder / "target.txt"), "new\r\n");
}

TEST(TextFile, AnsiFollowsTheCodePageSetting) {
    AnsiCodePage::UpperHalf greekish{};
    // Maps byte 0x80 + i to U+0380 + i, so 0x81 becomes U+0381. That byte alone is not valid
    // UTF-8, which is why decoding turns to the code page.
    for (int i = 0; i < 128; ++i)
        greekish[i] = static_cast<char16_t>(0x0380 + i);
    const AnsiCodePage other(9999, greekish);
    setAnsiCodePage(other);
    const TextLines text = decodeTextLines("\x81");
    EXPECT_EQ(text.encoding, TextEncoding::Ansi);
    // Put back before the remaining checks, since other tests count on windows-1252 and the page
    // set above is a local object. The lines are already decoded and keep their text.
    setAnsiCodePage(windows1252());
    EXPECT_EQ(text.lines, std::vector<std::u16string>{u"\u0381"});
    EXPECT_EQ(ansiCodePage().number(), 1252);
}
