#pragma once

#include "Clock.h"
#include "FrmPrevProfSettings.h"
#include "ProgramForm.h"
#include "WindowTypes.h"

#include <core/PrevProfRules.h>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TAssocVIL;
class TDraw2D;
class TDrawAllProf;
class TDrawProf;
class TImageSigla;
class TProfCfgFile;
class TSendCadCmd;
class TVirtualImageList;
namespace platform {
class Window;
}

// The form of mode PRV: lists the profiles of the exchange file in a tree,
// shows the selected one in a preview and, while it is open, zooms the CAD
// view to the selected profile's entity and selects it through the command
// queue. A profile's reference level can be changed or set back to its
// lowest level; the changes go to the CAD side as "handle;level" lines in
// the temporary exchange file and the command "SetZref ". It reads the run's
// files (ProgramRun()) when it is made; its rules are PrevProfRules', its
// settings TPrevProfSettings; tests reach its controls by their designed
// names.
class TFormPrevProf : public ProgramForm {
    Q_OBJECT
public:
    // The command queue paces its lines on `clock`.
    explicit TFormPrevProf(QWidget* owner = nullptr,
                           platform::Clock& clock = platform::systemClock());
    ~TFormPrevProf() override;

    // As the application's form: its window published (the other preview
    // windows' reload notices reach it there) and placed below the CAD window.
    void AnnounceWindow();
    // The profile shown; none for a group node or an empty tree.
    TDrawProf* ShownProfile() const { return FDrawProf; }
    bool Modified() const { return FModificat; }
    TDrawAllProf& Job() const { return *FDrawAllProf; }
    // The reload notice (code 10001) of another preview or the options form.
    void ReloadConfig();
    // Closes unless the command queue is sending or the user cancels the
    // question on unsaved changes.
    void done(int result) override;
    // Lays the form out for another screen density (a move to a monitor of
    // another density): images and fonts first when the density drops.
    void ChangeDensity(int ToPPI);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateImages();
    void ReadSettings();
    void SetLanguageTexts();
    void CreateJob();
    void FormActivate();
    // Widens the list, within its greatest width, until every entry shows
    // whole.
    void WidenListToEntries();
    void RescaleToPPI(int PPI);
    void PlaceBelowCadWindow(platform::WindowHandle cad);

    void TreeViewListProfChange();
    void RefreshPreview(bool NoCadZoom);
    void RedrawPreview();
    void ViewFullClick();
    void ViewDimClick();
    void UpdateZrefMenu();
    void ChangeZref1Click();
    void SetToZmin1Click();
    // False, after the cannot-save message, when the file could not be
    // written; nothing is sent to the CAD host then.
    bool WriteZrefChanges();
    void ButtonOKClick();
    void ReloadProfilesConfig();
    void RenewNodeText();

    platform::Clock& FClock;
    TPrevProfSettings FSettings;
    // The settings as the form showed them, against which the user's
    // choices are saved (WriteUserChoices).
    TPrevProfSettings FShownSettings;
    TPrevProfTexts FTexts;
    int FModalExit = 2;
    bool FModificat = false;
    bool FFirstActivation = true;
    bool FClosing = false;
    TDrawProf* FDrawProf = nullptr;
    TDrawProf* FDrawProfPU = nullptr;
    QTreeWidgetItem* FSelNodePU = nullptr;
    double FXZoomMin = 0, FYZoomMin = 0, FXZoomMax = 1, FYZoomMax = 1;
    std::unique_ptr<TProfCfgFile> FProfCfgFile;
    std::unique_ptr<TDrawAllProf> FDrawAllProf;
    std::unique_ptr<TVirtualImageList> FImages;
    std::unique_ptr<TAssocVIL> FAssocVIL;
    std::unique_ptr<platform::Window> FWindow;
    TSendCadCmd* FSendCadCmd = nullptr;

    QSplitter* FSplitterMid;
    QWidget* FPanelStg;
    QLabel* FLabelListProf;
    QToolButton* FToolButtonUseZoomSel;
    QToolButton* FToolButtonChangeZref;
    QToolButton* FToolButtonSetToZmin;
    QTreeWidget* FTreeViewListProf;
    QMenu* FPopupMenuProf;
    QAction* FChangeZref1;
    QAction* FSetToZmin1;
    TImageSigla* FImageSigla;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
    QLabel* FLabelPrevProf;
    QToolButton* FViewFull;
    QToolButton* FViewDim;
    QToolButton* FZoomButtons[5];
    TDraw2D* FDraw2DPrevProf;
};

// Mode PRV's form, made, shown as the application's form and ending the
// message loop when it closes.
std::unique_ptr<QWidget> CreateFormPrevProf();
