#pragma once

#include <optional>
#include <string>
#include <string_view>

// A paper the printing system names by its self-describing media name
// ("iso_a3_297x420mm", "na_letter_8.5x11in", with a suffix such as
// "_borderless" or not), in plain data: the printer backend's questions run
// on a thread of their own.
struct TMediaPaper {
    // The name the page set-ups know the paper by: its own name followed by
    // its size in the unit it is defined in, as "A3 297 x 420 mm" or
    // "Letter 8.5\"x11\"", so that a sheet tells its paper's size wherever its
    // paper name is shown or saved. A name that tells a size already
    // ("Index 4x6", "148x210mm") is kept as it is.
    std::string Name;
    // The media's name without a suffix after its size: papers of one name
    // differ in their margins only.
    std::string Key;
    double WidthInch = 0;
    double HeightInch = 0;
};

// Nothing for a name that tells no size. The parse keeps no static objects:
// a question left running may parse while the program ends.
std::optional<TMediaPaper> MediaPaper(std::string_view mediaName);
