#pragma once

#include "XStringGrid.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class FormBuilder;
class ProgramForm;
class QMenu;
class QObject;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;
class TVirtualImageList;

// What the three file editors share: their grids (a numbering column 0, the
// data columns from 1, one header row), the rows as arrays of cell texts, the
// row tool bar and the grid menu.

// Columns, titles, design widths scaled to ppi, the table font and a header
// of two lines.
void SetUpEditorGrid(TXStringGrid& grid, const QStringList& titles, const std::vector<int>& widths,
                     int ppi);

template <std::size_t N>
QList<std::array<QString, N>> EditorGridRows(const TXStringGridCore& grid) {
    QList<std::array<QString, N>> rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
        std::array<QString, N> cells;
        for (std::size_t col = 0; col < N; ++col)
            cells[col] = grid.Cells(int(col) + 1, row);
        rows.append(cells);
    }
    return rows;
}

// Replaces the data rows (at least one, empty) and puts the cursor on row 1.
template <std::size_t N>
void SetEditorGridRows(TXStringGridCore& grid, const QList<std::array<QString, N>>& rows) {
    grid.ClearAllCells(false, false, true, true);
    grid.SetRowCount(1 + std::max<int>(1, int(rows.size())));
    for (int row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < N; ++col)
            grid.SetCells(int(col) + 1, row + 1, rows[row][col]);
    }
    grid.RenumColumn(0);
    grid.FocusCell(1, 1);
}

// The row tool bar: add, delete, move up, move down (named Prefix + "Add",
// "Del", "MoveUp", "MoveDown"), with the data module's images and the hints;
// all but Add disabled.
struct EditorRowButtons {
    QToolBar* Bar = nullptr;
    std::array<QToolButton*, 4> Buttons{};
};
EditorRowButtons MakeEditorRowButtons(const FormBuilder& make, const char* barName,
                                      const char* prefix, const std::array<QString, 4>& hints);
// Wires the buttons to the editor's actions: add, delete, and a move by -1
// (up) or +1 (down), each run in the context of `owner`.
void ConnectEditorRowButtons(const EditorRowButtons& buttons, QObject* owner,
                             std::function<void()> add, std::function<void()> del,
                             std::function<void(int)> move);
// Enables the buttons by the grid's tests for the row.
void UpdateEditorRowButtons(const EditorRowButtons& buttons, const TXStringGridCore& grid, int row,
                            bool allowed = true);

// The grid menu's changes of cells.
enum class EditorGridEdit { Cut, Paste, Delete };
// Runs one change of the grid menu on its grid: `edit` changes the cells; the
// owner may check before and after it, or leave it unrun.
using EditorGridEditRunner =
    std::function<void(TXStringGrid& grid, EditorGridEdit kind, const std::function<void()>& edit)>;

// The grid menu "PopupMenuGrid" of the grids: Cut1, Copy1, Paste1, Delete1,
// Selectall1 with their keys, acting on the grid `target` answers (nothing
// while it answers none) and enabled by its tests when the menu opens; each
// cut, paste and delete runs through `runEdit` when it is set.
QMenu* MakeEditorGridMenu(const FormBuilder& make, const std::vector<TXStringGrid*>& grids,
                          std::function<TXStringGrid*()> target,
                          const std::array<QString, 5>& captions,
                          EditorGridEditRunner runEdit = {});
// Find1 (Ctrl+F), FindNext1 (F3) and Replace1 (Ctrl+H) and a separator put
// before the menu's items, opening the find and replace window on the grid
// `target` answers; Replace1 enabled while that grid allows editing.
void AddEditorGridFindItems(QMenu* menu, std::function<TXStringGrid*()> target,
                            const std::array<QString, 3>& captions);

// The row buttons take the images of the two lists (enabled, disabled), in
// the order add, delete, move up, move down, at the lists' size.
void SetEditorRowImages(const EditorRowButtons& buttons, const TVirtualImageList& images,
                        const TVirtualImageList& disabled);
// Draws the editor's images for a pixel density: the row buttons' add,
// delete and move images (and their disabled look) and, when there is a
// menu, the images of its Cut1, Copy1, Paste1 and Delete1 from the common
// images; each list at its design size scaled from the design density.
// Without the data module the buttons keep their texts.
void ScaleEditorImages(const std::vector<const EditorRowButtons*>& bars, QMenu* menu, int ppi);
// The list's images at its design size scaled from the design density to ppi.
QList<QPixmap> ScaledEditorImages(const TVirtualImageList& design, int ppi);

// The editor's look under the active style at a density: the screen fonts
// (the window font's size for menus and messages, the option font's for
// hints), the grids' style colours, drawn themed under a custom style and
// classic under the desktop's, and the splitter (may be none) in the style's
// frame colour.
void StyleEditorForm(int ppi, int windowFontSize, const std::vector<TXStringGrid*>& grids,
                     QSplitter* splitter);
// The row tool bar one pixel higher than its buttons.
void FitEditorRowBar(const EditorRowButtons& buttons);

// Moves the form to another density: `adjust` (the form's images and
// colours for a density) runs before the scaling when the density gets lower
// and after it in every case; the form's grids scale their fonts, column
// widths and row heights with it; nothing for the same or no density.
void ChangeEditorDensity(ProgramForm& form, int toPPI, const std::function<void(int)>& adjust);
