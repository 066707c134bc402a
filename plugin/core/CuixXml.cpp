/*
 * Builds single lines of XML as UTF-16 strings without line ends, plus the small text conversions
 * used around them. The opening and empty forms all go through tag and differ only in the ending
 * they hand it; XmlText adds the content and an unindented closing tag. The element functions
 * escape nothing: a caller passes a raw value through XmlValue or XmlNameText, wraps it with
 * XmlAttribute and gives the result to an element function. No state is kept between calls.
 */
#include "CuixXml.h"

#include <algorithm>
#include <limits>

namespace sorvan::plugin {

namespace {

// With ampersand false an existing entity survives: "R&amp;D <1>" becomes "R&amp;D &lt;1&gt;",
// where true would turn its start into "R&amp;amp;D".
std::u16string escaped(std::u16string_view text, bool ampersand) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
        case u'&':
            out += ampersand ? u"&amp;" : u"&";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::u16string tag(int blanks, std::u16string_view element, XmlAttributes attributes,
                   std::u16string_view end) {
    // A negative count cast to size_t would ask for an enormous string, so it is held at 0.
    std::u16string line(std::size_t(blanks > 0 ? blanks : 0), u' ');
    line += u'<';
    line += element;
    for (const std::u16string_view attribute : attributes) {
        line += attribute;
    }
    line += end;
    return line;
}

bool isLatinLower(char16_t c) {
    // 0xF7 is the division sign inside the letter range. 0xDF and 0xFF stay out because their
    // capitals do not lie 0x20 below them in Latin-1.
    return (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

// The mirror of isLatinLower, with the multiplication sign 0xD7 left out; both ranges must stay
// 0x20 apart for CuixUpper and CuixLower.
bool isLatinUpper(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool isSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

std::u16string XmlValue(std::u16string_view text) {
    return escaped(text, true);
}

std::u16string XmlNameText(std::u16string_view text) {
    return escaped(text, false);
}

std::u16string XmlAttribute(std::u16string_view name, std::u16string_view value) {
    std::u16string attribute = u" ";
    attribute += name;
    attribute += u"=\"";
    attribute += value;
    attribute += u'"';
    return attribute;
}

std::u16string XmlOpens(int blanks, std::u16string_view element, XmlAttributes attributes) {
    return tag(blanks, element, attributes, u">");
}

std::u16string XmlCloses(int blanks, std::u16string_view element) {
    std::u16string line(std::size_t(blanks > 0 ? blanks : 0), u' ');
    line += u"</";
    line += element;
    line += u'>';
    return line;
}

std::u16string XmlText(int blanks, std::u16string_view element, XmlAttributes attributes,
                       std::u16string_view text) {
    std::u16string line = tag(blanks, element, attributes, u">");
    line += text;
    // No blanks here, as they would become part of the element's text.
    line += XmlCloses(0, element);
    return line;
}

std::u16string XmlEmpty(int blanks, std::u16string_view element, XmlAttributes attributes) {
    return tag(blanks, element, attributes, u" />");
}

std::u16string XmlEmptyTight(int blanks, std::u16string_view element, XmlAttributes attributes) {
    return tag(blanks, element, attributes, u"/>");
}

std::u16string CuixUpper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (isLatinLower(c)) {
            c = char16_t(c - 0x20);
        }
    }
    return out;
}

std::u16string CuixLower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (isLatinUpper(c)) {
            c = char16_t(c + 0x20);
        }
    }
    return out;
}

std::u16string CuixFirstWord(std::u16string_view text) {
    // Without a blank, find gives npos and the whole text is returned; a leading blank gives an
    // empty word.
    return std::u16string(text.substr(0, text.find(u' ')));
}

bool CuixContains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

bool CuixStartsWith(std::u16string_view text, std::u16string_view start) {
    // substr stops at the end of a shorter text, so that case compares unequal instead of reading
    // past the end.
    return text.substr(0, start.size()) == start;
}

std::int32_t CuixTextToInt(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // 2^31, one more than the largest value, so that "-2147483648" is still read exactly.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Clamping at each digit keeps the product far inside 64 bits, however many digits follow.
        value = std::min(limit, value * 10 + (text[at] - u'0'));
    }
    if (negative) {
        return std::int32_t(-value);
    }
    // A positive text may reach 2147483648 in value, which is lowered here to 2147483647.
    return std::int32_t(std::min<std::int64_t>(value, limit - 1));
}

} // namespace sorvan::plugin
