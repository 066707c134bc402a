#pragma once

#include <TextAlignment.h>

#include <QLatin1StringView>
#include <QString>

#include <array>

// The fixed RTF words of the writer, by the value that picks them. A value
// outside a table gives an empty word.
namespace rtfwords {

inline constexpr const char* CRLF = "\r\n";

template <std::size_t N>
QLatin1StringView pick(const std::array<const char*, N>& words, int index) {
    if (index < 0 || index >= int(N))
        return {};
    return QLatin1StringView(words[std::size_t(index)]);
}

inline QLatin1StringView fontNumber(int index) {
    return pick(std::array{"\\f0", "\\f1", "\\f2", "\\f3"}, index);
}
inline QLatin1StringView paragraphAlign(TAlignment align) {
    return pick(std::array{"\\ql", "\\qr", "\\qc"}, int(align));
}
inline QLatin1StringView indentWord(TAlignment align) {
    return pick(std::array{"\\li", "\\ri", "\\li"}, int(align));
}
inline QLatin1StringView tableAlign(TAlignment align) {
    return pick(std::array{"\\trql", "\\trqr", "\\trqc"}, int(align));
}
inline QLatin1StringView cellVertAlign(TVerticalAlignment align) {
    return pick(std::array{"\\clvertalt", "\\clvertalb", "\\clvertalc"}, int(align));
}
inline QLatin1StringView verticalMerge(bool first) {
    return QLatin1StringView(first ? "\\clvmgf" : "\\clvmrg");
}
inline QLatin1StringView boldWord(bool bold) {
    return QLatin1StringView(bold ? "\\b" : "");
}

} // namespace rtfwords
