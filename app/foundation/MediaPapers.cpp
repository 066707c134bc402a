/*
 * Turns the media sizes of a print server into papers measured in inches. ReadServerMedia rejects
 * ranges by their name, converts the rest through paperOf and lets canBe refuse impossible sizes.
 * ReadServerPapers runs it over a whole list and merges the papers that share a key.
 */
#include "MediaPapers.h"

#include "PaperNames.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr double hundredthsOfMmPerInch = 2540;
// No printer takes a paper with a side longer than a 20 m roll, and a
// printable area narrower than a millimetre is none.
constexpr double longestSideInch = 20000 / 25.4;
constexpr double leastPrintableInch = 1 / 25.4;

// The names of the ranges of sizes a printer takes.
constexpr std::array<std::string_view, 4> rangePrefixes = {"custom_min_", "custom_max_",
                                                           "roll_min_", "roll_max_"};

bool isRange(std::string_view name) {
    return std::any_of(rangePrefixes.begin(), rangePrefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

bool isSide(double inch) {
    return inch > 0 && inch <= longestSideInch;
}

// A size on which margins leave a printable area.
bool canBe(const TPrinterPaper& paper) {
    return isSide(paper.WidthInch) && isSide(paper.HeightInch) && paper.LeftInch >= 0 &&
           paper.TopInch >= 0 && paper.RightInch >= 0 && paper.BottomInch >= 0 &&
           paper.WidthInch - paper.LeftInch - paper.RightInch >= leastPrintableInch &&
           paper.HeightInch - paper.TopInch - paper.BottomInch >= leastPrintableInch;
}

// The divisor is a double, so the fraction survives: 21000 hundredths of a millimetre give about
// 8.27 inches.
double inch(int hundredthsOfMm) {
    return hundredthsOfMm / hundredthsOfMmPerInch;
}

TServerPaper paperOf(const TServerMedia& media) {
    TServerPaper paper{media.Name,
                       {0, media.Name, inch(media.Width), inch(media.Length), inch(media.Left),
                        inch(media.Top), inch(media.Right), inch(media.Bottom)}};
    // A name that MediaPaper can read replaces key, name and size, but the margins stay the
    // server's. Otherwise the full media name serves as key.
    if (const std::optional<TMediaPaper> named = MediaPaper(media.Name)) {
        paper.Key = named->Key;
        paper.Paper.Name = named->Name;
        paper.Paper.WidthInch = named->WidthInch;
        paper.Paper.HeightInch = named->HeightInch;
    }
    return paper;
}

// The sum of the four sides is what decides which of two papers has the wider margins.
double marginsOf(const TPrinterPaper& paper) {
    return paper.LeftInch + paper.TopInch + paper.RightInch + paper.BottomInch;
}

} // namespace

std::optional<TServerPaper> ReadServerMedia(const TServerMedia& media) {
    if (isRange(media.Name))
        return std::nullopt;
    TServerPaper paper = paperOf(media);
    // Tested after the name has had its say, so a size told by the name counts here instead of the
    // server's.
    if (!canBe(paper.Paper))
        return std::nullopt;
    return paper;
}

TServerPapers ReadServerPapers(const std::vector<TServerMedia>& media) {
    TServerPapers read;
    for (const TServerMedia& each : media) {
        std::optional<TServerPaper> paper = ReadServerMedia(each);
        if (!paper) {
            // An empty result has two causes, so the name is tested again: a range is no paper and
            // is not counted as left out.
            read.LeftOut += isRange(each.Name) ? 0 : 1;
            continue;
        }
        const auto same =
            std::find_if(read.Papers.begin(), read.Papers.end(),
                         [&](const TServerPaper& kept) { return kept.Key == paper->Key; });
        if (same == read.Papers.end()) {
            paper->Paper.Number = static_cast<int>(read.Papers.size()) + 1;
            read.Papers.push_back(std::move(*paper));
        } else if (marginsOf(paper->Paper) > marginsOf(same->Paper)) {
            // The replacement takes over the place and number of the paper it ousts, so numbers
            // remain position plus 1. With equal sums the earlier paper stays.
            paper->Paper.Number = same->Paper.Number;
            *same = std::move(*paper);
        }
    }
    return read;
}
