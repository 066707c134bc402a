/*
 * Turns point records into text lines, gathered into a whole file from PointList or sent one at a
 * time to the export file. Both routes format points through FormatPointRecord, which works on its
 * own copy of the record. CodePageFlag in the shared plug-in state steers the conversion of fields
 * and also the encoding of a whole file, so formatting, clearing the flag and writing must keep
 * their order. The two record writers with fixed columns of their own convert wide text whatever
 * the flag says.
 */
#include "PointFiles.h"

#include "EntityBuilders.h"
#include "ExportFile.h"
#include "LineFiles.h"
#include "PluginState.h"

#include <WideAlign.h>
#include <WideCodePage.h>
#include <WideEdit.h>
#include <WideFormat.h>

#include <vector>

namespace sorvan::plugin {

namespace {

void toAnsiWhenWide(std::u16string& text) {
    if (HasCharAbove255(text)) {
        ToAnsiRepresentable(text);
    }
}

std::u16string underscored(std::u16string_view name) {
    return WideReplaceChar(name, u' ', u'_');
}

std::u16string delimitedLine(const CPointRecord& record, int decimals, int swapXY,
                             std::u16string_view separator, bool quoteName) {
    std::u16string name = record.name;
    // The quotes keep a name such as A 1 together as one field when the line is split at blanks,
    // commas or semicolons.
    if (quoteName && name.find_first_of(u" ,;") != std::u16string::npos) {
        name = u"\"" + name + u"\"";
    }
    // Y comes first unless swapXY is 1: X 100 and Y 200 give 200, then 100.
    const double first = swapXY == 1 ? record.X : record.Y;
    const double second = swapXY == 1 ? record.Y : record.X;
    std::u16string line = name;
    for (const std::u16string& field :
         {RealToString(first, decimals), RealToString(second, decimals),
          RealToString(record.Z, decimals), record.code}) {
        line += separator;
        line += field;
    }
    return line;
}

} // namespace

std::u16string FormatPointRecord(CPointRecord record, int decimals, int swapXY,
                                 std::u16string_view separator, int layout) {
    // A line break in a name or code from the drawing would make a record
    // of its own in the file.
    record.name = OneLine(record.name);
    record.code = OneLine(record.code);
    if (layout == 0 || layout == 1) {
        return delimitedLine(record, decimals, swapXY, separator, true);
    }
    // Unknown layouts must leave here, before the blanks in the name are replaced and wide text is
    // converted for the fixed columns.
    if (layout != 2 && layout != 3) {
        return delimitedLine(record, decimals, swapXY, separator, false);
    }
    record.name = underscored(record.name);
    if (pluginState().CodePageFlag == 1) {
        toAnsiWhenWide(record.name);
        toAnsiWhenWide(record.code);
    }
    // While each field fits its width, the numbers end at column 46 and the code starts at column
    // 48.
    if (layout == 2) {
        return WidePadLeft(record.name, 6) + WideFixed(record.X, 15, 4) +
               WideFixed(record.Y, 15, 4) + WideFixed(record.Z, 10, 4) + u" " + record.code;
    }
    // The prefix takes 11 columns, so a fitting name ends at column 16, Y at 27, X at 38 and Z at
    // 46, and the code fills 47 to 62.
    return u"08TP       " + WidePadLeft(record.name, 5) + WideFixed(record.Y, 11, 3) +
           WideFixed(record.X, 11, 3) + WideFixed(record.Z, 8, 3) + WidePadRight(record.code, 16);
}

int WritePointFile(std::u16string_view fileName, int layout, std::u16string_view separator,
                   int swapXY, int decimals, int forward) {
    PluginState& state = pluginState();
    const std::vector<CPointRecord>& points = state.PointList;
    const int count = int(points.size());
    if (count == 0) {
        return 0;
    }
    std::vector<std::u16string> lines;
    lines.reserve(points.size());
    ProgressStart(u"", count, 1);
    for (int i = 0; i < count; ++i) {
        ProgressStep();
        const CPointRecord& record = points[std::size_t(forward == 1 ? i : count - 1 - i)];
        lines.push_back(FormatPointRecord(record, decimals, swapXY, separator, layout));
    }
    // FormatPointRecord has read the flag for each line by now. Clearing it before the write makes
    // the file 8-bit text, and it stays cleared for later callers.
    if (layout == 2 || layout == 3) {
        state.CodePageFlag = 0;
    }
    const int written = WriteLinesFile(fileName, state.CodePageFlag, lines, u"w", u"UNICODE");
    ProgressEnd();
    return written == 1 ? count : 0;
}

void ExportWriteNamedPoint(std::u16string_view name, double a, double b, double c) {
    std::u16string text = OneLine(name);
    toAnsiWhenWide(text);
    ExportWriteText(WidePadLeft(text, 4) + WideFixed(a, 15, 4) + WideFixed(b, 15, 4) +
                    WideFixed(c, 9, 3) + u"\n");
}

void ExportWrite26RO(std::u16string_view name, std::u16string_view code, double first,
                     double second, double z, double distance, double value, int zeroFlag) {
    std::u16string pointName = underscored(OneLine(name));
    std::u16string pointCode = OneLine(code);
    toAnsiWhenWide(pointName);
    toAnsiWhenWide(pointCode);
    // With zeroFlag 1 the field is a bare 0 without decimals, and value is ignored.
    const std::u16string last = zeroFlag == 1 ? u"0" : RealToString(value, 6);
    ExportWriteText(u"26RO       " + WidePadLeft(pointName, 5) + WideFixed(second, 11, 3) +
                    WideFixed(first, 11, 3) + WideFixed(z, 8, 3) + WidePadRight(pointCode, 16) +
                    WideFixed(distance, 10, 3) + WidePadLeft(last, 8) + u"\n");
}

void ExportWritePair(double a, double b) {
    // A pair of fitting numbers takes 22 columns, the two closing blanks included, so that several
    // pairs can share a line.
    ExportWriteText(WideFixed(a, 10, 4) + WideFixed(b, 10, 4) + u"  ");
}

void ExportWritePointRecord(const CPointRecord& record, int decimals, int swapXY,
                            std::u16string_view separator, int layout) {
    ExportWriteLine(FormatPointRecord(record, decimals, swapXY, separator, layout));
}

} // namespace sorvan::plugin
