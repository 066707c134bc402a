/*
 * Runs one shared pop-up menu for whichever points grid is bound at the moment. SetGridMenuItems
 * stores the grid with its options, derives the items' enabled states from them and brings the
 * owner's menu in line; a later click reads that stored binding, so a form must bind its grid
 * before its menu is used. Clicks act on the grid directly or go through the PointsGridServices
 * table. Grid, progress bar, owner menu and dialog owner are guarded pointers that turn null when
 * their object is destroyed.
 */
#include "ProcDataModule.h"

#include "DataModuleSRN.h"
#include "GridClipboard.h"
#include "LangSharedTexts.h"
#include "MenuCopy.h"
#include "OfficeExportSettings.h"
#include "PointsGridServices.h"
#include "ProgrBarProc.h"
#include "ProgramButton.h"
#include "SizeButton.h"
#include "SpreadsheetExportUi.h"
#include "UtilImg.h"
#include "XStringGrid.h"

#include <QAction>
#include <QImage>
#include <QMenu>

#include <array>

// The item pointers are copied once into const members, so the data module must have created its
// menu and items before this object is built, and must not replace them afterwards.
TProcDataModule::TProcDataModule(TDataModuleSRN& ADataModule)
    : PopupMenuGrid(ADataModule.PopupMenuGrid.get()), Loadfromfile1(ADataModule.Loadfromfile1),
      Addfromfile1(ADataModule.Addfromfile1), Savetofile1(ADataModule.Savetofile1),
      ExportToXL1(ADataModule.ExportToXL1), ExportToWD1(ADataModule.ExportToWD1),
      Find1(ADataModule.Find1), FindNext1(ADataModule.FindNext1), Replace1(ADataModule.Replace1),
      RenumPoints1(ADataModule.RenumPoints1), InvColumns1(ADataModule.InvColumns1),
      AutoFit1(ADataModule.AutoFit1), AutoFitToContents1(ADataModule.AutoFitToContents1),
      AutoFitToWindow1(ADataModule.AutoFitToWindow1), Resize1(ADataModule.Resize1),
      InsertRow1(ADataModule.InsertRow1), Cut1(ADataModule.Cut1), Copy1(ADataModule.Copy1),
      Paste1(ADataModule.Paste1), Delete1(ADataModule.Delete1), Selectall1(ADataModule.Selectall1),
      FDataModule(ADataModule) {
    // A new command needs a row here and the array size raised with it; a size larger than the
    // number of rows would leave a null item to connect. The lambdas built from these rows keep
    // this, so the object must live as long as the items can be triggered.
    const std::array<std::pair<QAction*, void (TProcDataModule::*)()>, 19> Handlers{{
        {Loadfromfile1, &TProcDataModule::Loadfromfile1Click},
        {Addfromfile1, &TProcDataModule::Addfromfile1Click},
        {Savetofile1, &TProcDataModule::Savetofile1Click},
        {ExportToXL1, &TProcDataModule::ExportToXL1Click},
        {ExportToWD1, &TProcDataModule::ExportToWD1Click},
        {Find1, &TProcDataModule::Find1Click},
        {FindNext1, &TProcDataModule::FindNext1Click},
        {Replace1, &TProcDataModule::Replace1Click},
        {RenumPoints1, &TProcDataModule::RenumPoints1Click},
        {InvColumns1, &TProcDataModule::InvColumns1Click},
        {AutoFitToContents1, &TProcDataModule::AutoFitToContents1Click},
        {AutoFitToWindow1, &TProcDataModule::AutoFitToWindow1Click},
        {Resize1, &TProcDataModule::Resize1Click},
        {InsertRow1, &TProcDataModule::InsertRow1Click},
        {Cut1, &TProcDataModule::Cut1Click},
        {Copy1, &TProcDataModule::Copy1Click},
        {Paste1, &TProcDataModule::Paste1Click},
        {Delete1, &TProcDataModule::Delete1Click},
        {Selectall1, &TProcDataModule::Selectall1Click},
    }};
    // The data module is the context: the connections go with it.
    for (const auto& [Item, Handler] : Handlers)
        QObject::connect(Item, &QAction::triggered, &FDataModule,
                         [this, Handler = Handler] { (this->*Handler)(); });
    // No owner menu is bound yet, so this first call writes the shared items only.
    SetGridMenuTexts();
}

void TProcDataModule::SetGridMenuTexts() {
    // Captions are matched by index alone, so this order must be the order of
    // GridMenuTexts().captions: AutoFit1, for example, takes caption 10. Moving an entry on one
    // side only would put texts on the wrong commands.
    const std::array<QAction*, GridMenuItemCount> Items{
        Loadfromfile1,    Addfromfile1, Savetofile1,  ExportToXL1, ExportToWD1, Find1,
        FindNext1,        Replace1,     RenumPoints1, InvColumns1, AutoFit1,    AutoFitToContents1,
        AutoFitToWindow1, Resize1,      InsertRow1,   Cut1,        Copy1,       Paste1,
        Delete1,          Selectall1};
    const auto& Captions = GridMenuTexts().captions;
    for (int i = 0; i < GridMenuItemCount; ++i)
        Items[static_cast<std::size_t>(i)]->setText(Captions[static_cast<std::size_t>(i)]);
    // The owner's menu holds copies of the items, so new texts have to be carried over to it.
    if (FOwnerPopupMenuGrid)
        CopyPopupMenuCaptions(PopupMenuGrid, FOwnerPopupMenuGrid);
}

void TProcDataModule::SetGridMenuItems(
    QMenu* AOwnerPopupMenuGrid, TXStringGrid* AXStringGrid, TProgressBarProc* AProgressBarProc,
    const QString& AStrCoordSysName, const QString& AStrCoordType, TCoordType ACoordType,
    TCoordDim ACoordDim, const QList<int>& AColumnsZec, TPlainUnits APlainUnits, bool AUseAngInDec,
    bool AUseInvertPL, bool AUseInvertNE, bool AUseWriteH, bool AUseWriteCod, bool ATestDblPts,
    int AIdxColRenum, int AInvIdxCol1, int AInvIdxCol2, bool AForceUseClear, bool AForceUseInvCol,
    bool AIsCommonPts) {
    // The former binding is replaced as a whole, nothing is merged with it. FOwner and the three
    // file result flags are not part of it and keep their values.
    FOwnerPopupMenuGrid = AOwnerPopupMenuGrid;
    FXStringGrid = AXStringGrid;
    FProgressBarProc = AProgressBarProc;
    FStrCoordSysName = AStrCoordSysName;
    FStrCoordType = AStrCoordType;
    FCoordType = ACoordType;
    FCoordDim = ACoordDim;
    FColumnsZec = AColumnsZec;
    FPlainUnits = APlainUnits;
    FUseAngInDec = AUseAngInDec;
    FUseInvertPL = AUseInvertPL;
    FUseInvertNE = AUseInvertNE;
    FUseWriteH = AUseWriteH;
    FUseWriteCod = AUseWriteCod;
    FTestDblPts = ATestDblPts;
    FIdxColRenum = AIdxColRenum;
    FInvIdxCol1 = AInvIdxCol1;
    FInvIdxCol2 = AInvIdxCol2;
    FIsCommonPts = AIsCommonPts;
    // The states must be settled on the shared items first, since the owner's menu takes them from
    // there below. The two forcing flags are used for this one pass and are not stored.
    ApplyEnablingRules(AForceUseClear, AForceUseInvCol);
    if (!FOwnerPopupMenuGrid)
        return;
    // Only an empty menu is filled, so binding the same menu again does not append a second set of
    // items.
    if (FOwnerPopupMenuGrid->actions().isEmpty())
        CopyPopupMenu(PopupMenuGrid, FOwnerPopupMenuGrid, false);
    CopyPopupMenuEnabled(PopupMenuGrid, FOwnerPopupMenuGrid);
}

void TProcDataModule::ApplyEnablingRules(bool ForceUseClear, bool ForceUseInvCol) {
    TXStringGrid* Grid = FXStringGrid;
    // Without a grid the commands are disabled, except the two fits, whose handlers test for the
    // grid themselves.
    if (!Grid) {
        for (QAction* Item : {Loadfromfile1, Addfromfile1, Savetofile1, ExportToXL1, ExportToWD1,
                              Find1, FindNext1, Replace1, RenumPoints1, InvColumns1, AutoFit1,
                              Resize1, InsertRow1, Cut1, Copy1, Paste1, Delete1, Selectall1})
            Item->setEnabled(false);
        AutoFitToContents1->setEnabled(true);
        AutoFitToWindow1->setEnabled(true);
        return;
    }
    const TXStringGridCore& Core = Grid->Core();
    const bool NotEmpty = !Core.IsEmpty();
    const bool Editable = Grid->HasOption(goEditing);
    const TOfficeExportSettings& Office = OfficeExportSettings();
    // An item hidden elsewhere is also disabled, here and for the two file commands that follow.
    Loadfromfile1->setEnabled(Editable && Loadfromfile1->isVisible());
    Addfromfile1->setEnabled(Editable && Addfromfile1->isVisible());
    Savetofile1->setEnabled(NotEmpty && Savetofile1->isVisible());
    // The exports need content and the matching office program, but not an editable grid, as they
    // only read it.
    ExportToXL1->setEnabled(NotEmpty && Office.ExcelInstalled);
    ExportToWD1->setEnabled(NotEmpty && Office.WordInstalled);
    Find1->setEnabled(NotEmpty);
    FindNext1->setEnabled(NotEmpty);
    Replace1->setEnabled(NotEmpty && Editable);
    // The column to renumber must be a white one and not the grid's own numbering column, so a
    // wrong FIdxColRenum disables the command.
    RenumPoints1->setEnabled(NotEmpty && Editable && Core.IsWhiteColumn(FIdxColRenum) &&
                             FIdxColRenum != Core.NumberingForCol());
    // ForceUseInvCol lifts only the demand for an editable grid and a type other than ctXYZ.
    // Content and two different white columns are needed even then: columns 2 and 3 can pass, 2
    // and 2 cannot.
    InvColumns1->setEnabled(NotEmpty && Core.IsWhiteColumn(FInvIdxCol1) &&
                            Core.IsWhiteColumn(FInvIdxCol2) && FInvIdxCol1 != FInvIdxCol2 &&
                            ((Editable && FCoordType != ctXYZ) || ForceUseInvCol));
    // A grid bound after none makes the fits available again.
    AutoFit1->setEnabled(true);
    Resize1->setEnabled(Editable);
    InsertRow1->setEnabled(Editable);
    // ForceUseClear enables the item whatever the selection is; otherwise the grid's core decides.
    Cut1->setEnabled(ForceUseClear || Core.EnabledToCut());
    Copy1->setEnabled(Core.EnabledToCopy());
    Paste1->setEnabled(GridPasteEnabled());
    Delete1->setEnabled(ForceUseClear || Core.EnabledToDelete());
    Selectall1->setEnabled(true);
}

TXStringGrid* TProcDataModule::XStringGrid() const {
    return FXStringGrid.data();
}

// The clipboard is asked anew on each call, since its content can change without the menu knowing.
bool TProcDataModule::GridPasteEnabled() const {
    if (!FXStringGrid)
        return false;
    const TXStringGridCore& Core = FXStringGrid->Core();
    return Core.EnabledToPaste(ClipboardHasText(Core.ClipboardPort()));
}

// Shared last step of the handlers that alter the grid here; it does nothing when the grid was
// destroyed in the meantime.
void TProcDataModule::EndGridUpdate() {
    if (FXStringGrid)
        FXStringGrid->Core().DoEndUpdate();
}

void TProcDataModule::CloseFindReplace() {
    CallPointsGridService(PointsGridServices().CloseGridFindReplace, "CloseGridFindReplace");
}

// Serves both loading and adding. ClearFirst tells them apart, and its opposite is passed as
// GoToLastRow, so adding points moves to the last row while a fresh load does not.
void TProcDataModule::LoadIntoGrid(bool ClearFirst) {
    CloseFindReplace();
    QString LoadedFileName;
    const bool Loaded = CallPointsGridService(
        PointsGridServices().LoadPointsFileToGrid, "LoadPointsFileToGrid", QString(), FStrCoordType,
        ClearFirst, FXStringGrid.data(), FProgressBarProc.data(), FCoordType, FPlainUnits,
        FUseAngInDec, FUseInvertPL, FUseInvertNE, FUseWriteH, FUseWriteCod, !ClearFirst, true,
        FTestDblPts, LoadedFileName);
    // Each command reports through its own flag and leaves the other alone. A load that read no
    // point, or an entry not built, sets the flag to false, so a result of an earlier load does
    // not linger.
    if (ClearFirst)
        FGridFileIsLoaded = Loaded;
    else
        FGridFileIsAdded = Loaded;
    if (Loaded)
        EndGridUpdate();
}

void TProcDataModule::Loadfromfile1Click() {
    LoadIntoGrid(true);
}

void TProcDataModule::Addfromfile1Click() {
    LoadIntoGrid(false);
}

void TProcDataModule::Savetofile1Click() {
    CloseFindReplace();
    // The flag takes the outcome of this save, so a failed one also clears an earlier success.
    FGridFileIsSaved = CallPointsGridService(
        PointsGridServices().SaveGridToFile, "SaveGridToFile", FStrCoordSysName, FStrCoordType,
        FXStringGrid.data(), FProgressBarProc.data(), FCoordType, FCoordDim, FColumnsZec,
        FPlainUnits, FUseAngInDec, FUseInvertPL, FUseInvertNE, FIsCommonPts);
    if (FGridFileIsSaved)
        EndGridUpdate();
}

void TProcDataModule::ExportToXL1Click() {
    CloseFindReplace();
    // This export is called directly and not through the table, so the grid has to be checked
    // here.
    if (FXStringGrid)
        ExportGridToExcel(FXStringGrid.data(), FProgressBarProc.data(), FColumnsZec);
}

void TProcDataModule::ExportToWD1Click() {
    CloseFindReplace();
    CallPointsGridService(PointsGridServices().ExportGridToWord, "ExportGridToWord",
                          FXStringGrid.data(), FProgressBarProc.data(), FColumnsZec);
}

void TProcDataModule::Find1Click() {
    // The command looks for one match at a time: find-all is off and its event stays empty.
    CallPointsGridService(PointsGridServices().FindInGrid, "FindInGrid", FXStringGrid.data(), false,
                          TFindAllEvent());
}

void TProcDataModule::FindNext1Click() {
    CallPointsGridService(PointsGridServices().FindNextInGrid, "FindNextInGrid",
                          FXStringGrid.data(), false, TFindAllEvent());
}

void TProcDataModule::Replace1Click() {
    CallPointsGridService(PointsGridServices().ReplaceInGrid, "ReplaceInGrid", FXStringGrid.data());
}

void TProcDataModule::RenumPoints1Click() {
    // FOwner is passed as the owner of the input dialog and is set through SetOwner, apart from
    // the grid's binding.
    CallPointsGridService(PointsGridServices().RenumberGridPoints, "RenumberGridPoints",
                          FOwner.data(), FXStringGrid.data(), FProgressBarProc.data(),
                          FIdxColRenum);
}

void TProcDataModule::InvColumns1Click() {
    CallPointsGridService(PointsGridServices().SwapGridColumns, "SwapGridColumns",
                          FXStringGrid.data(), FProgressBarProc.data(), FInvIdxCol1, FInvIdxCol2);
}

void TProcDataModule::AutoFitToContents1Click() {
    // The item stays enabled while no grid is bound, so a click can arrive without one.
    if (FXStringGrid)
        FXStringGrid->AutoFitToContents(1);
}

void TProcDataModule::AutoFitToWindow1Click() {
    if (FXStringGrid)
        FXStringGrid->AutoFitToWindow(0, 0);
}

void TProcDataModule::Resize1Click() {
    CallPointsGridService(PointsGridServices().InputGridRowCount, "InputGridRowCount",
                          FOwner.data(), FXStringGrid.data());
}

void TProcDataModule::InsertRow1Click() {
    if (!FXStringGrid)
        return;
    TXStringGridCore& Core = FXStringGrid->Core();
    // The position is the grid's current row, read at the click and not at the binding.
    Core.InsertRow(Core.Row());
    EndGridUpdate();
}

void TProcDataModule::Cut1Click() {
    // The item's state dates from the last binding and the selection may have changed since, so
    // the core is asked again before anything is removed.
    if (!FXStringGrid || !FXStringGrid->Core().EnabledToCut())
        return;
    FXStringGrid->Core().CutSelection(true, false);
    // Cutting may have put text on the clipboard, so Paste1 is judged again without waiting for
    // the next binding.
    Paste1->setEnabled(GridPasteEnabled());
    EndGridUpdate();
}

void TProcDataModule::Copy1Click() {
    if (!FXStringGrid || !FXStringGrid->Core().EnabledToCopy())
        return;
    FXStringGrid->Core().CopySelectionToClipBoard();
    // The grid's content is unchanged by a copy, so only the paste state is refreshed and no
    // EndGridUpdate follows.
    Paste1->setEnabled(GridPasteEnabled());
}

void TProcDataModule::Paste1Click() {
    // Covers a missing grid as well as a clipboard or selection that does not allow pasting, so
    // the grid can be used below without another test.
    if (!GridPasteEnabled())
        return;
    FXStringGrid->Core().PasteAndSelect(std::function<void(TXStringGridCore&)>());
    EndGridUpdate();
}

void TProcDataModule::Delete1Click() {
    // Repeats the core's test at the moment of the click, as in Cut1Click, but leaves Paste1
    // alone.
    if (!FXStringGrid || !FXStringGrid->Core().EnabledToDelete())
        return;
    FXStringGrid->Core().ClearSelection(false);
    EndGridUpdate();
}

void TProcDataModule::Selectall1Click() {
    if (FXStringGrid)
        FXStringGrid->SelectAllCells();
}

// The leading :: in the body picks the free function; without it the name would find this member
// again and recurse without end.
void TProcDataModule::SetButtonImageMargin(const QList<TButton*>& LstButton, int ImgLeftMargin,
                                           int ImgRightMargin) {
    ::SetButtonImageMargin(LstButton, ImgLeftMargin, ImgRightMargin);
}

// A list of derived pointers does not convert to a list of base pointers, so the elements are
// copied one by one into a new list. The buttons themselves are not copied.
void TProcDataModule::SetButtonImageMargin(const QList<TSizeButton*>& LstButton, int ImgLeftMargin,
                                           int ImgRightMargin) {
    ::SetButtonImageMargin(QList<TButton*>(LstButton.begin(), LstButton.end()), ImgLeftMargin,
                           ImgRightMargin);
}

bool TProcDataModule::GetBitmap32bit(const TVirtualImageList* VIL, int ImgIdx, QImage& BitmapOut,
                                     int ProcentStart) {
    (void)ProcentStart; // kept for the callers; it changes nothing
    if (!VIL)
        return false;
    // An index without a picture shows up as a null image; returning before the assignment keeps
    // the caller's BitmapOut as it was.
    const QImage Image = VIL->Image(ImgIdx);
    if (Image.isNull())
        return false;
    BitmapOut = Image.convertToFormat(QImage::Format_ARGB32);
    return true;
}
