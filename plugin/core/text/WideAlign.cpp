/*
 * Pads UTF-16 texts with blanks to a width counted in units; the three padding functions share one
 * count of the missing blanks and never cut a text.
 */
#include "WideAlign.h"

namespace sorvan::plugin {

namespace {

// The sign is tested before the cast, since a negative width would turn into a huge unsigned one.
std::size_t blanksToWidth(std::u16string_view text, std::int32_t width) {
    return width > 0 && text.size() < static_cast<std::size_t>(width)
               ? static_cast<std::size_t>(width) - text.size()
               : 0;
}

} // namespace

std::u16string WideIndent(std::u16string_view text, std::int32_t count) {
    std::u16string indented(count > 0 ? static_cast<std::size_t>(count) : 0, kBlank);
    indented += text;
    return indented;
}

std::u16string WidePadLeft(std::u16string_view text, std::int32_t width) {
    std::u16string padded(blanksToWidth(text, width), kBlank);
    padded += text;
    return padded;
}

std::u16string WidePadRight(std::u16string_view text, std::int32_t width) {
    std::u16string padded(text);
    padded.append(blanksToWidth(text, width), kBlank);
    return padded;
}

std::u16string WideCenter(std::u16string_view text, std::int32_t width) {
    const auto blanks = blanksToWidth(text, width);
    // An odd blank goes after the text: "ab" in width 5 gets one before and two after.
    const auto before = blanks / 2;
    std::u16string centred(before, kBlank);
    centred += text;
    centred.append(blanks - before, kBlank);
    return centred;
}

} // namespace sorvan::plugin
