#pragma once

#include "ArrangeRun.h"
#include "FrmPrevDrawSettings.h"
#include "PosRect.h"
#include "ProgramForm.h"

#include <core/PrevDrawRules.h>

#include <QString>

#include <memory>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QSplitter;
class QToolButton;
class QWidget;
class TAssocVIL;
class TDraw2D;
class TDrawAllProf;
class TEditReal;
class TImageSigla;
class TLstDrawPage;
class TProfCfgFile;
class TProgressBarProc;
class TVirtualImageList;
namespace platform {
class Window;
}

// The form of mode PDR: lists the profiles of the exchange file, arranges
// them on drawing sheets in a preview and writes the sheets and the placed
// profiles into the exchange file as a LISP program. A job of both kinds
// lists its longitudinal profiles and its cross sections apart and arranges
// each kind on sheets of its own settings and scale, the cross sections'
// sheets below the longitudinal profiles'. It reads the run's files
// (ProgramRun()) when it is made and leaves its reply in ProgramRun(). Its
// rules are PrevDrawRules', its settings TPrevDrawSettings; tests reach its
// controls by their designed names.
class TFormPrevDraw : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormPrevDraw(QWidget* owner = nullptr);
    ~TFormPrevDraw() override;

    // Fonts, screen fonts, images and title heights for the density.
    void ApplyFormDpi(int PPI);
    // As the application's form: its window published and announced to the
    // CAD main window.
    void AnnounceWindow();

    // The placement, the run and the sheets of the first kind listed.
    const TRectPos& RectPos() const { return FGroups.front()->RectPos; }
    const TArrangeRun& Run() const { return *FGroups.front()->Run; }
    const TLstDrawPage& LstDrawPage() const { return *FGroups.front()->Pages; }
    bool UseProfLong() const { return FGroups.front()->IsProfLong; }
    double DistProfV() const { return FDistProfV; }
    double DistProfO() const { return FDistProfO; }

protected:
    // The settings are saved while the form still shows: what the user is
    // told of them (choices a settings file cannot take) comes before its
    // window, the mode's last, closes and the program ends.
    void done(int result) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TGroupView;
    // The profiles of one kind: their list, their sheets at the kind's scale,
    // their placement and their run.
    struct TGroup {
        bool IsProfLong = false;
        QLabel* Label = nullptr;
        QListWidget* List = nullptr;
        std::unique_ptr<TLstDrawPage> Pages;
        TRectPos RectPos;
        std::unique_ptr<TGroupView> View;
        std::unique_ptr<TArrangeRun> Run;
        ~TGroup();
    };

    // Creation
    void CreateControls();
    void ReadSettings();
    void LoadLangTexts();
    void CreateJob();
    void LoadProfiles();
    void AddGroup(bool IsProfLong, QLabel* Label, QListWidget* List);
    void ShowOptions();
    void SetUpSheets(TGroup& group);
    void SetUpPlacement(TGroup& group);
    void FormActivate();
    void FormClose();

    // Events
    void ButtonAranjClick();
    void ButtonClearClick();
    void ButtonDrawClick();
    void EditPlnNrStartExit();
    void SpinEditPlnNrColChange(int value);
    void SpinEditPlnNrRowChange(int value);
    void EditRealPlnDistProfVExit();
    void EditRealPlnDistProfOExit();
    void RadioGroupPlnAlignClick(int index);
    void ListBoxListProfClick(QListWidget* list);
    void MoveListItem(int offset);
    void UpdateMoveButtons();
    void Draw2DPrevMouseDown(Qt::MouseButton Button, int X, int Y);
    void Draw2DPrevViewReady();

    // Private operations
    void EnableOptions(bool b);
    void AddPageToPreview(TGroup& group);
    QString PaperUnit() const;
    // Every run may change its options (none waits for a hand placement).
    bool CanChangeOptions() const;
    bool HasAranjProf() const;
    // Every kind's arrangement discarded, the first sheet shown again.
    void ClearRuns();
    // Starts the run of the group's profiles.
    void StartRun(TGroup& group);
    // The preview showing the sheets of every kind.
    void ZoomAllSheets();

    // The preview side of a group's run
    void BeginArrangement(TGroup& group);
    void ShowProposed(TGroup& group, TArrangeProfile& Prof, const TRectReal& Rect);
    void ClearProposed();
    void DrawPlaced(TArrangeProfile& Prof, const TRectReal& Rect);
    void BeginHandPlacement(const TRectReal& Rect);
    void EndHandPlacement();
    void ShowSpacingError();
    // The preview's drawings and the group's sheets removed; the first kind
    // shows its first sheet again. The run resets the placement.
    void ClearArrangement(TGroup& group);
    // A group's run ended: the next kind's run starts unless it was stopped.
    void EndArrangement(TGroup& group);
    // The choice dialog.
    bool Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll);

    int FModalExit = 2; // cancelled until the drawing is written
    TPrevDrawSettings FSettings;
    // The settings as the form showed them, against which the user's
    // choices are saved (WriteUserChoices).
    TPrevDrawSettings FShownSettings;
    TPrevDrawTexts FTexts;
    std::unique_ptr<TAssocVIL> FAssocVIL;
    std::unique_ptr<TVirtualImageList> FZoomImages;
    std::unique_ptr<TProfCfgFile> FProfCfgFile;
    std::unique_ptr<TDrawAllProf> FDrawAllProfLoad;
    std::vector<std::unique_ptr<TGroup>> FGroups;
    QListWidget* FActiveList = nullptr; // the list the move buttons act on
    double FDistProfV = 0;
    double FDistProfO = 0;
    int FNrZecDist = 2;
    bool FFirstActivation = true;
    std::unique_ptr<platform::Window> FWindow;

    QSplitter* FSplitterMid;
    QWidget* FPanelStg;
    QWidget* FPanelOptions;
    QLabel* FLabelListProf;
    QToolButton* FToolButtonLst_MoveUp;
    QToolButton* FToolButtonLst_MoveDown;
    QListWidget* FListBoxListProf;
    QLabel* FLabelListProfPT;
    QListWidget* FListBoxListProfPT;
    QLabel* FLabelPlnNamePrinter;
    QLabel* FLabelPlnInfo1;
    QLabel* FLabelPlnOrPag;
    QLabel* FLabelPlnInfo2;
    QLabel* FLabelPlnDimPag;
    QLabel* FLabelPlnInfo3;
    QLabel* FLabelPlnPrintArea;
    QLabel* FLabelPlnInfo4;
    QLabel* FLabelPlnNrStart;
    QLineEdit* FEditPlnNrStart;
    QLabel* FLabelPlnNrCol;
    QSpinBox* FSpinEditPlnNrCol;
    QLabel* FLabelPlnNrRow;
    QSpinBox* FSpinEditPlnNrRow;
    QLabel* FLabelPlnDistProfV;
    TEditReal* FEditRealPlnDistProfV;
    QLabel* FLabelPlnDistProfO;
    TEditReal* FEditRealPlnDistProfO;
    QGroupBox* FRadioGroupPlnAlign;
    QButtonGroup* FAlignItems;
    QLabel* FLabelPrevProf;
    QToolButton* FZoomButtons[5];
    TDraw2D* FDraw2DPrev;
    TProgressBarProc* FProgressBarProc;
    TImageSigla* FImageSigla;
    QPushButton* FButtonClose;
    QPushButton* FButtonClear;
    QPushButton* FButtonAranj;
    QPushButton* FButtonDraw;
};

// A group's run seen from the form: the preview and the choice dialog.
class TFormPrevDraw::TGroupView final : public TArrangeView, public TArrangeChoiceProvider {
public:
    TGroupView(TFormPrevDraw& form, TGroup& group) : FForm(form), FGroup(group) {}
    void BeginArrangement() override { FForm.BeginArrangement(FGroup); }
    void AddPage() override { FForm.AddPageToPreview(FGroup); }
    QString PageNumber(int pageIndex) const override;
    void ShowProposed(TArrangeProfile& Prof, const TRectReal& Rect) override {
        FForm.ShowProposed(FGroup, Prof, Rect);
    }
    void ClearProposed() override { FForm.ClearProposed(); }
    void DrawPlaced(TArrangeProfile& Prof, const TRectReal& Rect) override {
        FForm.DrawPlaced(Prof, Rect);
    }
    void BeginHandPlacement(const TRectReal& Rect) override { FForm.BeginHandPlacement(Rect); }
    void EndHandPlacement() override { FForm.EndHandPlacement(); }
    void ShowSpacingError() override { FForm.ShowSpacingError(); }
    void ClearArrangement() override { FForm.ClearArrangement(FGroup); }
    void EndArrangement(bool) override { FForm.EndArrangement(FGroup); }
    bool Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) override {
        return FForm.Choose(Args, Opt, ApplyAll);
    }

private:
    TFormPrevDraw& FForm;
    TGroup& FGroup;
};

// Mode PDR's form, made, shown as the application's form and ending the
// message loop when it closes.
std::unique_ptr<QWidget> CreateFormPrevDraw();
