/*
 * Turns font numbers, alignments and flags into RTF control words through constant tables. The
 * alignment helpers use the enum's number as the index, so the order of each table must follow its
 * enum.
 */
#pragma once

#include <TextAlignment.h>

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <span>

// The fixed RTF words of the writer, by the value that picks them. A value
// outside a table gives an empty word.
namespace rtfwords {

inline constexpr const char* CRLF = "\r\n";

// The view points at a literal and copies nothing; index 4 of the four font words gives an empty
// view.
inline QLatin1StringView pick(std::span<const char* const> words, int index) {
    if (index < 0 || std::size_t(index) >= words.size())
        return {};
    return QLatin1StringView(words[std::size_t(index)]);
}

inline constexpr std::array FontNumbers{"\\f0", "\\f1", "\\f2", "\\f3"};
inline constexpr std::array ParagraphAligns{"\\ql", "\\qr", "\\qc"};
// Value 2, centred in ParagraphAligns, shares the left indent word with value 0.
inline constexpr std::array IndentWords{"\\li", "\\ri", "\\li"};
inline constexpr std::array TableAligns{"\\trql", "\\trqr", "\\trqc"};
inline constexpr std::array CellVertAligns{"\\clvertalt", "\\clvertalb", "\\clvertalc"};

inline QLatin1StringView fontNumber(int index) {
    return pick(FontNumbers, index);
}
inline QLatin1StringView paragraphAlign(TAlignment align) {
    return pick(ParagraphAligns, int(align));
}
inline QLatin1StringView indentWord(TAlignment align) {
    return pick(IndentWords, int(align));
}
inline QLatin1StringView tableAlign(TAlignment align) {
    return pick(TableAligns, int(align));
}
inline QLatin1StringView cellVertAlign(TVerticalAlignment align) {
    return pick(CellVertAligns, int(align));
}
inline QLatin1StringView verticalMerge(bool first) {
    return QLatin1StringView(first ? "\\clvmgf" : "\\clvmrg");
}
// False gives no word rather than \b0, so it does not end bold already switched on.
inline QLatin1StringView boldWord(bool bold) {
    return QLatin1StringView(bold ? "\\b" : "");
}

} // namespace rtfwords
