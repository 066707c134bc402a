/*
 * Scales the legend's design heights, given at 96 pixels per inch, to the form's density; the fold
 * state picks which height applies.
 */
#include "LegendFrameRules.h"

#include <MulDiv.h>

namespace {

constexpr int DesignPpi = 96;
constexpr int TitleBarHeight = 22;
constexpr int FullHeight = 180;
constexpr int FullHeightWithoutFifthLine = 146;

} // namespace

int LegendCollapsedHeight(int ppi) {
    return MulDiv(TitleBarHeight, ppi, DesignPpi);
}

int LegendExpandedHeight(int ppi, bool fifthLineVisible) {
    // At 144 ppi the whole legend is 180 * 144 / 96 = 270 pixels high, and 219 without the fifth
    // line.
    return MulDiv(fifthLineVisible ? FullHeight : FullHeightWithoutFifthLine, ppi, DesignPpi);
}

bool TLegendFold::ForceCollapse() {
    if (!FExpanded)
        return false;
    FExpanded = false;
    return true;
}

int TLegendFold::Height(int ppi, bool fifthLineVisible) const {
    return FExpanded ? LegendExpandedHeight(ppi, fifthLineVisible) : LegendCollapsedHeight(ppi);
}
