#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

inline constexpr std::size_t kCodePartLength = 31;
inline constexpr std::size_t kCodeTextLength = 255;

// Selects survey points by the parts of their codes. A code's parts are its
// first eight fields between separators ("-", blank, "_", "," or ";") that are
// not empty, each cut to kCodePartLength units. A part begins with the prefix
// when its first units equal the prefix exactly.
//
// Every call that takes a non-empty code splits it first, so that Parts() then
// holds that code's parts.
class CCodeFilter {
public:
    void Reset();
    void Clear();
    void AddCode(std::u16string code);
    int CodeCount() const;
    void SetPrefix(std::u16string prefix);
    const std::u16string& Prefix() const { return prefix_; }
    const std::vector<std::u16string>& Parts() const { return parts_; }

    void SplitParts(std::u16string_view code);
    bool MatchesPrefix(std::u16string_view code);
    // A part begins with the prefix or equals one of the codes.
    bool Matches(std::u16string_view code);
    // The rest of the first part that begins with the prefix; for a part equal to
    // the prefix the next part (the prefix itself when it is the last part).
    // `value` is left alone when there is none.
    bool ValueAfterPrefix(std::u16string_view code, std::u16string& value);
    // The parts joined by "-", the mark before each part that begins with the
    // prefix; at most kCodeTextLength units.
    std::u16string MarkPrefixedParts(std::u16string_view code, std::u16string_view mark);

private:
    bool splitNonEmpty(std::u16string_view code);
    const std::u16string* firstPrefixedPart() const;

    std::vector<std::u16string> codes_;
    std::vector<std::u16string> parts_;
    std::u16string prefix_;
};

// The code with its separators made "-", the first of its eight fields that equals
// `oldPart` replaced by `newPart`, and its non-empty fields joined by "-" (a
// leading "-" when the first field is empty). An empty code, old or new part gives
// the code unchanged.
std::u16string ReplaceCodeToken(std::u16string_view oldPart, std::u16string_view newPart,
                                std::u16string_view code);

} // namespace sorvan::plugin
