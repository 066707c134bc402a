#pragma once

#include "ProcDataModule.h"
#include "UtilImg.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;

// The application data module: the icon collections of the light and the
// dark style and the shared image lists drawn from them, and the one pop-up
// menu of the points grids with its behaviour (TProcDataModule). The
// program makes one (CreateDataModuleSRN) after the language set-up, so the
// menu starts with the language's texts. A QApplication must exist.
class TDataModuleSRN : public QObject {
    Q_OBJECT
public:
    explicit TDataModuleSRN(QObject* Parent = nullptr);
    ~TDataModuleSRN() override;

    // Collections before the lists that draw from them.
    TImageCollection ImageCollect_LT{false};
    TImageCollection ImageCollect_DK{true};
    // Symbols drawn the same in every style.
    TImageCollection ImageCollectionSymb{false};
    TVirtualImageList VIL_AddDelMove_LT_Min;
    TVirtualImageList VIL_Lay_LT_Enab;
    TVirtualImageList VIL_Common_LT_Min;
    TVirtualImageList VIL_CommonGrid_LT_Enab;

    // Its items carry images of VIL_CommonGrid_LT_Enab.
    std::unique_ptr<QMenu> PopupMenuGrid;
    QAction* Loadfromfile1;
    QAction* Addfromfile1;
    QAction* Savetofile1;
    QAction* NG1;
    QAction* ExportToXL1;
    QAction* ExportToWD1;
    QAction* NG2;
    QAction* Find1;
    QAction* FindNext1;
    QAction* Replace1;
    QAction* NG3;
    QAction* RenumPoints1;
    QAction* InvColumns1;
    QAction* NG4;
    QAction* AutoFit1;
    QAction* AutoFitToContents1;
    QAction* AutoFitToWindow1;
    QAction* Resize1;
    QAction* NG5;
    QAction* InsertRow1;
    QAction* NG6;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Delete1;
    QAction* NG7;
    QAction* Selectall1;

    // Owner becomes the owner of the input dialogs, then the menu is bound
    // (TProcDataModule::SetGridMenuItems).
    void SetGridMenuItems(QWidget* AOwner, QMenu* AOwnerPopupMenuGrid, TXStringGrid* AXStringGrid,
                          TProgressBarProc* AProgressBarProc, const QString& AStrCoordSysName,
                          const QString& AStrCoordType, TCoordType ACoordType, TCoordDim ACoordDim,
                          const QList<int>& AColumnsZec, TPlainUnits APlainUnits, bool AUseAngInDec,
                          bool AUseInvertPL, bool AUseInvertNE, bool AUseWriteH, bool AUseWriteCod,
                          bool ATestDblPts, int AIdxColRenum, int AInvIdxCol1, int AInvIdxCol2,
                          bool AForceUseClear, bool AForceUseInvCol, bool AIsCommonPts);
    // Shows or hides the three file items and their separator of this menu
    // (not of the forms' copies).
    void SetVisibleCoordToFile(bool Visible);
    static void SetButtonImageMargin(const QList<TButton*>& LstButton, int ImgLeftMargin,
                                     int ImgRightMargin) {
        TProcDataModule::SetButtonImageMargin(LstButton, ImgLeftMargin, ImgRightMargin);
    }
    static void SetButtonImageMargin(const QList<TSizeButton*>& LstButton, int ImgLeftMargin,
                                     int ImgRightMargin) {
        TProcDataModule::SetButtonImageMargin(LstButton, ImgLeftMargin, ImgRightMargin);
    }
    // The list moved to the active style's collection when it is on either
    // of the two (its size unchanged); the list itself is returned.
    TVirtualImageList* GetVirtualImageListAccordingToBkgStyle(TVirtualImageList* BaseVIL);
    // The lists the file editors draw from (add/delete/move, common, layer
    // icons), each adapted to the active style. They start from the light
    // collection again, so that a light style after a dark one is followed
    // too.
    void EditorListsAccordingToBkgStyle();

    bool GridFileIsSaved() const { return FProcDataModule->GridFileIsSaved(); }
    void SetGridFileIsSaved(bool Value) { FProcDataModule->SetGridFileIsSaved(Value); }
    bool GridFileIsLoaded() const { return FProcDataModule->GridFileIsLoaded(); }
    void SetGridFileIsLoaded(bool Value) { FProcDataModule->SetGridFileIsLoaded(Value); }
    bool GridFileIsAdded() const { return FProcDataModule->GridFileIsAdded(); }
    void SetGridFileIsAdded(bool Value) { FProcDataModule->SetGridFileIsAdded(Value); }
    TProcDataModule* ProcDataModule() const { return FProcDataModule.get(); }

private:
    QAction* AddItem(QMenu* Menu, const char* Name, const char* ImageName);
    QAction* AddSeparator(const char* Name);

    std::unique_ptr<TProcDataModule> FProcDataModule;
};

// The program's data module; nullptr before CreateDataModuleSRN and after
// FreeDataModuleSRN.
TDataModuleSRN* DataModuleSRN();
// Makes the one data module (a second call keeps the first).
void CreateDataModuleSRN();
void FreeDataModuleSRN();
