#include "PaperNames.h"

#include <cctype>
#include <charconv>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double mediaMmPerInch = 25.4;

std::vector<std::string_view> splitAtUnderscores(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('_', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// "297x420mm" or "8.5x11in": width, height and unit.
struct MediaSize {
    std::string width;
    std::string height;
    bool inInch = false;
};

std::optional<MediaSize> mediaSize(std::string_view part) {
    static const std::regex size(R"(([0-9]+(?:\.[0-9]+)?)x([0-9]+(?:\.[0-9]+)?)(mm|in))");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(part.begin(), part.end(), match, size))
        return std::nullopt;
    return MediaSize{match[1].str(), match[2].str(), match[3] == "in"};
}

double mediaDimension(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Two numbers joined by an "x" ("100mm x 150mm", "4x6"): a name that tells a
// size.
bool tellsASize(const std::string& name) {
    static const std::regex sized(R"(\d\s*(?:mm|cm|in|pt|")?\s*[xX]\s*\d)");
    return std::regex_search(name, sized);
}

// The paper's own name as people write it: "A3", "JIS B5", "Letter",
// "Govt letter".
std::string ownName(std::string_view kind, std::string_view name) {
    std::string own(name);
    for (char& c : own)
        c = c == '-' ? ' ' : c;
    if (kind == "iso" || kind == "jis") {
        for (char& c : own)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return kind == "jis" ? "JIS " + own : own;
    }
    if (!own.empty())
        own[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(own[0])));
    return own;
}

} // namespace

std::optional<TMediaPaper> MediaPaper(std::string_view mediaName) {
    const std::vector<std::string_view> parts = splitAtUnderscores(mediaName);
    // The kind, the name (which may hold underscores) and the size, in this
    // order; the last part that tells a size is the size.
    for (std::size_t i = parts.size(); i-- > 2;) {
        const std::optional<MediaSize> size = mediaSize(parts[i]);
        if (!size)
            continue;
        const std::string_view name = mediaName.substr(
            parts[0].size() + 1, static_cast<std::size_t>(parts[i].data() - parts[1].data()) - 1);
        TMediaPaper paper;
        paper.Key = std::string(mediaName.substr(
            0, static_cast<std::size_t>(parts[i].data() + parts[i].size() - mediaName.data())));
        paper.Name = ownName(parts[0], name);
        if (!tellsASize(paper.Name)) {
            paper.Name += ' ';
            paper.Name += size->inInch ? size->width + "\"x" + size->height + '"'
                                       : size->width + " x " + size->height + " mm";
        }
        const double perInch = size->inInch ? 1 : mediaMmPerInch;
        paper.WidthInch = mediaDimension(size->width) / perInch;
        paper.HeightInch = mediaDimension(size->height) / perInch;
        return paper;
    }
    return std::nullopt;
}
