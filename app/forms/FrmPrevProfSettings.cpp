/*
 * Loads the profile preview's settings from one section of the settings file and writes them back.
 * The list width is a pixel count, so it is stored with the density it was measured at and
 * rescaled on loading. The preview colour is only read here, through ReadPreviewColor; Apply
 * leaves it alone.
 */
#include "FrmPrevProfSettings.h"

#include "MulDiv.h"
#include "MyIniFis.h"
#include "PreviewColorSetting.h"
#include "ProgramForm.h"

#include <algorithm>

namespace {

const QString Section = QStringLiteral("FormPrevProf setting");

} // namespace

void TPrevProfSettings::Load(const TIniFis& ini, int ppi) {
    // The width was stored at the density of "DPI"; without one, the design's.
    const int storedPpi = ini.ReadInteger(Section, QStringLiteral("DPI"), ppi);
    const int stored = ini.ReadInteger(Section, QStringLiteral("ListWidth"), 0);
    // A width of 300 stored at 96 and loaded at 144 becomes 450. A missing, zero or negative
    // width, or a stored density not above zero, gives the design width instead.
    const int width = stored > 0 && storedPpi > 0
                          ? MulDiv(stored, ppi, storedPpi)
                          : MulDiv(PrevProfDesignListWidth, ppi, ProgramForm::DesignPixelsPerInch);
    // The limits are scaled to ppi as well, because width is already in pixels of that density.
    ListWidth =
        std::clamp(width, MulDiv(PrevProfMinListWidth, ppi, ProgramForm::DesignPixelsPerInch),
                   MulDiv(PrevProfMaxListWidth, ppi, ProgramForm::DesignPixelsPerInch));
    ViewSchem = ini.ReadBool(Section, QStringLiteral("ViewSchem"), false);
    ViewDim = ini.ReadBool(Section, QStringLiteral("ViewDim"), false);
    NoShowMsgZref = ini.ReadBool(Section, QStringLiteral("NoShowMsgZref"), false);
    UseZoomSel = ini.ReadBool(Section, QStringLiteral("UseZoomSel"), true);
    PreviewColor = ReadPreviewColor(ini);
}

void TPrevProfSettings::Apply(TIniFis& ini, int ppi) const {
    ini.WriteInteger(Section, QStringLiteral("DPI"), ppi);
    ini.WriteInteger(Section, QStringLiteral("ListWidth"), ListWidth);
    ini.WriteBool(Section, QStringLiteral("ViewSchem"), ViewSchem);
    ini.WriteBool(Section, QStringLiteral("ViewDim"), ViewDim);
    ini.WriteBool(Section, QStringLiteral("UseZoomSel"), UseZoomSel);
    ApplyUserChoices(ini);
}

void TPrevProfSettings::ApplyUserChoices(TIniFis& ini) const {
    ini.WriteBool(Section, QStringLiteral("NoShowMsgZref"), NoShowMsgZref);
}
