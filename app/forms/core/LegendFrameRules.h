#pragma once

// The fold of the sheet previews' legend, without widgets: collapsed to its
// title bar or expanded to show its explanation lines, and its heights.

// The legend's heights at a pixel density: the title bar alone, and the
// whole legend with or without its fifth line (the title block's space).
int LegendCollapsedHeight(int ppi);
int LegendExpandedHeight(int ppi, bool fifthLineVisible);

// The fold state; a legend starts collapsed.
class TLegendFold {
public:
    bool IsExpanded() const { return FExpanded; }
    void SetExpanded(bool value) { FExpanded = value; }
    // A click anywhere on the legend.
    void Flip() { FExpanded = !FExpanded; }
    // Collapses an expanded legend; false when it was collapsed already.
    bool ForceCollapse();
    int Height(int ppi, bool fifthLineVisible) const;
    // The title icon: 0 collapsed, 1 expanded.
    int TitleIcon() const { return FExpanded ? 1 : 0; }

private:
    bool FExpanded = false;
};
