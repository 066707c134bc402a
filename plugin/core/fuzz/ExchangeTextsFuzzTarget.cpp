// The texts of the exchange file under libFuzzer: the input is UTF-16 LE
// code units, cut into texts at each unit 0 (a profile number, a point name,
// a code, a reference level, a job value: any text of a drawing). Written
// after the header as qvwp writes its texts, each must come back as exactly
// one line, the same text with every line break a blank, so that no text
// makes a line, and with it a record, of its own.
#include "ExportFile.h"
#include "PluginState.h"

#include <LineBreaks.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace sorvan::plugin;

const std::filesystem::path& exchangeFile() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return base / ("sorvan-fuzz-texts-" + std::to_string(::getpid()) + ".lsp");
    }();
    return path;
}

// The file's units after the byte-order mark.
std::u16string readUnits(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE' || bytes.size() % 2 != 0) {
        std::abort();
    }
    std::u16string units;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        units.push_back(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    }
    return units;
}

} // namespace

int FuzzExchangeTexts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u16string> texts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
        if (unit == 0) {
            texts.emplace_back();
        } else {
            texts.back().push_back(unit);
        }
    }
    resetPluginState();
    if (OpenExportFile(exchangeFile().u16string(), u"SORVAN_V9", 0, u"UNICODE") != 1) {
        std::abort();
    }
    for (const std::u16string& text : texts) {
        ExportWriteLine(text);
    }
    if (CloseExportFile(u"") != 1) {
        std::abort();
    }

    std::u16string expected = u"SORVAN_V9\r\n";
    for (std::u16string text : texts) {
        for (char16_t& c : text) {
            if (platform::isLineBreak(c)) {
                c = u' ';
            }
        }
        expected += text + u"\r\n";
    }
    if (readUnits(exchangeFile()) != expected) {
        std::abort();
    }
    destroyPluginState();
    std::error_code ec;
    std::filesystem::remove(exchangeFile(), ec);
    return 0;
}
