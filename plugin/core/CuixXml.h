// The XML lines of the menu package: elements with their leading blanks in
// the forms the package uses, the escaping of values, and the text helpers
// the layouts need.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sorvan::plugin {

// "<?xml ...?>", the first line of every part.
inline constexpr std::u16string_view kCuixDeclaration =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// A value from outside with "&", "<", ">" and '"' escaped.
std::u16string XmlValue(std::u16string_view text);
// A name or help text, whose "&" was made "&amp;" when it was read: "<",
// ">" and '"' escaped.
std::u16string XmlNameText(std::u16string_view text);

// One attribute: a blank, the name, "=" and the value, which is written as
// given (escaped by the caller), in quotation marks.
std::u16string XmlAttribute(std::u16string_view name, std::u16string_view value);

// The attributes are written in order; each is a text of XmlAttribute (an
// empty text adds nothing).
using XmlAttributes = std::initializer_list<std::u16string_view>;

// "<element attributes>".
std::u16string XmlOpens(int blanks, std::u16string_view element, XmlAttributes attributes = {});
// "</element>".
std::u16string XmlCloses(int blanks, std::u16string_view element);
// "<element attributes>text</element>".
std::u16string XmlText(int blanks, std::u16string_view element, XmlAttributes attributes,
                       std::u16string_view text);
// "<element attributes />".
std::u16string XmlEmpty(int blanks, std::u16string_view element, XmlAttributes attributes);
// "<element attributes/>".
std::u16string XmlEmptyTight(int blanks, std::u16string_view element, XmlAttributes attributes);

// Letters of ASCII and Latin-1 in upper or lower case.
std::u16string CuixUpper(std::u16string_view text);
std::u16string CuixLower(std::u16string_view text);
// The text up to its first blank.
std::u16string CuixFirstWord(std::u16string_view text);
bool CuixContains(std::u16string_view text, std::u16string_view part);
bool CuixStartsWith(std::u16string_view text, std::u16string_view start);
// The integer a text starts with, read as the C library's atoi reads one:
// leading white space and a sign, then digits; 0 without digits. Values
// beyond 32 bits are held at the nearest limit.
std::int32_t CuixTextToInt(std::u16string_view text);

} // namespace sorvan::plugin
