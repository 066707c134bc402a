#pragma once

#include "ProgramForm.h"
#include "ScreenRect.h"

#include <core/CfgProfRules.h>

#include <QString>

#include <cstdint>

class TIniFis;

// What the profile options form keeps between runs: its section
// "FormCfgProf setting" of the settings file and the style of "General
// setting".
struct TCfgProfSettings {
    static constexpr int DesignLeftBtnWidth = 180;

    ScreenRect Bounds;
    TWindowState WindowState = TWindowState::wsNormal;
    int LeftBtnWidth = DesignLeftBtnWidth;
    int LastPagActiv = 0;
    int ScrollPosVert = 0;
    int ScrollPosHorz = 0;
    std::uint32_t PreviewColor = 0;
    TCfgProfNoShow NoShow;
    QString VclStyle;

    // Reads the settings for a form at ppi pixels per inch; the style
    // defaults to the active one.
    void Load(TIniFis& ini, int ppi, const QString& activeStyle);
    // Writes them, pixel sizes measured at ppi pixels per inch.
    void Apply(TIniFis& ini, int ppi) const;
};
