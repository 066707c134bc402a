#include "PaperNames.h"

#include <cctype>
#include <charconv>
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

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The length of the number at the start of text (digits, and a point with
// more digits); 0 for none.
std::size_t numberLength(std::string_view text) {
    const auto digitsFrom = [text](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return end - from;
    };
    std::size_t length = digitsFrom(0);
    if (length > 0 && length < text.size() && text[length] == '.')
        if (const std::size_t fraction = digitsFrom(length + 1); fraction > 0)
            length += 1 + fraction;
    return length;
}

// The part is "<number>x<number>mm" or "<number>x<number>in" and nothing else.
std::optional<MediaSize> mediaSize(std::string_view part) {
    const std::size_t width = numberLength(part);
    if (width == 0 || width == part.size() || part[width] != 'x')
        return std::nullopt;
    const std::string_view rest = part.substr(width + 1);
    const std::size_t height = numberLength(rest);
    const std::string_view unit = rest.substr(height);
    if (height == 0 || (unit != "mm" && unit != "in"))
        return std::nullopt;
    return MediaSize{std::string(part.substr(0, width)), std::string(rest.substr(0, height)),
                     unit == "in"};
}

double mediaDimension(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A digit, blanks, a unit or none, blanks, an "x", blanks and a digit
// ("100mm x 150mm", "4x6"): a name that tells a size. The parse keeps no
// state: a question left running may read names while the program ends.
bool tellsASize(std::string_view name) {
    const auto skipBlanks = [name](std::size_t at) {
        while (at < name.size() && isBlank(name[at]))
            ++at;
        return at;
    };
    const auto unitLength = [name](std::size_t at) -> std::size_t {
        const std::string_view rest = name.substr(at);
        if (rest.starts_with('"'))
            return 1;
        for (const std::string_view unit : {"mm", "cm", "in", "pt"})
            if (rest.starts_with(unit))
                return unit.size();
        return 0;
    };
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (!isDigit(name[at]))
            continue;
        std::size_t next = skipBlanks(at + 1);
        if (next < name.size() && name[next] != 'x' && name[next] != 'X')
            next = skipBlanks(next + unitLength(next));
        if (next >= name.size() || (name[next] != 'x' && name[next] != 'X'))
            continue;
        next = skipBlanks(next + 1);
        if (next < name.size() && isDigit(name[next]))
            return true;
    }
    return false;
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
