/*
 * Pastes arbitrary text into a configured grid and traps when the outcome breaks a rule. The first
 * two bytes choose the grid's options and column editors; the rest is the text. Two grids get the
 * same setup: the first takes the real paste, while the second only foretells the block from the
 * split lines, and row count and selection are then compared. Afterwards the cells are checked
 * column by column, and the pasted block is copied into a third, plain grid that must end up with
 * the same texts.
 */
#include "GridPasteFuzzTarget.h"

#include "CellEditor.h"
#include "FuzzInput.h"
#include "GridPasteText.h"
#include "GridUnitRoutines.h"
#include "XStringGridCore.h"

#include <algorithm>
#include <memory>

namespace {

// Gives the drop-down column a fixed item list. One item holds a blank, which is also one of the
// paste delimiters that the options byte can switch on.
class TItemsEditor final : public TCellEditor {
public:
    const QStringList* DropDownItems() const override { return &FItems; }

private:
    QStringList FItems{QStringLiteral("AX"), QStringLiteral("K1"), QStringLiteral("a b")};
};

// The order matters: the values 0 to 3 are read straight from two bits of the columns byte. A byte
// of 9 (binary 1001) makes column 1 real and column 2 an angle.
enum TColumnKind { ckPlain, ckReal, ckAngle, ckDropDown };

// The editors of one grid, one per typed column.
struct TColumnSetup {
    TCellEditor Real;
    TCellEditor Angle;
    TItemsEditor DropDown;
    TColumnSetup() {
        Real.CellFormat().CellType = ctReal;
        Real.CellFormat().SetCellFormatReal(3, 0, 0);
        Angle.CellFormat().CellType = ctAngle;
    }
    // Null stands for a plain column, which SetEditor then gets as "no editor".
    TCellEditor* Editor(int Kind) {
        switch (Kind) {
        case ckReal:
            return &Real;
        case ckAngle:
            return &Angle;
        case ckDropDown:
            return &DropDown;
        default:
            return nullptr;
        }
    }
};

// Every data column of the grid is free of editors before the editors go.
struct TEditorRelease {
    TXStringGridCore& Grid;
    ~TEditorRelease() {
        for (int Col = 0; Col < Grid.ColCount(); ++Col)
            Grid.Columns().Items(Col).SetEditor(nullptr);
    }
};

constexpr int FixedRowCount = 6;

void Configure(TXStringGridCore& Grid, TColumnSetup& Setup, std::uint8_t Options,
               std::uint8_t Columns) {
    // The three low bits move together onto neighbouring option flags, tab first, so those flags
    // must stay adjacent and in the order tab, list separator, blank.
    Grid.SetOptionsEx(static_cast<TGridOptionsEx>((Options & 7) << goExUsePasteDelimCharTab));
    if (Options & 8)
        Grid.SetMaxRowCount(FixedRowCount);
    Grid.SaveObjIdxComboAtPaste = Options & 32;
    if (Options & 128)
        Grid.Columns().Items(3).SetLockedForChanges(true);
    Grid.Columns().Items(1).SetEditor(Setup.Editor(Columns & 3));
    Grid.Columns().Items(2).SetEditor(Setup.Editor((Columns >> 2) & 3));
    // The same real editor may already serve columns 1 and 2, so one editor can belong to several
    // columns.
    if (Columns & 16) {
        Grid.Columns().Items(4).SetEditor(&Setup.Real);
        Grid.Columns().Items(4).SetKeepFormatedText(true);
    }
    // Written after the column is locked: the check after the paste expects this text, so the lock
    // has to stop the paste but not SetCells.
    Grid.SetCells(3, 1, QStringLiteral("locked?"));
    // Gives rows 1 to 8, which can lie past the end of a grid fixed at 6 rows. FuzzGridPaste
    // therefore reads the real start row back from the selection.
    const int StartRow = 1 + (Columns >> 5);
    Grid.FocusCell(2, StartRow);
    if (Options & 64)
        Grid.SetSelection(MakeGridRect(1, StartRow, 2, StartRow + 1));
}

// Characters that would split or quote a cell in the copied text. One such cell in the block makes
// CheckCopyPastesBack skip the whole comparison.
bool HasCopyBreakers(const QString& Text) {
    return Text.contains(u'\t') || Text.contains(u'\r') || Text.contains(u'\n') ||
           Text.contains(u'"');
}

// A plain grid with the same delimiters takes the copy of the block back.
void CheckCopyPastesBack(const TXStringGridCore& Grid, const TGridRect& Block) {
    for (int Row = Block.Top; Row <= Block.Bottom; ++Row)
        for (int Col = Block.Left; Col <= Block.Right; ++Col)
            if (HasCopyBreakers(Grid.Cells(Col, Row)))
                return;
    TXStringGridCore Copy;
    // The tab delimiter is switched on even when the input left it off, so that the columns of the
    // copied block are separated again.
    Copy.SetOptionsEx(Grid.OptionsEx() | (1U << goExUsePasteDelimCharTab));
    Copy.SetRowCount(Grid.RowCount());
    Copy.FocusCell(Block.Left, Block.Top);
    Copy.PasteAndSelect(Grid.GetTextsFromRect(Block, false), true);
    for (int Row = Block.Top; Row <= Block.Bottom; ++Row)
        for (int Col = Block.Left; Col <= Block.Right; ++Col)
            FuzzCheck(Copy.Cells(Col, Row) == Grid.Cells(Col, Row));
}

} // namespace

int FuzzGridPaste(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint8_t Options = data[0];
    const std::uint8_t Columns = data[1];
    const QString Text = FuzzText(Options & 16, data + 2, size - 2);

    TColumnSetup Setup;
    TXStringGridCore Grid;
    // Declared after the editors and the grid, so it is destroyed first and clears the columns'
    // editor pointers while both still exist. The second grid below needs the same order.
    TEditorRelease Release{Grid};
    Configure(Grid, Setup, Options, Columns);
    TColumnSetup ForetoldSetup;
    TXStringGridCore Foretold;
    TEditorRelease ForetoldRelease{Foretold};
    Configure(Foretold, ForetoldSetup, Options, Columns);

    const QList<QStringView> Lines = SplitClipboardLines(Text);
    // Uses the same three bits as Configure, so the text is split here by the delimiters the grid
    // itself uses.
    const TPasteDelimiters Delimiters{(Options & 1) != 0, (Options & 2) != 0, (Options & 4) != 0,
                                      GridListSeparator()};
    const qsizetype Rows = SplitPasteText(Text, Delimiters).size();
    const int StartRow = Grid.SelRect().Top;
    const int RowsBefore = Grid.RowCount();
    QStringList LineTexts;
    for (const QStringView Line : Lines)
        LineTexts.append(Line.toString());
    // Lines foretell the block unless a quoted field runs over a line break.
    const bool Foretellable = Rows == Lines.size();
    // This call has to grow the second grid too: nothing is pasted there, yet its row count must
    // equal that of the pasted grid below.
    const TGridRect Expected =
        Foretellable ? Foretold.GetGridRectAfterPaste(LineTexts) : TGridRect();
    Grid.PasteAndSelect(Text, true);

    if (Options & 8)
        FuzzCheck(Grid.RowCount() == FixedRowCount && Grid.MaxRowCount() == FixedRowCount);
    else
        FuzzCheck(Grid.RowCount() == std::max<qsizetype>(RowsBefore, StartRow + Rows));
    // With a start row of 3 and 4 pasted rows, the block ends at row 6 and the grid needs 7 rows,
    // unless it had more before.
    if (Foretellable) {
        FuzzCheck(Grid.RowCount() == Foretold.RowCount());
        if (!Lines.isEmpty())
            FuzzCheck(GridRectEquals(Grid.Selection(), Expected));
    }
    if (Options & 128)
        FuzzCheck(Grid.Cells(3, 1) == QStringLiteral("locked?"));
    // Only columns 1 and 2 are checked by editor. Comparing editor addresses tells the kinds
    // apart, so plain and angle cells pass without a test.
    for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row)
        for (int Col = 1; Col <= 2; ++Col) {
            const TCellEditor* Editor = Grid.Columns().Items(Col).Editor();
            const QString& Cell = Grid.Cells(Col, Row);
            if (Editor == &Setup.DropDown)
                FuzzCheck(Cell.isEmpty() || Setup.DropDown.FindIndex(Cell) >= 0);
            if (Editor == &Setup.Real)
                FuzzCheck(!Cell.contains(u','));
        }
    CheckCopyPastesBack(Grid, Grid.SelRect());
    return 0;
}
