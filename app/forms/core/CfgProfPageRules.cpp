/*
 * Answers three questions about the options form's controls from constant tables keyed by object
 * name: which controls are enabled, what a change to one of them refreshes, and which heading
 * starts at it. The enabled states are worked out from the check boxes' values alone, in one pass
 * over the rules in table order, so a rule can build on the results of earlier ones. The other
 * lookups are linear searches that compare the whole name, case included, and give null when there
 * is no row. Nothing here touches a widget or keeps state between calls; the caller applies the
 * results.
 */
#include "CfgProfPageRules.h"

#include <array>

namespace {

// Shared by the seven rules of the mark's settings, so they all follow the same check box.
constexpr std::string_view MarkCheck = "CheckBoxPL_DrawMark";

// Each row names a control, the check box it depends on and the tick state that enables it. Order
// matters where a dependent control is itself a check box: its own row must stand before the rows
// that depend on it. CheckBoxPT_OptAranjTaieLng is such a case, first set from
// CheckBoxPT_OptAranjLngFix and then read for EditRealPT_OptAranjTaieLng. Two rows with opposite
// states on one check box make a pair of which exactly one is enabled, as with
// CheckBoxPL_DateTabKm3D.
constexpr std::array EnableRules{
    TCfgEnableRule{"EditRealPL_DateTabDistMinLin", "CheckBoxPL_DateTabDistMinLin", true},
    TCfgEnableRule{"CheckBoxPL_DateTabOrgDistCumIncl", "CheckBoxPL_DateTabKm3D", true},
    TCfgEnableRule{"CheckBoxPL_DateTabOrgDistCumOriz", "CheckBoxPL_DateTabKm3D", false},
    TCfgEnableRule{"EditRealPL_OptAranjDimBanda", "CheckBoxPL_OptAranjIsBanda", true},
    TCfgEnableRule{"EditRealPL_OptAranjDimSplit", "CheckBoxPL_OptAranjIsSplit", true},
    TCfgEnableRule{"ColorBoxPL_DrawMarkCul", MarkCheck, true},
    TCfgEnableRule{"ComboBoxPL_DrawMarkFont", MarkCheck, true},
    TCfgEnableRule{"EditRealPL_DrawMarkHtxt", MarkCheck, true},
    TCfgEnableRule{"EditRealPL_DrawMarkWtxt", MarkCheck, true},
    TCfgEnableRule{"EditPL_DrawMarkTxtStart", MarkCheck, true},
    TCfgEnableRule{"EditPL_DrawMarkTxtEnd", MarkCheck, true},
    TCfgEnableRule{"EditRealPL_DrawMarkDist", MarkCheck, true},
    TCfgEnableRule{"EditRealPT_DateTabDistMinLin", "CheckBoxPT_DateTabDistMinLin", true},
    TCfgEnableRule{"CheckBoxPT_DateTabOrgAxDistMinLin", "CheckBoxPT_DateTabDistMinLin", true},
    TCfgEnableRule{"CheckBoxPT_DateTabDistCumNeg", "CheckBoxPT_DateTabOrgDistAx", true},
    TCfgEnableRule{"EditRealPT_OptAranjLngFix", "CheckBoxPT_OptAranjLngFix", true},
    TCfgEnableRule{"CheckBoxPT_OptAranjTaieLng", "CheckBoxPT_OptAranjLngFix", false},
    TCfgEnableRule{"EditRealPT_OptAranjTaieLng", "CheckBoxPT_OptAranjTaieLng", true},
    // The units page.
    TCfgEnableRule{"EditUM_DenHm", "CheckBoxUM_UseHm", true},
    TCfgEnableRule{"EditRealUM_FactHmToM", "CheckBoxUM_UseHm", true},
};

using S = TCfgSample;

// A change refreshing the page's sample with its settings.
constexpr TCfgRefreshRule Settings(std::string_view control, TCfgSample sample) {
    // Filled by position, so control and sample must stay the first two members of the rule; the
    // other members keep their defaults.
    return {control, sample};
}
// A check box or the alignment: the enabling rules first.
constexpr TCfgRefreshRule Clicked(std::string_view control, TCfgSample sample, bool zoom = false) {
    // The dependencies flag is what sets this apart from Settings. A check box that an enabling
    // rule of the profile pages reads needs it, or its dependent controls would keep their old
    // state after a click.
    return {.control = control, .sample = sample, .dependencies = true, .zoomToExtents = zoom};
}

// One row per control, since the search stops at the first match and a second row for the same
// name would never be reached. The two check boxes for the band and the split zoom to extents just
// as their size edits do. CheckBoxPT_EtiDrawKm is listed through Settings because no enabling rule
// depends on it.
constexpr std::array RefreshMatrix{
    // Page 1.
    Settings("ComboBoxPL_CapTabFont", S::Longitudinal),
    Settings("ComboBoxPL_DateTabFont", S::Longitudinal),
    TCfgRefreshRule{
        .control = "ComboBoxPL_DrawMarkFont", .sample = S::Longitudinal, .markFontFlags = true},
    Settings("ColorBoxPL_CapTabCulDN", S::Longitudinal),
    Settings("ColorBoxPL_ObjCul", S::Longitudinal),
    Settings("ColorBoxPL_CulLinSect", S::Longitudinal),
    Settings("ColorBoxPL_DrawMarkCul", S::Longitudinal),
    Settings("SpinEditPL_DateTabNrZecCote", S::Longitudinal),
    Settings("SpinEditPL_DateTabNrZecDist", S::Longitudinal),
    Settings("EditPL_CapTabNumeProf", S::Longitudinal),
    Settings("EditPL_ObjDenLmb1", S::Longitudinal),
    Settings("EditPL_ObjDenLmb2", S::Longitudinal),
    TCfgRefreshRule{
        .control = "EditPL_ObjCodId", .sample = S::Longitudinal, .objectCodeExample = true},
    Settings("EditPL_DateTabBlocDecliv", S::Longitudinal),
    TCfgRefreshRule{
        .control = "EditPL_DrawMarkTxtStart", .sample = S::Longitudinal, .markFontFlags = true},
    TCfgRefreshRule{
        .control = "EditPL_DrawMarkTxtEnd", .sample = S::Longitudinal, .markFontFlags = true},
    Settings("EditRealPL_ScLng", S::Longitudinal),
    Settings("EditRealPL_ScCote", S::Longitudinal),
    Settings("EditRealPL_CapTabDim", S::Longitudinal),
    Settings("EditRealPL_DateTabDifDecliv", S::Longitudinal),
    Settings("EditRealPL_OptAranjDistProfO", S::Longitudinal),
    TCfgRefreshRule{
        .control = "EditRealPL_OptAranjDimBanda", .sample = S::Longitudinal, .zoomToExtents = true},
    TCfgRefreshRule{
        .control = "EditRealPL_OptAranjDimSplit", .sample = S::Longitudinal, .zoomToExtents = true},
    Settings("EditRealPL_DrawMarkHtxt", S::Longitudinal),
    Settings("EditRealPL_DrawMarkWtxt", S::Longitudinal),
    Settings("EditRealPL_DateTabDistMinLin", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabOptVertTxt", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabForceW", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabDistMinLin", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabDstSectObj", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabKm3D", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabOrgDistCumIncl", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabOrgDistCumOriz", S::Longitudinal),
    Clicked("CheckBoxPL_DateTabDrawCod", S::Longitudinal),
    Clicked("CheckBoxCheckBoxPL_DrawObjUp", S::Longitudinal),
    Clicked("CheckBoxCheckBoxPL_DrawObjDown", S::Longitudinal),
    Clicked("RadioGroupPL_OptAranjAlign", S::Longitudinal),
    Clicked("CheckBoxPL_OptAranjIsBanda", S::Longitudinal, true),
    Clicked("CheckBoxPL_OptAranjIsSplit", S::Longitudinal, true),
    Clicked("CheckBoxPL_DrawMark", S::Longitudinal),
    TCfgRefreshRule{.control = "EditPL_TipLinSect", .sample = S::Longitudinal, .onLeave = true},
    TCfgRefreshRule{
        .control = "ComboBoxPL_CapTabLimba", .sample = S::Longitudinal, .recaptionBands = true},
    // Page 2.
    Settings("ComboBoxPT_CapTabFont", S::CrossSection),
    Settings("ComboBoxPT_DateTabFont", S::CrossSection),
    Settings("ColorBoxPT_CapTabCulDN", S::CrossSection),
    Settings("ColorBoxPT_CulLinSectProf", S::CrossSection),
    Settings("ColorBoxPT_CulLinCnxProf", S::CrossSection),
    Settings("SpinEditPT_DateTabNrZecCote", S::CrossSection),
    Settings("SpinEditPT_DateTabNrZecDist", S::CrossSection),
    Settings("EditPT_CapTabNumeProf", S::CrossSection),
    Settings("EditRealPT_ScLng", S::CrossSection),
    Settings("EditRealPT_ScCote", S::CrossSection),
    Settings("EditRealPT_CapTabDim", S::CrossSection),
    Settings("EditRealPT_OptAranjLngFix", S::CrossSection),
    Settings("EditRealPT_OptAranjTaieLng", S::CrossSection),
    Settings("EditRealPT_DateTabDistMinLin", S::CrossSection),
    Clicked("CheckBoxPT_CapTabDrawKm", S::CrossSection),
    Clicked("CheckBoxPT_DateTabOptVertTxt", S::CrossSection),
    Clicked("CheckBoxPT_DateTabForceW", S::CrossSection),
    Clicked("CheckBoxPT_DateTabDistMinLin", S::CrossSection),
    Clicked("CheckBoxPT_DateTabOrgAxDistMinLin", S::CrossSection),
    Clicked("CheckBoxPT_DateTabDistPrtNeg", S::CrossSection),
    Clicked("CheckBoxPT_DateTabOrgDistAx", S::CrossSection),
    Clicked("CheckBoxPT_DateTabDistCumNeg", S::CrossSection),
    Clicked("CheckBoxPT_DateTabDrawCod", S::CrossSection),
    Clicked("RadioGroupPT_OptAranjAlign", S::CrossSection),
    Clicked("CheckBoxPT_OptAranjLngFix", S::CrossSection),
    Clicked("CheckBoxPT_OptAranjTaieLng", S::CrossSection),
    TCfgRefreshRule{.control = "EditPT_TipLinSectProf", .sample = S::CrossSection, .onLeave = true},
    TCfgRefreshRule{.control = "EditPT_TipLinCnxProf", .sample = S::CrossSection, .onLeave = true},
    TCfgRefreshRule{
        .control = "ComboBoxPT_CapTabLimba", .sample = S::CrossSection, .recaptionBands = true},
    Settings("ComboBoxPT_EtiFont", S::CrossSectionLabels),
    Settings("EditRealPT_EtiWtxt", S::CrossSectionLabels),
    Settings("CheckBoxPT_EtiDrawKm", S::CrossSectionLabels),
    Settings("EditPT_TipLinSectPlan", S::CrossSectionLabels),
};

// The first control of each section of the profile pages.
struct TCfgSection {
    // The key of the section: if another control becomes the first one, this name has to change
    // with it.
    std::string_view firstControl;
    // Not unique: "Cap tabel", for example, heads a section on both profile pages, so a section
    // can't be identified by its heading.
    const char* heading;
};
// The order of the rows doesn't affect the result, as each first control occurs once.
constexpr std::array Sections{
    TCfgSection{"EditRealPL_ScLng", "Scara profile longitudinale"},
    TCfgSection{"ComboBoxPL_CapTabFont", "Cap tabel"},
    TCfgSection{"ComboBoxPL_DateTabFont", "Date tabel"},
    TCfgSection{"ColorBoxPL_ObjCul", "Obiecte"},
    TCfgSection{"SpinEditPL_OptAranjNrCol", "Optiuni aranjare profile longitudinale"},
    TCfgSection{"EditPL_TipLinSect", "Tipuri de linii utilizate"},
    TCfgSection{"CheckBoxPL_DrawMark", "Deseneaza marcajul de inceput si sfarsit proiect"},
    TCfgSection{"EditRealPT_ScLng", "Scara profile transversale"},
    TCfgSection{"ComboBoxPT_CapTabFont", "Cap tabel"},
    TCfgSection{"ComboBoxPT_DateTabFont", "Date tabel"},
    TCfgSection{"SpinEditPT_OptAranjNrCol", "Optiuni aranjare profile transversale"},
    TCfgSection{"EditPT_TipLinSectProf", "Tipuri de linii utilizate"},
    TCfgSection{"ComboBoxPT_EtiFont", "Etichete in plan"},
};

} // namespace

// The text returned is a string literal, valid for the whole run and not to be freed.
const char* CfgSectionHeading(std::string_view control) {
    for (const TCfgSection& section : Sections)
        if (section.firstControl == control)
            return section.heading;
    // The usual result: a control inside a section, not at its start, has no heading.
    return nullptr;
}

// The span views a constant table with static lifetime, so it can be kept without copying.
std::span<const TCfgEnableRule> CfgEnableRules() {
    return EnableRules;
}

// The result holds only controls that have a rule; one that is absent is not governed here and
// must not be taken as disabled. With CheckBoxPL_DateTabKm3D ticked,
// CheckBoxPL_DateTabOrgDistCumIncl comes out true and CheckBoxPL_DateTabOrgDistCumOriz false;
// unticked, the two swap.
QHash<QString, bool> CfgEnabledControls(const TCfgControlValues& values) {
    QHash<QString, bool> enabled;
    for (const TCfgEnableRule& rule : EnableRules) {
        const QString check = QString::fromLatin1(rule.check);
        // A disabled check box counts as unticked, whatever its value. With both
        // CheckBoxPT_OptAranjLngFix and CheckBoxPT_OptAranjTaieLng ticked, the second is disabled
        // by the first, so EditRealPT_OptAranjTaieLng is disabled too. A check box without an
        // earlier rule counts as enabled, and one missing from the values reads as unticked.
        const bool ticked = values.value(check).toBool() && enabled.value(check, true);
        // Comparing the two states serves both kinds of rule: unticked with whenTicked false gives
        // true. Storing the result at once is what lets later rows see it.
        enabled.insert(QString::fromLatin1(rule.control), ticked == rule.whenTicked);
    }
    return enabled;
}

std::span<const TCfgRefreshRule> CfgRefreshMatrix() {
    return RefreshMatrix;
}

// The pointer leads into the constant table and stays valid. Null means that the control has no
// refresh rule, so callers must test it before reading the flags.
const TCfgRefreshRule* FindCfgRefresh(std::string_view control) {
    for (const TCfgRefreshRule& rule : RefreshMatrix)
        if (rule.control == control)
            return &rule;
    return nullptr;
}
