#pragma once

#include "PreviewColorSetting.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

#include <core/OptAranjRules.h>
#include <core/PrevDrawRules.h>

#include <QString>

#include <cstdint>

class TIniFis;

// What the sheet arrangement form keeps between runs, in its section
// "FormPrevDraw setting" of the settings file, and the choice dialog's
// position, which it keeps for the run only.
struct TPrevDrawSettings {
    ScreenRect Bounds;
    TWindowState WindowState = TWindowState::wsNormal;
    // The left panel's width at the form's density, kept in its range.
    int ListWidth = PrevDrawDesignListWidth;
    QString PageStart = QStringLiteral("1");
    // The preview's background, from the profile options' section.
    std::uint32_t PreviewColor = DefaultPreviewColor;
    TOptAranjSettings OptAranj;

    // Reads the settings for a form at ppi pixels per inch.
    void Load(TIniFis& ini, int ppi);
    // Writes what the form keeps, measured at ppi pixels per inch.
    void Apply(TIniFis& ini, int ppi) const;
    // The choices the user made among them (written by Apply too), for an
    // instance that tells the user when they cannot be saved.
    void ApplyUserChoices(TIniFis& ini) const;
};
