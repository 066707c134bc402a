/*
 * Reads and writes whole text files as vectors of lines, with openStream as the one way to a
 * stream. Readers take lines until readLine fails, and an unopened file ends in an empty or zero
 * result. Writers close the stream explicitly, because the outcome they report comes from that
 * call. No stream is kept between calls, so each function opens the file anew.
 */
#include "LineFiles.h"

#include "TextStream.h"

#include <WideSplit.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace sorvan::plugin {

namespace {

constexpr std::u16string_view kReadUnicode = u"r, ccs=UNICODE";
constexpr std::u16string_view kWriteUnicode = u"w, ccs=UNICODE";

// The error is optional; CreateEmptyUnicodeFile asks for it, while the other callers need just the
// null stream.
std::unique_ptr<TextStream> openStream(std::u16string_view path, std::u16string_view mode,
                                       std::error_code* error = nullptr) {
    return TextStream::open(FileSystemPath(path), mode, error);
}

// Every line of the file, or false when it cannot be opened.
bool readAllLines(std::u16string_view path, std::vector<std::u16string>& lines) {
    const std::unique_ptr<TextStream> stream = openStream(path, kReadUnicode);
    if (!stream) {
        return false;
    }
    for (std::u16string line; stream->readLine(line);) {
        lines.push_back(line);
    }
    return true;
}

bool writeAllLines(TextStream& stream, const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
        stream.write(line);
        stream.write(u"\n");
    }
    return stream.close();
}

} // namespace

std::u16string ReadFirstLine(std::u16string_view path) {
    const std::unique_ptr<TextStream> stream = openStream(path, kReadUnicode);
    std::u16string line;
    if (!stream || !stream->readLine(line)) {
        return {};
    }
    return line;
}

int ReadLines(std::u16string_view path, int firstLine, int maxCount,
              std::vector<std::u16string>& lines) {
    const std::unique_ptr<TextStream> stream = openStream(path, kReadUnicode);
    if (!stream) {
        return 0;
    }
    // Clearing waits until the file is open, so after a failed open the vector still holds its
    // earlier lines although the result is 0.
    lines.clear();
    std::u16string line;
    for (int number = 1; (maxCount < 0 || int(lines.size()) < maxCount) && stream->readLine(line);
         ++number) {
        if (number >= firstLine) {
            lines.push_back(line);
        }
    }
    return lines.empty() ? 0 : 1;
}

int LoadMenuLists(std::u16string_view path, int firstLine, std::vector<std::u16string>& list1,
                  std::vector<std::u16string>& list2) {
    list1.clear();
    list2.clear();
    std::vector<std::u16string> lines;
    // The result can be ignored because the local vector starts empty and stays so on failure.
    ReadLines(path, firstLine, -1, lines);
    for (const std::u16string& line : lines) {
        std::u16string first;
        std::u16string second;
        WideSplit2(line, u';', first, second);
        // Both lists grow together, so an index means the same file line in each: "Open;cmd;x"
        // gives "Open" and "cmd".
        list1.push_back(std::move(first));
        list2.push_back(std::move(second));
    }
    return list1.empty() ? 0 : 1;
}

int WriteLinesFile(std::u16string_view path, int withEncoding, std::vector<std::u16string>& lines,
                   std::u16string_view mode, std::u16string_view encoding) {
    if (lines.empty()) {
        // Swapping with a fresh vector also gives back the memory that the empty one still held.
        std::vector<std::u16string>().swap(lines);
        return 0;
    }
    std::u16string openMode = mode == u"w" || mode == u"a" ? std::u16string(mode) : u"w";
    // With mode "a" and encoding "UTF-8" the stream is opened as "a, ccs=UTF-8".
    if (withEncoding == 1) {
        openMode += u", ccs=";
        openMode += encoding;
    }
    const std::unique_ptr<TextStream> stream = openStream(path, openMode);
    if (!stream) {
        return 0;
    }
    const bool written = writeAllLines(*stream, lines);
    // The lines are dropped even if writing failed; only a file that did not open leaves them to
    // the caller.
    lines.clear();
    return written ? 1 : 0;
}

void ReplaceFirstLine(std::u16string_view path, std::u16string_view text) {
    std::vector<std::u16string> lines;
    // The whole file must be in memory first, since opening it for writing empties it.
    if (!readAllLines(path, lines)) {
        return;
    }
    if (lines.empty()) {
        lines.emplace_back(text);
    } else {
        lines.front() = text;
    }
    if (const std::unique_ptr<TextStream> stream = openStream(path, kWriteUnicode)) {
        writeAllLines(*stream, lines);
    }
}

int CreateEmptyUnicodeFile(std::u16string_view path) {
    std::error_code error;
    const std::unique_ptr<TextStream> stream = openStream(path, kWriteUnicode, &error);
    if (!stream) {
        // EIO stands in for a missing error number, because 0 would tell the caller that the file
        // was made.
        return error.value() ? error.value() : EIO;
    }
    return stream->close() ? 0 : (errno ? errno : EIO);
}

std::u16string ReadTextFile(std::u16string_view path, int maxLength) {
    std::vector<std::u16string> lines;
    readAllLines(path, lines);
    std::u16string text;
    for (const std::u16string& line : lines) {
        // A skipped line does not end the loop, so a shorter one may still fit: with maxLength 10,
        // lines of 4, 7 and 3 units give the first and third. A limit of 0 or less takes nothing.
        if (text.size() + line.size() < std::size_t(std::max(maxLength, 0))) {
            text += line;
        }
    }
    return text;
}

} // namespace sorvan::plugin
