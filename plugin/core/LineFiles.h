// Line-oriented text files: UTF-16 files with a byte-order mark as the
// plug-in writes them (any file with a mark reads in its encoding), read
// line by line without line ends and written with CR LF after every line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// The first line; "" when the file cannot be opened or has no lines.
std::u16string ReadFirstLine(std::u16string_view path);
// Appends the lines numbered (from 1) firstLine on while lines holds fewer
// than maxCount (no limit when it is negative); 1 when a line was taken. The
// vector is emptied first, but only when the file opened.
int ReadLines(std::u16string_view path, int firstLine, int maxCount,
              std::vector<std::u16string>& lines);
// Of each line from firstLine on, the text before the first ";" into list1
// and the text between the first and the second ";" (or the line's end) into
// list2 ("" without a ";"). Both lists are emptied first; 1 when list1 holds a
// line.
int LoadMenuLists(std::u16string_view path, int firstLine, std::vector<std::u16string>& list1,
                  std::vector<std::u16string>& list2);
// Writes the lines, each followed by a line end, with the mode "w" or "a"
// (any other mode is "w"), with ", ccs=" and the encoding when withEncoding
// is 1. Nothing is written for no lines. 1 when the file was written; the
// vector is emptied once the file was opened.
int WriteLinesFile(std::u16string_view path, int withEncoding, std::vector<std::u16string>& lines,
                   std::u16string_view mode, std::u16string_view encoding);
// Rewrites an existing file as UTF-16 with its first line replaced by text
// (text as the only line of a file without lines). A file that cannot be read
// is left alone and not made.
void ReplaceFirstLine(std::u16string_view path, std::u16string_view text);
// Creates the file as UTF-16 holding only its byte-order mark (an existing
// file is emptied); 0 when done, else the error number.
int CreateEmptyUnicodeFile(std::u16string_view path);
// All lines joined without line ends; a line that would bring the length to
// maxLength or beyond is skipped.
std::u16string ReadTextFile(std::u16string_view path, int maxLength);

} // namespace sorvan::plugin
