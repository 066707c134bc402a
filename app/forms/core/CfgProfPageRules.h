#pragma once

#include "CfgProfFields.h"

#include <QHash>
#include <QString>

#include <span>
#include <string_view>

// The two profile pages of the options form without their widgets: which
// check box enables which control, and which change refreshes which sample
// drawing. The form applies both tables; the tests read them.

// A control enabled only while a check box is ticked (whenTicked) or not
// ticked, the check box itself being enabled.
struct TCfgEnableRule {
    std::string_view control;
    std::string_view check;
    bool whenTicked;
};
std::span<const TCfgEnableRule> CfgEnableRules();
// The enabled state of every control the rules name, from the controls'
// values (rules later in the table see the states of earlier ones).
QHash<QString, bool> CfgEnabledControls(const TCfgControlValues& values);

// The heading of the section a control opens on its page, or null.
const char* CfgSectionHeading(std::string_view control);

// The sample drawings of the profile pages.
enum class TCfgSample {
    Longitudinal,       // page 1
    CrossSection,       // page 2
    CrossSectionLabels, // the plan labels of page 2
};

// What a change of a control refreshes.
struct TCfgRefreshRule {
    std::string_view control;
    TCfgSample sample;
    bool onLeave = false;       // when the control is left, not at each change
    bool dependencies = false;  // the enabling rules are applied first
    bool markFontFlags = false; // the mark texts' font flags are computed again
    bool zoomToExtents = false; // the sample is zoomed to its extents after
    bool objectCodeExample = false;
    bool recaptionBands = false; // the page's band names in the chosen language
};
// Every control whose change refreshes a sample at once; the others reach
// the samples with the next refresh.
std::span<const TCfgRefreshRule> CfgRefreshMatrix();
const TCfgRefreshRule* FindCfgRefresh(std::string_view control);
