/*
 * Cuts, trims, searches and replaces in UTF-16 texts. The functions take views and, except for the
 * copy into a destination, build new texts, so the input stays as it was. 1-based positions are
 * turned into 0-based offsets on the way in and back again by one shared helper on the way out.
 */
#include "WideEdit.h"

#include "WideAlign.h"

#include <algorithm>

namespace sorvan::plugin {

namespace {

// The shift by one frees 0 for "not found": offset 0 becomes 1, npos becomes 0.
std::int32_t position(std::size_t found) {
    return found == std::u16string_view::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

} // namespace

std::u16string WideMid(std::u16string_view text, std::int32_t start, std::int32_t count) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || count < 1)
        return {};
    // substr shortens a count that runs past the end: start 3, count 10 of "abcd" gives "cd".
    return std::u16string(
        text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count)));
}

std::u16string WideDelete(std::u16string_view text, std::int32_t start, std::int32_t count) {
    // The count is tested before the start, so a count below 1 gives a copy even for a start of 0.
    if (count < 1 || (start > 0 && static_cast<std::size_t>(start) > text.size()))
        return std::u16string(text);
    if (start < 1)
        return {};
    std::u16string rest(text);
    rest.erase(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count));
    return rest;
}

std::u16string WideDeleteFirst(std::u16string_view text, std::u16string_view pattern) {
    std::u16string rest(text);
    // An empty pattern is found at 0 and erases nothing, which leaves a plain copy.
    const auto found = text.find(pattern);
    if (found != std::u16string_view::npos)
        rest.erase(found, pattern.size());
    return rest;
}

std::u16string WideLeft(std::u16string_view text, std::size_t count) {
    if (text.size() <= count)
        return std::u16string(text);
    // A high surrogate as the last unit kept would lose its partner, so it is dropped too: one
    // letter and a pair cut to 2 units leave the letter. The test for 0 keeps the index in range.
    if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF)
        --count;
    return std::u16string(text.substr(0, count));
}

std::u16string WideTrim(std::u16string_view text) {
    const auto first = text.find_first_not_of(kBlank);
    // A text of blanks only, or an empty one, has no first character to keep.
    if (first == std::u16string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlank);
    return std::u16string(text.substr(first, last - first + 1));
}

std::int32_t WideLeadingBlanks(std::u16string_view text) {
    const auto first = text.find_first_not_of(kBlank);
    return static_cast<std::int32_t>(first == std::u16string_view::npos ? text.size() : first);
}

std::u16string WideReplaceChar(std::u16string_view text, char16_t from, char16_t to) {
    std::u16string replaced(text);
    std::replace(replaced.begin(), replaced.end(), from, to);
    return replaced;
}

std::u16string WideReplace(std::u16string_view text, std::u16string_view pattern,
                           std::u16string_view replacement, bool all) {
    // An empty pattern would match at the same place again and again, and the loop below would not
    // end.
    if (pattern.empty())
        return std::u16string(text);
    std::u16string replaced;
    std::size_t rest = 0;
    for (auto found = text.find(pattern); found != std::u16string_view::npos;
         found = text.find(pattern, rest)) {
        replaced.append(text.substr(rest, found - rest));
        replaced.append(replacement);
        // The search goes on behind the match in the source text, so matches do not overlap: "aaa"
        // with "aa" replaced by "b" gives "ba".
        rest = found + pattern.size();
        if (!all)
            break;
    }
    replaced.append(text.substr(rest));
    return replaced;
}

std::u16string& WideStringCopy(std::u16string& destination, std::u16string_view text) {
    destination.assign(text);
    return destination;
}

std::int32_t WidePos(std::u16string_view text, std::u16string_view pattern) {
    return position(text.find(pattern));
}

std::int32_t WidePosChar(std::u16string_view text, char16_t character) {
    return position(text.find(character));
}

} // namespace sorvan::plugin
