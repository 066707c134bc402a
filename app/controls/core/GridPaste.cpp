// Copy, cut and paste of cell blocks through the clipboard text.
#include "CellEditor.h"
#include "GridClipboard.h"
#include "GridPasteText.h"
#include "GridUndoRecorder.h"
#include "XStringGridCore.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

TPasteDelimiters DelimitersOf(TGridOptionsEx Options) {
    return TPasteDelimiters{HasOptionEx(Options, goExUsePasteDelimCharTab),
                            HasOptionEx(Options, goExUsePasteDelimCharComma),
                            HasOptionEx(Options, goExUsePasteDelimCharSpace), GridListSeparator()};
}

const TCellFormat* ColumnFormat(const TXStringGridCore& Grid, int ACol) {
    // A null result means that the column doesn't exist or has no editor, so callers must test it.
    // The pointer is borrowed from the editor.
    if (ACol < 0 || ACol >= Grid.Columns().Count())
        return nullptr;
    const TCellEditor* Editor = Grid.Columns().Items(ACol).Editor();
    return Editor != nullptr ? &Editor->CellFormat() : nullptr;
}

} // namespace

TClipboardPort& TXStringGridCore::ClipboardPort() const {
    // One system port, made on first use, serves every grid that has no port of its own in
    // FClipboardPort.
    static TSystemClipboardPort SystemPort;
    return FClipboardPort != nullptr ? *FClipboardPort : SystemPort;
}

QString TXStringGridCore::GetTextsFromRect(const TGridRect& SelRect, bool Formated) const {
    const TPasteDelimiters Delimiters = DelimitersOf(FOptionsEx);
    // Within the grid, fixed cells included.
    const TGridRect Rect = MakeGridRect(std::max(SelRect.Left, 0), std::max(SelRect.Top, 0),
                                        std::min(SelRect.Right, ColCount() - 1),
                                        std::min(SelRect.Bottom, RowCount() - 1));
    const auto CellText = [&](int Col, int Row) {
        return Formated ? GetFormatedCells(Col, Row) : Cells(Col, Row);
    };
    // A text with tabs is pasted as a spreadsheet's: there a cell that holds
    // a tab or a line break, or begins with a quote, goes in quotes.
    bool TabText = Delimiters.Tab && Rect.Right > Rect.Left;
    // A single column has no tabs between cells, so only a tab inside a cell can make the pasted
    // text count as tabbed. The loop stops at the first one found.
    for (int Row = Rect.Top; Delimiters.Tab && !TabText && Row <= Rect.Bottom; ++Row)
        TabText = Rect.Left <= Rect.Right && CellText(Rect.Left, Row).contains(u'\t');
    QString Text;
    for (int Row = Rect.Top; Row <= Rect.Bottom; ++Row) {
        for (int Col = Rect.Left; Col <= Rect.Right; ++Col) {
            const QString Cell = CellText(Col, Row);
            const TCellFormat* Format = ColumnFormat(*this, Col);
            // In an angle the double quote is the seconds sign, so it must not be doubled when the
            // cell is quoted.
            const bool KeepSingleQuotes =
                (Format != nullptr && Format->CellType == ctAngle) || HasAngleMarks(Cell);
            Text += QuoteClipboardCell(Cell, Delimiters, KeepSingleQuotes, TabText);
            // The last row normally ends without a line break, but an empty last cell needs one.
            // Cells "a" and "" in one column give "a", CR LF, CR LF, which splits back into two
            // rows; without the second break the empty row would be lost.
            if (Col < Rect.Right)
                Text += u'\t';
            else if (Row < Rect.Bottom || Cell.isEmpty())
                Text += QStringLiteral("\r\n");
        }
    }
    return Text;
}

QString TXStringGridCore::GetSelectedTexts(bool Formated) const {
    return GetTextsFromRect(SelRect(), Formated);
}

void TXStringGridCore::CopySelectionToClipBoard() {
    ClipboardSetText(ClipboardPort(), GetSelectedTexts(true));
}

void TXStringGridCore::CutSelection(bool CopyToClipbrd, bool ForceClearLocked) {
    if (!EnabledToCut())
        return;
    if (CopyToClipbrd)
        CopySelectionToClipBoard();
    const TGridRect Rect = SelRect();
    // The old contents must be recorded before the first cell is cleared or moved.
    if (RecorderActive())
        FSGUndoRedo->CutSelectionSaveOld(Rect);
    // Rows are removed only when the selection spans all columns that aren't fixed and the grid
    // has no row limit. Otherwise the cells are just cleared and the row count stays.
    const bool WholeRows = Rect.Left == FFixedCols && Rect.Right == ColCount() - 1;
    if (FMaxRowCount >= 1 || !WholeRows) {
        ClearSelection(ForceClearLocked);
    } else {
        const int Cut = Rect.Bottom - Rect.Top + 1;
        // With nothing below the cut there is nothing to move up, so clearing and then shrinking
        // is enough.
        if (Rect.Bottom == RowCount() - 1) {
            ClearSelection(ForceClearLocked);
        } else {
            // The rows below move up over the cut ones; fixed cells stay.
            for (int Row = Rect.Top; Row < RowCount(); ++Row)
                for (int Col = FFixedCols; Col < ColCount(); ++Col) {
                    // Going downwards, each source row is read before it is overwritten itself. In
                    // a grid of 10 rows with rows 3 and 4 cut, row 3 takes row 5 and row 7 takes
                    // row 9, while rows 8 and 9 are emptied and then dropped by SetRowCount.
                    const bool Moved = Row + Cut < RowCount();
                    FCells.Text(Col, Row) =
                        Moved ? std::move(FCells.Text(Col, Row + Cut)) : QString();
                    FCells.Object(Col, Row) = Moved ? FCells.Object(Col, Row + Cut) : NoCellObject;
                }
            FRow = std::max(FRow - Cut, FFixedRows);
        }
        // At least one data row remains, even when all of them were cut.
        SetRowCount(std::max(RowCount() - Cut, FFixedRows + 1));
    }
    if (RecorderActive())
        FSGUndoRedo->CutSelectionSaveNew();
    DoEndUpdate();
    Modified = true;
}

// Serves both the real paste and the prediction of its rectangle, so the two can't disagree. With
// Write false no cell and no dropped count changes, but the row count still grows to hold the
// block.
TGridRect TXStringGridCore::PasteBlock(const QList<QStringList>& Rows, bool Write) {
    const TGridRect Sel = SelRect();
    // A selection of several cells anchors the block at its top left corner, a single cell at the
    // current one. The size of the selection doesn't limit the paste.
    const bool Block = !GridRectIsCell(Sel);
    const int StartCol = Block ? Sel.Left : FCol;
    const int StartRow = std::max(Block ? Sel.Top : FRow, FFixedRows);
    int Count = static_cast<int>(std::min<qsizetype>(Rows.size(), MaxGridRowCount - StartRow));
    if (FMaxRowCount >= 1)
        Count = std::min(Count, FMaxRowCount - StartRow);
    // With no rows to paste or no room below the start, the selection comes back unchanged and
    // nothing is written.
    if (Count <= 0)
        return Sel;
    if (StartRow + Count > RowCount())
        SetRowCount(StartRow + Count);

    // Fields beyond the last column are counted as dropped. In a grid of 6 columns with StartCol
    // 2, rows of 3 and 5 fields keep 3 and 4, so RightCol ends at 5 and Dropped at 1.
    const qsizetype MaxFields = std::max(ColCount() - StartCol, 0);
    int RightCol = StartCol;
    int Dropped = 0;
    for (int i = 0; i < Count; ++i) {
        const int Row = StartRow + i;
        const QStringList& Fields = Rows[i];
        const auto FieldCount = static_cast<int>(std::min<qsizetype>(Fields.size(), MaxFields));
        RightCol = std::min(std::max(RightCol, StartCol + FieldCount - 1), ColCount() - 1);
        Dropped += static_cast<int>(std::min<qsizetype>(Fields.size() - FieldCount, INT_MAX));
        if (!Write)
            continue;
        for (int k = 0; k < FieldCount; ++k) {
            const int Col = StartCol + k;
            // The field for a locked column is skipped without shifting the others, and it doesn't
            // count as dropped.
            if (ColumnLocked(Col))
                continue;
            QString Field = Fields[k];
            const TCellEditor* Editor = FColumns.Items(Col).Editor();
            if (Editor != nullptr && Editor->DropDownItems() != nullptr) {
                // A column with a drop-down list accepts only texts that FindIndex finds; others
                // become empty. The object stores the index plus one, so the first item gives 1,
                // and a text not found gives NoCellObject.
                const int Index = Editor->FindIndex(Field);
                if (Index < 0)
                    Field.clear();
                if (SaveObjIdxComboAtPaste)
                    FCells.Object(Col, Row) = Index >= 0 ? Index + 1 : NoCellObject;
            }
            // The decimal comma becomes a point before any formatting sees the text: "1,5" turns
            // into "1.5".
            if (Editor != nullptr && Editor->CellFormat().CellType == ctReal)
                Field.replace(u',', u'.');
            FCells.Text(Col, Row) = FColumns.Items(Col).KeepFormatedText()
                                        ? FormatTextAt(Col, Row, Field)
                                        : std::move(Field);
        }
    }
    if (Write)
        FPasteDroppedFields = Dropped;
    return MakeGridRect(StartCol, StartRow, RightCol, StartRow + Count - 1);
}

void TXStringGridCore::PasteRows(const QList<QStringList>& Rows, bool UseSelect) {
    // A given text needs no clipboard: a grid that may change takes it.
    if (!EnabledToDelete())
        return;
    // PasteBlock can return early without setting the count, so it is reset here or an earlier
    // paste's count would be reported again.
    FPasteDroppedFields = 0;
    const TGridRect Block = PasteBlock(Rows, true);
    if (UseSelect && !Rows.isEmpty())
        SetSelection(Block);
    DoEndUpdate();
    Modified = true;
    SetMaxRowCount(FMaxRowCount);
    // The handler runs last, when the cells, the selection and Modified are already up to date.
    if (FPasteDroppedFields > 0 && OnPasteFieldsDropped)
        OnPasteFieldsDropped(FPasteDroppedFields);
}

void TXStringGridCore::PasteAndSelect(const QStringList& LstRowStr, bool UseSelect) {
    PasteRows(SplitPasteLines(LstRowStr, DelimitersOf(FOptionsEx)), UseSelect);
}

void TXStringGridCore::PasteAndSelect(const QString& FromTexts, bool UseSelect) {
    PasteRows(SplitPasteText(FromTexts, DelimitersOf(FOptionsEx)), UseSelect);
}

void TXStringGridCore::PasteAndSelect(
    const std::function<void(TXStringGridCore&)>& AddObjectsFromClipboard) {
    TClipboardPort& Port = ClipboardPort();
    if (!EnabledToPaste(ClipboardHasText(Port)))
        return;
    const QList<QStringList> Rows =
        SplitPasteText(ClipboardGetText(Port), DelimitersOf(FOptionsEx));
    // The recorder needs the old cells of the area about to be overwritten, so the rectangle is
    // worked out from the same rows before they are written.
    if (RecorderActive())
        FSGUndoRedo->SelectionChangedSaveOld(RectAfterPaste(Rows));
    PasteRows(Rows, true);
    // The callback runs after the texts are in and before the new state is recorded, so objects it
    // sets in the block belong to the same undo step. PasteRows was told to select, so FSelection
    // is the pasted block by then.
    if (AddObjectsFromClipboard)
        AddObjectsFromClipboard(*this);
    if (RecorderActive())
        FSGUndoRedo->SelectionChangedSaveNewTo(FSelection);
}

TGridRect TXStringGridCore::RectAfterPaste(const QList<QStringList>& Rows) {
    // PasteBlock may add rows even for this prediction, which is why the method isn't const.
    return Rows.isEmpty() ? FSelection : PasteBlock(Rows, false);
}

TGridRect TXStringGridCore::GetGridRectAfterPaste(const QStringList& LstRowStr) {
    return RectAfterPaste(SplitPasteLines(LstRowStr, DelimitersOf(FOptionsEx)));
}

void TXStringGridCore::GetSelectedObjects(std::vector<TCellObject>& SelObjects, int& SelWidth,
                                          int& SelHeight) const {
    std::vector<int> SelCols;
    GetSelectedObjects(SelObjects, SelCols, SelWidth, SelHeight);
}

void TXStringGridCore::GetSelectedObjects(std::vector<TCellObject>& SelObjects,
                                          std::vector<int>& SelCols, int& SelWidth,
                                          int& SelHeight) const {
    // Objects are listed row by row, and PasteObjects relies on this order when it finds one at r
    // * SelWidth + c. SelCols runs parallel to SelObjects.
    const TGridRect Sel = SelRect();
    SelWidth = Sel.Right - Sel.Left + 1;
    SelHeight = Sel.Bottom - Sel.Top + 1;
    SelObjects.clear();
    SelCols.clear();
    for (int Row = Sel.Top; Row <= Sel.Bottom; ++Row)
        for (int Col = Sel.Left; Col <= Sel.Right; ++Col) {
            SelObjects.push_back(Objects(Col, Row));
            SelCols.push_back(Col);
        }
}

void TXStringGridCore::PasteObjects(const std::vector<TCellObject>& SelObjects, int SelWidth,
                                    int SelHeight) {
    // Given objects need no clipboard: a grid that may change takes them.
    if (!EnabledToDelete() || SelObjects.empty() || SelWidth <= 0 || SelHeight <= 0 ||
        SelObjects.size() !=
            static_cast<std::size_t>(SelWidth) * static_cast<std::size_t>(SelHeight))
        return;
    // The start is chosen as in PasteBlock, so objects land on the same cells as texts pasted at
    // the same selection.
    const TGridRect Sel = SelRect();
    const bool Block = !GridRectIsCell(Sel);
    const int StartCol = Block ? Sel.Left : FCol;
    const int StartRow = std::max(Block ? Sel.Top : FRow, FFixedRows);
    for (int r = 0; r < SelHeight; ++r)
        for (int c = 0; c < SelWidth; ++c) {
            const int Col = StartCol + c;
            const int Row = StartRow + r;
            // Unlike a text paste this adds no rows: an object whose cell fails one of these tests
            // is skipped, and the rest keep their places.
            if (!IsWhiteColumn(Col) || !IsWhiteRow(Row) || ColumnLocked(Col))
                continue;
            const TCellObject Object =
                SelObjects[static_cast<std::size_t>(r) * static_cast<std::size_t>(SelWidth) +
                           static_cast<std::size_t>(c)];
            // Modified is raised only by an object that really differs; once it is set the
            // comparison is no longer needed.
            if (!Modified && FCells.Object(Col, Row) != Object)
                Modified = true;
            FCells.Object(Col, Row) = Object;
        }
}
