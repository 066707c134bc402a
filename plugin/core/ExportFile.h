// The export file: the one text file the plug-in keeps open while a LISP
// function writes it value by value. Opening one closes the one before;
// the writers do nothing while none is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvan::plugin {

// Closes an open export file and makes the file a UTF-16 file holding only
// its byte-order mark.
void CreateExportFile(std::u16string_view fileName);
// Opens the file to write ("w") or, with append 1, to add to it ("a"), with
// ", ccs=" and the encoding when one is given, then writes firstLine and a
// line end when it is not empty. 1 when the file is open.
int OpenExportFile(std::u16string_view fileName, std::u16string_view firstLine, int append,
                   std::u16string_view encoding);
// Writes lastLine and a line end when it is not empty, and closes. 0 when
// the file could not be written (the old file is then left as it was), else
// 1, also when none was open.
int CloseExportFile(std::u16string_view lastLine);

// One value and a line end each: "%0.13g", "%d", "%u", "%s", nothing. A
// text is always one line: each CR or LF in it is written as a blank, so that
// a text from the drawing cannot make lines (and records) of its own.
void ExportWriteReal(double value);
void ExportWriteInt(std::int32_t value);
void ExportWriteUnsigned(std::uint32_t value);
void ExportWriteLine(std::u16string_view text);
void ExportWriteNewLine();
// The text as it is (the fixed-column records).
void ExportWriteText(std::u16string_view text);

// The text with each line break (platform::isLineBreak: CR, LF, NEL, LS, ...)
// as a blank: one line of a line-based file.
std::u16string OneLine(std::u16string_view text);

// "%0.13g" as the C library writes it in the "C" locale.
std::u16string ExportRealText(double value);

} // namespace sorvan::plugin
