/*
 * Builds the application's shared icon lists and the pop-up menu of the points grids, and keeps
 * the one module object that holds them. The constructor works in a fixed order: a static table
 * fills the image lists, the menu items take their icons from the filled grid list, and the
 * handler object comes last because it is given the finished module. Binding the menu to a grid is
 * passed on to that handler object. DataModuleSRN() gives nullptr until CreateDataModuleSRN has
 * run, so creation must come before any use. A later change of style moves lists between the light
 * and the dark collection.
 */
#include "DataModuleSRN.h"

#include "MenuCopy.h"
#include "ProcAssocVIL.h"
#include "ProgramForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <utility>

namespace {

// The shared image lists: their design size and their images, in order.
struct TSharedListImages {
    // A pointer to member rather than to a list, so that the one static table serves whichever
    // module object is being constructed.
    TVirtualImageList TDataModuleSRN::*List;
    int Size;
    QStringList Names;
};

const std::array<TSharedListImages, 4>& SharedListImages() {
    static const std::array<TSharedListImages, 4> Table{{
        {&TDataModuleSRN::VIL_AddDelMove_LT_Min,
         13,
         {"ItemAdd", "ItemDel", "ItemMoveUp", "ItemMoveDown"}},
        {&TDataModuleSRN::VIL_Lay_LT_Enab,
         16,
         {"LayerOff", "LayerOn", "LayerPrintOff", "LayerPrintOn"}},
        {&TDataModuleSRN::VIL_Common_LT_Min,
         16,
         {"Cut", "Copy", "Paste", "Delete", "FileOpen", "FileSave", "Find", "Replace"}},
        // The grid menu's images, in menu order.
        {&TDataModuleSRN::VIL_CommonGrid_LT_Enab,
         16,
         {"FileOpen",
          "FileAdd",
          "FileSave",
          "ExportSpreadsheet",
          "ExportWordProcessor",
          "Find",
          "FindNext",
          "Replace",
          "Renumber",
          "SwitchColumns",
          "AutoFit",
          "AutoFitToContents",
          "AutoFitToWindow",
          "Resize",
          "InsertRow",
          "Cut",
          "Copy",
          "Paste",
          "Delete",
          "SelectAll"}},
    }};
    return Table;
}

// The QPointer turns null by itself when the module is destroyed, whether through
// FreeDataModuleSRN or by its parent, so no stale address is handed out.
QPointer<TDataModuleSRN>& Instance() {
    static QPointer<TDataModuleSRN> Module;
    return Module;
}

} // namespace

TDataModuleSRN::TDataModuleSRN(QObject* Parent)
    : QObject(Parent), PopupMenuGrid(std::make_unique<QMenu>()) {
    // This must come before the first AddItem, which looks its image up by name in
    // VIL_CommonGrid_LT_Enab and would find nothing in an empty list.
    for (const TSharedListImages& Entry : SharedListImages()) {
        TVirtualImageList& List = this->*Entry.List;
        List.ImageCollection = &ImageCollect_LT;
        SetImageListSize(&List, Entry.Size, Entry.Size);
        for (const QString& Name : Entry.Names)
            List.Add(Name);
    }
    PopupMenuGrid->setObjectName("PopupMenuGrid");
    QMenu* Menu = PopupMenuGrid.get();
    // Items and separators are appended as they are made, so the order of these calls is the order
    // of the menu.
    Loadfromfile1 = AddItem(Menu, "Loadfromfile1", "FileOpen");
    Addfromfile1 = AddItem(Menu, "Addfromfile1", "FileAdd");
    Savetofile1 = AddItem(Menu, "Savetofile1", "FileSave");
    NG1 = AddSeparator("NG1");
    ExportToXL1 = AddItem(Menu, "ExportToXL1", "ExportSpreadsheet");
    ExportToWD1 = AddItem(Menu, "ExportToWD1", "ExportWordProcessor");
    NG2 = AddSeparator("NG2");
    Find1 = AddItem(Menu, "Find1", "Find");
    FindNext1 = AddItem(Menu, "FindNext1", "FindNext");
    Replace1 = AddItem(Menu, "Replace1", "Replace");
    NG3 = AddSeparator("NG3");
    RenumPoints1 = AddItem(Menu, "RenumPoints1", "Renumber");
    InvColumns1 = AddItem(Menu, "InvColumns1", "SwitchColumns");
    NG4 = AddSeparator("NG4");
    AutoFit1 = AddItem(Menu, "AutoFit1", "AutoFit");
    // The submenu is a child of the main menu and is deleted with it; QAction::setMenu takes no
    // ownership. Its two items belong to the submenu in turn, because AddItem parents an item to
    // the menu it is given.
    auto* AutoFitMenu = new QMenu(Menu);
    AutoFit1->setMenu(AutoFitMenu);
    AutoFitToContents1 = AddItem(AutoFitMenu, "AutoFitToContents1", "AutoFitToContents");
    AutoFitToWindow1 = AddItem(AutoFitMenu, "AutoFitToWindow1", "AutoFitToWindow");
    Resize1 = AddItem(Menu, "Resize1", "Resize");
    NG5 = AddSeparator("NG5");
    InsertRow1 = AddItem(Menu, "InsertRow1", "InsertRow");
    NG6 = AddSeparator("NG6");
    Cut1 = AddItem(Menu, "Cut1", "Cut");
    Copy1 = AddItem(Menu, "Copy1", "Copy");
    Paste1 = AddItem(Menu, "Paste1", "Paste");
    Delete1 = AddItem(Menu, "Delete1", "Delete");
    NG7 = AddSeparator("NG7");
    Selectall1 = AddItem(Menu, "Selectall1", "SelectAll");
    // The grid's keys click these items (TXStringGrid::ClickPopupShortCut);
    // the shortcuts themselves are live only in the shown menu, so that a
    // key never runs an item twice.
    const std::pair<QAction*, QKeySequence> ShortCuts[] = {
        {Cut1, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {Copy1, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Paste1, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {Find1, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {FindNext1, QKeySequence(Qt::Key_F3)},
        {Replace1, QKeySequence(Qt::CTRL | Qt::Key_H)}};
    for (const auto& [Item, Keys] : ShortCuts) {
        Item->setShortcut(Keys);
        Item->setShortcutContext(Qt::WidgetShortcut);
    }

    // Made last because it receives the whole module, with the lists filled and every item pointer
    // set.
    FProcDataModule = std::make_unique<TProcDataModule>(*this);
}

TDataModuleSRN::~TDataModuleSRN() {
    // The handlers go before the items they serve.
    FProcDataModule.reset();
}

QAction* TDataModuleSRN::AddItem(QMenu* Menu, const char* Name, const char* ImageName) {
    auto* Item = new QAction(Menu);
    Item->setObjectName(Name);
    // Searches from the end and stops at -1 when no name matches. The names passed in the
    // constructor all occur in the grid list's table; "Cut", for instance, is found at index 15. A
    // new menu item needs its image name added to that table first.
    int Index = VIL_CommonGrid_LT_Enab.Count() - 1;
    while (Index >= 0 && VIL_CommonGrid_LT_Enab.Item(Index).Name != QLatin1String(ImageName))
        --Index;
    // The index stays on the item as a property beside the icon, because the icon is only a pixmap
    // copy and does not tell which list entry it came from.
    Item->setProperty(MenuItemImageIndex, Index);
    Item->setIcon(QIcon(QPixmap::fromImage(VIL_CommonGrid_LT_Enab.Image(Index))));
    Menu->addAction(Item);
    return Item;
}

QAction* TDataModuleSRN::AddSeparator(const char* Name) {
    // Separators go into the top-level menu only; the AutoFit submenu has none.
    QAction* Separator = PopupMenuGrid->addSeparator();
    Separator->setObjectName(Name);
    Separator->setText("-");
    return Separator;
}

void TDataModuleSRN::SetGridMenuItems(
    QWidget* AOwner, QMenu* AOwnerPopupMenuGrid, TXStringGrid* AXStringGrid,
    TProgressBarProc* AProgressBarProc, const QString& AStrCoordSysName,
    const QString& AStrCoordType, TCoordType ACoordType, TCoordDim ACoordDim,
    const QList<int>& AColumnsZec, TPlainUnits APlainUnits, bool AUseAngInDec, bool AUseInvertPL,
    bool AUseInvertNE, bool AUseWriteH, bool AUseWriteCod, bool ATestDblPts, int AIdxColRenum,
    int AInvIdxCol1, int AInvIdxCol2, bool AForceUseClear, bool AForceUseInvCol,
    bool AIsCommonPts) {
    // The owner is set first, so that it is already in place when the handler object binds the
    // menu.
    FProcDataModule->SetOwner(AOwner);
    FProcDataModule->SetGridMenuItems(
        AOwnerPopupMenuGrid, AXStringGrid, AProgressBarProc, AStrCoordSysName, AStrCoordType,
        ACoordType, ACoordDim, AColumnsZec, APlainUnits, AUseAngInDec, AUseInvertPL, AUseInvertNE,
        AUseWriteH, AUseWriteCod, ATestDblPts, AIdxColRenum, AInvIdxCol1, AInvIdxCol2,
        AForceUseClear, AForceUseInvCol, AIsCommonPts);
}

void TDataModuleSRN::SetVisibleCoordToFile(bool Visible) {
    for (QAction* Item : {Loadfromfile1, Addfromfile1, Savetofile1, NG1})
        Item->setVisible(Visible);
}

TVirtualImageList*
TDataModuleSRN::GetVirtualImageListAccordingToBkgStyle(TVirtualImageList* BaseVIL) {
    // The association lives only for this call and covers just the one list, which is changed in
    // place; the returned pointer is the argument itself, so a caller can use the call as an
    // expression.
    TProcAssocVIL Association(&ImageCollect_LT, &ImageCollect_DK, {BaseVIL});
    Association.ChangeAll(ProgramForm::DesignPixelsPerInch);
    return BaseVIL;
}

void TDataModuleSRN::EditorListsAccordingToBkgStyle() {
    // The grid menu's list is left out. Its items hold pixmaps taken in AddItem, so moving that
    // list to another collection would not redraw their icons.
    for (TVirtualImageList* List : {&VIL_AddDelMove_LT_Min, &VIL_Common_LT_Min, &VIL_Lay_LT_Enab}) {
        List->ImageCollection = &ImageCollect_LT;
        GetVirtualImageListAccordingToBkgStyle(List);
    }
}

TDataModuleSRN* DataModuleSRN() {
    return Instance().data();
}

void CreateDataModuleSRN() {
    if (!Instance())
        Instance() = new TDataModuleSRN(QCoreApplication::instance());
}

void FreeDataModuleSRN() {
    // Deleting a null pointer does nothing, so a call without a module is harmless. Afterwards the
    // QPointer is null, and CreateDataModuleSRN would make a new module.
    delete Instance().data();
}
