#pragma once

#include "XStringGridCore.h"

#include <QString>

#include <vector>

// The layout rules of the data grid's painting and fitting, apart from the
// widget so that they can be checked with any text measurer.

// The longest text a cell paints; a longer one is cut to its first
// MaxPaintedText - 3 characters and "...".
constexpr int MaxPaintedText = 4096;

// The text a cell shows: its stored text, formatted by the column's cell
// format for a valid data cell, or the format's error marker ("#NUM",
// "#RANGE", ...) for an invalid one; cut to MaxPaintedText characters.
QString CellPaintText(const TXStringGridCore& Grid, int ACol, int ARow);
QString CutPaintedText(const QString& Text);

// The horizontal alignment a header text is drawn with: the column's header
// alignment, or left when that is not left and the text (its line-break
// markers turned into breaks with MultiLine) is wider than the column less
// two text insets.
Qt::Alignment HeaderTextAlignment(const TXStringGridCore& Grid, int ACol, const QString& Text,
                                  bool MultiLine);

// How the fixed cells are drawn: plain fills and frames (classic), or the
// style's look of a header section (themed) or a gradient, which the grid
// neither fills nor frames.
enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };

// What a cell is painted with.
struct TCellLook {
    QColor Back;
    QColor Text;
    // The grid fills the background (else the drawing style paints it).
    bool FillBack = true;
    // The grid frames the cell (data cells always, fixed ones when classic).
    bool Framed = true;
};

// Header cells take the column's header colours, fixed-column cells the
// grid's fixed colour and the column's font colour, data cells the column's
// colours; a selected cell the highlight and, except in the gradient style,
// the highlight text colour.
TCellLook CellLook(const TXStringGridCore& Grid, int ACol, int ARow, bool Selected,
                   TGridDrawingStyle Style);

// Whether the translucent highlight covers the cell: the cursor column's
// cells in the fixed rows (goExHilightColTitle), and the cursor row's cells
// in the fixed columns, or in data columns other than the cursor column
// while the selection is one cell (goExHilightRow).
bool HighlightOverlayApplies(const TXStringGridCore& Grid, int ACol, int ARow);

// The image a cell of an image column shows: the position of its text among
// the column's image texts when there are any (-1 for none), else the
// column's image index.
int CellImageIndex(const TXStringGridCore& Grid, int ACol, int ARow);

// Row 0's height for NoTextLines lines of a text height of TextHeight.
int FirstRowHeightFor(int TextHeight, int NoTextLines, int PPI);

// The widths AutoFitToWindow gives the data columns for an available width
// (already less the fixed columns and the scroll bar); empty when the data
// columns' widths + 1 sum to 0 or less (nothing is changed then).
std::vector<int> WindowFitWidths(const TXStringGridCore& Grid, int Available);

// The widths ResizeColumns gives the columns from FirstCol on: the widest
// formatted text + 4 px for each column with a text, the others unchanged,
// then the columns widened by 2 px in turn while the total stays below
// BestSize. The widening stops when no column is there to widen.
std::vector<int> ResizedColumnWidths(const TXStringGridCore& Grid, int FirstCol, int BestSize);

// Sum over all rows (columns) of height (width) + L, plus L; L is 1 px scaled.
int GridMaxHeight(const TXStringGridCore& Grid);
int GridMaxWidth(const TXStringGridCore& Grid);
