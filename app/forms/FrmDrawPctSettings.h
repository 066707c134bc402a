#pragma once

#include "FrmEditSettings.h"

class TIniFis;

// What the point drawing form keeps in its section "FormRapPct setting" of
// the settings file: its placement, the grid's data column widths
// ("GridPntRap") and the open dialog's filter index ("LastFilterIndex").
struct TDrawPctSettings {
    TDrawPctSettings() { Form.Section = QStringLiteral("FormRapPct setting"); }

    TFileEditorSettings Form;
    int LastFilterIndex = 2;

    void Load(TIniFis& ini, int ppi);
    void Apply(TIniFis& ini, int ppi) const;
};
