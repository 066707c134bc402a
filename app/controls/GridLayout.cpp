/*
 * Works out from a grid core's cells, columns and sizes what is painted and how wide or high
 * things become, returning values and leaving the grid as it is. Cell painting draws on the text,
 * alignment, look, overlay and image rules, which treat rows below FixedRows and columns below
 * FixedCols as fixed cells. The fitting rules take pixel sizes from the grid's own measurer and
 * scale their paddings to its PPI. Their results are proposals: a caller has to write the widths
 * or heights back itself.
 */
#include "GridLayout.h"

#include "CellEditor.h"
#include "GridColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A text of 5000 characters becomes 4093 characters plus the three dots, exactly 4096. A text
// already cut therefore passes through a second call unchanged.
QString CutPaintedText(const QString& Text) {
    if (Text.size() <= MaxPaintedText)
        return Text;
    return Text.left(MaxPaintedText - 3) + QStringLiteral("...");
}

QString CellPaintText(const TXStringGridCore& Grid, int ACol, int ARow) {
    QString Text = CutPaintedText(Grid.Cells(ACol, ARow));
    // Empty cells, fixed cells and columns without a column item bypass the cell format, so a
    // header text is never judged as data.
    if (Text.isEmpty() || ARow < Grid.FixedRows() || ACol < Grid.FixedCols() ||
        ACol >= Grid.Columns().Count())
        return Text;
    const TCellEditor* Editor = Grid.Columns().Items(ACol).Editor();
    if (Editor == nullptr)
        return Text;
    // The whole stored text is judged, the shown one cut again.
    QString Judged = Grid.Cells(ACol, ARow);
    // The check gets a local copy because it may rewrite it: when it fails, Judged is what gets
    // painted, while the stored cell keeps its text. Judging the cut text instead could turn a
    // long valid value into an invalid one.
    if (Editor->CellFormat().IsValidFormatAndSetText(Judged))
        return CutPaintedText(Editor->CellFormat().FormatText(Judged));
    return CutPaintedText(Judged);
}

Qt::Alignment HeaderTextAlignment(const TXStringGridCore& Grid, int ACol, const QString& Text,
                                  bool MultiLine) {
    if (ACol < 0 || ACol >= Grid.Columns().Count())
        return Qt::AlignLeft;
    const TXStringColumnItem& Item = Grid.Columns().Items(ACol);
    // Only the horizontal bits are kept; a vertical flag left in would make the comparison with
    // AlignLeft fail.
    const Qt::Alignment Align = Item.HeaderAlignment() & Qt::AlignHorizontal_Mask;
    if (Align == Qt::AlignLeft)
        return Align;
    int Width = 0;
    if (MultiLine) {
        for (const QString& Line : QString(Text).split(u'\n'))
            Width = std::max(Width, Grid.Measurer().TextWidth(Line, Item.HeaderFont(), Grid.PPI()));
    } else {
        Width = Grid.Measurer().TextWidth(Text, Item.HeaderFont(), Grid.PPI());
    }
    // With a column 100 wide and Pix2 of 2, a text of 96 keeps its alignment and one of 97 goes
    // left, so that its beginning stays visible. With several lines the widest one decides for
    // all.
    return Width > Grid.ColWidths(ACol) - 2 * Grid.Pix2() ? Qt::AlignLeft : Align;
}

TCellLook CellLook(const TXStringGridCore& Grid, int ACol, int ARow, bool Selected,
                   TGridDrawingStyle Style) {
    TCellLook Look;
    if (ACol < 0 || ACol >= Grid.Columns().Count())
        return Look;
    const TXStringColumnItem& Item = Grid.Columns().Items(ACol);
    const bool Header = ARow < Grid.FixedRows();
    const bool FixedCol = !Header && ACol < Grid.FixedCols();
    // The header test comes first, so the corner cells, fixed in both directions, count as header
    // cells.
    Look.Back = Header ? Item.HeaderColor() : FixedCol ? Grid.FixedColor() : Item.Color();
    Look.Text = Header ? Item.HeaderFontColor() : Item.FontColor();
    if (Selected) {
        Look.Back = Grid.XclHighlight();
        if (Style != gdsGradient)
            Look.Text = Grid.XclHighlightText();
    }
    const bool Fixed = Header || FixedCol;
    Look.FillBack = !Fixed || Style == gdsClassic;
    Look.Framed = Look.FillBack;
    return Look;
}

bool HighlightOverlayApplies(const TXStringGridCore& Grid, int ACol, int ARow) {
    const TGridOptionsEx Options = Grid.OptionsEx();
    if (HasOptionEx(Options, goExHilightColTitle) && ACol == Grid.Col() && ARow < Grid.FixedRows())
        return true;
    if (!HasOptionEx(Options, goExHilightRow) || ARow != Grid.Row())
        return false;
    if (ACol < Grid.FixedCols())
        return true;
    // The cursor cell itself is left out, and a selection of several cells turns the row overlay
    // off in the data columns; the fixed columns above keep it either way.
    return ACol != Grid.Col() && GridRectIsCell(Grid.Selection());
}

// ACol must be an existing column here, since unlike in CellLook it is not checked. A text
// matching none of the image texts gives -1 just as an empty cell does, and of duplicate image
// texts the first one counts.
int CellImageIndex(const TXStringGridCore& Grid, int ACol, int ARow) {
    const TXStringColumnItem& Item = Grid.Columns().Items(ACol);
    if (Item.ImagesStrings().isEmpty())
        return Item.ImageIndex();
    const QString& Text = Grid.Cells(ACol, ARow);
    return Text.isEmpty() ? -1 : static_cast<int>(Item.ImagesStrings().indexOf(Text));
}

int FirstRowHeightFor(int TextHeight, int NoTextLines, int PPI) {
    return NoTextLines * TextHeight + 2 * GridScaleToPPI(2, PPI) + GridScaleToPPI(1, PPI);
}

// Each column counts one pixel more than its width. Widths 99 and 199 sum to 300; with 600
// available they become 600 * 100 / 300 - 1 = 199 and 399. A column of width -1 adds nothing to
// the sum and stays -1. Fractions are cut off, so the result does not exceed the available width
// but may fall a few pixels short.
std::vector<int> WindowFitWidths(const TXStringGridCore& Grid, int Available) {
    double Sum = 0;
    for (int Col = Grid.FixedCols(); Col < Grid.ColCount(); ++Col)
        Sum += Grid.ColWidths(Col) + 1;
    std::vector<int> Widths;
    if (Sum <= 0)
        return Widths;
    for (int Col = Grid.FixedCols(); Col < Grid.ColCount(); ++Col)
        Widths.push_back(
            static_cast<int>(std::trunc(Available * (Grid.ColWidths(Col) + 1.0) / Sum)) - 1);
    return Widths;
}

std::vector<int> ResizedColumnWidths(const TXStringGridCore& Grid, int FirstCol, int BestSize) {
    std::vector<int> Widths;
    const int Pad = GridScaleToPPI(4, Grid.PPI());
    for (int Col = FirstCol; Col < Grid.ColCount(); ++Col) {
        const TXStringColumnItem& Item = Grid.Columns().Items(Col);
        // -1 marks a column without any text, which keeps its width; a text measured as 0 wide
        // still counts as a text.
        int Widest = -1;
        for (int Row = 0; Row < Grid.RowCount(); ++Row) {
            const QString Text = Grid.GetFormatedCells(Col, Row);
            if (Text.isEmpty())
                continue;
            const QFont& Font = Row < Grid.FixedRows() ? Item.HeaderFont() : Item.Font();
            Widest = std::max(Widest, Grid.Measurer().TextWidth(Text, Font, Grid.PPI()));
        }
        Widths.push_back(Widest >= 0 ? Widest + Pad : Grid.ColWidths(Col));
    }
    if (BestSize <= 0 || Widths.empty())
        return Widths;
    long long Total = 0;
    // The columns before FirstCol are not resized but take up room, so they count towards
    // BestSize.
    for (int Col = 0; Col < Grid.ColCount(); ++Col)
        Total +=
            Col < FirstCol ? Grid.ColWidths(Col) : Widths[static_cast<std::size_t>(Col - FirstCol)];
    const int Step = GridScaleToPPI(2, Grid.PPI());
    // A step of 0 would never raise Total, and the loop below would not end.
    if (Step <= 0)
        return Widths;
    // The total ends strictly below BestSize. With a total of 100, a step of 2 and a BestSize of
    // 107, three steps are taken, to 106; three columns get 2 pixels each, while of two columns
    // the first gets 4.
    for (std::size_t i = 0; Total + Step < BestSize; i = (i + 1) % Widths.size()) {
        Total += Step;
        Widths[i] += Step;
    }
    return Widths;
}

int GridMaxHeight(const TXStringGridCore& Grid) {
    const int L = GridScaleToPPI(1, Grid.PPI());
    // The sum starts with one line and adds one after each row: three rows of 20 with L = 1 give 1
    // + 3 * 21 = 64. It is kept in 64 bits and capped at the end, so very many rows cannot
    // overflow it.
    long long Sum = L;
    for (int Row = 0; Row < Grid.RowCount(); ++Row)
        Sum += Grid.RowHeights(Row) + L;
    return static_cast<int>(std::min<long long>(Sum, std::numeric_limits<int>::max()));
}

int GridMaxWidth(const TXStringGridCore& Grid) {
    const int L = GridScaleToPPI(1, Grid.PPI());
    long long Sum = L;
    for (int Col = 0; Col < Grid.ColCount(); ++Col)
        Sum += Grid.ColWidths(Col) + L;
    return static_cast<int>(std::min<long long>(Sum, std::numeric_limits<int>::max()));
}
