#pragma once

#include "ColorValues.h"

#include <QString>

#include <array>
#include <cstdint>

struct TColorsTreeView {
    TColor BkgNormal = clNone;
    TColor BkgSelected = clNone;
    TColor BkgHotItem = clNone;
    TColor TxtSelected = clNone;
    TColor TxtDisabled = clNone;
    TColor TxtDisabledAdj = clNone;
};

struct TMarginRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// How an edit box with a button inside is laid out under a style.
struct TVerticalEditSize {
    std::int32_t MoveTop = 0;
    std::int32_t AddHeight = 0;
    std::int32_t AddBtnLen = 0;

    friend bool operator==(const TVerticalEditSize&, const TVerticalEditSize&) = default;
};

// The program's own values for one style. Fields that no code reads yet keep
// their neutral defaults.
struct TPropAdapter {
    const char16_t* Name = u"";
    bool IsDarkStyle = false;
    bool NeedLuminosity45 = false;
    bool NeedLuminosity100 = false;
    bool IconNeedMask = false;
    TColor ColorScrollBoxBkg = clNone;
    TColor ColorTitlePanelBkg = clNone;
    TColor ColorMedGray = clNone;
    TColor ColorHighlight = clNone;
    TColor ColorMaroonText = clNone;
    TColor ColorTextHighlight = clNone;
    TColorsTreeView ColorsTreeView;
    TMarginRect ButtonMarginRect;
    TVerticalEditSize VerticalEditSize;
};

constexpr int StyleInfoCount = 75;

// "Windows" first, the others in alphabetical order.
extern const std::array<TPropAdapter, StyleInfoCount> StyleInfoTable;

// The row whose name equals the name (case-sensitively); 0 when none.
int IndexOfStyleInfo(const QString& name);
