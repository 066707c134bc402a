#pragma once

#include "ArrangeRun.h"
#include "FrmPrevDrawSettings.h"
#include "PosRect.h"
#include "ProgramForm.h"

#include <core/PrevDrawRules.h>

#include <QString>

#include <memory>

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
// profiles into the exchange file as a LISP program. It reads the run's files
// (ProgramRun()) when it is made and leaves its reply in ProgramRun(). Its
// rules are PrevDrawRules', its settings TPrevDrawSettings; tests reach its
// controls by their designed names.
class TFormPrevDraw : public ProgramForm, private TArrangeView, private TArrangeChoiceProvider {
    Q_OBJECT
public:
    explicit TFormPrevDraw(QWidget* owner = nullptr);
    ~TFormPrevDraw() override;

    // Fonts, screen fonts, images and title heights for the density.
    void ApplyFormDpi(int PPI);
    // As the application's form: its window published and announced to the
    // CAD main window.
    void AnnounceWindow();

    const TRectPos& RectPos() const { return FRectPos; }
    const TArrangeRun& Run() const { return *FRun; }
    const TLstDrawPage& LstDrawPage() const { return *FLstDrawPage; }
    bool UseProfLong() const { return FUseProfLong; }
    double DistProfV() const { return FDistProfV; }
    double DistProfO() const { return FDistProfO; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Creation
    void CreateControls();
    void ReadSettings();
    void LoadLangTexts();
    void CreateJob();
    void LoadProfiles();
    void ShowOptions();
    void SetUpSheets();
    void SetUpPlacement();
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
    void ListBoxListProfClick();
    void MoveListItem(int offset);
    void UpdateMoveButtons();
    void Draw2DPrevMouseDown(Qt::MouseButton Button, int X, int Y);
    void Draw2DPrevViewReady();

    // Private operations
    void EnableOptions(bool b);
    void AddPageToPreview();
    double Mmpl() const;
    QString PaperUnit() const;

    // TArrangeView
    void BeginArrangement() override;
    void AddPage() override;
    QString PageNumber(int pageIndex) const override;
    void ShowProposed(TArrangeProfile& Prof, const TRectReal& Rect) override;
    void ClearProposed() override;
    void DrawPlaced(TArrangeProfile& Prof, const TRectReal& Rect) override;
    void BeginHandPlacement(const TRectReal& Rect) override;
    void EndHandPlacement() override;
    void ShowSpacingError() override;
    // The preview's drawings and the sheets removed, the first sheet shown
    // again; the run resets the placement.
    void ClearArrangement() override;
    void EndArrangement(bool hasPlaced) override;
    // TArrangeChoiceProvider: the choice dialog.
    bool Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) override;

    int FModalExit = 2; // cancelled until the drawing is written
    TPrevDrawSettings FSettings;
    TPrevDrawTexts FTexts;
    std::unique_ptr<TAssocVIL> FAssocVIL;
    std::unique_ptr<TVirtualImageList> FZoomImages;
    bool FUseProfLong = true;
    std::unique_ptr<TProfCfgFile> FProfCfgFile;
    std::unique_ptr<TDrawAllProf> FDrawAllProfLoad;
    std::unique_ptr<TLstDrawPage> FLstDrawPage;
    TRectPos FRectPos;
    std::unique_ptr<TArrangeRun> FRun;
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

// Mode PDR's form, made, shown as the application's form and ending the
// message loop when it closes.
std::unique_ptr<QWidget> CreateFormPrevDraw();
