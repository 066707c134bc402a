#include "SystemPrinters.h"

#include "MediaPapers.h"

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// How long the connection to the print server and each wait for its answer
// may take before the question gives up.
constexpr int connectMilliseconds = 3000;
constexpr double answerSeconds = 3;

// Ends a wait for the print server's answer, and marks the server as one that
// does not answer.
int giveUpWaiting(http_t*, void* silent) {
    static_cast<std::atomic<bool>*>(silent)->store(true);
    return 0;
}

// Why the last call of the client library on this thread failed; empty when
// it did not say.
std::string lastCause() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    const char* text = cupsLastErrorString();
    return text ? text : std::string();
}

// A connection to the print server; none to a server that did not connect or
// answer before, and then why, where this connection failed and the client
// library said.
class Connection {
public:
    explicit Connection(std::atomic<bool>& silent) {
        if (silent)
            return;
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             connectMilliseconds, nullptr);
        if (http_) {
            httpSetTimeout(http_, answerSeconds, giveUpWaiting, &silent);
        } else {
            silent = true;
            cause_ = lastCause();
        }
    }
    ~Connection() {
        if (http_)
            httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }
    const std::string& cause() const { return cause_; }

private:
    http_t* http_ = nullptr;
    std::string cause_;
};

class Destinations {
public:
    explicit Destinations(http_t* http) {
        if (http)
            count_ = cupsGetDests2(http, &dests_);
    }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

std::string nameOf(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance)
        name += std::string("/") + dest.instance;
    return name;
}

TServerMedia mediaOf(const cups_size_t& size) {
    return {size.media, size.width, size.length, size.left, size.top, size.right, size.bottom};
}

// One printer of the print server with what its driver tells of its papers.
class PrinterMedia {
public:
    PrinterMedia(http_t* http, const std::string& printer) : http_(http) {
        if (!http)
            return;
        const std::size_t slash = printer.find('/');
        const std::string name = printer.substr(0, slash);
        const std::string instance = slash == std::string::npos ? "" : printer.substr(slash + 1);
        dest_ = cupsGetNamedDest(http, name.c_str(), instance.empty() ? nullptr : instance.c_str());
        if (dest_)
            info_ = cupsCopyDestInfo(http, dest_);
    }
    ~PrinterMedia() {
        cupsFreeDestInfo(info_);
        cupsFreeDests(dest_ ? 1 : 0, dest_);
    }
    PrinterMedia(const PrinterMedia&) = delete;
    PrinterMedia& operator=(const PrinterMedia&) = delete;

    bool told() const { return info_ != nullptr; }
    std::vector<TServerMedia> sizes() const {
        std::vector<TServerMedia> sizes;
        const int count = cupsGetDestMediaCount(http_, dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cupsGetDestMediaByIndex(http_, dest_, info_, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                sizes.push_back(mediaOf(size));
        }
        return sizes;
    }
    std::optional<cups_size_t> defaultSize() const {
        cups_size_t size{};
        if (!cupsGetDestMediaDefault(http_, dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return std::nullopt;
        return size;
    }

private:
    http_t* http_;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

} // namespace

TPrinterList TSystemPrinters::PrinterNames() const {
    const Connection connection(silent_);
    if (!connection.get())
        return {{}, connection.cause()};
    TPrinterList list;
    for (const cups_dest_t& dest : Destinations(connection.get()))
        list.Names.push_back(nameOf(dest));
    // A server without printers tells none found: no printer is installed,
    // which is no failure.
    if (list.Names.empty() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        list.Cause = lastCause();
    return list;
}

std::string TSystemPrinters::DefaultPrinterName() const {
    const Connection connection(silent_);
    for (const cups_dest_t& dest : Destinations(connection.get()))
        if (dest.is_default)
            return nameOf(dest);
    return {};
}

TPrinterPapers TSystemPrinters::Papers(const std::string& printer) const {
    const Connection connection(silent_);
    const PrinterMedia media(connection.get(), printer);
    if (!media.told())
        return {std::nullopt, lastCause()};
    const std::vector<TServerMedia> sizes = media.sizes();
    if (sizes.empty())
        return {std::nullopt, lastCause(), true};
    TServerPapers read = ReadServerPapers(sizes);
    if (read.Papers.empty())
        return {std::nullopt, {}, false, read.LeftOut};
    std::vector<TPrinterPaper> told;
    for (TServerPaper& paper : read.Papers)
        told.push_back(std::move(paper.Paper));
    return {std::move(told), {}, false, read.LeftOut};
}

int TSystemPrinters::DefaultPaperNumber(const std::string& printer) const {
    const Connection connection(silent_);
    const PrinterMedia media(connection.get(), printer);
    if (!media.told())
        return 0;
    const std::optional<cups_size_t> size = media.defaultSize();
    if (!size)
        return 0;
    const std::optional<TServerPaper> paper = ReadServerMedia(mediaOf(*size));
    if (!paper)
        return 0;
    for (const TServerPaper& each : ReadServerPapers(media.sizes()).Papers)
        if (each.Key == paper->Key)
            return each.Paper.Number;
    return 0;
}

std::unique_ptr<TPrinterBackend> MakeSystemPrinters() {
    return std::make_unique<TSystemPrinters>();
}
