// The exchange file under libFuzzer: the input is a DXF drawing, read by the
// stand-in host's reader; every entity of an accepted drawing goes to the
// exchange file's writer both as a profile line and as a cross section,
// with the survey points of block "PT". Whatever the records, handles and
// geometry, the writer must end with a file that starts with its header.
#include "DxfReader.h"
#include "PluginState.h"
#include "ProfileFileJobs.h"
#include "SdkHost.h"
#include "SurveyPoints.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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
    acedSSFree(all);
    host.closeDocument(session);
    destroyPluginState();
    std::error_code ec;
    std::filesystem::remove(exchangeFile(), ec);
    return 0;
}
