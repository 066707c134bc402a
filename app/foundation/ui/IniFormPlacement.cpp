#include "IniFormPlacement.h"

#include "FormPlacement.h"
#include "Monitors.h"

namespace {

const QString ScaleKey = QStringLiteral("Scale");

} // namespace

void ReadIniFormPlacement(TIniFis* ini, const QString& section, ScreenRect& bounds,
                          TWindowState& windowState) {
    if (!ini)
        return;
    ini->SetFormDPI(
        ini->ReadInteger(section, QStringLiteral("DPI"), Monitors::screenPixelsPerInch()));
    bounds.left = ini->ReadInteger(section, QStringLiteral("Left"), 0);
    bounds.right = ini->ReadInteger(section, QStringLiteral("Right"), 0);
    bounds.top = ini->ReadInteger(section, QStringLiteral("Top"), 0);
    bounds.bottom = ini->ReadInteger(section, QStringLiteral("Bottom"), 0);
    const int state = ini->ReadInteger(section, QStringLiteral("WindowState"), 0);
    windowState = state == 1   ? TWindowState::wsMinimized
                  : state == 2 ? TWindowState::wsMaximized
                               : TWindowState::wsNormal;
    if (ini->ReadInteger(section, ScaleKey, 100) != Monitors::screenScalePercent()) {
        bounds = ScreenRect();
        windowState = TWindowState::wsNormal;
    }
    if (bounds.width() == 0 && bounds.height() == 0) {
        const ProgramForm* mainForm = ProgramForm::mainForm();
        ini->SetFormDPI(mainForm ? mainForm->pixelsPerInch() : GetStartMonitorPPI());
    }
}

void WriteIniFormPlacement(TIniFis* ini, const QString& section, int dpi, const ScreenRect& bounds,
                           TWindowState windowState) {
    if (!ini)
        return;
    ini->SetFormDPI(dpi);
    ini->WriteInteger(section, QStringLiteral("DPI"), dpi);
    ini->WriteInteger(section, QStringLiteral("WindowState"), static_cast<int>(windowState));
    ini->WriteInteger(section, QStringLiteral("Left"), bounds.left);
    ini->WriteInteger(section, QStringLiteral("Right"), bounds.right);
    ini->WriteInteger(section, QStringLiteral("Top"), bounds.top);
    ini->WriteInteger(section, QStringLiteral("Bottom"), bounds.bottom);
    ini->WriteInteger(section, ScaleKey, Monitors::screenScalePercent());
}
