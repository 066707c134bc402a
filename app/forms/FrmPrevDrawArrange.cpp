// The sheet arrangement form's arranging, its preview and the drawing.

#include "FormWindow.h"
#include "FrmPrevDraw.h"

#include "CadLinkMessage.h"
#include "Container2D.h"
#include "Draw2D.h"
#include "DrawAllProf.h"
#include "DrawPage.h"
#include "DrawProfArrange.h"
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"
#include "EditReal.h"
#include "FormPlacement.h"
#include "FrmOptAranj.h"
#include "LspAddLin.h"
#include "MessageSink.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "ProfCfgFile.h"
#include "ProgrBarProc.h"
#include "ProgramRun.h"
#include "SendCAD.h"
#include "SystemQueries.h"
#include "Window.h"
#include "WorkProgress.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr int MsgNrSpacingTooWide = 111;
// The choice dialog's design size, centred on the preview before its first use.
constexpr int OptAranjWidth = 480;
constexpr int OptAranjHeight = 320;

// A view whose display list is another view's temporary one.
class TTmpListView : public TPreviewView {
public:
    explicit TTmpListView(TPreviewView& view) : FView(view) {}
    TContainer2D& Container2D() override { return FView.TmpContainer2D(); }
    TContainer2D& TmpContainer2D() override { return FView.TmpContainer2D(); }
    void DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) override {
        FView.DoZoomAll(Xmin, Ymin, Xmax, Ymax);
    }

private:
    TPreviewView& FView;
};

// The drawing's progress on the form's bar.
class TBarProgress final : public WorkProgress {
public:
    explicit TBarProgress(TProgressBarProc& bar) : FBar(bar) {}
    void start(qint64 steps) override {
        FBar.InitProces(std::uint32_t(std::clamp<qint64>(steps, 1, UINT32_MAX)), 0, false);
    }
    void step() override { FBar.CresteProces(); }
    void finish() override { FBar.GoToFinalProces(); }

private:
    TProgressBarProc& FBar;
};

TDrawProf& ProfOf(TArrangeProfile& Prof) {
    return static_cast<TDrawProfArrange&>(Prof).Prof();
}

TDrawProf* ItemProf(const QListWidgetItem* item) {
    return reinterpret_cast<TDrawProf*>(item->data(Qt::UserRole).value<quintptr>());
}

} // namespace

void TFormPrevDraw::EnableOptions(bool b) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             FEditPlnNrStart, FSpinEditPlnNrCol, FSpinEditPlnNrRow, FEditRealPlnDistProfV,
             FEditRealPlnDistProfO, FLabelPlnNrStart, FLabelPlnNrCol, FLabelPlnNrRow,
             FLabelPlnDistProfV, FLabelPlnDistProfO, FRadioGroupPlnAlign, FButtonAranj})
        control->setEnabled(b);
    FToolButtonLst_MoveUp->setVisible(b);
    FToolButtonLst_MoveDown->setVisible(b);
}

void TFormPrevDraw::AddPageToPreview() {
    TLstDrawPage& pages = *FLstDrawPage;
    pages.AddItemPage();
    const int pageIndex = pages.Count() - 1;
    if (pageIndex < 0)
        return;
    TContainer2D& list = FDraw2DPrev->Container2D();
    const auto addLine = [&list](const TPointReal& a, const TPointReal& b) {
        // Two halves from the ends to the middle.
        const double mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2;
        list.AddLine(a.X, a.Y, mx, my, 0, Red, psDash);
        list.AddLine(b.X, b.Y, mx, my, 0, Red, psDash);
    };
    TPointReal p1, p2;
    for (int i = 1; i < FRectPos.NumberOfColumns(); ++i)
        if (FRectPos.getLineColumn(i, pageIndex, p1, p2))
            addLine(p1, p2);
    if (FRectPos.NumberOfRows() > 0)
        for (int i = 0; i <= FRectPos.NumberOfRows(); ++i)
            if (FRectPos.getLineRow(i, pageIndex, p1, p2))
                addLine(p1, p2);
    pages.GetItemPage(pageIndex)->ZoomPage();
}

void TFormPrevDraw::ButtonAranjClick() {
    // With no profiles the arrangement stays as it is.
    if (!FRun->CanChangeOptions() || FListBoxListProf->count() == 0)
        return;
    SetPointDecimalSeparator();
    EnableOptions(false);
    FButtonDraw->setEnabled(false);
    if (!FSettings.OptAranj.HasPosition()) {
        const QPoint centre = FDraw2DPrev->mapToGlobal(FDraw2DPrev->rect().center());
        FSettings.OptAranj.Left = centre.x() - ScaleByFormPPI(this, OptAranjWidth) / 2;
        FSettings.OptAranj.Top = centre.y() - ScaleByFormPPI(this, OptAranjHeight) / 2;
    }
    std::vector<std::unique_ptr<TArrangeProfile>> work;
    const bool centred = PlnAlignOfItem(FAlignItems->checkedId()) == TRectAlignment::aCenter;
    for (int i = 0; i < FListBoxListProf->count(); ++i)
        if (const TDrawProf* item = ItemProf(FListBoxListProf->item(i)))
            work.push_back(TDrawProfArrange::CopyOf(*item, FDraw2DPrev, centred));
    TArrangeUnits units;
    units.mmpl = Mmpl();
    units.Unit = PaperUnit();
    units.NrZecDist = FNrZecDist;
    FRun->Start(std::move(work), FUseProfLong, units);
}

void TFormPrevDraw::ButtonClearClick() {
    if (!FRun->CanChangeOptions())
        return;
    FRun->Clear();
    EnableOptions(true);
    FButtonDraw->setEnabled(false);
}

void TFormPrevDraw::EditPlnNrStartExit() {
    FRun->Clear();
}

void TFormPrevDraw::SpinEditPlnNrColChange(int value) {
    if (!FRun->CanChangeOptions())
        return;
    FRectPos.SetNumberOfColumns(value);
    FRun->Clear();
}

void TFormPrevDraw::SpinEditPlnNrRowChange(int value) {
    if (!FRun->CanChangeOptions())
        return;
    FRectPos.SetNumberOfRows(value);
    FRun->Clear();
}

void TFormPrevDraw::EditRealPlnDistProfVExit() {
    const double value = FEditRealPlnDistProfV->ValueReal();
    if (!PlnDistanceChanged(FDistProfV, value) || !FRun->CanChangeOptions())
        return;
    FDistProfV = value;
    FEditRealPlnDistProfV->SetValueReal(FDistProfV);
    FRectPos.SetSpaceV(FDistProfV * Mmpl());
    FRun->Clear();
}

void TFormPrevDraw::EditRealPlnDistProfOExit() {
    const double value = FEditRealPlnDistProfO->ValueReal();
    if (!PlnDistanceChanged(FDistProfO, value) || !FRun->CanChangeOptions())
        return;
    FDistProfO = value;
    FEditRealPlnDistProfO->SetValueReal(FDistProfO);
    FRectPos.SetSpaceH(FDistProfO * Mmpl());
    FRun->Clear();
}

void TFormPrevDraw::RadioGroupPlnAlignClick(int index) {
    FRectPos.SetAlignStyle(PlnAlignOfItem(index));
    for (int i = 0; i < FListBoxListProf->count(); ++i)
        if (TDrawProf* prof = ItemProf(FListBoxListProf->item(i)))
            prof->TipAlign = index;
}

void TFormPrevDraw::ListBoxListProfClick() {
    UpdateMoveButtons();
    const QListWidgetItem* item = FListBoxListProf->currentItem();
    if (!FRun->HasAranjProf() || !item)
        return;
    const TDrawProf* listed = ItemProf(item);
    for (const TArrangeRun::TPlaced& placed : FRun->Placed()) {
        TDrawProf& prof = ProfOf(*placed.Prof);
        if (prof.Hnd == listed->Hnd && prof.NrProfil == listed->NrProfil) {
            prof.ZoomAll();
            return;
        }
    }
}

void TFormPrevDraw::MoveListItem(int offset) {
    const int row = FListBoxListProf->currentRow();
    const int target = ListMoveTarget(row, offset, FListBoxListProf->count());
    if (target < 0)
        return;
    QListWidgetItem* item = FListBoxListProf->takeItem(row);
    FListBoxListProf->insertItem(target, item);
    FListBoxListProf->setCurrentRow(target);
    UpdateMoveButtons();
}

void TFormPrevDraw::UpdateMoveButtons() {
    const TListMoveButtons buttons =
        ListMoveButtons(FListBoxListProf->currentRow(), FListBoxListProf->count());
    FToolButtonLst_MoveUp->setEnabled(buttons.Up);
    FToolButtonLst_MoveDown->setEnabled(buttons.Down);
}

void TFormPrevDraw::Draw2DPrevMouseDown(Qt::MouseButton Button, int X, int Y) {
    if ((Button == Qt::RightButton || Button == Qt::MiddleButton) &&
        FDraw2DPrev->ViewMode() == vmReady) {
        FDraw2DPrev->DoPanRealTime();
        FZoomButtons[4]->setChecked(true);
        return;
    }
    if (Button == Qt::LeftButton && FDraw2DPrev->UseMoveRect() && FRun->IsWaitingForHand())
        FRun->Place(FDraw2DPrev->Client2WorldX(X), FDraw2DPrev->Client2WorldY(Y));
}

void TFormPrevDraw::Draw2DPrevViewReady() {
    for (QToolButton* button : FZoomButtons)
        button->setChecked(false);
    FDraw2DPrev->unsetCursor();
}

// The preview side of the run

void TFormPrevDraw::BeginArrangement() {
    FDraw2DPrev->Container2D().ClearAll();
    FDraw2DPrev->TmpContainer2D().ClearAll();
    FLstDrawPage->Clear();
    if (TLstDrawProf* split = LstDrawProfSplit())
        split->Clear();
    FLstDrawPage->SetNrPageStart(FEditPlnNrStart->text());
}

void TFormPrevDraw::AddPage() {
    AddPageToPreview();
}

QString TFormPrevDraw::PageNumber(int pageIndex) const {
    return FLstDrawPage->GetNrPage(pageIndex);
}

void TFormPrevDraw::ShowProposed(TArrangeProfile& Prof, const TRectReal& Rect) {
    TDrawProf& prof = ProfOf(Prof);
    static_cast<TDrawProfArrange&>(Prof).MoveTo(Rect);
    TTmpListView tmp(*FDraw2DPrev);
    prof.SetDraw2D(&tmp);
    prof.LoadObjToContainer(false);
    prof.SetDraw2D(FDraw2DPrev);
    const TDrawPage* last = FLstDrawPage->GetItemPage(FLstDrawPage->Count() - 1);
    double xmin = Rect.Left, ymin = Rect.Bottom, xmax = Rect.Right, ymax = Rect.Top;
    if (last) {
        xmin = std::min(xmin, last->Xmin());
        ymin = std::min(ymin, last->Ymin());
        xmax = std::max(xmax, last->Xmax());
        ymax = std::max(ymax, last->Ymax());
    }
    FDraw2DPrev->DoZoomAll(xmin, ymin, xmax, ymax);
    FDraw2DPrev->Repaint();
}

void TFormPrevDraw::ClearProposed() {
    FDraw2DPrev->TmpContainer2D().ClearAll();
    FDraw2DPrev->Repaint();
}

void TFormPrevDraw::DrawPlaced(TArrangeProfile& Prof, const TRectReal& Rect) {
    static_cast<TDrawProfArrange&>(Prof).MoveTo(Rect);
    ProfOf(Prof).LoadObjToContainer(false);
    FDraw2DPrev->Repaint();
}

void TFormPrevDraw::BeginHandPlacement(const TRectReal& Rect) {
    // Nothing may change the lists under the waiting profile.
    EnableOptions(false);
    FButtonClear->setEnabled(false);
    FButtonDraw->setEnabled(false);
    FDraw2DPrev->setFocus();
    const QPoint corner(int(FDraw2DPrev->World2ClientX(Rect.Left)),
                        int(FDraw2DPrev->World2ClientY(Rect.Bottom)));
    QCursor::setPos(FDraw2DPrev->mapToGlobal(corner));
    FDraw2DPrev->SetDimRectToMove(Rect.Right - Rect.Left, Rect.Top - Rect.Bottom);
    FDraw2DPrev->DoMoveRect();
}

void TFormPrevDraw::EndHandPlacement() {
    FDraw2DPrev->SetUseMoveRect(false);
    FDraw2DPrev->DoFitAll();
    FButtonClear->setEnabled(true);
}

void TFormPrevDraw::ShowSpacingError() {
    ShowErrNr(MsgNrSpacingTooWide, QString(), false);
}

void TFormPrevDraw::ClearArrangement() {
    BeginArrangement();
    FDraw2DPrev->Repaint();
    AddPageToPreview();
    FButtonDraw->setEnabled(false);
}

void TFormPrevDraw::EndArrangement(bool hasPlaced) {
    FDraw2DPrev->setFocus();
    FLstDrawPage->ZoomAll();
    FDraw2DPrev->Repaint();
    FButtonDraw->setEnabled(hasPlaced);
    FButtonClear->setEnabled(true);
    EnableOptions(!hasPlaced);
}

bool TFormPrevDraw::Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) {
    return ShowOptAranj(this, Args, FSettings.OptAranj, Opt, ApplyAll);
}

// Drawing

void TFormPrevDraw::ButtonDrawClick() {
    if (!FRun->HasAranjProf() || FRun->IsWaitingForHand())
        return;
    SetPointDecimalSeparator();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FProgressBarProc->show();
    // The placed profiles, in placing order, drawn into the sheets' program.
    TLstDrawProf save;
    save.LspContainer = &FLstDrawPage->LspContainer();
    save.IsLspContainer = true;
    for (const TArrangeRun::TPlaced& placed : FRun->Placed()) {
        auto copy = std::make_unique<TDrawProf>();
        copy->SetValueFromDrawProf(ProfOf(*placed.Prof));
        copy->MakeAllOperation();
        save.AddItemProf(std::move(copy));
    }
    const QString file = ProgramRun().files.exchangeFile;
    TBarProgress progress(*FProgressBarProc);
    bool written = false;
    try {
        written = FLstDrawPage->SaveToLspFile(file, false) &&
                  save.SaveToLspFile(file, true, FProfCfgFile->CfgPlan.FontDefUni, &progress);
    } catch (const LspFileError& error) {
        CurrentMessageSink().showError(QString::fromUtf8(error.what()), true, true);
    }
    FProgressBarProc->hide();
    QApplication::restoreOverrideCursor();
    // A program that could not be written is not announced: the CAD side
    // would load what is not there.
    if (!written)
        return;
    ProgramRun().replyText = QStringLiteral("(InsProfile)");
    FModalExit = mrOk;
    done(FModalExit);
}

// The window and its announcement

void TFormPrevDraw::AnnounceWindow() {
    FWindow = PublishFormWindow(*this, u"TFormPrevDraw");
    AnnounceFormToCad();
}

std::unique_ptr<QWidget> CreateFormPrevDraw() {
    auto form = std::make_unique<TFormPrevDraw>();
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form);
    return form;
}
