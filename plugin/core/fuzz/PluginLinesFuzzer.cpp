// The line-file readers under libFuzzer: the input's first two bytes choose
// the first line (0 to 7) and the line count (-1 to 6); the rest is the file,
// in whatever encoding its bytes make it. ReadFirstLine, ReadLines and
// LoadMenuLists read it; aborts when a reader breaks its own rules.
#include "LineFiles.h"
#include "TextStream.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// One file per process, in the system's temporary folder.
const std::filesystem::path& inputFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("sorvan-fuzz-lines-" + std::to_string(::getpid()) + ".txt");
    return file;
}

// Removes the input file when the process ends.
struct RemoveAtExit {
    const std::filesystem::path file = inputFile();
    ~RemoveAtExit() {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvan::plugin;
    static RemoveAtExit removeAtExit;
    const int firstLine = size > 0 ? data[0] % 8 : 1;
    const int maxCount = size > 1 ? int(data[1] % 8) - 1 : -1;
    {
        std::ofstream file(inputFile(), std::ios::binary | std::ios::trunc);
        if (size > 2) {
            file.write(reinterpret_cast<const char*>(data + 2), std::streamsize(size - 2));
        }
    }
    const std::u16string path = inputFile().u16string();

    std::vector<std::u16string> all;
    const int anyLine = ReadLines(path, 1, -1, all);
    check(anyLine == (all.empty() ? 0 : 1));
    check(ReadFirstLine(path) == (all.empty() ? u"" : all.front()));

    std::vector<std::u16string> lines = {u"left alone"};
    const int taken = ReadLines(path, firstLine, maxCount, lines);
    check(taken == (lines.empty() ? 0 : 1));
    check(maxCount < 0 || int(lines.size()) <= maxCount);
    const std::size_t skipped = std::size_t(firstLine > 1 ? firstLine - 1 : 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        check(lines[i] == all[skipped + i]);
    }

    std::vector<std::u16string> list1 = {u"x"};
    std::vector<std::u16string> list2;
    const int menus = LoadMenuLists(path, firstLine, list1, list2);
    check(list1.size() == list2.size());
    check(menus == (list1.empty() ? 0 : 1));
    for (std::size_t i = 0; i < list1.size(); ++i) {
        check(list1[i].find(u';') == std::u16string::npos);
        check(list2[i].find(u';') == std::u16string::npos);
    }
    return 0;
}
