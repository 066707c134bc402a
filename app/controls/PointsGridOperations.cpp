/*
 * Runs the grid operations that need an answer or a confirmation from the user, then leaves the
 * data change to the grid's core. Each one ends cell editing before it changes cells, so that no
 * open editor holds text for a cell that is about to change, and asks the viewport to repaint
 * afterwards. Cancelling a dialog leaves the data as it was.
 */
#include "PointsGridOperations.h"

#include "ControlPorts.h"
#include "GridFindReplace.h"
#include "GridPointOps.h"
#include "ProgrBarProc.h"
#include "ProgressBarFeedback.h"
#include "XStringGrid.h"

#include <FctStrMessages.h>
#include <LangSharedTexts.h>
#include <MessageSink.h>
#include <MsgDlg.h>

bool RenumberGridPoints(QWidget* Owner, TXStringGrid* Grid, TProgressBarProc* ProgressBar,
                        int IdxColRenum) {
    CloseGridFindReplace();
    if (!Grid || Grid->Core().IsEmpty())
        return false;
    Grid->ForceToStopCellEditing();
    const TPointGridTexts& Texts = PointGridTexts();
    QString StartText;
    // Cancelling and a start text of blanks only both end here; the text is otherwise passed on
    // untrimmed.
    if (!InputQueryDlg(Owner, Texts.inputCaption, Texts.renumberPrompt, StartText, 0, 38) ||
        StartText.trimmed().isEmpty())
        return false;
    const TXStringGridCore& Core = Grid->Core();
    // Row indexes start at 0: with 1 fixed row and 11 rows in total, rows 1 to 10 are handed over.
    return RenumberGridColumn(Grid, ProgressBar, IdxColRenum, 2, Core.FixedRows(),
                              Core.RowCount() - 1, StartText);
}

bool RenumberGridColumn(TXStringGrid* Grid, TProgressBarProc* ProgressBar, int ACol, int CheckCols,
                        int FromRow, int ToRow, const QString& StartText) {
    if (!Grid)
        return false;
    Grid->ForceToStopCellEditing();
    THourGlassCursor Busy;
    TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
    // Passing the core and the feedback object selects the core's overload of the same name;
    // passing Grid here would call this function again without end.
    const bool Renumbered =
        RenumberGridColumn(Grid->Core(), &Progress, ACol, CheckCols, FromRow, ToRow, StartText);
    Grid->viewport()->update();
    return Renumbered;
}

bool SwapGridColumns(TXStringGrid* Grid, TProgressBarProc* ProgressBar, int IdxCol1, int IdxCol2) {
    CloseGridFindReplace();
    if (!Grid || Grid->Core().IsEmpty())
        return false;
    Grid->ForceToStopCellEditing();
    TXStringGridCore& Core = Grid->Core();
    const QString Question =
        FillPlaceholder(PointGridTexts().switchColumns, SwapColumnsNames(Core, IdxCol1, IdxCol2));
    if (ShowMsgConfirm(Question, true, false, false, true) != MsgResultYes)
        return false;
    TProgressBarFeedback Progress(ProgressBar, ProgressShownAboveRows);
    Progress.start(Core.RowCount() - 1);
    // The callback ignores the row it is given and advances the progress by one step per call.
    Core.InvertColumns(IdxCol1, IdxCol2, false, [&Progress](int) { Progress.step(); });
    Progress.finish();
    ScreenCursor().SetScreenCursor(TScreenCursor::crDefault);
    Grid->viewport()->update();
    return true;
}

void InputGridRowCount(QWidget* Owner, TXStringGrid* Grid) {
    if (!Grid)
        return;
    Grid->ForceToStopCellEditing();
    TXStringGridCore& Core = Grid->Core();
    // The user sees and enters data rows only: 11 rows with 1 fixed row are offered as 10.
    const int OldDataRows = Core.RowCount() - Core.FixedRows();
    const TPointGridTexts& Texts = PointGridTexts();
    QString Value = QString::number(OldDataRows);
    if (!InputQueryDlg(Owner, Texts.inputCaption, Texts.rowCountPrompt, Value, 0, 0))
        return;
    bool Ok = false;
    const int DataRows = Value.trimmed().toInt(&Ok);
    // Text such as "abc" or "2.5" fails the conversion, while "0" and "-3" convert but are below
    // the minimum of 1; all end without a message.
    if (!Ok || DataRows <= 0)
        return;
    // Going from 10 rows to 4 asks only if RowCountLosesData reports a loss; an equal or larger
    // count goes straight on.
    if (!Core.IsEmpty() && DataRows < OldDataRows && RowCountLosesData(Core, DataRows) &&
        ShowMsgConfirm(Texts.rowsLost, true, false, false, true) != MsgResultYes)
        return;
    THourGlassCursor Busy;
    if (!SetGridDataRowCount(Core, DataRows))
        ShowMsgError(RefusedRowCountText(Core, DataRows), true, true, true);
    Grid->viewport()->update();
}
