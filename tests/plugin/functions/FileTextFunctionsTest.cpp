// Files renamed, deleted, copied and found on the support path, text files
// read into lists, the shared output file and the Yes/No/Cancel box, called
// from LISP with the plug-in loaded.
#include "FunctionTestHost.h"

#include "TextStream.h"

#include <TextFile.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using platform::TextEncoding;
using Lines = std::vector<std::u16string>;

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// plug-in can open it at once. A failed write is not reported here; it shows up in the comparisons
// that follow.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Inputs and expected contents come from the same encoder, so these tests compare against its
// output and not against fixed bytes. The test of modes and encodings spells out its bytes
// instead.
std::string unicodeFile(const Lines& lines) {
    return platform::encodeTextLines(lines, TextEncoding::Utf16LE);
}

// Tests place files in the temporary folder, which is also on the support path. The plug-in can
// thus be given a bare name to look up or, through inFolder, a full path.
class FileTextFunctions : public FunctionTestHost {
protected:
    void writeFile(const std::string& name, const Lines& lines) const {
        writeBytes(folder / name, unicodeFile(lines));
    }
    std::string bytesOf(const std::string& name) const { return readBytes(folder / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
};

// The arguments after the name are the emptying flag, the first line counted from 1, and the
// number of lines; nil means from the start or up to the end. An empty range, an empty file and a
// missing one all give nil, so the caller cannot tell them apart.
TEST_F(FileTextFunctions, ReadLinesByFirstLineAndCount) {
    writeFile("five.txt", {u"one", u"two", u"three", u"four", u"five"});
    writeFile("empty.txt", {});
    const struct {
        const char* name;
        std::string call;
        std::string result;
    } cases[] = {
        {"lines 3 and 4", "(qvlr \"five.txt\" nil 3 2)", "(\"three\" \"four\")"},
        {"all lines", "(qvlr \"five.txt\" nil nil nil)",
         "(\"one\" \"two\" \"three\" \"four\" \"five\")"},
        {"from line 4 on", "(qvlr \"five.txt\" nil 4 nil)", "(\"four\" \"five\")"},
        {"count 0", "(qvlr \"five.txt\" nil 1 0)", "nil"},
        {"past the end", "(qvlr \"five.txt\" nil 9 nil)", "nil"},
        {"an empty file", "(qvlr \"empty.txt\" nil nil nil)", "nil"},
        {"a file not on the support path", "(qvlr \"missing.txt\" nil nil nil)", "nil"},
        {"an empty name", "(qvlr \"\" nil nil nil)", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), c.result);
    }
    // With the emptying flag nil, reading must leave the file byte for byte as it was.
    EXPECT_EQ(bytesOf("five.txt"), unicodeFile({u"one", u"two", u"three", u"four", u"five"}));
}

// Text files are read only when they are regular files of bounded size: a
// device is never read to its end and a FIFO never blocks the host.
TEST_F(FileTextFunctions, OnlyRegularFilesOfBoundedSizeAreRead) {
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    writeBytes(folder / "huge.txt", "");
    // Resizing gives the file its length without writing the data, one byte past the limit.
    std::filesystem::resize_file(folder / "huge.txt", sorvan::plugin::kMaxReadBytes + 1);
    writeFile("small.txt", {u"a"});
    std::filesystem::create_directory(folder / "sub");
    const struct {
        const char* name;
        std::string path;
        const char* opened;
    } cases[] = {
        {"a device", quoted("/dev/zero"), "nil"},
        {"a FIFO", inFolder("fifo"), "nil"},
        {"a file past the limit", inFolder("huge.txt"), "nil"},
        {"a folder", inFolder("sub"), "nil"},
        {"a small file", inFolder("small.txt"), "T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval("(qvow " + c.path + " \"r\" \"\")"), c.opened);
        // Closing after every case keeps a file opened by one from being carried into the next. It
        // answers nil whether or not a file was open.
        EXPECT_EQ(eval("(qvcw)"), "nil");
    }
    // The line reader has to refuse the FIFO as well, here when it is found by bare name on the
    // support path.
    EXPECT_EQ(eval("(qvlr \"fifo\" nil nil nil)"), "nil");
}

TEST_F(FileTextFunctions, ReadWithEmptyingEmptiesTheFileFoundOnTheSupportPath) {
    // The temporary folder's name makes the file name unique, so the check of the current folder
    // below cannot be upset by an unrelated file.
    const std::string name = "only-on-support-" + folder.path().filename().string() + ".txt";
    writeFile(name, {u"a", u"b"});
    // The lines are returned as they stood before the file was emptied; the second read at the end
    // finds nothing.
    EXPECT_EQ(eval("(qvlr \"" + name + "\" T nil nil)"), "(\"a\" \"b\")");
    EXPECT_EQ(bytesOf(name), unicodeFile({})) << "the file found is emptied";
    EXPECT_FALSE(std::filesystem::exists(name)) << "no file is made in the current folder";
    EXPECT_EQ(eval("(qvlr \"" + name + "\" nil nil nil)"), "nil");
}

TEST_F(FileTextFunctions, WriteListsThroughTheSharedOutputFile) {
    EXPECT_EQ(eval("(qvow " + inFolder("out.txt") + " \"w\" \"UTF-16LE\")"), "T");
    // Writing stops at the 3, the first item that is not a string, so the c behind it is lost
    // without an error.
    EXPECT_EQ(eval("(qvlw T '(\"a\" \"b\" 3 \"c\"))"), "nil");
    EXPECT_EQ(eval("(qvcw)"), "nil");
    EXPECT_EQ(bytesOf("out.txt"), unicodeFile({u"a", u"b"})) << "strings up to the first other";

    EXPECT_EQ(eval("(qvow " + inFolder("out.txt") + " \"a\" \"UTF-8\")"), "T");
    // With nil as the first argument, sublists carry numbers: (7) is written plainly, while (2.5 8
    // 3) asks for width 8 and 3 decimals, which gives 2.500 behind three blanks.
    EXPECT_EQ(eval("(qvlw nil '(\"x\" (7) (2.5 8 3)))"), "nil");
    EXPECT_EQ(eval("(qvcw)"), "nil");
    // The append asked for UTF-8, but the existing file is UTF-16 and stays so; mixing the two
    // would make it unreadable.
    EXPECT_EQ(bytesOf("out.txt"), unicodeFile({u"a", u"b", u"x", u"7", u"   2.500"}))
        << "appended in the file's own encoding";

    EXPECT_EQ(eval("(qvlw T '(\"late\"))"), "nil") << "no file is open";
    EXPECT_EQ(eval("(qvcw)"), "nil");
}

TEST_F(FileTextFunctions, OpenModesAndEncodings) {
    writeBytes(folder / "old.txt", "old\r\n");
    // The mode x is neither read, write nor append, and it replaces the old content like w.
    EXPECT_EQ(eval("(qvow " + inFolder("old.txt") + " \"x\" \"\")"), "T");
    EXPECT_EQ(eval("(qvlw T '(\"new\"))"), "nil");
    EXPECT_EQ(eval("(qvcw)"), "nil");
    EXPECT_EQ(bytesOf("old.txt"), "new\r\n") << "any other mode writes anew, 8-bit text";

    EXPECT_EQ(eval("(qvow " + inFolder("utf8.txt") + " \"w\" \"UTF-8\")"), "T");
    EXPECT_EQ(eval("(qvlw T '(\"\xC3\xA9\"))"), "nil");
    EXPECT_EQ(eval("(qvcw)"), "nil");
    // UTF-8 output starts with its own three-byte mark; the two bytes of the accented letter pass
    // through unchanged.
    EXPECT_EQ(bytesOf("utf8.txt"), "\xEF\xBB\xBF\xC3\xA9\r\n");

    // A failed open closes the file open before and opens nothing.
    EXPECT_EQ(eval("(qvow " + inFolder("first.txt") + " \"w\" \"\")"), "T");
    // This line goes to a file that is left open on purpose. The first refused open below must
    // close it, and if it did not, the text lost would end up in it.
    EXPECT_EQ(eval("(qvlw T '(\"kept\"))"), "nil");
    const struct {
        const char* name;
        // The second name is 5 + 20 = 25 characters long, one more than is accepted. The same name
        // with 19 blanks makes 24 and opens, so the blanks themselves are not the reason for the
        // refusal.
        std::string encoding;
    } refused[] = {
        {"unknown encoding", "KOI8"},
        {"a name of 25 characters", "UTF-8" + std::string(20, ' ')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval("(qvow " + inFolder("refused.txt") + " \"w\" \"" + c.encoding + "\")"),
                  "nil");
        // The encoding is checked before the file is made, so a refused open leaves no empty file.
        EXPECT_FALSE(exists("refused.txt"));
        EXPECT_EQ(eval("(qvlw T '(\"lost\"))"), "nil");
    }
    EXPECT_EQ(bytesOf("first.txt"), "kept\r\n");
    EXPECT_EQ(
        eval("(qvow " + inFolder("spaced.txt") + " \"w\" \"UTF-8" + std::string(19, ' ') + "\")"),
        "T")
        << "a name of 24 characters opens";
}

TEST_F(FileTextFunctions, UnloadingClosesTheSharedOutputFile) {
    EXPECT_EQ(eval("(qvow " + inFolder("open.txt") + " \"w\" \"UNICODE\")"), "T");
    EXPECT_EQ(eval("(qvlw T '(\"left open\"))"), "nil");
    // The close function is deliberately not called; unloading alone has to bring the buffered
    // line to the disk. UNICODE names the same encoding as UTF-16LE.
    host().unloadAll();
    EXPECT_EQ(bytesOf("open.txt"), unicodeFile({u"left open"}));
}

TEST_F(FileTextFunctions, FindFilesThroughAPointerFile) {
    // Only the first line of a pointer file counts; it is looked up on the support path and the
    // answer is the full path. The fallback is used when that lookup fails, not when the pointer
    // file itself is missing. An empty fallback gives nil even though the named target exists.
    writeFile("pointer.txt", {u"target.cfg", u"ignored"});
    writeFile("stale.txt", {u"missing.cfg"});
    writeBytes(folder / "target.cfg", "");
    writeBytes(folder / "fallback.cfg", "");
    const struct {
        const char* name;
        std::string call;
        std::string result;
    } cases[] = {
        {"the named file", "(qvgl \"pointer.txt\" \"fallback.cfg\")", inFolder("target.cfg")},
        {"a missing named file falls back", "(qvgl \"stale.txt\" \"fallback.cfg\")",
         inFolder("fallback.cfg")},
        {"neither found", "(qvgl \"stale.txt\" \"gone.cfg\")", "nil"},
        {"no pointer file", "(qvgl \"nopointer.txt\" \"fallback.cfg\")", "nil"},
        {"an empty fallback", "(qvgl \"pointer.txt\" \"\")", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), c.result);
    }
}

TEST_F(FileTextFunctions, WriteTheFirstLineOfASupportFile) {
    writeFile("pointer.txt", {u"old.cfg", u"second"});
    writeFile("blank.txt", {});
    // The answer is nil whether or not anything was written, so each case is judged by the file.
    // The first line is replaced and the rest kept, an empty file gains its first line, and an
    // absent file is not created.
    EXPECT_EQ(eval("(qvwl \"pointer.txt\" \"new.cfg\")"), "nil");
    EXPECT_EQ(bytesOf("pointer.txt"), unicodeFile({u"new.cfg", u"second"}));
    EXPECT_EQ(eval("(qvwl \"blank.txt\" \"only\")"), "nil");
    EXPECT_EQ(bytesOf("blank.txt"), unicodeFile({u"only"}));
    EXPECT_EQ(eval("(qvwl \"absent.txt\" \"x\")"), "nil");
    EXPECT_FALSE(exists("absent.txt"));
}

TEST_F(FileTextFunctions, RenameDeleteAndCopy) {
    writeBytes(folder / "a.txt", "A");
    writeBytes(folder / "b.txt", "B");
    std::filesystem::create_directory(folder / "sub");
    // The cases run in order on the same files and build on each other: a.txt becomes c.txt, which
    // is then copied over b.txt and to d.txt, and d.txt is deleted last. Moving a case changes the
    // results of those after it.
    const struct {
        const char* name;
        std::string call;
        std::string result;
    } cases[] = {
        {"rename onto an existing name", "(qvfr " + inFolder("a.txt") + inFolder("b.txt") + ")",
         "nil"},
        {"rename a missing file", "(qvfr " + inFolder("none") + inFolder("c.txt") + ")", "nil"},
        {"rename", "(qvfr " + inFolder("a.txt") + inFolder("c.txt") + ")", "T"},
        {"rename a folder", "(qvfr " + inFolder("sub") + inFolder("dir") + ")", "T"},
        {"copy over an existing file", "(qvfc " + inFolder("c.txt") + inFolder("b.txt") + ")", "T"},
        {"copy to a new file", "(qvfc " + inFolder("c.txt") + inFolder("d.txt") + ")", "T"},
        {"copy a missing file", "(qvfc " + inFolder("none") + inFolder("e.txt") + ")", "nil"},
        {"copy a folder", "(qvfc " + inFolder("dir") + inFolder("e.txt") + ")", "nil"},
        {"delete a folder", "(qvfd " + inFolder("dir") + ")", "nil"},
        {"delete a missing file", "(qvfd " + inFolder("none") + ")", "nil"},
        {"delete", "(qvfd " + inFolder("d.txt") + ")", "T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(c.call), c.result);
    }
    // This A can only come from the copy, since the earlier rename onto b.txt was refused: copying
    // overwrites, renaming does not.
    EXPECT_EQ(bytesOf("b.txt"), "A");
    EXPECT_EQ(bytesOf("c.txt"), "A");
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(exists("d.txt"));
    EXPECT_FALSE(exists("e.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir"));
}

TEST_F(FileTextFunctions, MessageBoxGivesTheButtonChosen) {
    recordHostLog();
    // The queued answers are handed out one for each box, and LISP evaluates the list from left to
    // right, so the codes must come back in this order and unchanged.
    host().messageBoxAnswers = {6, 7, 2};
    EXPECT_EQ(eval("(list (qvmc \"Save?\") (qvmc \"Save?\") (qvmc \"Save?\"))"), "(6 7 2)");
    // The size is asserted first because the next line reads the first entry, which would not
    // exist in an empty log.
    ASSERT_EQ(hostLog.size(), 3u);
    EXPECT_EQ(hostLog[0], "messagebox Sorvan: Save? -> 6");
}

} // namespace
