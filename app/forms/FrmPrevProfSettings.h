#pragma once

#include "PreviewColorSetting.h"

#include <core/PrevProfRules.h>

#include <cstdint>

class TIniFis;

// What the profile preview form keeps between runs, in its section
// "FormPrevProf setting" of the settings file.
struct TPrevProfSettings {
    // The left panel's width at the form's density, kept in its range.
    int ListWidth = PrevProfDesignListWidth;
    bool ViewSchem = false;
    bool ViewDim = false;
    bool NoShowMsgZref = false;
    bool UseZoomSel = true;
    // The preview's background, from the profile options' section.
    std::uint32_t PreviewColor = DefaultPreviewColor;

    // Reads the settings for a form at ppi pixels per inch.
    void Load(const TIniFis& ini, int ppi);
    // Writes what the form keeps, measured at ppi pixels per inch.
    void Apply(TIniFis& ini, int ppi) const;
    // The choices the user made among them (written by Apply too), for an
    // instance that tells the user when they cannot be saved.
    void ApplyUserChoices(TIniFis& ini) const;
};
