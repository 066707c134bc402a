// File functions: rename, delete and copy files, find files on the support
// path, read a file's lines into a list, the shared output file and the
// Yes/No/Cancel message box.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "HostServices.h"
#include "LineFiles.h"
#include "LispHandlers.h"
#include "LispLines.h"
#include "PluginState.h"
#include "SdkDesktop.h"
#include "TextStream.h"

#include <AtomicFile.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace sorvan::plugin {

namespace {

// The longest encoding name of the shared output file's mode text.
constexpr std::size_t kMaxEncodingName = 24;
// The Yes, No and Cancel buttons.
constexpr unsigned kYesNoCancel = 3;

// An empty string counts as a bad argument here, unlike with ArgumentReader::text alone.
bool readNonEmptyText(ArgumentReader& args, std::u16string& out) {
    return args.text(out) && !out.empty();
}

// Gives the old entry the new name unless an entry of that name exists.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These two codes mean that the kernel or file system lacks the no-replace flag. Other errors,
    // such as EEXIST for a taken name, are final and must not reach the plain rename, which would
    // replace the target.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename.
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
    return !std::filesystem::exists(std::filesystem::symlink_status(to, error)) &&
           std::rename(from.c_str(), to.c_str()) == 0;
}

// Copies a regular file's bytes over the target through a temporary file.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // Turns away directories, devices and missing files; a link to a regular file passes, since
    // the test follows links.
    if (!std::filesystem::is_regular_file(from, error)) {
        return false;
    }
    std::ifstream source(from, std::ios::binary);
    if (!source) {
        return false;
    }
    return platform::replaceFileContent(to, [&source](const platform::ContentSink& sink) {
        std::array<char, 65536> buffer;
        while (source) {
            // A short last read sets the fail bit but still delivers bytes, so the count decides
            // what is passed on. A file of 70000 bytes gives 65536, then 4464, and the loop ends
            // after the second read.
            source.read(buffer.data(), std::streamsize(buffer.size()));
            const std::streamsize count = source.gcount();
            if (count > 0 && !sink(std::string_view(buffer.data(), std::size_t(count)))) {
                return false;
            }
        }
        // The loop ends on a read error as well as at the end of the file; only the end counts as
        // success, so a partly read source is reported as a failure.
        return source.eof();
    });
}

// A function of two names, from and to: T when the operation succeeded.
int fromToFunction(bool (*operation)(const std::filesystem::path&, const std::filesystem::path&)) {
    // Bad arguments give RTERROR; an operation that fails gives nil with RTNORM, so the LISP
    // caller can test the result.
    acedRetNil();
    ArgumentReader args;
    std::u16string from;
    std::u16string to;
    if (!args.text(from) || !args.text(to)) {
        return RTERROR;
    }
    if (operation(FileSystemPath(from), FileSystemPath(to))) {
        acedRetT();
    }
    return RTNORM;
}

// Closes the shared output file and resets pointer and flag together, since qvlw relies on the
// flag before it uses the pointer. Harmless when no file is open.
void closeOutputFile() {
    PluginState& state = pluginState();
    if (state.OutputFileOpen) {
        state.OutputFile->close();
    }
    state.OutputFile.reset();
    state.OutputFileOpen = 0;
}

} // namespace

int qvfr() {
    return fromToFunction(renameWithoutReplacing);
}

// T when the name was removed. unlink takes a symbolic link itself, not its target, and refuses
// directories.
int qvfd() {
    acedRetNil();
    ArgumentReader args;
    std::u16string name;
    if (!args.text(name)) {
        return RTERROR;
    }
    if (::unlink(FileSystemPath(name).c_str()) == 0) {
        acedRetT();
    }
    return RTNORM;
}

int qvfc() {
    return fromToFunction(copyFile);
}

// Finds a file through a pointer file whose first line names it. If that line reads "b.txt" and
// b.txt is on the support path, its path is the result; otherwise the fallback name is searched
// for.
int qvgl() {
    acedRetNil();
    ArgumentReader args;
    std::u16string pointer;
    std::u16string fallback;
    std::u16string pointerPath;
    if (!readNonEmptyText(args, pointer) || !readNonEmptyText(args, fallback) ||
        !FindOnSupportPath(pointer, pointerPath)) {
        // The pointer file itself must be found: without it the call fails before the fallback is
        // tried.
        return RTERROR;
    }
    std::u16string found;
    if (!FindOnSupportPath(ReadFirstLine(pointerPath), found) &&
        !FindOnSupportPath(fallback, found)) {
        return RTERROR;
    }
    acedRetStr(found.c_str());
    return RTNORM;
}

// Puts the text in as the first line of a file found on the support path, the counterpart to the
// reading in qvgl. The result is nil on success too.
int qvwl() {
    acedRetNil();
    ArgumentReader args;
    std::u16string name;
    std::u16string text;
    std::u16string path;
    if (!readNonEmptyText(args, name) || !readNonEmptyText(args, text) ||
        !FindOnSupportPath(name, path)) {
        return RTERROR;
    }
    ReplaceFirstLine(path, text);
    return RTNORM;
}

// Answers the lines read as a list of strings, or nil when there are none. A nil for the first
// line or the count is passed to ReadLines as -1.
int qvlr() {
    acedRetNil();
    ArgumentReader args;
    std::u16string name;
    std::u16string path;
    bool emptyAfter = false;
    std::int16_t firstLine = -1;
    std::int16_t maxCount = -1;
    if (!readNonEmptyText(args, name) || !FindOnSupportPath(name, path) ||
        !args.switchValue(emptyAfter) || !args.integerOrNil(firstLine, -1) ||
        !args.integerOrNil(maxCount, -1)) {
        return RTERROR;
    }
    std::vector<std::u16string> lines;
    ResultList list;
    if (ReadLines(path, firstLine, maxCount, lines) && LinesToList(lines, list)) {
        acedRetList(list.get());
    }
    // The file read is the one emptied, wherever the search found it.
    if (emptyAfter) {
        CreateEmptyUnicodeFile(path);
    }
    return RTNORM;
}

// Opens the one output file that qvlw writes to and qvcw closes; T when it is open.
int qvow() {
    acedRetNil();
    ArgumentReader args;
    std::u16string name;
    std::u16string mode;
    std::u16string encoding;
    if (!readNonEmptyText(args, name) || !args.text(mode) || !args.text(encoding)) {
        return RTERROR;
    }
    // Any other mode text, an empty one included, falls back to writing.
    if (mode != u"r" && mode != u"w" && mode != u"a") {
        mode = u"w";
    }
    // The earlier file is closed before the new one is opened, so the same file can be opened
    // again. If a later step fails, no output file is open.
    closeOutputFile();
    if (encoding.size() > kMaxEncodingName) {
        return RTERROR;
    }
    if (!encoding.empty()) {
        // Mode "w" with encoding "UTF-8" becomes "w, ccs=UTF-8"; without an encoding the mode
        // stays bare.
        mode += u", ccs=";
        mode += encoding;
    }
    std::unique_ptr<TextStream> stream = TextStream::open(FileSystemPath(name), mode);
    if (!stream) {
        return RTERROR;
    }
    PluginState& state = pluginState();
    state.OutputFile = std::move(stream);
    state.OutputFileOpen = 1;
    acedRetT();
    return RTNORM;
}

int qvcw() {
    acedRetNil();
    closeOutputFile();
    return RTNORM;
}

// Writes the lines of a list to the file opened by qvow, each followed by a newline. Without an
// open file or a second argument it gives RTERROR; after writing the result is nil.
int qvlw() {
    acedRetNil();
    ArgumentReader args;
    bool stringsOnly = false;
    PluginState& state = pluginState();
    if (!args.switchValue(stringsOnly) || args.atEnd() || !state.OutputFileOpen) {
        return RTERROR;
    }
    std::vector<std::u16string> lines;
    // A list that yields no lines leaves the vector empty, and nothing is written.
    ListToLines(args.rest(), stringsOnly ? 1 : 0, lines);
    for (const std::u16string& line : lines) {
        state.OutputFile->write(line);
        state.OutputFile->write(u"\n");
    }
    return RTNORM;
}

// Answers the message box's return value as an integer.
int qvmc() {
    acedRetNil();
    ArgumentReader args;
    std::u16string message;
    if (!args.text(message)) {
        return RTERROR;
    }
    acedRetInt(sdkMessageBox(adsw_acadMainWnd(), message.c_str(), u"Sorvan", kYesNoCancel));
    return RTNORM;
}

} // namespace sorvan::plugin
