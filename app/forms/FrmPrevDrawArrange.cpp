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
#include <vector>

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
    // Both lists are the view's temporary one, so a profile drawing through this view leaves
    // nothing in the permanent display list.
    TContainer2D& Container2D() override { return FView.TmpContainer2D(); }
    TContainer2D& TmpContainer2D() override { return FView.TmpContainer2D(); }
    void DoZoomAll(double Xmin, double Ymin, double Xmax, double Ymax) override {
        FView.DoZoomAll(Xmin, Ymin, Xmax, Ymax);
    }

private:
    // Held by reference only: the wrapped view must outlive this one, which ShowProposed makes as
    // a local for a single drawing.
    TPreviewView& FView;
};

// The drawing's progress on the form's bar.
class TBarProgress final : public WorkProgress {
public:
    explicit TBarProgress(TProgressBarProc& bar) : FBar(bar) {}
    void start(qint64 steps) override {
        // The bar takes a 32-bit count of at least one: 0 steps becomes 1, and 5000000000 becomes
        // 4294967295 instead of wrapping round.
        FBar.InitProces(std::uint32_t(std::clamp<qint64>(steps, 1, UINT32_MAX)), 0, false);
    }
    void step() override { FBar.CresteProces(); }
    void finish() override { FBar.GoToFinalProces(); }

private:
    TProgressBarProc& FBar;
};

// The cast is unchecked. It holds because StartRun fills the runs with what
// TDrawProfArrange::CopyOf returns; another kind of TArrangeProfile in a run would break it.
TDrawProf& ProfOf(TArrangeProfile& Prof) {
    return static_cast<TDrawProfArrange&>(Prof).Prof();
}

// The item carries the profile's address as an integer and does not own the profile. An item
// without that data reads as 0 and gives a null pointer.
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
    // Hidden, not disabled: the enabled state of these two belongs to UpdateMoveButtons, which
    // sets it from the current row.
    FToolButtonLst_MoveUp->setVisible(b);
    FToolButtonLst_MoveDown->setVisible(b);
}

QString TFormPrevDraw::TGroupView::PageNumber(int pageIndex) const {
    return FGroup.Pages->GetNrPage(pageIndex);
}

// Defined here, where DrawPage.h is included: the header only declares TLstDrawPage, and its
// unique_ptr needs the complete type to delete it.
TFormPrevDraw::TGroup::~TGroup() = default;

void TFormPrevDraw::AddPageToPreview(TGroup& group) {
    TLstDrawPage& pages = *group.Pages;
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
    const TRectPos& pos = group.RectPos;
    TPointReal p1, p2;
    for (int i = 1; i < pos.NumberOfColumns(); ++i)
        if (pos.getLineColumn(i, pageIndex, p1, p2))
            addLine(p1, p2);
    if (pos.NumberOfRows() > 0)
        for (int i = 0; i <= pos.NumberOfRows(); ++i)
            if (pos.getLineRow(i, pageIndex, p1, p2))
                addLine(p1, p2);
    pages.GetItemPage(pageIndex)->ZoomPage();
}

// One busy run locks the options of the whole form, since the kinds share the preview and the
// controls.
bool TFormPrevDraw::CanChangeOptions() const {
    return std::all_of(FGroups.begin(), FGroups.end(),
                       [](const auto& group) { return group->Run->CanChangeOptions(); });
}

bool TFormPrevDraw::HasAranjProf() const {
    return std::any_of(FGroups.begin(), FGroups.end(),
                       [](const auto& group) { return group->Run->HasAranjProf(); });
}

void TFormPrevDraw::ClearRuns() {
    // The first kind's last: it clears the preview and shows its first sheet.
    for (auto group = FGroups.rbegin(); group != FGroups.rend(); ++group)
        (*group)->Run->Clear();
}

void TFormPrevDraw::ZoomAllSheets() {
    // Marks whether a box has been taken yet. Without it the starting zeros would count as a
    // corner: sheets from x 100 to 400 would be shown from 0 to 400. With no sheets at all the
    // view stays as it is.
    bool any = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (const auto& group : FGroups) {
        const TLstDrawPage& pages = *group->Pages;
        if (pages.Count() == 0)
            continue;
        xmin = any ? std::min(xmin, pages.Xmin()) : pages.Xmin();
        ymin = any ? std::min(ymin, pages.Ymin()) : pages.Ymin();
        xmax = any ? std::max(xmax, pages.Xmax()) : pages.Xmax();
        ymax = any ? std::max(ymax, pages.Ymax()) : pages.Ymax();
        any = true;
    }
    if (any)
        FDraw2DPrev->DoZoomAll(xmin, ymin, xmax, ymax);
}

void TFormPrevDraw::ButtonAranjClick() {
    // With no profiles the arrangement stays as it is.
    const bool empty = std::all_of(FGroups.begin(), FGroups.end(),
                                   [](const auto& group) { return group->List->count() == 0; });
    if (!CanChangeOptions() || empty)
        return;
    SetPointDecimalSeparator();
    // Options and drawing stay locked while the runs follow one another; EndArrangement sets them
    // again after the last run or a stopped one.
    EnableOptions(false);
    FButtonDraw->setEnabled(false);
    // Only a dialog without a stored position is centred. With the preview's centre at x 1000 and
    // no scaling, Left becomes 1000 - 240 = 760; at y 600, Top becomes 600 - 160 = 440.
    if (!FSettings.OptAranj.HasPosition()) {
        const QPoint centre = FDraw2DPrev->mapToGlobal(FDraw2DPrev->rect().center());
        FSettings.OptAranj.Left = centre.x() - ScaleByFormPPI(this, OptAranjWidth) / 2;
        FSettings.OptAranj.Top = centre.y() - ScaleByFormPPI(this, OptAranjHeight) / 2;
    }
    // The runs of the other kinds forget their placed profiles as this one
    // starts; each starts when the one before it ends.
    for (std::size_t i = FGroups.size(); i-- > 1;)
        FGroups[i]->Run->Clear();
    // Only the first kind is started here. EndArrangement starts the others in the order of
    // FGroups.
    StartRun(*FGroups.front());
}

// Hands the run copies of the listed profiles, in list order, so moving or splitting them during
// the arrangement leaves the list's own profiles for the next run. The alignment is read here,
// once for the whole run.
void TFormPrevDraw::StartRun(TGroup& group) {
    std::vector<std::unique_ptr<TArrangeProfile>> work;
    const bool centred = group.RectPos.AlignStyle() == TRectAlignment::aCenter;
    for (int i = 0; i < group.List->count(); ++i)
        if (const TDrawProf* item = ItemProf(group.List->item(i)))
            work.push_back(TDrawProfArrange::CopyOf(*item, FDraw2DPrev, centred));
    TArrangeUnits units;
    units.mmpl = group.Pages->ParamPage().mmpl;
    units.Unit = PaperUnit();
    units.NrZecDist = FNrZecDist;
    // The run takes the copies over and leaves work empty, which is why the test below asks the
    // list for its count. Ending an empty kind at once lets a job with an empty first list still
    // arrange its second.
    group.Run->Start(std::move(work), group.IsProfLong, units);
    // A run of no profiles ends at once.
    if (group.List->count() == 0)
        EndArrangement(group);
}

void TFormPrevDraw::ButtonClearClick() {
    if (!CanChangeOptions())
        return;
    // Clearing comes first; only then are the options opened, as nothing is placed any more that
    // they could contradict.
    ClearRuns();
    EnableOptions(true);
    FButtonDraw->setEnabled(false);
}

void TFormPrevDraw::EditPlnNrStartExit() {
    // The number is not stored here: BeginArrangement reads the edit's text again when the first
    // kind's sheets are restarted.
    ClearRuns();
}

void TFormPrevDraw::SpinEditPlnNrColChange(int value) {
    if (!CanChangeOptions())
        return;
    // Set before the runs are cleared, because clearing shows the first sheet again and draws its
    // grid from this placement; the other order would show the old columns. Only the first kind
    // follows the control.
    FGroups.front()->RectPos.SetNumberOfColumns(value);
    ClearRuns();
}

void TFormPrevDraw::SpinEditPlnNrRowChange(int value) {
    if (!CanChangeOptions())
        return;
    FGroups.front()->RectPos.SetNumberOfRows(value);
    ClearRuns();
}

void TFormPrevDraw::EditRealPlnDistProfVExit() {
    const double value = FEditRealPlnDistProfV->ValueReal();
    // Leaving the field without a new value must not discard an arrangement, so the comparison
    // comes before anything is changed.
    if (!PlnDistanceChanged(FDistProfV, value) || !CanChangeOptions())
        return;
    FDistProfV = value;
    FEditRealPlnDistProfV->SetValueReal(FDistProfV);
    TGroup& first = *FGroups.front();
    // FDistProfV keeps the value as typed; the placement gets it multiplied by the page's mmpl. A
    // distance of 10 with an mmpl of 0.5 gives a space of 5.
    first.RectPos.SetSpaceV(FDistProfV * first.Pages->ParamPage().mmpl);
    ClearRuns();
}

void TFormPrevDraw::EditRealPlnDistProfOExit() {
    const double value = FEditRealPlnDistProfO->ValueReal();
    if (!PlnDistanceChanged(FDistProfO, value) || !CanChangeOptions())
        return;
    FDistProfO = value;
    FEditRealPlnDistProfO->SetValueReal(FDistProfO);
    TGroup& first = *FGroups.front();
    // Scaled like the V distance, but set as the placement's H space.
    first.RectPos.SetSpaceH(FDistProfO * first.Pages->ParamPage().mmpl);
    ClearRuns();
}

void TFormPrevDraw::RadioGroupPlnAlignClick(int index) {
    TGroup& first = *FGroups.front();
    // No run is cleared: the new alignment counts from the next StartRun, which reads it from the
    // placement and copies the listed profiles. Profiles already placed are copies and are not
    // touched here.
    first.RectPos.SetAlignStyle(PlnAlignOfItem(index));
    for (int i = 0; i < first.List->count(); ++i)
        if (TDrawProf* prof = ItemProf(first.List->item(i)))
            prof->TipAlign = index;
}

void TFormPrevDraw::ListBoxListProfClick(QListWidget* list) {
    // A list without a current item does not take over the move buttons; they go on acting on the
    // list chosen before.
    if (list->currentItem())
        FActiveList = list;
    UpdateMoveButtons();
    const QListWidgetItem* item = list->currentItem();
    if (!HasAranjProf() || !item)
        return;
    const TDrawProf* listed = ItemProf(item);
    // The list's own kind: the pieces of a split profile keep its handle.
    for (const auto& group : FGroups) {
        if (group->List != list)
            continue;
        std::vector<TDrawProf*> placed;
        for (const TArrangeRun::TPlaced& each : group->Run->Placed())
            placed.push_back(&ProfOf(*each.Prof));
        // The placed profiles are copies, so the listed one cannot be found by its address; handle
        // and profile number identify it instead.
        if (TDrawProf* prof = TLstDrawProf::FindProf(placed, listed->Hnd, listed->NrProfil))
            prof->ZoomAll();
    }
}

void TFormPrevDraw::MoveListItem(int offset) {
    QListWidget& list = *FActiveList;
    const int row = list.currentRow();
    const int target = ListMoveTarget(row, offset, list.count());
    if (target < 0)
        return;
    // takeItem gives up the list's ownership, so the item must go back in at once. The target
    // counts rows after the removal: moving row 1 to target 2 puts it behind the item that was at
    // row 2 and has slid to 1.
    QListWidgetItem* item = list.takeItem(row);
    list.insertItem(target, item);
    list.setCurrentRow(target);
    UpdateMoveButtons();
}

void TFormPrevDraw::UpdateMoveButtons() {
    const TListMoveButtons buttons =
        ListMoveButtons(FActiveList->currentRow(), FActiveList->count());
    FToolButtonLst_MoveUp->setEnabled(buttons.Up);
    FToolButtonLst_MoveDown->setEnabled(buttons.Down);
}

void TFormPrevDraw::Draw2DPrevMouseDown(Qt::MouseButton Button, int X, int Y) {
    // Panning starts only from the idle view, so these buttons cannot break off another mode such
    // as the moving rectangle. Draw2DPrevViewReady releases the zoom button checked here.
    if ((Button == Qt::RightButton || Button == Qt::MiddleButton) &&
        FDraw2DPrev->ViewMode() == vmReady) {
        FDraw2DPrev->DoPanRealTime();
        FZoomButtons[4]->setChecked(true);
        return;
    }
    if (Button != Qt::LeftButton || !FDraw2DPrev->UseMoveRect())
        return;
    for (const auto& group : FGroups)
        if (group->Run->IsWaitingForHand()) {
            // The click goes to one run, in world coordinates, and the loop ends there. Place may
            // finish this run and start the next kind's, which must not take the same click for
            // its own profile.
            group->Run->Place(FDraw2DPrev->Client2WorldX(X), FDraw2DPrev->Client2WorldY(Y));
            return;
        }
}

void TFormPrevDraw::Draw2DPrevViewReady() {
    for (QToolButton* button : FZoomButtons)
        button->setChecked(false);
    FDraw2DPrev->SetCursorNumber(crNone);
}

// The preview side of the runs

void TFormPrevDraw::BeginArrangement(TGroup& group) {
    TLstDrawPage& pages = *group.Pages;
    // The first kind clears the display lists for every kind. A later one must not, since the
    // sheets and profiles arranged before it are already drawn there.
    if (&group == FGroups.front().get()) {
        FDraw2DPrev->Container2D().ClearAll();
        FDraw2DPrev->TmpContainer2D().ClearAll();
        if (TLstDrawProf* split = LstDrawProfSplit())
            split->Clear();
        pages.Clear();
        pages.SetNrPageStart(FEditPlnNrStart->text());
        return;
    }
    // A later kind's sheets go on below the sheets before them, numbered on.
    const TLstDrawPage& before = *FGroups.front()->Pages;
    // If the first kind's sheets reach down to y -600, this kind starts from -600. If it has no
    // sheets, this kind takes over its starting height and the number in the edit.
    pages.SetPinsY(before.Count() > 0 ? before.Ymin() : before.PinsY());
    pages.SetNrPageStart(before.Count() > 0 ? before.NrPageNext() : FEditPlnNrStart->text());
    pages.Clear();
    // The starting height has just changed, so the placement must be set up again after it.
    SetUpPlacement(group);
}

void TFormPrevDraw::ShowProposed(TGroup& group, TArrangeProfile& Prof, const TRectReal& Rect) {
    TDrawProf& prof = ProfOf(Prof);
    static_cast<TDrawProfArrange&>(Prof).MoveTo(Rect);
    TTmpListView tmp(*FDraw2DPrev);
    // The profile draws through its own view, so that view is exchanged while the proposal is
    // loaded. It must be set back before tmp goes out of scope, and DrawPlaced relies on it to
    // reach the permanent list.
    prof.SetDraw2D(&tmp);
    prof.LoadObjToContainer(false);
    prof.SetDraw2D(FDraw2DPrev);
    const TDrawPage* last = group.Pages->GetItemPage(group.Pages->Count() - 1);
    // The zoom takes in both the proposal and the last sheet, so a rectangle lying partly or
    // wholly outside the sheet still shows.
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
    // Moved again, since the final rectangle can differ from the proposed one, as after a
    // placement by hand.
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
    // The mouse pointer starts at the proposal's lower left corner, converted from world to
    // preview to screen coordinates. The next left click reaches the run through
    // Draw2DPrevMouseDown.
    QCursor::setPos(FDraw2DPrev->mapToGlobal(corner));
    FDraw2DPrev->SetDimRectToMove(Rect.Right - Rect.Left, Rect.Top - Rect.Bottom);
    FDraw2DPrev->DoMoveRect();
}

void TFormPrevDraw::EndHandPlacement() {
    // From here on Draw2DPrevMouseDown ignores left clicks. Only the Clear button is given back;
    // options and drawing wait for EndArrangement.
    FDraw2DPrev->SetUseMoveRect(false);
    FDraw2DPrev->DoFitAll();
    FButtonClear->setEnabled(true);
}

void TFormPrevDraw::ShowSpacingError() {
    ShowErrNr(MsgNrSpacingTooWide, QString(), false);
}

void TFormPrevDraw::ClearArrangement(TGroup& group) {
    if (&group != FGroups.front().get()) {
        // The drawings of a later kind stay in the preview until the first kind clears it, so the
        // first must be cleared or started afterwards.
        group.Pages->Clear();
        return;
    }
    BeginArrangement(group);
    FDraw2DPrev->Repaint();
    AddPageToPreview(group);
    FButtonDraw->setEnabled(false);
}

void TFormPrevDraw::EndArrangement(TGroup& group) {
    const auto at = std::find_if(FGroups.begin(), FGroups.end(),
                                 [&](const auto& g) { return g.get() == &group; });
    // A stopped run ends the whole chain. Otherwise the next kind starts, and the closing steps
    // below run only after the last one.
    if (!group.Run->Stopped() && at + 1 != FGroups.end()) {
        StartRun(**(at + 1));
        return;
    }
    const bool hasPlaced = HasAranjProf();
    FDraw2DPrev->setFocus();
    ZoomAllSheets();
    FDraw2DPrev->Repaint();
    FButtonDraw->setEnabled(hasPlaced);
    FButtonClear->setEnabled(true);
    // With something placed the options stay locked until the user clears the arrangement; with
    // nothing placed they open again at once. HasAranjProf asks every kind, so one placed profile
    // of either kind is enough to allow drawing.
    EnableOptions(!hasPlaced);
}

bool TFormPrevDraw::Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) {
    return ShowOptAranj(this, Args, FSettings.OptAranj, Opt, ApplyAll);
}

// Drawing

void TFormPrevDraw::ButtonDrawClick() {
    if (!HasAranjProf() || !CanChangeOptions())
        return;
    SetPointDecimalSeparator();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FProgressBarProc->show();
    // The placed profiles, in placing order, drawn into the sheets' program
    // after the sheets of every kind.
    TLstDrawProf save;
    // The profiles go into the first kind's container even when they belong to another kind. The
    // pointer is borrowed from the sheets, which outlive this local list.
    save.LspContainer = &FGroups.front()->Pages->LspContainer();
    save.IsLspContainer = true;
    for (const auto& group : FGroups)
        for (const TArrangeRun::TPlaced& placed : group->Run->Placed()) {
            auto copy = std::make_unique<TDrawProf>();
            // The operations are carried out on a copy, so the placed profiles stay as arranged
            // and the drawing can be tried again after a failed write.
            copy->SetValueFromDrawProf(ProfOf(*placed.Prof));
            copy->MakeAllOperation();
            save.AddItemProf(std::move(copy));
        }
    const QString file = ProgramRun().files.exchangeFile;
    TBarProgress progress(*FProgressBarProc);
    bool written = true;
    try {
        // The first writer starts the file and the later ones add to it: with sheets of both kinds
        // the calls get false, true, true. A kind without sheets is skipped and leaves the flag as
        // it is.
        bool append = false;
        for (const auto& group : FGroups) {
            if (group->Pages->Count() == 0)
                continue;
            // After one failure the short circuit keeps the remaining parts from being written.
            written = written && group->Pages->SaveToLspFile(file, append);
            append = true;
        }
        written = written &&
                  save.SaveToLspFile(file, append, FDrawAllProfLoad->TextStyleFonts(), &progress);
    } catch (const LspFileError& error) {
        written = false;
        CurrentMessageSink().showError(QString::fromUtf8(error.what()), true, true);
    }
    // Reached after success and after a caught LspFileError alike, so the wait cursor set above is
    // taken off again.
    FProgressBarProc->hide();
    QApplication::restoreOverrideCursor();
    // A program that could not be written is not announced: the CAD side
    // would load what is not there.
    if (!written)
        return;
    ProgramRun().replyText = QStringLiteral("(InsProfile)");
    // Replaces the cancelled result the form starts with, and only once the file is written.
    FModalExit = mrOk;
    done(FModalExit);
}

// The window and its announcement

void TFormPrevDraw::AnnounceWindow() {
    // The published window is kept in a member, so it lasts beyond this call. Publishing comes
    // before the announcement that tells the CAD side of it.
    FWindow = PublishFormWindow(*this, u"TFormPrevDraw");
    AnnounceFormToCad();
}

std::unique_ptr<QWidget> CreateFormPrevDraw() {
    auto form = std::make_unique<TFormPrevDraw>();
    // The main form is registered as a plain pointer; ownership passes to the caller, who must
    // keep the form while it is in use.
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form);
    return form;
}
