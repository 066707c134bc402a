/*
 * Carries a file editor's window placement, column widths and panel size between the settings file
 * and the form. Load reads column widths and panel size over what the structure already holds, so
 * values set beforehand act as defaults; Apply writes the same keys back. Section must be set
 * before either call. The free functions move widths between a list and a grid.
 */
#include "FrmEditSettings.h"

#include "IniFormPlacement.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "XStringGridCore.h"

namespace {

// The stored widths that are set replace those given.
void ReadColumnWidths(TIniFis& ini, const QString& section, const QString& key, int ppi, int stored,
                      TIntegerArray& widths) {
    // Zero marks a width as not stored: with 80 and 120 given and 0 and 95 read, the result is 80
    // and 95. The given list also sets how many widths are taken, so an empty ColWidths receives
    // none.
    TIntegerArray read;
    for (int i = 0; i < widths.size(); ++i)
        read.append(0);
    ini.ReadIntItems(section, key, ppi, stored, read);
    for (int i = 0; i < read.size() && i < widths.size(); ++i) {
        if (read[i] > 0)
            widths[i] = read[i];
    }
}

} // namespace

void TFileEditorSettings::Load(TIniFis& ini, const QString& widthsKey, const QString& panelKey,
                               int ppi, const QString& secondWidthsKey) {
    ReadIniFormPlacement(&ini, Section, Bounds, WindowState);
    // A file without a stored density counts as measured at the form's own.
    const int stored = ini.FormDPI() > 0 ? ini.FormDPI() : ppi;
    ReadColumnWidths(ini, Section, widthsKey, ppi, stored, ColWidths);
    if (!secondWidthsKey.isEmpty())
        ReadColumnWidths(ini, Section, secondWidthsKey, ppi, stored, SecondColWidths);
    if (!panelKey.isEmpty())
        PanelSize = ini.ReadIntegerScaled(Section, panelKey, PanelSize, ppi, stored);
}

void TFileEditorSettings::Apply(TIniFis& ini, const QString& widthsKey, const QString& panelKey,
                                int ppi, const QString& secondWidthsKey) const {
    WriteIniFormPlacement(&ini, Section, ppi, Bounds, WindowState);
    ini.WriteIntItems(Section, widthsKey, ColWidths);
    if (!secondWidthsKey.isEmpty())
        ini.WriteIntItems(Section, secondWidthsKey, SecondColWidths);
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

// Column 0 is left out, so widths[0] belongs to column 1. Zero or negative entries and columns
// past the list's end keep the grid's width.
void SetEditorColumnWidths(TXStringGridCore& grid, const TIntegerArray& widths) {
    for (int col = 1; col < grid.ColCount() && col - 1 < widths.size(); ++col) {
        if (widths[col - 1] > 0)
            grid.SetColWidths(col, widths[col - 1]);
    }
}
