/*
 * Shows progress in two ways: as counted operations, or as a block that circulates while the
 * amount of work is unknown. For counted work InitProces sets range and counter, CresteProces
 * reports operations and GoToFinalProces ends the run. For the block, IniCircular prepares its
 * pictures, then Circular starts a timer whose ticks compose a frame that paintEvent lays over the
 * bar. FThreadActive says which way is in force, and StopCircular ends the second. Synchronize is
 * separate: it runs a call in the thread of another object and waits for it.
 */
#include "ProgrBarProc.h"

#include "MulDiv.h"
#include "ProgramForm.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

// Despite its name this is a timer and no thread of its own: the method runs in the thread the
// object lives in and needs that thread's event loop.
TTimerThread::TTimerThread(bool CreateSuspended, int AInterval, std::function<void()> ASyncMethod,
                           QObject* Parent)
    : QObject(Parent), FInterval(AInterval), FSyncMethod(std::move(ASyncMethod)), FTimer(this) {
    // A negative interval becomes 0, with which the timer fires on each pass of the event loop;
    // FInterval keeps the value as given.
    FTimer.setInterval(std::max(0, FInterval));
    connect(&FTimer, &QTimer::timeout, this, &TTimerThread::Tick);
    if (!CreateSuspended)
        Start();
}

void TTimerThread::SetInterval(int Value) {
    FInterval = Value;
    FTimer.setInterval(std::max(0, Value));
}

void TTimerThread::Start() {
    FTimer.start();
}

void TTimerThread::FinishThreadExecution() {
    FTimer.stop();
}

void TTimerThread::Tick() {
    if (FSyncMethod)
        FSyncMethod();
}

namespace {

// Calls handed to another thread. Both sides take one process-wide mutex
// around what they hand over, so each sees what the other wrote before (also
// for a race detector, which does not see inside the toolkit's event queue).
std::mutex syncLock;
// One condition serves all waiting callers, so notify_all wakes them together and each looks at
// its own done flag.
std::condition_variable syncEnded;

// Ends the wait when the queued call is destroyed: after it ran, or unrun
// when its target was destroyed first.
struct TSyncCallGuard {
    // Done points to a variable on the waiting caller's stack. It stays valid because the caller
    // cannot leave before it is set under syncLock.
    explicit TSyncCallGuard(bool* done) : Done(done) {}
    bool* Done;
    ~TSyncCallGuard() {
        std::lock_guard<std::mutex> lock(syncLock);
        *Done = true;
        syncEnded.notify_all();
    }
};

} // namespace

void Synchronize(QObject* Target, const std::function<void()>& Method) {
    // Queuing a call to the own thread and then waiting would block the very event loop that has
    // to run it, so it runs at once.
    if (QThread::currentThread() == Target->thread()) {
        Method();
        return;
    }
    bool done = false;
    // Held while the call is queued (a queued call to an existing target is
    // never run or dropped inside invokeMethod), so the called side starts
    // only after it is released.
    std::unique_lock<std::mutex> lock(syncLock);
    // The guard is moved into the queued call below and not copied: a copy left in this function
    // would keep it alive during the wait, and done would never become true.
    auto guard = std::make_shared<TSyncCallGuard>(&done);
    QMetaObject::invokeMethod(
        Target,
        [guard = std::move(guard), Method] {
            // Released when the call returns, before the lambda and its guard are destroyed. The
            // guard's destructor takes the same mutex, which cannot be locked twice by one thread.
            std::lock_guard<std::mutex> running(syncLock);
            Method();
        },
        Qt::QueuedConnection);
    // Waiting gives syncLock back, which is what lets the queued call start; the condition also
    // covers a wake-up meant for another caller.
    syncEnded.wait(lock, [&done] { return done; });
}

// The timer is created suspended, so no tick reaches the bar while it is under construction.
// FStepPixels is fixed here from the density: 1 + 1 = 2 pixels at the design density, 2 + 1 = 3 at
// twice that.
TProgressBarProc::TProgressBarProc(QWidget* Owner)
    : QProgressBar(Owner), FTimerThread(
                               true, 10, [this] { PaintShortBmp(); }, this),
      FStepPixels(MulDiv(1, ControlPixelsPerInch(this), ProgramForm::DesignPixelsPerInch) + 1) {
    setRange(0, 100);
    setValue(0);
}

TProgressBarProc::~TProgressBarProc() {
    StopCircular();
}

void TProgressBarProc::SetBarPosition(int Value) {
    // QProgressBar ignores a value outside its range, so an overshoot is clamped in order to reach
    // the end.
    setValue(std::clamp(Value, minimum(), maximum()));
}

void TProgressBarProc::SetBorderWidth(int Value) {
    FBorderWidth = std::max(0, Value);
    update();
}

void TProgressBarProc::SetInitProces(std::uint32_t ACountOper, std::uint32_t APositionIni,
                                     bool AUseScrCursor) {
    FCountOper = ACountOper;
    FPositionIni = APositionIni;
    FUseScrCursor = AUseScrCursor;
}

// Starts a run from the values stored by SetInitProces. The range goes back to 100 first, because
// an earlier short run may have lowered it. Zero operations count as 100, and fewer than 100
// become the maximum themselves: 40 operations give a bar of 40 steps.
void TProgressBarProc::DoInitProces() {
    StopCircular();
    setRange(0, 100);
    FStep = 1;
    if (FCountOper == 0)
        FCountOper = 100;
    if (FCountOper < 100)
        setMaximum(static_cast<int>(FCountOper));
    FOperCounter.InitProces(static_cast<std::uint32_t>(maximum()), FCountOper, FPositionIni);
    const std::uint32_t start = TruncToCardinal(FPositionIni / FOperCounter.FactRedProc);
    // The limit of 100 is applied while the number is still unsigned, so a huge start cannot turn
    // negative in the cast; SetBarPosition then clamps to the real maximum, such as 40.
    SetBarPosition(static_cast<int>(std::min<std::uint32_t>(start, 100)));
    if (FUseScrCursor)
        SetScreenCursor(TScreenCursor::crHourGlass);
    if (FTaskbar) {
        FTaskbar->SetProgressState(TTaskBarProgressState::Normal);
        FTaskbar->SetProgressMaxValue(maximum());
        FTaskbar->SetProgressValue(value());
    }
}

void TProgressBarProc::InitProces(std::uint32_t ACountOper, std::uint32_t APositionIni,
                                  bool AUseScrCursor) {
    SetInitProces(ACountOper, APositionIni, AUseScrCursor);
    DoInitProces();
}

void TProgressBarProc::CresteProces() {
    // The counter decides whether this operation is due to move the bar; otherwise the call ends
    // without any drawing.
    if (!CresteOperProces(1))
        return;
    // The next threshold is taken from the bar's value before the step. A handler in OnStepIt
    // replaces DoStepIt, so the bar then moves only if the handler moves it.
    SetNextOperPosition();
    if (OnStepIt)
        OnStepIt(this);
    else
        DoStepIt();
}

void TProgressBarProc::CresteProces(int ACountStep) {
    for (int i = 0; i < ACountStep; ++i)
        CresteProces();
}

bool TProgressBarProc::CresteOperProces(std::int32_t PasInc) {
    return FOperCounter.CresteProces(PasInc);
}

void TProgressBarProc::SetNextOperPosition() {
    FOperCounter.SetNextPosition(value());
}

void TProgressBarProc::DoStepIt() {
    if (FUseScrCursor)
        SetScreenCursor(TScreenCursor::crHourGlass);
    SetBarPosition(value() + FStep);
    if (FTaskbar)
        FTaskbar->SetProgressValue(value());
}

void TProgressBarProc::SaltLaProcent(int AProcentSalt) {
    FProcentSalt = AProcentSalt;
    DoSaltLaProcent();
}

void TProgressBarProc::DoSaltLaProcent() {
    // The target is a bar position, not a share of the range: with a maximum of 40, a jump to 50
    // ends at 40.
    FProcentSalt = std::clamp(FProcentSalt, minimum(), maximum());
    if (value() == FProcentSalt)
        return;
    setValue(FProcentSalt);
    SetNextOperPosition();
    // The counter is moved along with the bar, so later operations are counted from the new place.
    FOperCounter.Position = FOperCounter.NextPosition;
}

void TProgressBarProc::GoToFinalProces() {
    // A circulating bar ends empty and a counted one ends full. The circulation is stopped before
    // repaint, so the block is no longer drawn.
    if (FThreadActive) {
        StopCircular();
        setValue(minimum());
        repaint();
    } else {
        setValue(maximum());
    }
    if (FUseScrCursor) {
        SetScreenCursor(TScreenCursor::crDefault);
        // Cleared so that later steps do not bring the hourglass back.
        FUseScrCursor = false;
    }
    if (FTaskbar) {
        FTaskbar->SetProgressValue(0);
        FTaskbar->SetProgressState(TTaskBarProgressState::None);
    }
}

void TProgressBarProc::ClearPosition() {
    StopCircular();
    FSaltStep = 0;
    setValue(minimum());
    update();
    if (FTaskbar) {
        FTaskbar->SetProgressValue(0);
        FTaskbar->SetProgressState(TTaskBarProgressState::None);
    }
}

void TProgressBarProc::SetScreenCursor(TScreenCursor Cursor) {
    ScreenCursor().SetScreenCursor(Cursor);
}

void TProgressBarProc::SetCircular(bool ClearPosStart, bool UseScrCursor) {
    FClearPosStart = ClearPosStart;
    FUseScrCursor = UseScrCursor;
}

void TProgressBarProc::IniCircular() {
    if (FUseScrCursor)
        SetScreenCursor(TScreenCursor::crHourGlass);
    if (FClearPosStart)
        FSaltStep = 0;
    setValue(minimum());
    // A second start while the block runs keeps the pictures and the timer as they are.
    if (FThreadActive)
        return;
    repaint();
    // A hidden bar never becomes active, so Circular then leaves the timer alone and sets only the
    // taskbar state.
    if (!isVisible())
        return;
    // The pictures must be made before the flag is set: rendering the bar goes through paintEvent,
    // which would otherwise draw an old block into the background.
    PrepareCircularBitmaps();
    FThreadActive = true;
}

void TProgressBarProc::Circular() {
    if (FThreadActive) {
        FTimerThread.SetInterval(FMarqueeInterval);
        FTimerThread.Start();
    }
    if (FTaskbar)
        FTaskbar->SetProgressState(TTaskBarProgressState::Indeterminate);
}

void TProgressBarProc::Circular(bool ClearPosStart, bool UseScrCursor) {
    SetCircular(ClearPosStart, UseScrCursor);
    IniCircular();
    Circular();
}

void TProgressBarProc::StopCircular() {
    if (!FThreadActive)
        return;
    FThreadActive = false;
    FTimerThread.FinishThreadExecution();
}

QRect TProgressBarProc::InnerRect() const {
    return rect().adjusted(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
}

void TProgressBarProc::PrepareCircularBitmaps() {
    const QRect inner = InnerRect();
    if (inner.isEmpty())
        return;
    // The pictures have their own origin at 0, 0; paintEvent adds the border's offset when it
    // draws them.
    FWinCtrlRect = QRect(QPoint(0, 0), inner.size());
    if (orientation() == Qt::Horizontal)
        FShortRect = QRect(0, 0, inner.width() / 8, std::max(1, inner.height() - 2));
    else
        FShortRect = QRect(0, 0, std::max(1, inner.width() - 2), inner.height() / 8);

    // The empty bar as it is drawn now (at its minimum), without its text.
    FBmpBkgrn = QPixmap(inner.size());
    FBmpBkgrn.fill(Qt::transparent);
    // The text is hidden just for this rendering and then restored, or the circulating frames
    // would contain it.
    const bool textShown = isTextVisible();
    setTextVisible(false);
    render(&FBmpBkgrn, QPoint(), QRegion(inner));
    setTextVisible(textShown);

    // The block: a full bar's contents squeezed to the block's size.
    FBmpShort = QPixmap(FShortRect.size().expandedTo(QSize(1, 1)));
    FBmpShort.fill(palette().color(QPalette::Base));
    {
        QPainter painter(&FBmpShort);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        // A range of 0 to 1 with progress 1 makes the style fill the whole block, whatever the
        // bar's own value is.
        option.rect = FShortRect;
        option.minimum = 0;
        option.maximum = 1;
        option.progress = 1;
        option.textVisible = false;
        style()->drawControl(QStyle::CE_ProgressBarContents, &option, &painter, this);
    }
    // Gives paintEvent an empty bar to show until the first tick has composed a frame.
    FBmpWinCtrl = FBmpBkgrn;
    FRgnInside = FWinCtrlRect.adjusted(1, 1, -1, -1);
}

void TProgressBarProc::PaintShortBmp() {
    if (!FThreadActive || FBmpBkgrn.isNull())
        return;
    // Each frame starts from the clean background, which removes the block drawn at its former
    // place.
    FBmpWinCtrl = FBmpBkgrn;
    // Horizontally the block starts just outside the left edge: 25 pixels wide at FSaltStep 0, it
    // covers −25 to 0. In a vertical bar it climbs from the bottom.
    QRect block;
    if (orientation() == Qt::Horizontal)
        block =
            QRect(FSaltStep - FShortRect.width(), 1, FShortRect.width(), FWinCtrlRect.height() - 2);
    else
        block = QRect(1, FWinCtrlRect.height() - FSaltStep - FShortRect.height(),
                      FWinCtrlRect.width() - 2, FShortRect.height());
    {
        QPainter painter(&FBmpWinCtrl);
        painter.setClipRect(FRgnInside);
        painter.drawPixmap(block, FBmpShort);
    }
    FSaltStep += FStepPixels;
    const int wrap = orientation() == Qt::Horizontal ? width() + FShortRect.width()
                                                     : height() + FShortRect.height();
    if (FSaltStep > wrap)
        FSaltStep = 0;
    // Only asks for a repaint; the frame reaches the screen in paintEvent.
    update(InnerRect());
}

bool TProgressBarProc::event(QEvent* Event) {
    // Showing the bar again starts from an empty state, with any circulation stopped.
    if (Event->type() == QEvent::ShowToParent)
        ClearPosition();
    return QProgressBar::event(Event);
}

void TProgressBarProc::paintEvent(QPaintEvent* Event) {
    // The base draws the frame and the border area first; the composed picture then covers only
    // the inner part.
    QProgressBar::paintEvent(Event);
    if (!FThreadActive || FBmpWinCtrl.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(InnerRect().topLeft(), FBmpWinCtrl);
}
