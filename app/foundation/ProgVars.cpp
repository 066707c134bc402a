/*
 * Brings the saved window placements in a settings file to the present screen density. The density
 * stored there is compared with the live one; when they differ, the new one is stored and the
 * edges of six form sections are rescaled, while a seventh section gets no more than a density
 * key. Sections that do not exist are not created.
 */
#include "ProgVars.h"

#include "MyIniFis.h"
#include "ScreenDensity.h"

namespace {

const QString generalSection = QStringLiteral("General setting");
const QString screenDpiKey = QStringLiteral("ScreenDpi");
const QString dpiKey = QStringLiteral("DPI");

// An existing value is kept, and the section check comes first so that the write cannot create a
// section for a form that never saved one.
void addDpiWhenMissing(TIniFis& ini, const QString& section, int dpi) {
    if (ini.SectionExists(section) && !ini.ValueExists(section, dpiKey))
        ini.WriteInteger(section, dpiKey, dpi);
}

void rescaleSection(TIniFis& ini, const QString& section, int newDpi, int oldDpi) {
    if (!ini.SectionExists(section))
        return;
    for (const char* edge : {"Left", "Right", "Top", "Bottom"})
        ini.ChangeIntegerScale(section, QString::fromLatin1(edge), newDpi, oldDpi);
    addDpiWhenMissing(ini, section, oldDpi);
}

} // namespace

void RescaleIniFormPositions(const QString& fileName) {
    TIniFis ini(fileName, false, true);
    // A file without the key counts as 96: on a 96 screen nothing changes, on a 120 screen the
    // edges are rescaled from 96 to 120.
    const int oldDpi = ini.ReadInteger(generalSection, screenDpiKey, 96);
    const int newDpi = ScreenPixelsPerInch();
    if (newDpi == oldDpi) {
        ini.SetOnlyRead(true); // nothing to write
        return;
    }
    ini.WriteInteger(generalSection, screenDpiKey, newDpi);
    for (const char* section : {"FormCfgProf setting", "FormRapPct setting", "FormEditRtb setting"})
        rescaleSection(ini, QString::fromLatin1(section), newDpi, oldDpi);
    addDpiWhenMissing(ini, QStringLiteral("FormPrevProf setting"), oldDpi);
    for (const char* section :
         {"FormPrevDraw setting", "FormEditCod setting", "FormEditLay setting"})
        rescaleSection(ini, QString::fromLatin1(section), newDpi, oldDpi);
}
