#include "SystemPrinters.h"

#include "PaperNames.h"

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
constexpr double hundredthsOfMmPerInch = 2540;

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
// answer before.
class Connection {
public:
    explicit Connection(std::atomic<bool>& silent) {
        if (silent)
            return;
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             connectMilliseconds, nullptr);
        if (http_)
            httpSetTimeout(http_, answerSeconds, giveUpWaiting, &silent);
        else
            silent = true;
    }
    ~Connection() {
        if (http_)
            httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }

private:
    http_t* http_ = nullptr;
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
    std::vector<cups_size_t> sizes() const {
        std::vector<cups_size_t> sizes;
        const int count = cupsGetDestMediaCount(http_, dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cupsGetDestMediaByIndex(http_, dest_, info_, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                sizes.push_back(size);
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

struct Paper {
    std::string key;
    TPrinterPaper paper;
};

double marginsOf(const TPrinterPaper& paper) {
    return paper.LeftInch + paper.TopInch + paper.RightInch + paper.BottomInch;
}

Paper paperOf(const cups_size_t& size) {
    const auto inch = [](int hundredthsOfMm) { return hundredthsOfMm / hundredthsOfMmPerInch; };
    Paper paper{size.media,
                {0, size.media, inch(size.width), inch(size.length), inch(size.left),
                 inch(size.top), inch(size.right), inch(size.bottom)}};
    if (const std::optional<TMediaPaper> named = MediaPaper(size.media)) {
        paper.key = named->Key;
        paper.paper.Name = named->Name;
        paper.paper.WidthInch = named->WidthInch;
        paper.paper.HeightInch = named->HeightInch;
    }
    return paper;
}

// The printer's papers, one of each name, numbered in their order.
std::vector<Paper> papersOf(const PrinterMedia& media) {
    std::vector<Paper> papers;
    for (const cups_size_t& size : media.sizes()) {
        Paper paper = paperOf(size);
        const auto same = std::find_if(papers.begin(), papers.end(),
                                       [&](const Paper& kept) { return kept.key == paper.key; });
        if (same == papers.end()) {
            paper.paper.Number = static_cast<int>(papers.size()) + 1;
            papers.push_back(std::move(paper));
        } else if (marginsOf(paper.paper) > marginsOf(same->paper)) {
            paper.paper.Number = same->paper.Number;
            *same = std::move(paper);
        }
    }
    return papers;
}

} // namespace

std::vector<std::string> TSystemPrinters::PrinterNames() const {
    const Connection connection(silent_);
    std::vector<std::string> names;
    for (const cups_dest_t& dest : Destinations(connection.get()))
        names.push_back(nameOf(dest));
    return names;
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
    std::vector<Paper> papers = papersOf(media);
    if (papers.empty())
        return {std::nullopt, lastCause()};
    std::vector<TPrinterPaper> told;
    for (Paper& paper : papers)
        told.push_back(std::move(paper.paper));
    return {std::move(told), {}};
}

int TSystemPrinters::DefaultPaperNumber(const std::string& printer) const {
    const Connection connection(silent_);
    const PrinterMedia media(connection.get(), printer);
    if (!media.told())
        return 0;
    const std::optional<cups_size_t> size = media.defaultSize();
    if (!size)
        return 0;
    const std::string key = paperOf(*size).key;
    for (const Paper& paper : papersOf(media))
        if (paper.key == key)
            return paper.paper.Number;
    return 0;
}

std::unique_ptr<TPrinterBackend> MakeSystemPrinters() {
    return std::make_unique<TSystemPrinters>();
}
