#pragma once

#include "FctStrTypes.h"
#include "PreviewColorSetting.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

#include <core/CfgProfRules.h>

#include <QString>

#include <array>
#include <cstdint>

class TIniFis;

// What the profile options form keeps between runs: its section
// "FormCfgProf setting" of the settings file and the style of "General
// setting".
struct TCfgProfSettings {
    static constexpr int DesignLeftBtnWidth = 180;
    static constexpr int DesignHeightPrev = 260;

    ScreenRect Bounds;
    TWindowState WindowState = TWindowState::wsNormal;
    int LeftBtnWidth = DesignLeftBtnWidth;
    int LastPagActiv = 0;
    int ScrollPosVert = 0;
    int ScrollPosHorz = 0;
    std::uint32_t PreviewColor = DefaultPreviewColor;
    // The heights of the longitudinal and the cross-section preview panes.
    int HeightPrevPL = DesignHeightPrev;
    int HeightPrevPT = DesignHeightPrev;
    TCfgProfNoShow NoShow;
    QString VclStyle;
    // The column widths of the longitudinal and the cross-section band grid
    // at the form's density, every column. Set to the grids' own widths
    // before Load, which keeps the widths not stored.
    std::array<TIntegerArray, 2> GridCols;

    // Reads the settings for a form at ppi pixels per inch, pixel sizes
    // rescaled from the density stored with them; the style defaults to the
    // active one.
    void Load(TIniFis& ini, int ppi, const QString& activeStyle);
    // Writes them, pixel sizes measured at ppi pixels per inch.
    void Apply(TIniFis& ini, int ppi) const;
    // The choices the user made among them (written by Apply too), for an
    // instance that tells the user when they cannot be saved.
    void ApplyUserChoices(TIniFis& ini) const;
};
