// Point codes and number texts as they come from drawings and point files, under
// libFuzzer. The input is UTF-16 (little endian) lines: the filter's prefix, a
// listed code, a replacement part, then one code per line. Aborts when a limit of
// the code filter does not hold.
#include "CodeFilter.h"
#include "WideCodePage.h"
#include "WideNumber.h"
#include "WideSplit.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

std::u16string unitsOf(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

} // namespace

int FuzzCodeText(const std::uint8_t* data, std::size_t size) {
    using namespace sorvan::plugin;
    const auto lines = WideSplitFields(unitsOf(data, size), u'\n', 64);
    CCodeFilter filter;
    filter.SetPrefix(lines[0]);
    filter.AddCode(lines[1]);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const auto& code = lines[i];
        filter.Matches(code);
        filter.MatchesPrefix(code);
        for (const auto& part : filter.Parts())
            check(!part.empty() && part.size() <= kCodePartLength);
        std::u16string value;
        if (filter.ValueAfterPrefix(code, value))
            check(value.size() <= kCodePartLength);
        check(filter.MarkPrefixedParts(code, lines[2]).size() <= kCodeTextLength);
        if (!code.empty() && !lines[1].empty() && !lines[2].empty())
            check(ReplaceCodeToken(lines[1], lines[2], code).size() <= kCodeTextLength);
        WideToRealOr(code, 0.0);
        auto ansi = code;
        ToAnsiRepresentable(ansi);
        check(ansi.size() <= code.size());
    }
    return 0;
}
