#pragma once

#include "UMconst.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QImage;
class QMenu;
class QWidget;
class TButton;
class TDataModuleSRN;
class TProgressBarProc;
class TSizeButton;
class TVirtualImageList;
class TXStringGrid;

// The behaviour of the points grids' shared pop-up menu: the twenty command
// items' handlers and texts, and the binding to the grid the menu serves
// with that grid's point-table options. The items belong to the data module.
class TProcDataModule {
public:
    // Takes the module's menu and items, connects every command item but
    // AutoFit to its handler, sets the binding's defaults and the texts.
    explicit TProcDataModule(TDataModuleSRN& ADataModule);
    TProcDataModule(const TProcDataModule&) = delete;
    TProcDataModule& operator=(const TProcDataModule&) = delete;

    QMenu* const PopupMenuGrid;
    QAction* const Loadfromfile1;
    QAction* const Addfromfile1;
    QAction* const Savetofile1;
    QAction* const ExportToXL1;
    QAction* const ExportToWD1;
    QAction* const Find1;
    QAction* const FindNext1;
    QAction* const Replace1;
    QAction* const RenumPoints1;
    QAction* const InvColumns1;
    QAction* const AutoFit1;
    QAction* const AutoFitToContents1;
    QAction* const AutoFitToWindow1;
    QAction* const Resize1;
    QAction* const InsertRow1;
    QAction* const Cut1;
    QAction* const Copy1;
    QAction* const Paste1;
    QAction* const Delete1;
    QAction* const Selectall1;

    // The texts of the language (GridMenuTexts()), also into the bound
    // owner menu when its shape matches.
    void SetGridMenuTexts();
    // Replaces the binding, applies the enabling rules and refreshes the
    // owner menu: an empty one receives a copy of the menu (without
    // pictures), one of the same shape the enabled states.
    void SetGridMenuItems(QMenu* AOwnerPopupMenuGrid, TXStringGrid* AXStringGrid,
                          TProgressBarProc* AProgressBarProc, const QString& AStrCoordSysName,
                          const QString& AStrCoordType, TCoordType ACoordType, TCoordDim ACoordDim,
                          const QList<int>& AColumnsZec, TPlainUnits APlainUnits, bool AUseAngInDec,
                          bool AUseInvertPL, bool AUseInvertNE, bool AUseWriteH, bool AUseWriteCod,
                          bool ATestDblPts, int AIdxColRenum, int AInvIdxCol1, int AInvIdxCol2,
                          bool AForceUseClear, bool AForceUseInvCol, bool AIsCommonPts);

    // The handlers, on the bound grid.
    void Loadfromfile1Click();
    void Addfromfile1Click();
    void Savetofile1Click();
    void ExportToXL1Click();
    void ExportToWD1Click();
    void Find1Click();
    void FindNext1Click();
    void Replace1Click();
    void RenumPoints1Click();
    void InvColumns1Click();
    void AutoFitToContents1Click();
    void AutoFitToWindow1Click();
    void Resize1Click();
    void InsertRow1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void Selectall1Click();

    static void SetButtonImageMargin(const QList<TButton*>& LstButton, int ImgLeftMargin,
                                     int ImgRightMargin);
    static void SetButtonImageMargin(const QList<TSizeButton*>& LstButton, int ImgLeftMargin,
                                     int ImgRightMargin);
    // Image ImgIdx of the list at the list's size as a 32-bit picture with
    // alpha; false (BitmapOut unchanged) without that image.
    static bool GetBitmap32bit(const TVirtualImageList* VIL, int ImgIdx, QImage& BitmapOut,
                               int ProcentStart);

    bool GridFileIsSaved() const { return FGridFileIsSaved; }
    void SetGridFileIsSaved(bool Value) { FGridFileIsSaved = Value; }
    bool GridFileIsLoaded() const { return FGridFileIsLoaded; }
    void SetGridFileIsLoaded(bool Value) { FGridFileIsLoaded = Value; }
    bool GridFileIsAdded() const { return FGridFileIsAdded; }
    void SetGridFileIsAdded(bool Value) { FGridFileIsAdded = Value; }
    // The owner of the input dialogs (the bound form).
    QWidget* Owner() const { return FOwner; }
    void SetOwner(QWidget* Value) { FOwner = Value; }

    TXStringGrid* XStringGrid() const;
    const QList<int>& ColumnsZec() const { return FColumnsZec; }

private:
    void ApplyEnablingRules(bool ForceUseClear, bool ForceUseInvCol);
    void LoadIntoGrid(bool ClearFirst);
    bool GridPasteEnabled() const;
    void EndGridUpdate();
    void CloseFindReplace();

    QPointer<QWidget> FOwner;
    TDataModuleSRN& FDataModule;
    QList<int> FColumnsZec;
    QPointer<QMenu> FOwnerPopupMenuGrid;
    // Guarded: a grid or bar destroyed while bound counts as none.
    QPointer<TXStringGrid> FXStringGrid;
    QPointer<TProgressBarProc> FProgressBarProc;
    QString FStrCoordSysName;
    QString FStrCoordType;
    TCoordType FCoordType = ctXYZ;
    TCoordDim FCoordDim = cd3D;
    TPlainUnits FPlainUnits = puMeter;
    bool FUseAngInDec = false;
    bool FUseInvertPL = false;
    bool FUseInvertNE = false;
    bool FUseWriteH = true;
    bool FUseWriteCod = true;
    bool FTestDblPts = true;
    bool FIsCommonPts = false;
    bool FGridFileIsSaved = false;
    bool FGridFileIsLoaded = false;
    bool FGridFileIsAdded = false;
    int FIdxColRenum = 1;
    int FInvIdxCol1 = 2;
    int FInvIdxCol2 = 3;
};
