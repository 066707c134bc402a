#pragma once

#include "FisCod.h"
#include "FisLay.h"
#include "FisRtb.h"
#include "FormDisplay.h"
#include "FrmCfgProfSettings.h"
#include "ProgramForm.h"
#include "UtilImg.h"

#include <core/CfgDefinitionBackups.h>
#include <core/CfgProfPageRules.h>
#include <core/CfgProfRules.h>

#include <QString>

#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QStackedWidget;
class QWidget;
class TAssocVIL;
class TCfgBandGridPanel;
class TCfgProfPreviews;
class TCfgModelMenu;
class TCfgSheetsPage;
class TCfgJoinGridPanel;
class QListWidget;
class QLineEdit;
class TColorBtn;
class TImageSigla;
class TProfCfgFile;
namespace platform {
class Window;
}

// The form of mode CFG: the whole profile configuration on seven pages
// reached from a column of category buttons. Every control a configuration
// field is shown in is made from the field table (CfgProfFields.h), loaded
// from it and collected through it; OK checks and collects in the fifteen
// ordered steps, writes the configuration file and leaves the reply
// "(SetProfCfg)"; Cancel leaves the configuration file as it was and puts
// back the definition files named when the form opened, should an editor or
// a model have overwritten them; a file chosen later on the files page keeps
// what the user saved in it. It reads the run's files
// (ProgramRun()) when it is made.
class TFormCfgProf : public ProgramForm, private TCfgCheckPorts {
    Q_OBJECT
public:
    explicit TFormCfgProf(QWidget* owner = nullptr);
    ~TFormCfgProf() override;

    const TProfCfgFile& ProfCfgFile() const { return *FProfCfgFile; }
    // Copies the configuration in and reloads every control from it.
    void SetProfCfgFile(const TProfCfgFile& value);

    void SelectPage(int AIndex);
    int CurrentPage() const;
    QScrollArea* CurrentScrollBox() const;
    void LoadCfgToControls();
    // Every control from the configuration, then the whole configuration
    // handed to the samples (after a model or the default values too).
    void ReloadCfg();
    // Checks and collects every page; false, on the page and control of the
    // failure, when a check failed or a question was cancelled.
    bool ReadControlsToCfg();
    void SetLangCaptions();
    // Sizes, fonts, images and the width constraint for a pixel density;
    // the images follow the active style too.
    void ApplyLayoutForPPI(int ToPPI);
    // The form moved to a monitor of another density: laid out before the
    // change when it lowers the density, and after it always.
    void ChangeDensity(int ToPPI);
    void ShowPageHelp();
    // As the application's form: its window published and announced to the
    // CAD main window.
    void AnnounceWindow();
    // The parts the minimum width is made of, as laid out now.
    TCfgWidthParts WidthParts() const;
    // The profile pages' enabling rules applied to their controls.
    void ApplyEnableRules();
    // The live samples of the profile pages.
    TCfgProfPreviews& Previews() { return *FPreviews; }

    // The units page (FrmCfgProfUnits.cpp).
    // Unit texts, decimals and limits of every edit whose unit follows the
    // unit system.
    void SetUnitOptions(int ASysUnits);
    // The scale factor shown again in the kind the box now names.
    void ChangeScaleFactorKind();
    // Every value of the form converted from one unit system to the other.
    void ConvertUnitSystem(int AFrom, int ATo);
    // The reference-level sample for that many decimals.
    void DrawZrefSample(int ANrZec);

signals:
    // A change of a profile page's control asks its sample to be drawn again
    // with the page's settings (zoomed to its extents when asked).
    void SampleRefreshRequested(TCfgSample sample, bool zoomToExtents);

protected:
    // The settings are saved while the form still shows: what the user is
    // told of them (choices a settings file cannot take) comes before its
    // window, the mode's last, closes and the program ends.
    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Creation
    void CreateControls();
    QWidget* CreatePage(int page);
    void ReadSettings();
    // The samples of the profile pages, drawn from the controls.
    void MakePreviews();
    void BackUpDefinitionFiles();
    void FormActivate();
    void FormClose();

    // Events
    void ButtonOKClick();
    void ButtonCancelClick();
    void ComboBoxVclStylesChange(const QString& name);
    void UpdateWidthConstraint();
    void FitStyleCombo();
    // Every control of the refresh matrix connected to ControlChanged.
    void ConnectRefreshes();
    // The band grids from the configuration's band lists, and back; rows
    // that fit into no field are named to the user before they are lost.
    void LoadBandGrids();
    void StoreBandGrids();
    // The omitted-code list's toolbar, made below the list.
    QWidget* MakeOmittedCodeTools(QListWidget* list, QWidget* parent);
    void UpdateOmittedCodeTools();
    // The add, delete, move-up and move-down buttons of the omitted-code list
    // and of the three grids show FRowImages as they are drawn now.
    void ShowRowButtonIcons();
    // Each omitted code's hint: its translation by the code file when that
    // differs from the code.
    void ShowOmittedCodeHints();
    // A file edit with its chooser (and editor) buttons beside it.
    QWidget* MakeFileChooser(QLineEdit* edit, QWidget* parent);
    void ChooseFile(QLineEdit* edit);
    void EditDefinitionFile(QLineEdit* edit);
    // A definition file named anew: its table loaded, the pages renewed.
    void DefinitionFileChanged(QLineEdit* edit);
    // The band table (of the edit's name) loaded, both grids' band names
    // rewritten from the rows they held.
    void ReloadBandTable();
    void RecaptionBandGrid(int grid, const QList<int>& indexes);
    // The colour of the predefined bands' names: the style's text colour.
    int BandTextColor() const;
    void ControlChanged(const TCfgRefreshRule& rule);
    // The units page: its sections and sample laid out, its events connected;
    // its state after the controls are loaded; the unit-system change; the
    // samples asked to follow a change of units.
    void CreateUnitsPage();
    void LoadUnitsPage();
    void RadioGroupUnitatiTipClick(int unitSystem);
    void ScaleFactorLeft();
    // The scale factor's edit wide enough for its longest value.
    void FitScaleFactorEdit();
    void UnitsLeft();
    void RefreshSamplesForUnits(bool zoomToExtents = false);

    // The controls' values by the field table.
    TCfgControlValues ControlValues() const;
    void ShowControlValues(const TCfgControlValues& values);
    QString ProgramFolder() const;

    // TCfgCheckPorts: the numbered messages.
    void ShowErr(int nr, const QString& text) override;
    void ShowAtent(int nr) override;
    int ConfirmOnce(int nr, const QString& text, bool& dontAskAgain) override;
    void ShowDuplicateRows(int page, const QString& grid, int first, int second) override;

    std::unique_ptr<TProfCfgFile> FProfCfgFile;
    TCfgProfSettings FSettings;
    // The settings as the form showed them, against which the user's
    // choices are saved (WriteUserChoices).
    TCfgProfSettings FShownSettings;
    TCfgDefinitionBackups FBackups;
    // The band names, code translations and layer colours the pages show.
    TRtbTable FRtbTable;
    TCodTable FCodTable;
    TLayTable FLayTable;
    int FModalExit;
    bool FActivated = false;
    // Why OK never writes the configuration file: it could not be read.
    QString FCfgUnreadKept;
    // The configuration file was read only in part: told once the form is
    // active, and OK writes over it only after the user's Yes.
    bool FCfgReadInPart = false;
    // While the controls are loaded the pages do not scroll to band rows the
    // load added.
    bool FLoadingCfg = false;
    bool FStopChgConstr = true;
    bool FChangeStyleInUse = false;
    std::optional<TFormDisplayFreeze> FDisplayFreeze; // until the first activation
    std::unique_ptr<platform::Window> FWindow;
    std::unique_ptr<TCfgProfPreviews> FPreviews;
    // The row buttons' images: the data module's add/delete/move images at
    // their design size (empty without a data module).
    TVirtualImageList FRowImages;
    // The zoom buttons', legends' and row buttons' images with the data
    // module's shared lists, in the active style and at the form's density.
    std::unique_ptr<TAssocVIL> FAssocVIL;

    QSplitter* FSplitter;
    QWidget* FSplitViewOptLeft;
    QButtonGroup* FCategoryButtons;
    QStackedWidget* FPageControlOpt;
    QScrollArea* FScrollBoxes[CfgProfPageCount];
    QLabel* FPageHeadings[CfgProfPageCount];
    QComboBox* FComboBoxVclStyles;
    TImageSigla* FImageSigla;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
    QPushButton* FButtonHelp;
    TColorBtn* FColorBtnGen_SelCulPrev;
    // The longitudinal and cross-section band grids.
    TCfgBandGridPanel* FBandGrids[2] = {nullptr, nullptr};
    TCfgJoinGridPanel* FJoinGrid = nullptr;
    QListWidget* FListCodOmis = nullptr;
    QToolButton* FCodOmisButtons[4] = {};
    // The unit system shown before the last change, the kind the scale
    // factor's edit shows, and the reference-level sample.
    int FPrevItemSysUnits = 0;
    int FLastScaleTipUM = 0;
    QWidget* FImagePrevCotaRef = nullptr;
    // The sheets page's set-ups and previews, and the model menu.
    TCfgSheetsPage* FSheets = nullptr;
    TCfgModelMenu* FModels = nullptr;
    // The prompt of the omitted code's input box.
    QString FSintCod = QStringLiteral("Cod");
};

// Mode CFG's form, made, shown as the application's form and ending the
// message loop when it closes.
std::unique_ptr<QWidget> CreateFormCfgProf();
