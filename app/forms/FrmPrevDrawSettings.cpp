/*
 * Moves the sheet arrangement form's state between the settings file and the struct. One section
 * holds the placement, list width and start page; the preview colour is read on loading but not
 * written back.
 */
#include "FrmPrevDrawSettings.h"

#include "IniFormPlacement.h"
#include "MyIniFis.h"
#include "PreviewColorSetting.h"

namespace {

const QString SettingsSection = QStringLiteral("FormPrevDraw setting");

} // namespace

void TPrevDrawSettings::Load(TIniFis& ini, int ppi) {
    ReadIniFormPlacement(&ini, SettingsSection, Bounds, WindowState);
    // The stored width is converted to ppi first and clamped afterwards, so the result stays in
    // range.
    ListWidth = ClampListWidth(ini.ReadIntegerScaled(SettingsSection, QStringLiteral("ListWidth"),
                                                     PrevDrawDesignListWidth, ppi, ini.FormDPI()));
    PageStart = ini.ReadString(SettingsSection, QStringLiteral("PageStart"), QStringLiteral("1"));
    PreviewColor = ReadPreviewColor(ini);
}

void TPrevDrawSettings::Apply(TIniFis& ini, int ppi) const {
    WriteIniFormPlacement(&ini, SettingsSection, ppi, Bounds, WindowState);
    ini.WriteInteger(SettingsSection, QStringLiteral("ListWidth"), ListWidth);
    ApplyUserChoices(ini);
}

void TPrevDrawSettings::ApplyUserChoices(TIniFis& ini) const {
    ini.WriteString(SettingsSection, QStringLiteral("PageStart"), PageStart);
}
