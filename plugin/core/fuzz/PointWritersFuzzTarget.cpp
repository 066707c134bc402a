// The point writers under libFuzzer: the input is a point's name and code
// (split at the first 0x1F byte; with the first byte odd the rest is read as
// UTF-16LE, else as Latin-1). Every layout's line, and the export file's
// records of two such points, must keep one line per point whatever the
// name and code hold; aborts when a writer lets a line break through.
#include "ExportFile.h"
#include "LineFiles.h"
#include "PointFiles.h"

#include <LineBreaks.h>
#include <PointRecord.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::u16string inputText(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size > 0 && (data[0] & 1)) {
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
        }
    } else {
        for (std::size_t i = 1; i < size; ++i) {
            text.push_back(char16_t(data[i]));
        }
    }
    return text;
}

bool oneLine(const std::u16string& text) {
    return std::none_of(text.begin(), text.end(), platform::isLineBreak);
}

// One file per process, in the system's temporary folder.
const std::filesystem::path& exportFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sorvan-fuzz-points-" + std::to_string(::getpid()) + ".txt");
    return file;
}

struct RemoveAtExit {
    ~RemoveAtExit() {
        std::error_code error;
        std::filesystem::remove(exportFile(), error);
    }
};

} // namespace

int FuzzPointWriters(const std::uint8_t* data, std::size_t size) {
    using namespace sorvan::plugin;
    static RemoveAtExit removeAtExit;
    const std::u16string text = inputText(data, size);
    const std::size_t split = text.find(u'\x1F');
    CPointRecord point;
    point.name = text.substr(0, split);
    point.code = split == std::u16string::npos ? std::u16string() : text.substr(split + 1);
    point.X = 1.5;
    point.Y = -2.25;
    point.Z = 100;

    for (int layout = 0; layout <= 4; ++layout) {
        check(oneLine(FormatPointRecord(point, 3, layout % 2, u",", layout)));
    }

    const std::u16string path = exportFile().u16string();
    check(OpenExportFile(path, u"", 0, u"UTF-8") == 1);
    ExportWriteNamedPoint(point.name, point.X, point.Y, point.Z);
    ExportWrite26RO(point.name, point.code, point.X, point.Y, point.Z, 10, 0.5, 0);
    ExportWritePointRecord(point, 2, 0, u";", 0);
    ExportWritePointRecord(point, 2, 1, u" ", 3);
    check(CloseExportFile(u"") == 1);
    std::vector<std::u16string> lines;
    ReadLines(path, 1, -1, lines);
    check(lines.size() == 4);
    return 0;
}
