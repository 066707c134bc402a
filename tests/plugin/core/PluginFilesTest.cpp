// The file utilities: path pieces, file times, line files, the text stream
// they share, and the conversion between LISP lists and lines.
#include "CoreTestDrawing.h"
#include "TempFolder.h"

#include "FilePaths.h"
#include "FileTimes.h"
#include "LineFiles.h"
#include "LispLines.h"
#include "TextStream.h"

#include <TextFile.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace sorvan::plugin;
using Lines = std::vector<std::u16string>;

std::u16string text(const std::filesystem::path& path) {
    return path.u16string();
}

// Binary mode keeps the bytes as given; text mode on Windows would turn \n into \r\n and spoil the
// exact comparisons. The temporary stream closes at the end of the statement, so the file is
// complete on return.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Serves both as input for the readers and as the expected bytes of the writers.
std::string unicodeFile(const Lines& lines) {
    return platform::encodeTextLines(lines, platform::TextEncoding::Utf16LE);
}

// The test framework builds a new fixture object for each test, so no test sees files left by
// another one.
class PluginFilesFolder : public ::testing::Test {
protected:
    std::u16string file(const std::string& name) const { return text(folder / name); }
    // Writes the file anew on each call and returns its path, so a test needs no separate setup
    // step.
    std::u16string fiveLines() const {
        writeBytes(folder / "five.txt", unicodeFile({u"1", u"2", u"3", u"4", u"5"}));
        return file("five.txt");
    }

    TempFolder folder;
};

TEST(PluginFilesPaths, PiecesWithDriveLettersAndBothSeparators) {
    // The four pieces joined in order give the path back: the folder keeps its closing separator
    // and the extension its dot. Only the last dot of the name counts, so y.tar.gz splits into
    // y.tar and .gz, and .profile is all extension with an empty base name.
    const struct {
        const char* name;
        std::u16string path, drive, folder, base, extension;
    } cases[] = {
        {"drive and backslashes", u"C:\\Data\\Roads\\axis.dxf", u"C:", u"\\Data\\Roads\\", u"axis",
         u".dxf"},
        {"slashes, two dots", u"d:/x/y.tar.gz", u"d:", u"/x/", u"y.tar", u".gz"},
        {"mixed separators", u"a\\b/c", u"", u"a\\b/", u"c", u""},
        {"drive without folder", u"C:file.txt", u"C:", u"", u"file", u".txt"},
        {"only a name", u"name", u"", u"", u"name", u""},
        {"a dot file", u"/home/u/.profile", u"", u"/home/u/", u"", u".profile"},
        {"a folder", u"/home/u/", u"", u"/home/u/", u"", u""},
        {"a digit is no drive", u"1:x", u"", u"", u"1:x", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PathPieces pieces = SplitPath(c.path);
        EXPECT_EQ(pieces.drive, c.drive);
        EXPECT_EQ(pieces.folder, c.folder);
        EXPECT_EQ(pieces.baseName, c.base);
        EXPECT_EQ(pieces.extension, c.extension);
    }
    EXPECT_EQ(FolderOf(u"C:\\Data\\axis.dxf"), u"C:\\Data\\");
    EXPECT_EQ(BaseNameOf(u"C:\\Data\\axis.dxf"), u"axis");
    EXPECT_EQ(ExtensionOf(u"C:\\Data\\axis.dxf"), u".dxf");
    EXPECT_EQ(FileNameOf(u"C:\\Data\\axis.dxf"), u"axis.dxf");
    // The new extension is passed with its dot, in the same form in which SplitPath returns one.
    EXPECT_EQ(ChangeExtension(u"C:\\Data\\axis.dxf", u".lsp"), u"C:\\Data\\axis.lsp");
    EXPECT_EQ(PathInFolderOf(u"/p/Sorvan.exe", u"Entities.lsp"), u"/p/Entities.lsp");
}

TEST_F(PluginFilesFolder, ExistsAndListsFilesByPattern) {
    writeBytes(folder / "b.TXT", "");
    writeBytes(folder / "a.txt", "");
    writeBytes(folder / "c.lsp", "");
    // A folder whose name fits the pattern: FileExists answers 1 for it, but ListFiles must leave
    // it out.
    std::filesystem::create_directory(folder / "d.txt");
    EXPECT_EQ(FileExists(file("a.txt")), 1);
    EXPECT_EQ(FileExists(file("d.txt")), 1);
    EXPECT_EQ(FileExists(file("none.txt")), 0);
    EXPECT_EQ(FileExists(u""), 0);

    const std::u16string prefix = text(folder.path()) + u"/";
    // The entry already present shows that ListFiles appends. The files were made in the order b,
    // a and are expected as a, b, and b.TXT has to fit *.txt despite its capitals.
    Lines paths = {u"kept"};
    ListFiles(prefix, u"*.txt", paths);
    EXPECT_EQ(paths, (Lines{u"kept", prefix + u"a.txt", prefix + u"b.TXT"}));
    paths.clear();
    // The question mark stands for one character, so a.txt, b.TXT and c.lsp fit and the folder
    // d.txt is again not counted.
    ListFiles(prefix, u"?.*", paths);
    EXPECT_EQ(paths.size(), 3u);
    paths.clear();
    ListFiles(prefix + u"missing/", u"*.*", paths);
    EXPECT_TRUE(paths.empty());
}

TEST_F(PluginFilesFolder, ReadLinesTakesItsRangeOfLines) {
    const std::u16string five = fiveLines();
    // Lines count from 1, and a first line of 0 reads like 1. A count of -1 means no limit. The
    // result is 1 only if at least one line was taken: starting at 6 in a file of five gives 0.
    const struct {
        const char* name;
        int first, count, result;
        Lines lines;
    } cases[] = {
        {"from 3, two lines", 3, 2, 1, {u"3", u"4"}},
        {"from 3, no limit", 3, -1, 1, {u"3", u"4", u"5"}},
        {"from 0", 0, -1, 1, {u"1", u"2", u"3", u"4", u"5"}},
        {"from 1", 1, -1, 1, {u"1", u"2", u"3", u"4", u"5"}},
        {"beyond the end", 6, -1, 0, {}},
        {"no lines wanted", 1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old entry must be gone even in the rows with result 0, because the file did open
        // there.
        Lines lines = {u"old"};
        EXPECT_EQ(ReadLines(five, c.first, c.count, lines), c.result);
        EXPECT_EQ(lines, c.lines);
    }
    Lines lines = {u"old"};
    EXPECT_EQ(ReadLines(file("missing.txt"), 1, -1, lines), 0);
    EXPECT_EQ(lines, Lines{u"old"}) << "a file that does not open leaves the vector";
}

TEST_F(PluginFilesFolder, FirstLineAndJoinedTextInEveryEncoding) {
    // The first file carries the UTF-8 mark, so C3 BC is read as one character. The second has no
    // mark, so its single byte E9 is taken as an 8-bit character.
    writeBytes(folder / "utf8.txt", "\xEF\xBB\xBFK\xC3\xBCste\r\nzwei\r\n");
    writeBytes(folder / "ansi.txt", "caf\xE9\nb");
    writeBytes(folder / "empty.txt", "");
    EXPECT_EQ(ReadFirstLine(fiveLines()), u"1");
    EXPECT_EQ(ReadFirstLine(file("utf8.txt")), u"K\u00FCste");
    EXPECT_EQ(ReadFirstLine(file("ansi.txt")), u"caf\u00E9");
    // An empty file and a missing one both give the empty string, so a caller cannot tell them
    // apart by this result.
    EXPECT_EQ(ReadFirstLine(file("empty.txt")), u"");
    EXPECT_EQ(ReadFirstLine(file("missing.txt")), u"");

    // The lines are joined without any separator.
    EXPECT_EQ(ReadTextFile(fiveLines(), 100), u"12345");
    writeBytes(folder / "lengths.txt", unicodeFile({u"abc", u"defg", u"h", u"ij"}));
    // The total has to stay below the limit of 6: abc makes 3, defg would make 7 and is skipped, h
    // makes 4, and ij would make exactly 6 and is skipped too.
    EXPECT_EQ(ReadTextFile(file("lengths.txt"), 6), u"abch")
        << "a line that would reach the limit is skipped, later ones still fit";
}

TEST_F(PluginFilesFolder, MenuListsSplitEachLineAtItsSemicolons) {
    writeBytes(folder / "menu.txt", unicodeFile({u"Header", u"Open;_OPEN", u"P;Q;R", u"Plain"}));
    Lines list1 = {u"old"};
    Lines list2 = {u"old"};
    EXPECT_EQ(LoadMenuLists(file("menu.txt"), 2, list1, list2), 1);
    EXPECT_EQ(list1, (Lines{u"Open", u"P", u"Plain"}));
    EXPECT_EQ(list2, (Lines{u"_OPEN", u"Q", u""}));

    // Unlike ReadLines, a file that does not open empties both lists here.
    EXPECT_EQ(LoadMenuLists(file("missing.txt"), 1, list1, list2), 0);
    EXPECT_TRUE(list1.empty());
    EXPECT_TRUE(list2.empty());
}

TEST_F(PluginFilesFolder, ReplaceFirstLineKeepsTheRestAndMakesNoFile) {
    // The input is UTF-8 but the result is compared with UTF-16LE bytes: replacing the line
    // rewrites the whole file in that encoding, not only its first line.
    writeBytes(folder / "two.txt", "\xEF\xBB\xBFold\r\nsecond\r\n");
    ReplaceFirstLine(file("two.txt"), u"new");
    EXPECT_EQ(readBytes(folder / "two.txt"), unicodeFile({u"new", u"second"}));

    writeBytes(folder / "empty.txt", "");
    ReplaceFirstLine(file("empty.txt"), u"only");
    EXPECT_EQ(readBytes(folder / "empty.txt"), unicodeFile({u"only"}));

    ReplaceFirstLine(file("missing.txt"), u"text");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.txt"));
}

TEST_F(PluginFilesFolder, WriteLinesFileModesAndEncodings) {
    writeBytes(folder / "out.txt", "old content\r\n");
    Lines lines = {u"a", u"b"};
    // Writing takes the lines out of the vector, as the check for emptiness below shows, so it has
    // to be filled again before each further call.
    EXPECT_EQ(WriteLinesFile(file("out.txt"), 0, lines, u"r", u""), 1);
    EXPECT_EQ(readBytes(folder / "out.txt"), "a\r\nb\r\n") << "\"r\" writes as \"w\"";
    EXPECT_TRUE(lines.empty());

    lines = {u"c"};
    // With the flag at 0 the encoding name has no effect, and c is appended as a single byte.
    EXPECT_EQ(WriteLinesFile(file("out.txt"), 0, lines, u"a", u"UNICODE"), 1);
    EXPECT_EQ(readBytes(folder / "out.txt"), "a\r\nb\r\nc\r\n") << "no encoding without the flag";

    lines = {u"\u0416"};
    EXPECT_EQ(WriteLinesFile(file("wide.txt"), 1, lines, u"w", u"UNICODE"), 1);
    EXPECT_EQ(readBytes(folder / "wide.txt"), unicodeFile({u"\u0416"}));
    lines = {u"x"};
    // The result equals a file written with both lines at once, so appending adds no second mark
    // in the middle.
    EXPECT_EQ(WriteLinesFile(file("wide.txt"), 1, lines, u"a", u"UNICODE"), 1);
    EXPECT_EQ(readBytes(folder / "wide.txt"), unicodeFile({u"\u0416", u"x"}));

    lines.clear();
    // Without lines the call returns 0 before any file comes into being.
    EXPECT_EQ(WriteLinesFile(file("none.txt"), 0, lines, u"w", u""), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.txt"));

    lines = {u"a"};
    // A missing parent folder is not created. Neither this failure nor the unknown encoding below
    // may touch out.txt, whose three lines are checked at the end.
    EXPECT_EQ(WriteLinesFile(file("missing/out.txt"), 0, lines, u"w", u""), 0);
    EXPECT_EQ(WriteLinesFile(file("out.txt"), 1, lines, u"w", u"EBCDIC"), 0)
        << "an unknown encoding fails the open";
    EXPECT_EQ(readBytes(folder / "out.txt"), "a\r\nb\r\nc\r\n");
}

TEST_F(PluginFilesFolder, StreamModesAndEncodingMarks) {
    // The 16-bit rows give their length of 8 explicitly because the bytes contain zeros, at which
    // a plain literal would be cut off. Blanks around the separators and small letters in the
    // encoding name are accepted.
    const struct {
        const char* name;
        const char16_t* mode;
        std::string bytes;
    } cases[] = {
        {"8-bit", u"w", "\xE9\r\n"},
        {"UNICODE", u"w, ccs=UNICODE", std::string("\xFF\xFE\xE9\x00\r\x00\n\x00", 8)},
        {"UTF-16LE, blanks", u"w ,ccs = utf-16le", std::string("\xFF\xFE\xE9\x00\r\x00\n\x00", 8)},
        {"UTF-8", u"w, ccs=UTF-8", "\xEF\xBB\xBF\xC3\xA9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = TextStream::open(folder / "s.txt", c.mode);
        ASSERT_TRUE(stream);
        // The stream expands \n to \r\n before encoding, so the 8-bit row ends up with the three
        // bytes E9 0D 0A.
        EXPECT_TRUE(stream->write(u"\u00E9\n"));
        // A stream opened for writing refuses to read. The temporary string only supplies the
        // reference that readLine needs.
        EXPECT_FALSE(stream->readLine(*std::make_unique<std::u16string>()));
        EXPECT_TRUE(stream->close());
        EXPECT_FALSE(stream->write(u"late"));
        EXPECT_EQ(readBytes(folder / "s.txt"), c.bytes);
    }
    // The modes fail for different reasons: no mode, an unknown letter, an unsupported plus sign,
    // an encoding without a name, a misspelt key, and a semicolon instead of the comma.
    for (const char16_t* bad : {u"", u"x", u"r+", u"w, ccs=", u"w, css=UNICODE", u"w; ccs=UTF-8"}) {
        // Copying unit by unit into a narrow string is enough, since these modes hold ASCII
        // characters only.
        SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
        std::error_code error;
        EXPECT_FALSE(TextStream::open(folder / "bad.txt", bad, &error));
        EXPECT_TRUE(error);
    }
    EXPECT_FALSE(TextStream::open(folder.path(), u"w")) << "a folder is no file";
    EXPECT_FALSE(TextStream::open(folder / "missing.txt", u"r"));
}

TEST_F(PluginFilesFolder, AppendWithAnEncodingContinuesInTheFilesOwn) {
    writeBytes(folder / "utf8.txt", "\xEF\xBB\xBFold\r\n");
    // UNICODE is asked for, but the mark in the file wins: the new character is written as C3 A9,
    // not as E9 00. Otherwise one file would hold two encodings.
    auto stream = TextStream::open(folder / "utf8.txt", u"a, ccs=UNICODE");
    ASSERT_TRUE(stream);
    stream->write(u"\u00E9\n");
    ASSERT_TRUE(stream->close());
    EXPECT_EQ(readBytes(folder / "utf8.txt"), "\xEF\xBB\xBFold\r\n\xC3\xA9\r\n");

    writeBytes(folder / "empty.txt", "");
    stream = TextStream::open(folder / "empty.txt", u"a, ccs=UTF-8");
    // Text without a line break stays without one; closing adds nothing after it.
    stream->write(u"x");
    ASSERT_TRUE(stream->close());
    EXPECT_EQ(readBytes(folder / "empty.txt"), "\xEF\xBB\xBFx") << "an empty file gets the mark";
}

TEST_F(PluginFilesFolder, WrittenFileAppearsOnlyWhenTheStreamCloses) {
    writeBytes(folder / "kept.txt", "old\r\n");
    {
        // The stream lives in an inner block and is not closed by hand, so that leaving the block
        // tests the destructor. Until then the old content must still be readable under the same
        // name.
        auto stream = TextStream::open(folder / "kept.txt", u"w");
        stream->write(u"new\n");
        EXPECT_EQ(readBytes(folder / "kept.txt"), "old\r\n");
    }
    EXPECT_EQ(readBytes(folder / "kept.txt"), "new\r\n") << "destroying the stream closes it";

    // Text far beyond what is kept before it goes to the temporary file.
    const std::pair<const char16_t*, platform::TextEncoding> modes[] = {
        {u"w, ccs=UNICODE", platform::TextEncoding::Utf16LE},
        {u"w, ccs=UTF-8", platform::TextEncoding::Utf8}};
    for (const auto& [mode, encoding] : modes) {
        // The second round starts from the file the first one wrote, so old content of
        // considerable size must also survive until the close.
        const std::string before = readBytes(folder / "kept.txt");
        auto stream = TextStream::open(folder / "kept.txt", mode);
        std::u16string expected;
        for (int i = 0; i < 50000; ++i) {
            const std::string digits = std::to_string(i);
            // The second character is a surrogate pair in UTF-16 and four bytes in UTF-8. With
            // line lengths that vary by the digits, a pair split where a buffer is emptied would
            // show up as wrong bytes in the comparison.
            const std::u16string line =
                u"\u00E9\U0001F600 " + std::u16string(digits.begin(), digits.end());
            stream->write(line + u"\n");
            expected += line + u"\r\n";
        }
        EXPECT_EQ(readBytes(folder / "kept.txt"), before);
        ASSERT_TRUE(stream->close());
        EXPECT_EQ(readBytes(folder / "kept.txt"), std::string(platform::byteOrderMark(encoding)) +
                                                      platform::encodeText(expected, encoding));
    }
    // The folder may hold kept.txt alone at this point, after three written streams.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";

    std::filesystem::create_directory(folder / "sub");
    auto stream = TextStream::open(folder / "sub" / "lost.txt", u"w");
    ASSERT_TRUE(stream);
    // This removes only an empty folder, so opening the stream must not have put anything into it
    // yet. The target can then no longer be created.
    std::filesystem::remove(folder / "sub");
    // The result of the write is not checked, because text may still be held back; the failure has
    // to surface at the close.
    stream->write(u"text\n");
    EXPECT_FALSE(stream->close()) << "a write that fails is reported";
}

TEST_F(PluginFilesFolder, CreateEmptyUnicodeFileLeavesOnlyTheMark) {
    writeBytes(folder / "full.txt", "content");
    // Success is 0 here, the reverse of WriteLinesFile, where 1 means success.
    EXPECT_EQ(CreateEmptyUnicodeFile(file("full.txt")), 0);
    EXPECT_EQ(readBytes(folder / "full.txt"), "\xFF\xFE");
    EXPECT_NE(CreateEmptyUnicodeFile(file("missing/new.txt")), 0);
}

// File times from a table instead of the file system.
class FixedFileTimes : public FileTimeStore {
public:
    // An absent time plays a file whose time cannot be read.
    explicit FixedFileTimes(std::optional<FileTime> time) : time_(time) {}
    std::optional<FileTime> creationTime(const std::filesystem::path&) override { return time_; }
    // The path is ignored: one time serves for all files, and a time set here is what the next
    // read returns.
    bool setCreationTime(const std::filesystem::path&, FileTime time) override {
        time_ = time;
        return true;
    }

private:
    std::optional<FileTime> time_;
};

class PluginFilesStamp : public PluginFilesFolder {
protected:
    // The store is shared by the whole program, so it is reset after each test, even a failed one;
    // a later test reads real file times.
    void TearDown() override { setFileTimeStore(nullptr); }
    static FileTime at(int milliseconds) {
        // The third member is the day of the week and the fourth the day. The weekday is passed as
        // 0 although the date is a Monday, so the conversion must not depend on it. Dereferencing
        // relies on the date being valid.
        return *FromSystemTime({2026, 3, 0, 2, 9, 5, 3, milliseconds});
    }
};

TEST_F(PluginFilesStamp, StampWritesMillisecondsWithThreeDigits) {
    writeBytes(folder / "a.txt", "");
    const struct {
        int milliseconds;
        std::u16string stamp;
    } cases[] = {{7, u"2026-03-02T09:05:03.007"},
                 {700, u"2026-03-02T09:05:03.700"},
                 {0, u"2026-03-02T09:05:03.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        setFileTimeStore(std::make_unique<FixedFileTimes>(at(c.milliseconds)));
        EXPECT_EQ(FileCreationStamp(file("a.txt")), c.stamp);
    }
    // The table would still supply a time here, so the empty result comes from the file itself
    // being looked up first.
    EXPECT_EQ(FileCreationStamp(file("missing.txt")), u"");
    EXPECT_EQ(FileCreationStamp(text(folder.path())), u"") << "a folder cannot be read";
    setFileTimeStore(std::make_unique<FixedFileTimes>(std::nullopt));
    EXPECT_EQ(FileCreationStamp(file("a.txt")), u"");
}

TEST_F(PluginFilesStamp, CreationTimeReadSetAndItsFallback) {
    writeBytes(folder / "a.txt", "");
    const std::u16string stamp = FileCreationStamp(file("a.txt"));
    // Ten characters for the date, one T, eight for the time, the dot and three digits make 23.
    ASSERT_EQ(stamp.size(), 23u) << "the file system's own time";
    EXPECT_GE(FileCreationTime(file("a.txt")).year, 2024);
    // FileCreationStamp gives an empty string for a missing file, while this call falls back to
    // the clock.
    EXPECT_GE(FileCreationTime(file("missing.txt")).year, 2024) << "the current time";

    setFileTimeStore(std::make_unique<FixedFileTimes>(at(7)));
    const SystemTime read = FileCreationTime(file("a.txt"));
    EXPECT_EQ(read.day, 2);
    // The time was built with weekday 0, so the 1 is worked out from the date.
    EXPECT_EQ(read.dayOfWeek, 1) << "2 March 2026 is a Monday";
    EXPECT_EQ(read.milliseconds, 7);
    // The last millisecond of a year would expose rounding: any step upward would change the stamp
    // to the next year.
    EXPECT_EQ(SetFileCreationTime(file("a.txt"), {2025, 12, 0, 31, 23, 59, 59, 999}), 1);
    EXPECT_EQ(FileCreationStamp(file("a.txt")), u"2025-12-31T23:59:59.999");
    EXPECT_EQ(SetFileCreationTime(file("a.txt"), {2025, 2, 0, 30, 0, 0, 0, 0}), 0)
        << "no 30 February";
}

class PluginFilesLisp : public CoreTestDrawing {};

TEST_F(PluginFilesLisp, ListToLinesFormsOfTheElements) {
    // A point among the elements acts as a number format: x is the value, y the width and z the
    // decimals. 2.5 in width 8 with 2 decimals gives four blanks and 2.50.
    const SdkPoint field = {2.5, 8, 2};
    const SdkPoint plan = {1.5, 2.26, 0};
    const SdkPoint corner = {10, 20, 5};
    // The nested forms carry their decimals at the end: plan with 1 gives 1.5 2.3. In the L and M
    // forms only x and y of the corner are printed, before the pair of reals for L and after it
    // for M. The holder frees the list when the test ends.
    const ResultList list(
        acutBuildList(RTLB, RTSTR, u"text", RT3DPOINT, field, RTLB, RTSHORT, 7, RTLE, RTLB, RTLONG,
                      100000, RTLE, RTLB, RTPOINT, plan, RTSHORT, 1, RTLE, RTLB, RTREAL, 3.14159,
                      RTSHORT, 8, RTLONG, 3, RTLE, RTLB, RTSTR, u"L", RT3DPOINT, corner, RTLB,
                      RTREAL, 1.26, RTREAL, 2.5, RTLE, RTSHORT, 1, RTLE, RTLB, RTSTR, u"M", RTLB,
                      RTREAL, 1.0, RTREAL, 2.0, RTLE, RT3DPOINT, corner, RTLONG, 0, RTLE, RTLE, 0));
    Lines lines = {u"old"};
    EXPECT_EQ(ListToLines(list.get(), 0, lines), 1);
    EXPECT_EQ(lines, (Lines{u"text", u"    2.50", u"7", u"100000", u"1.5 2.3", u"   3.142",
                            u"L 10.0 20.0 1.3 2.5", u"M 1 2 10 20"}));
}

TEST_F(PluginFilesLisp, ListToLinesStopsWhereTheFormsEnd) {
    // Reading stops at the first element that fits no form, and the lines before it are kept. A
    // nested list of plain strings is still taken, giving b and c, but ends the reading, so d is
    // lost. The huge width is cut to kMaxLineFieldWidth: blanks up to the last column, then 1.
    const struct {
        const char* name;
        ResultBuffer* list;
        int stringsOnly;
        Lines lines;
    } cases[] = {
        {"strings only",
         acutBuildList(RTLB, RTSTR, u"a", RTSTR, u"b", RTSHORT, 3, RTSTR, u"c", RTLE, 0),
         1,
         {u"a", u"b"}},
        {"another nested form",
         acutBuildList(RTLB, RTSTR, u"a", RTLB, RTSTR, u"b", RTSTR, u"c", RTLE, RTSTR, u"d", RTLE,
                       0),
         0,
         {u"a", u"b", u"c"}},
        {"a real first", acutBuildList(RTLB, RTREAL, 2.5, RTSTR, u"a", RTLE, 0), 0, {}},
        {"an integer ends",
         acutBuildList(RTLB, RTSTR, u"a", RTSHORT, 1, RTSTR, u"b", RTLE, 0),
         0,
         {u"a"}},
        {"no list", acutBuildList(RTSTR, u"a", 0), 0, {}},
        {"huge width and decimals",
         acutBuildList(RTLB, RTLB, RTREAL, 1.0, RTLONG, 2000000000, RTSHORT, 0, RTLE, RTLE, 0),
         0,
         {std::u16string(kMaxLineFieldWidth - 1, u' ') + u"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds raw pointers, so each row's list is handed to an owner here and freed at
        // the end of the pass.
        const ResultList list(c.list);
        Lines lines = {u"old"};
        // The result is 1 exactly when at least one line is expected, so the table needs no column
        // for it.
        EXPECT_EQ(ListToLines(list.get(), c.stringsOnly, lines), c.lines.empty() ? 0 : 1);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(PluginFilesLisp, LinesToListMakesAListOfStrings) {
    Lines lines = {u"a", u"\u0416"};
    ResultList list;
    ASSERT_EQ(LinesToList(lines, list), 1);
    // The strings move into the list and the vector is left empty, which the last call of this
    // test relies on.
    EXPECT_TRUE(lines.empty());
    std::vector<short> types;
    for (const ResultBuffer* node = list.get(); node; node = node->next) {
        types.push_back(node->type);
    }
    EXPECT_EQ(types, (std::vector<short>{RTLB, RTSTR, RTSTR, RTLE}));
    // Two steps from the head: the opening bracket, then a, then the second string.
    EXPECT_EQ(std::u16string(list->next->next->value.text), u"\u0416");
    Lines back;
    EXPECT_EQ(ListToLines(list.get(), 1, back), 1);
    EXPECT_EQ(back, (Lines{u"a", u"\u0416"}));

    // The vector is empty by now. The call returns 0 and also clears the list that was held from
    // before.
    EXPECT_EQ(LinesToList(lines, list), 0);
    EXPECT_FALSE(list);
}

} // namespace
