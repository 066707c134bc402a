#pragma once

#include "FctStrTypes.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

#include <QString>

class TIniFis;
class TXStringGridCore;

// What a file editor keeps in its section of the settings file: its placement,
// the widths of a grid's data columns and the height or width of a panel.
struct TFileEditorSettings {
    QString Section;
    ScreenRect Bounds;
    TWindowState WindowState = TWindowState::wsNormal;
    TIntegerArray ColWidths; // the data columns, at the form's density
    // A second grid's data columns, kept under a key of their own.
    TIntegerArray SecondColWidths;
    int PanelSize = 0; // 0: none stored

    // Reads the section for a form at ppi pixels per inch; the second grid's
    // widths only with a key for them.
    void Load(TIniFis& ini, const QString& widthsKey, const QString& panelKey, int ppi,
              const QString& secondWidthsKey = QString());
    // Writes it, measured at ppi.
    void Apply(TIniFis& ini, const QString& widthsKey, const QString& panelKey, int ppi,
               const QString& secondWidthsKey = QString()) const;
};

// Every column's width from column 0 on, and the widths put back on a grid.
TIntegerArray AllColumnWidths(const TXStringGridCore& grid);
void SetAllColumnWidths(TXStringGridCore& grid, const TIntegerArray& widths);

// The grid's data column widths, and the widths put back on a grid.
TIntegerArray EditorColumnWidths(const TXStringGridCore& grid);
void SetEditorColumnWidths(TXStringGridCore& grid, const TIntegerArray& widths);
