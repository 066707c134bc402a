#include "FrmEditSettings.h"

#include "IniFormPlacement.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "XStringGridCore.h"

void TFileEditorSettings::Load(TIniFis& ini, const QString& widthsKey, const QString& panelKey,
                               int ppi) {
    ReadIniFormPlacement(&ini, Section, Bounds, WindowState);
    const int stored = ini.FormDPI() > 0 ? ini.FormDPI() : ppi;
    TIntegerArray widths;
    for (int i = 0; i < ColWidths.size(); ++i)
        widths.append(0);
    ini.ReadIntItems(Section, widthsKey, ppi, stored, widths);
    for (int i = 0; i < widths.size() && i < ColWidths.size(); ++i) {
        if (widths[i] > 0)
            ColWidths[i] = widths[i];
    }
    if (!panelKey.isEmpty())
        PanelSize = ini.ReadIntegerScaled(Section, panelKey, PanelSize, ppi, stored);
}

void TFileEditorSettings::Apply(TIniFis& ini, const QString& widthsKey, const QString& panelKey,
                                int ppi) const {
    WriteIniFormPlacement(&ini, Section, ppi, Bounds, WindowState);
    ini.WriteIntItems(Section, widthsKey, ColWidths);
    if (!panelKey.isEmpty())
        ini.WriteInteger(Section, panelKey, PanelSize);
}

TIntegerArray AllColumnWidths(const TXStringGridCore& grid) {
    TIntegerArray widths;
    for (int col = 0; col < grid.ColCount(); ++col)
        widths.append(grid.ColWidths(col));
    return widths;
}

void SetAllColumnWidths(TXStringGridCore& grid, const TIntegerArray& widths) {
    for (int col = 0; col < grid.ColCount() && col < widths.size(); ++col)
        if (widths[col] > 0)
            grid.SetColWidths(col, widths[col]);
}

TIntegerArray EditorColumnWidths(const TXStringGridCore& grid) {
    TIntegerArray widths;
    for (int col = 1; col < grid.ColCount(); ++col)
        widths.append(grid.ColWidths(col));
    return widths;
}

void SetEditorColumnWidths(TXStringGridCore& grid, const TIntegerArray& widths) {
    for (int col = 1; col < grid.ColCount() && col - 1 < widths.size(); ++col) {
        if (widths[col - 1] > 0)
            grid.SetColWidths(col, widths[col - 1]);
    }
}
