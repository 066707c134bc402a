#include "IniFormPlacement.h"

#include "FormPlacement.h"
#include "Monitors.h"

#include <array>

namespace {

const QString ScaleKey = QStringLiteral("Scale");
// The keys of one placement, in the order they are written.
const std::array<QString, 6> PlacementKeys{QStringLiteral("DPI"),  QStringLiteral("WindowState"),
                                           QStringLiteral("Left"), QStringLiteral("Right"),
                                           QStringLiteral("Top"),  QStringLiteral("Bottom")};

// The key of a placement kept for another display scale: the key's name
// followed by that scale in percent ("Left 200").
QString KeyAtScale(const QString& key, int scalePercent) {
    return key + u' ' + QString::number(scalePercent);
}

// The scale the section's own placement keys were measured at; 100 in files
// written before the scale was kept.
int StoredScale(const TIniFis& ini, const QString& section) {
    return ini.ReadInteger(section, ScaleKey, 100);
}

bool HasPlacement(const TIniFis& ini, const QString& section, int scalePercent) {
    for (const QString& key : PlacementKeys)
        if (ini.ValueExists(section, KeyAtScale(key, scalePercent)))
            return true;
    return false;
}

} // namespace

void ReadIniFormPlacement(TIniFis* ini, const QString& section, ScreenRect& bounds,
                          TWindowState& windowState) {
    if (!ini)
        return;
    const int scale = Monitors::screenScalePercent();
    const bool own = StoredScale(*ini, section) == scale;
    const bool kept = !own && HasPlacement(*ini, section, scale);
    // The placement measured at the display's scale: the section's own keys,
    // or those kept for that scale when another scale wrote last. None for a
    // scale no placement was measured at (its pixels are not the screen's).
    const auto read = [&](const QString& key, int def) {
        if (kept)
            return ini->ReadInteger(section, KeyAtScale(key, scale), def);
        return own ? ini->ReadInteger(section, key, def) : def;
    };
    ini->SetFormDPI(read(PlacementKeys[0], Monitors::screenPixelsPerInch()));
    const int state = read(PlacementKeys[1], 0);
    bounds.left = read(PlacementKeys[2], 0);
    bounds.right = read(PlacementKeys[3], 0);
    bounds.top = read(PlacementKeys[4], 0);
    bounds.bottom = read(PlacementKeys[5], 0);
    windowState = state == 1   ? TWindowState::wsMinimized
                  : state == 2 ? TWindowState::wsMaximized
                               : TWindowState::wsNormal;
    if (bounds.width() == 0 && bounds.height() == 0) {
        const ProgramForm* mainForm = ProgramForm::mainForm();
        ini->SetFormDPI(mainForm ? mainForm->pixelsPerInch() : GetStartMonitorPPI());
    }
}

void WriteIniFormPlacement(TIniFis* ini, const QString& section, int dpi, const ScreenRect& bounds,
                           TWindowState windowState) {
    if (!ini)
        return;
    const int scale = Monitors::screenScalePercent();
    // The placement of the scale that wrote last is kept under that scale's
    // keys, so that going back to it finds the form as it was left there.
    if (const int stored = StoredScale(*ini, section); stored != scale)
        for (const QString& key : PlacementKeys)
            if (ini->ValueExists(section, key))
                ini->WriteString(section, KeyAtScale(key, stored),
                                 ini->ReadString(section, key, QString()));
    for (const QString& key : PlacementKeys)
        ini->DeleteKey(section, KeyAtScale(key, scale));
    ini->SetFormDPI(dpi);
    const int values[] = {
        dpi, static_cast<int>(windowState), bounds.left, bounds.right, bounds.top, bounds.bottom};
    for (std::size_t i = 0; i < PlacementKeys.size(); ++i)
        ini->WriteInteger(section, PlacementKeys[i], values[i]);
    ini->WriteInteger(section, ScaleKey, scale);
}
