/*
 * Writes one text file at a time through a stream kept in the plug-in state, where ExportFile and
 * ExportFileOpen must both be set for anything to be written. The order is OpenExportFile, the
 * writers, CloseExportFile. Every writer ends in ExportWriteText, the one place that tests the
 * state, and text lines pass through a line-break check on the way.
 */
#include "ExportFile.h"

#include "PluginState.h"
#include "TextStream.h"

#include <LineBreaks.h>
#include <WideFormat.h>
#include <WideNumber.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace sorvan::plugin {

namespace {

// Significant digits of the reals written.
constexpr int kRealDigits = 13;

} // namespace

void CreateExportFile(std::u16string_view fileName) {
    // The file to be created may be the one still open, so that is closed first. The stream below
    // stays local: no export file is open afterwards.
    CloseExportFile(u"");
    if (std::unique_ptr<TextStream> stream =
            TextStream::open(FileSystemPath(fileName), u"w, ccs=UNICODE")) {
        stream->close();
    }
}

int OpenExportFile(std::u16string_view fileName, std::u16string_view firstLine, int append,
                   std::u16string_view encoding) {
    CloseExportFile(u"");
    // Only 1 appends. With append 1 and encoding "UTF-8" the mode becomes "a, ccs=UTF-8".
    std::u16string mode = append == 1 ? u"a" : u"w";
    if (!encoding.empty()) {
        mode += u", ccs=";
        mode += encoding;
    }
    PluginState& state = pluginState();
    state.ExportFile = TextStream::open(FileSystemPath(fileName), mode);
    if (!state.ExportFile) {
        return 0;
    }
    // Set before the first line, which ExportWriteText would otherwise drop.
    state.ExportFileOpen = 1;
    if (!firstLine.empty()) {
        ExportWriteLine(firstLine);
    }
    return 1;
}

int CloseExportFile(std::u16string_view lastLine) {
    PluginState& state = pluginState();
    bool written = true;
    if (state.ExportFileOpen && state.ExportFile) {
        if (!lastLine.empty()) {
            ExportWriteLine(lastLine);
        }
        written = state.ExportFile->close();
    }
    state.ExportFile.reset();
    state.ExportFileOpen = 0;
    return written ? 1 : 0;
}

void ExportWriteText(std::u16string_view text) {
    PluginState& state = pluginState();
    if (state.ExportFileOpen && state.ExportFile) {
        state.ExportFile->write(text);
    }
}

std::u16string ExportRealText(double value) {
    return WideGeneral(value, kRealDigits);
}

void ExportWriteReal(double value) {
    // The text of ExportRealText and its line end, made on the stack.
    char digits[32];
    // At 13 digits the longest form, such as -1.234567890123e-308, takes 20 characters, so the
    // buffer suffices. No NUL is written; end marks the length.
    const char* end = std::to_chars(digits, digits + sizeof digits, value,
                                    std::chars_format::general, kRealDigits)
                          .ptr;
    char16_t line[sizeof digits + 1];
    char16_t* out = std::copy(static_cast<const char*>(digits), end, line);
    *out++ = u'\n';
    ExportWriteText(std::u16string_view(line, std::size_t(out - line)));
}

void ExportWriteInt(std::int32_t value) {
    ExportWriteLine(IntToWideString(value));
}

void ExportWriteUnsigned(std::uint32_t value) {
    const std::string text = std::to_string(value);
    ExportWriteLine(std::u16string(text.begin(), text.end()));
}

std::u16string OneLine(std::u16string_view text) {
    std::u16string line(text);
    // Replaced one for one, so the length stays: CR LF becomes two blanks.
    std::replace_if(line.begin(), line.end(), platform::isLineBreak, u' ');
    return line;
}

void ExportWriteLine(std::u16string_view text) {
    // Copies the text only when it holds a line break.
    if (std::none_of(text.begin(), text.end(), platform::isLineBreak)) {
        ExportWriteText(text);
    } else {
        ExportWriteText(OneLine(text));
    }
    ExportWriteNewLine();
}

void ExportWriteNewLine() {
    ExportWriteText(u"\n");
}

} // namespace sorvan::plugin
