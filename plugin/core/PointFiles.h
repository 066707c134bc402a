// Survey points as text: one line per point in a delimited or a fixed-column
// layout, whole point files of the point list, and the fixed-column records
// of the export file. A CR or LF in a name or code is written as a blank, so
// that each point stays one line.
#pragma once

#include <PointRecord.h>

#include <string>
#include <string_view>

namespace sorvan::plugin {

// One line without line end. Layouts 0 and 1: name, Y, X, Z and code between
// separators (X first with swapXY 1), numbers with `decimals` decimals, the
// name in double quotes when it holds a blank, "," or ";". Layout 2:
// "%6s%15.4f%15.4f%10.4f %s" of name, X, Y, Z, code. Layout 3:
// "08TP       %5s%11.3f%11.3f%8.3f%-16s" of name, Y, X, Z, code. In layouts 2
// and 3 blanks of the name become "_" and, while CodePageFlag is 1, a name or
// code with a character above 255 is passed through the ANSI code page. Any
// other layout: as 0 without the quotes.
std::u16string FormatPointRecord(CPointRecord record, int decimals, int swapXY,
                                 std::u16string_view separator, int layout);

// Writes every point of PointList (first to last with forward 1, else last
// to first) as one line of the layout to a new file: UTF-16 with a
// byte-order mark while CodePageFlag is 1, else 8-bit text in the ANSI code
// page. The number of points, or 0 when there are none (no file is touched)
// or the file could not be written. Layouts 2 and 3 clear CodePageFlag.
int WritePointFile(std::u16string_view fileName, int layout, std::u16string_view separator,
                   int swapXY, int decimals, int forward);

// Records of the export file; names and codes with a character above 255
// are passed through the ANSI code page.
// "%4s%15.4f%15.4f%9.3f\n" of name, a, b, c.
void ExportWriteNamedPoint(std::u16string_view name, double a, double b, double c);
// "26RO       %5s%11.3f%11.3f%8.3f%-16s%10.3f%8s\n" of name (blanks as "_"),
// second, first, z, code, distance and "0" with zeroFlag 1, else the value
// with 6 decimals.
void ExportWrite26RO(std::u16string_view name, std::u16string_view code, double first,
                     double second, double z, double distance, double value, int zeroFlag);
// "%10.4f%10.4f  ", no line end.
void ExportWritePair(double a, double b);
// FormatPointRecord of the record and a line end.
void ExportWritePointRecord(const CPointRecord& record, int decimals, int swapXY,
                            std::u16string_view separator, int layout);

} // namespace sorvan::plugin
