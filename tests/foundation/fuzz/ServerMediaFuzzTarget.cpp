/*
 * Turns the input into a list of media and checks the paper reader against rules stated here
 * independently. Each medium is first read alone, which gives the count of those that cannot be
 * papers. The whole list is then read at once, and its papers, keys, numbers and left-out count
 * must agree with that.
 */
#include "ServerMediaFuzzTarget.h"

#include "FuzzCheck.h"
#include "MediaPapers.h"

#include <array>
#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double longestSideInch = 20000 / 25.4;
constexpr double leastPrintableInch = 1 / 25.4;

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
    // So the result has at least one element, which mediaOf relies on for the name.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

int number(std::string_view text) {
    int value = 0;
    // On failure from_chars leaves the value at 0, also for a number too large for int; "12x"
    // gives 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TServerMedia mediaOf(std::string_view line) {
    const std::vector<std::string_view> fields = split(line, ';');
    TServerMedia media;
    media.Name = std::string(fields[0]);
    const std::array<int*, 6> values = {&media.Width, &media.Length, &media.Left,
                                        &media.Top,   &media.Right,  &media.Bottom};
    // Missing fields keep the member's initial value, and fields after the seventh are ignored.
    for (std::size_t i = 0; i < values.size() && i + 1 < fields.size(); ++i)
        *values[i] = number(fields[i + 1]);
    return media;
}

bool isRange(const std::string& name) {
    for (const std::string_view prefix : {"custom_min_", "custom_max_", "roll_min_", "roll_max_"})
        if (name.starts_with(prefix))
            return true;
    return false;
}

bool canBe(const TPrinterPaper& paper) {
    // NaN fails both comparisons and is refused. The limit of 20000 mm is about 787.4 inches.
    const auto side = [](double inch) { return inch > 0 && inch <= longestSideInch; };
    return side(paper.WidthInch) && side(paper.HeightInch) && paper.LeftInch >= 0 &&
           paper.TopInch >= 0 && paper.RightInch >= 0 && paper.BottomInch >= 0 &&
           paper.WidthInch - paper.LeftInch - paper.RightInch >= leastPrintableInch &&
           paper.HeightInch - paper.TopInch - paper.BottomInch >= leastPrintableInch;
}

} // namespace

int FuzzServerMedia(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TServerMedia> media;
    for (const std::string_view line : split(text, '\n'))
        media.push_back(mediaOf(line));
    int cannotBe = 0;
    for (const TServerMedia& each : media) {
        const std::optional<TServerPaper> paper = ReadServerMedia(each);
        FuzzCheck(!paper || (!isRange(each.Name) && canBe(paper->Paper)));
        // A range is no paper either, but it must not count as left out.
        cannotBe += !paper && !isRange(each.Name) ? 1 : 0;
    }
    const TServerPapers read = ReadServerPapers(media);
    FuzzCheck(read.LeftOut == cannotBe);
    std::set<std::string> keys;
    int number = 0;
    for (const TServerPaper& paper : read.Papers) {
        FuzzCheck(canBe(paper.Paper));
        // The insertion reports false for a key already present, which exposes duplicates.
        FuzzCheck(keys.insert(paper.Key).second);
        FuzzCheck(paper.Paper.Number == ++number);
    }
    return 0;
}
