/*
 * Connects the find-and-replace dialog to a string grid. The callbacks here are plain functions
 * with no grid argument, so the entry functions first record the grid in ServedGrid and the
 * callbacks fetch it there. GridFindEvent runs the search flow on the grid's core and brings the
 * found cell into view; the replace callbacks change the core and repaint. When the dialog hides,
 * SearchEnded removes the hint and ends the cell editing.
 */
#include "GridFindReplace.h"

#include "GridSearchFlow.h"
#include "XStringGrid.h"

#include <LangSharedTexts.h>
#include <MsgDlg.h>
#include <SharedHint.h>

#include <QPointer>

namespace {

// A QPointer, so a grid destroyed while the dialog is open reads as null and the callbacks do
// nothing.
QPointer<TXStringGrid>& ServedGrid() {
    static QPointer<TXStringGrid> Grid;
    return Grid;
}

// The dialog closed: a cell a search left in its editor is written and
// left, the grid has the keys again and the count of a replace goes.
void SearchEnded() {
    HideHintBox();
    if (TXStringGrid* Grid = ServedGrid())
        Grid->ForceToStopCellEditing();
}

void ShowDialogFor(TXStringGrid* Grid, bool UsedForFindText, bool UsedToFindAll,
                   const TFindAllEvent& FindAllEvent) {
    ShowFormFindReplace(Grid, UsedForFindText, UsedToFindAll, true, QString(), GridFindEvent,
                        UsedToFindAll ? FindAllEvent : TFindAllEvent(), GridReplaceEvent,
                        GridReplaceAllEvent, GridHasSelection);
    // Set after the call, because ShowFormFindReplace clears OnHidden.
    if (TFormFindReplace* Form = FormFindReplace())
        Form->OnHidden = SearchEnded;
}

void FocusDialog() {
    TFormFindReplace* Form = FormFindReplace();
    if (Form && Form->isVisible() && Form->isEnabled()) {
        Form->activateWindow();
        Form->setFocus();
    }
}

} // namespace

void FindInGrid(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent) {
    ServedGrid() = Grid;
    if (Grid)
        ShowDialogFor(Grid, true, UsedToFindAll, FindAllEvent);
}

void FindNextInGrid(TXStringGrid* Grid, bool UsedToFindAll, const TFindAllEvent& FindAllEvent) {
    ServedGrid() = Grid;
    if (!Grid)
        return;
    const TFindReplaceLastSearch& Last = FindReplaceLastSearch();
    // With no text stored yet the dialog opens to ask for one. Otherwise the search runs without
    // it, with the stored options.
    if (Last.TextToFind.isEmpty()) {
        FindInGrid(Grid, UsedToFindAll, FindAllEvent);
        return;
    }
    bool HasTextInside = false;
    bool TextFinded = false;
    GridFindEvent(Last.TextToFind, true, true, false, Last.OnlyAscii, Last.CaseSensitive,
                  Last.InSelection, HasTextInside, TextFinded);
}

void ReplaceInGrid(TXStringGrid* Grid) {
    ServedGrid() = Grid;
    if (Grid)
        ShowDialogFor(Grid, false, false, TFindAllEvent());
}

bool CloseGridFindReplace() {
    return CloseFormFindReplace();
}

void GridFindEvent(const QString& TextToFind, bool FindNext, bool SelectText,
                   bool StartFromFirstPos, bool OnlyAscii, bool CaseSensitive, bool InSelection,
                   bool& HasTextInside, bool& TextFinded) {
    // Cleared before the early return, so without a grid the caller reads "not found".
    TextFinded = false;
    HasTextInside = false;
    TXStringGrid* Grid = ServedGrid();
    if (!Grid)
        return;
    // The messages of a search are placed over the grid's form while it runs.
    TMessageOwnerScope Owner(Grid->window());
    TGridSearchAsk Ask;
    Ask.RestartFromTop = [] {
        return ShowMsgConfirm(PointGridTexts().restartSearch, true, false, false, true) == mrYes;
    };
    Ask.NotFound = [](const QString& Message) { ShowMsgInfo(Message, true, false, true); };
    TextFinded = GridFindTextFlow(Grid->Core(), TextToFind, FindNext, SelectText, StartFromFirstPos,
                                  OnlyAscii, CaseSensitive, InSelection, HasTextInside, Ask);
    if (TextFinded) {
        Grid->MakeCellVisible(Grid->Core().Col(), Grid->Core().Row());
        Grid->viewport()->update();
        // The dialog gets the keys back, so Enter can search again; when it is hidden or not made
        // yet, nothing is activated.
        FocusDialog();
    }
}

void GridReplaceEvent(const QString& TextToFind, const QString& TextForReplace, bool CaseSensitive,
                      bool) {
    TXStringGrid* Grid = ServedGrid();
    if (!Grid)
        return;
    TXStringGridCore& Core = Grid->Core();
    int Count = 0;
    // A successful search leaves the found cell as the current one, so the in-selection option is
    // not needed again. The count is not used.
    Core.ReplaceTextInCell(Core.Col(), Core.Row(), TextToFind, TextForReplace, CaseSensitive, false,
                           Count);
    Grid->viewport()->update();
}

void GridReplaceAllEvent(const QString& TextToFind, const QString& TextForReplace,
                         bool CaseSensitive, bool InSelection) {
    TXStringGrid* Grid = ServedGrid();
    if (!Grid)
        return;
    // Handed over by reference for the number of replacements that the hint then shows.
    int Count = 0;
    Grid->Core().ReplaceTextInAllCells(TextToFind, TextForReplace, CaseSensitive, InSelection,
                                       Count);
    Grid->viewport()->update();
    // The program's hint window, made on first use; it goes with the form.
    if (!SharedHintBox)
        SharedHintBox = new TMyHintBox(Grid->window());
    ShowHintBox(Grid, GridReplacedCountText(Count), 0, true, true, 0, clNone, 0);
}

bool GridHasSelection() {
    TXStringGrid* Grid = ServedGrid();
    // False without a grid, which FollowSelection turns into an unchecked in-selection box.
    return Grid && Grid->HasCellsSelected();
}
