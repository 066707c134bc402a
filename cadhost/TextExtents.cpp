/*
 * Estimates text sizes by adding up a share of the height for each decoded character. For MTEXT
 * the contents are first split into plain lines, each with its own width factor, then each line is
 * wrapped at spaces. The widest piece gives the width and the number of pieces the height. Nothing
 * is kept between calls.
 */
#include "TextExtents.h"

#include "HostUtf8.h"

#include <algorithm>
#include <charconv>

namespace cadhost {

namespace {

// The order of the tests matters: "I", "M" and "W" must be found in the lists before the test for
// capitals gives them 0.75.
double characterShare(char32_t c) {
    static constexpr std::u32string_view narrow = U"iljtfrI1!|.,:;'`()[]{}";
    static constexpr std::u32string_view wide = U"MWmw@%";
    if (c == U' ')
        return 0.5;
    if (narrow.find(c) != std::u32string_view::npos)
        return 0.35;
    if (wide.find(c) != std::u32string_view::npos)
        return 0.95;
    if (c >= U'A' && c <= U'Z')
        return 0.75;
    if (c > 127)
        return 0.7;
    return 0.6;
}

bool hasDescender(std::string_view text) {
    return text.find_first_of("gjpqy,;") != std::string_view::npos;
}

// Skips a formatting code's argument up to and including its ";".
std::size_t skipToSemicolon(std::string_view contents, std::size_t i) {
    // Without a closing ";" the rest of the contents counts as the argument and is dropped.
    const std::size_t end = contents.find(';', i);
    return end == std::string_view::npos ? contents.size() : end + 1;
}

std::vector<std::string> wrapLine(const std::string& line, double height, double widthFactor,
                                  double referenceWidth) {
    if (referenceWidth <= 0)
        return {line};
    std::vector<std::string> wrapped;
    std::string current;
    std::size_t start = 0;
    // The "<=" lets an empty line pass once and give one empty piece, so blank lines still count
    // in the height.
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(start, end - start);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // A line breaks only before a word, so a single word wider than the reference width stays
        // whole on its own line.
        if (!current.empty() &&
            estimateTextWidth(candidate, height, widthFactor) > referenceWidth) {
            wrapped.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        start = end + 1;
    }
    wrapped.push_back(current);
    return wrapped;
}

} // namespace

double estimateTextWidth(std::string_view text, double height, double widthFactor) {
    double shares = 0;
    for (char32_t c : decodeUtf8(text))
        shares += characterShare(c);
    // "Hi" at height 2.5 and width factor 0.8 gives (0.75 + 0.35) * 2.5 * 0.8 = 2.2.
    return shares * height * widthFactor;
}

TextBox singleLineTextBox(std::string_view text, double height, double widthFactor) {
    const double descent = hasDescender(text) ? 0.2 * height : 0;
    return {{0, -descent}, {estimateTextWidth(text, height, widthFactor), height}};
}

std::vector<MTextLine> mtextLines(std::string_view contents) {
    std::vector<MTextLine> lines(1);
    double widthFactor = 1;
    for (std::size_t i = 0; i < contents.size();) {
        const char c = contents[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= contents.size()) {
            lines.back().text += c;
            ++i;
            continue;
        }
        const char code = contents[i + 1];
        i += 2;
        switch (code) {
        case 'P':
            lines.push_back({{}, widthFactor});
            break;
        case '\\':
        case '{':
        case '}':
            lines.back().text += code;
            break;
        case 'W': {
            const std::size_t end = skipToSemicolon(contents, i);
            double factor = 0;
            const auto result = std::from_chars(contents.data() + i, contents.data() + end, factor);
            if (result.ec == std::errc() && factor > 0) {
                widthFactor = factor;
                // A line has one factor, so a code after its first text counts from the next line
                // on: in "ab\W0.8;cd\Pef" the first line keeps 1 and the second gets 0.8.
                if (lines.back().text.empty())
                    lines.back().widthFactor = factor;
            }
            i = end;
            break;
        }
        // Stacked text stays in the line as written, separator included: "\S1/2;" adds "1/2".
        case 'S': {
            const std::size_t semicolon = std::min(contents.find(';', i), contents.size());
            lines.back().text += contents.substr(i, semicolon - i);
            i = skipToSemicolon(contents, i);
            break;
        }
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        case '~':
            lines.back().text += ' ';
            break;
        default:
            i = skipToSemicolon(contents, i);
            break;
        }
    }
    return lines;
}

MTextSize measureMText(std::string_view contents, double height, double referenceWidth,
                       double lineSpacingFactor) {
    MTextSize size;
    std::size_t lineCount = 0;
    for (const MTextLine& line : mtextLines(contents)) {
        for (const std::string& piece :
             wrapLine(line.text, height, line.widthFactor, referenceWidth)) {
            size.width = std::max(size.width, estimateTextWidth(piece, height, line.widthFactor));
            ++lineCount;
        }
    }
    const double spacing = 5.0 / 3.0 * height * (lineSpacingFactor > 0 ? lineSpacingFactor : 1);
    // There is at least one piece, so the subtraction cannot wrap. Three lines at height 3 and
    // factor 1 take 3 + 2 * 5 = 13.
    size.height = height + static_cast<double>(lineCount - 1) * spacing;
    return size;
}

} // namespace cadhost
