// The exchange file under libFuzzer: the input is a DXF drawing, read by the
// stand-in host's reader; every entity of an accepted drawing goes to the
// exchange file's writer both as a profile line and as a cross section,
// with the survey points of block "PT". Whatever the records, handles, texts
// and geometry, the writer must end with a file that starts with its header
// and whose lines follow the layout line by line: the job values, then
// blocks of their kind's header and whole rows (a real first) up to "END",
// nothing between them. A text of the drawing that made lines of its own
// would shift a block out of that layout.
#include "DxfReader.h"
#include "PluginState.h"
#include "ProfileFileJobs.h"
#include "SdkHost.h"
#include "SurveyPoints.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace sorvan::plugin;

// The header line as the exchange file holds it.
const std::string header("\xFF\xFES\0O\0R\0V\0A\0N\0_\0V\0009\0\r\0\n\0", 24);

const std::filesystem::path& exchangeFile() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return base / ("sorvan-fuzz-exchange-" + std::to_string(::getpid()) + ".lsp");
    }();
    return path;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the UTF-16 LE file after its byte-order mark, cut at CR LF;
// none when a CR or LF stands anywhere else or the last line has no end.
std::optional<std::vector<std::u16string>> crLfLines(const std::string& bytes) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        std::u16string& line = lines.back();
        if (unit == u'\n') {
            if (line.empty() || line.back() != u'\r') {
                return std::nullopt;
            }
            line.pop_back();
            lines.emplace_back();
        } else if (!line.empty() && line.back() == u'\r') {
            return std::nullopt;
        } else {
            line.push_back(unit);
        }
    }
    if (!lines.back().empty()) {
        return std::nullopt;
    }
    lines.pop_back();
    return lines;
}

// A real as "%0.13g" writes it (an infinity or NaN included).
bool isReal(const std::u16string& line) {
    if (line.empty() || line.size() > 32) {
        return false;
    }
    std::string text;
    for (const char16_t c : line) {
        if (c > 127) {
            return false;
        }
        text.push_back(char(c));
    }
    if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") {
        return true;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether the lines follow the exchange file's layout.
bool followsTheLayout(const std::vector<std::u16string>& lines) {
    constexpr std::size_t jobValues = 16;
    std::size_t at = 1;
    if (lines.empty() || lines[0] != u"SORVAN_V9") {
        return false;
    }
    if (lines.size() == 1) {
        return true;
    }
    if (lines[at] != u"VAR_CFG" || lines.size() < at + 1 + jobValues) {
        return false;
    }
    at += 1 + jobValues;
    while (at < lines.size()) {
        if (lines[at] != u"PROFILE" || at + 2 >= lines.size()) {
            return false;
        }
        const bool longitudinal = lines[at + 2] == u"1";
        if (!longitudinal && lines[at + 2] != u"0") {
            return false;
        }
        at += longitudinal ? 8 : 10;
        const std::size_t rowLines = longitudinal ? 8 : 5;
        while (at < lines.size() && lines[at] != u"END") {
            if (at + rowLines > lines.size() || !isReal(lines[at]) || !isReal(lines[at + 1])) {
                return false;
            }
            at += rowLines;
        }
        if (at >= lines.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

int FuzzPluginExchange(const std::uint8_t* data, std::size_t size) {
    cadhost::DxfReadResult read =
        cadhost::readDxf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) {
        return 0;
    }
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    cadhost::lisp::CadSession& session = host.openDocument(std::move(*read.drawing));
    resetPluginState();
    ResetCodeFilter();
    ExchangeJob job;
    job.fileName = exchangeFile().u16string();
    job.points.blockName = u"PT";
    job.points.tolerance = 0.05;
    job.lengthScale = 1.0;
    SdkName all = {0, 0};
    if (acedSSGet(u"X", nullptr, nullptr, nullptr, all) == RTNORM) {
        job.profiles[0] = job.sections[0] = all[0];
        job.profiles[1] = job.sections[1] = all[1];
    }
    const ProfileFileResult result = WriteExchangeFile(job);
    const std::string written = readAll(exchangeFile());
    if (result != ProfileFileResult::Written || written.compare(0, header.size(), header) != 0) {
        std::abort();
    }
    const std::optional<std::vector<std::u16string>> lines = crLfLines(written);
    if (!lines || !followsTheLayout(*lines)) {
        std::abort();
    }
    acedSSFree(all);
    host.closeDocument(session);
    destroyPluginState();
    std::error_code ec;
    std::filesystem::remove(exchangeFile(), ec);
    return 0;
}
