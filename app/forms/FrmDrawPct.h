#pragma once

#include "FormDisplay.h"
#include "FrmDrawPctSettings.h"
#include "ProgramForm.h"

#include <core/CalcRap.h>
#include <core/DrawPctRules.h>

#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class TButton;
class TEditCellEditor;
class TEditReal;
class TFontTypeCombo;
class TImageSigla;
class TProfCfgFile;
class TVirtualImageList;
namespace platform {
class Window;
}
class TProgressBarProc;
class TXStringGrid;

// The form of mode DPT: the points of the point file of argument 6 (and of
// files added or opened) in an editable grid, the options of point drawing,
// and Draw, which hands a snapshot of the grid to the point processing
// worker. A run that writes points saves the options, sets the reply
// "(InsProfPct)" and closes the form; Draw during a run stops it. The worker
// reports through queued calls on the form; closing waits for its end. Its
// rules are DrawPctRules'; tests reach its controls by their designed names.
class TFormDrawPct : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormDrawPct(QWidget* owner = nullptr);
    ~TFormDrawPct() override;

    // Draws the form from now on and loads the file of argument 6, at the
    // first activation only.
    void FormActivate();
    // Publishes the form's window and announces it to the CAD main window.
    void AnnounceWindow();
    bool Running() const { return bool(FExecCalc); }
    // The default name of new rows: one above the highest point number seen.
    int LastPointNumber() const { return FLastNrPct; }
    // Appends the points of the file to the grid (FTipOpenFile kind).
    void LoadPointFile(const QString& fileName);
    // Appends the points of files dropped on the grid, as the grid's menu
    // loads a points file.
    void DropPointFiles(const QStringList& fileNames);
    // Draws the points as loaded, as Draw does, and closes the form when the
    // run ends: with the reply when it drew, else (after its message) without.
    void DrawAtOnce();
    void done(int result) override;
    // Moves the form to a monitor of another density.
    void ChangeDensity(int ToPPI);

signals:
    // A run ended (also when stopped), after the form acted on its outcome.
    void RunEnded();

private:
    class TBarProgress;

    void CreateControls();
    void SetLanguageTexts();
    void LoadOptionsFromCfg();
    void SaveOptionsToCfg();
    void EnableTextOptions();
    void StartExecution();
    void EndExecution();
    // The label of the running action; no action hides it with the caption
    // it had.
    void SetActionLabel(int Action);
    void StopCalc();
    void DeleteAllPoints();
    void UpdateNextPointName(const QString& text);
    void LoadCodes();
    // The open dialog of coordinate files: true with the chosen file, whose
    // kind FTipOpenFile takes from the chosen filter.
    bool ChooseCooFile(QString& fileName);
    void ButtonOpenFinClick();
    void ButtonAddCooClick();
    void ButtonDrawClick();
    void ButtonCloseClick();
    void ThreadDone();
    void ShowDuplicates(const TCalcRapResult& result);

    // The grid (FrmDrawPctGrid.cpp): columns, cell editors, options and row
    // height; the code hint; dropped files.
    void SetUpGrid();
    void SetCoordinateDecimals();
    void ShowCodeHint(QPoint viewportPoint);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The grid's menu and tool buttons (FrmDrawPctMenu.cpp).
    void CreateGridToolBars(QWidget* parent, QHBoxLayout* header);
    void SetGridMenu();
    // After every grid update: a file just loaded or saved through the grid
    // menu leaves the grid unmodified; then the menu follows the grid.
    void XStringGridCooEndUpdate();
    void GridToolClick(int tool);
    void ScaleGridToolImages(int PPI);
    // Settings, density and help.
    void ReadSettings();
    void WriteSettings();
    void RescaleToPPI(int PPI);
    // The grid keeps its rows at creation in view at any size of the form;
    // the options below it keep their width and scroll when the form is lower
    // than they need.
    void KeepGridRowsInView();
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    TDrawPctTexts FTexts;
    std::unique_ptr<TProfCfgFile> FProfCfgFile;
    TCodTable FCodes;
    CfgRapRec FCfgRap;
    bool FcodInExecutie = false;
    bool FFirstActivation = true;
    int FRowsIniGrid = 10;
    int FTipOpenFile = CooTipBlank;
    int FLastNrPct = 1;
    int FTipFont = 0;
    int FLastPPI = 0;
    TDrawPctSettings FSettings;
    std::unique_ptr<TBarProgress> FBarProgress;
    std::unique_ptr<TCalculSeparat> FExecCalc;
    std::optional<TFormDisplayFreeze> FDisplayFreeze; // until the first activation

    QGroupBox* FGroupBoxFisCoo;
    QLineEdit* FEditDFin;
    QWidget* FPanelUp;
    QScrollArea* FScrollBoxOptions;
    TXStringGrid* FGrid;
    QMenu* FPopupMenuGrid;
    // Find, renumber, invert columns, export to spreadsheet and to word
    // processor.
    QToolButton* FGridTools[5];
    // The shared menu's items the tool buttons follow.
    QPointer<QAction> FGridToolItems[5];
    TButton* FButtonOpenFin;
    TButton* FButtonAddCoo;
    TButton* FButtonDelAll;
    // The file buttons' images at the form's density.
    std::unique_ptr<TVirtualImageList> FFileButtonImages;
    std::unique_ptr<TEditCellEditor> FNameEditor;
    std::unique_ptr<TEditCellEditor> FCoordEditor;
    std::unique_ptr<TEditCellEditor> FHeightEditor;
    std::unique_ptr<TEditCellEditor> FCodeEditor;
    QRadioButton* FTipText[5];
    QCheckBox* FCheckBoxElimPcteComune;
    QCheckBox* FCheckBoxOrdonarePcte;
    QCheckBox* FCheckBoxVerDen;
    QCheckBox* FCheckBoxOptimizare;
    QCheckBox* FCheckBoxDrawText;
    QCheckBox* FCheckBoxDrawLinMj;
    TFontTypeCombo* FComboBoxFontPct;
    QLabel* FLabelFontPct;
    QLabel* FLabelHtxt;
    QLabel* FLabelWtxt;
    QLabel* FLabelUngTxt;
    TEditReal* FEditRealHtxt;
    TEditReal* FEditRealWtxt;
    TEditReal* FEditRealUtxt;
    TEditReal* FEditRealDpct;
    QLabel* FLabelAct;
    QLabel* FLabelNrPctElim;
    TProgressBarProc* FProgressBar;
    TImageSigla* FImageSigla;
    QPushButton* FButtonDraw;
    QPushButton* FButtonClose;
    std::unique_ptr<platform::Window> FWindow;
};

// Mode DPT: makes the form as the application's form and shows it.
std::unique_ptr<QWidget> CreateFormDrawPct();
