#pragma once

#include "ControlPorts.h"
#include "OperCounter.h"

#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

#include <cstdint>
#include <functional>

// The animation clock of a circular progress bar: one timer on the UI thread
// that runs SyncMethod every Interval milliseconds until it is told to finish.
// A bar holds exactly one; starting it again restarts the same timer.
class TTimerThread : public QObject {
    Q_OBJECT
public:
    TTimerThread(bool CreateSuspended, int AInterval, std::function<void()> ASyncMethod,
                 QObject* Parent = nullptr);

    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    const std::function<void()>& SyncMethod() const { return FSyncMethod; }
    void SetSyncMethod(std::function<void()> Value) { FSyncMethod = std::move(Value); }

    void Start();
    // Stops the ticks at once; no tick runs after it.
    void FinishThreadExecution();
    bool IsRunning() const { return FTimer.isActive(); }

private:
    void Tick();

    int FInterval;
    std::function<void()> FSyncMethod;
    QTimer FTimer;
};

// Runs Method on the thread of Target and returns when it has run: directly
// on that thread, through a blocking queued call from any other.
void Synchronize(QObject* Target, const std::function<void()>& Method);

// The progress bar of long operations: progress counted in operations (at most
// one step per bar unit), a circular mode in which a short block runs along
// the bar, an optional taskbar mirror and an optional hourglass cursor.
//
// SetInitProces and SetProcentSalt only store values and may run on a worker
// thread; DoInitProces, DoSaltLaProcent, DoStepIt and GoToFinalProces touch
// the bar and run on the UI thread (a worker passes them to Synchronize).
class TProgressBarProc : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBarProc(QWidget* Owner = nullptr);
    ~TProgressBarProc() override;

    TTaskbar* Taskbar() const { return FTaskbar; }
    void SetTaskbar(TTaskbar* Value) { FTaskbar = Value; }
    bool ThreadActive() const { return FThreadActive; }
    std::uint32_t OperPosition() const { return FOperCounter.Position; }
    // The values DoInitProces and DoSaltLaProcent start from (plain fields,
    // as SetInitProces and SaltLaProcent store them).
    std::uint32_t CountOper() const { return FCountOper; }
    void SetCountOper(std::uint32_t Value) { FCountOper = Value; }
    std::uint32_t PositionIni() const { return FPositionIni; }
    void SetPositionIni(std::uint32_t Value) { FPositionIni = Value; }
    bool UseScrCursor() const { return FUseScrCursor; }
    void SetUseScrCursor(bool Value) { FUseScrCursor = Value; }
    int ProcentSalt() const { return FProcentSalt; }
    void SetProcentSalt(int Value) { FProcentSalt = Value; }
    // Replaces the bar's own step when assigned (a worker sets a handler that
    // synchronises DoStepIt).
    std::function<void(TProgressBarProc* Sender)> OnStepIt;

    // The bar units of one DoStepIt (DoInitProces sets it to 1).
    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    // The pixels left free inside the bar's edge on every side; the circular
    // mode's block runs inside them.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    // Milliseconds between two frames of the circular mode.
    int MarqueeInterval() const { return FMarqueeInterval; }
    void SetMarqueeInterval(int Value) { FMarqueeInterval = Value; }

    // The running block: its offset, size and pixels per frame.
    int SaltStep() const { return FSaltStep; }
    QRect ShortRect() const { return FShortRect; }
    int StepPixels() const { return FStepPixels; }
    bool TimerRunning() const { return FTimerThread.IsRunning(); }

    void SetInitProces(std::uint32_t ACountOper, std::uint32_t APositionIni, bool AUseScrCursor);
    void DoInitProces();
    void InitProces(std::uint32_t ACountOper, std::uint32_t APositionIni, bool AUseScrCursor);
    void CresteProces();
    void CresteProces(int ACountStep);
    bool CresteOperProces(std::int32_t PasInc);
    void SetNextOperPosition();
    void DoStepIt();
    void SaltLaProcent(int AProcentSalt);
    void DoSaltLaProcent();
    void GoToFinalProces();
    void ClearPosition();
    void SetScreenCursor(TScreenCursor Cursor);
    void SetCircular(bool ClearPosStart, bool UseScrCursor);
    void IniCircular();
    void Circular();
    void Circular(bool ClearPosStart, bool UseScrCursor);
    // One frame of the circular mode; nothing once the mode has stopped.
    void PaintShortBmp();

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void StopCircular();
    void PrepareCircularBitmaps();
    QRect InnerRect() const;
    void SetBarPosition(int Value);

    TOperCounter FOperCounter;
    int FSaltStep = 0;
    std::uint32_t FCountOper = 100;
    std::uint32_t FPositionIni = 0;
    bool FUseScrCursor = false;
    int FProcentSalt = 0;
    bool FClearPosStart = true;
    TTimerThread FTimerThread;
    bool FThreadActive = false;
    QPixmap FBmpShort;
    QPixmap FBmpBkgrn;
    QPixmap FBmpWinCtrl;
    QRect FWinCtrlRect;
    QRect FShortRect;
    QRect FRgnInside;
    int FStepPixels;
    TTaskbar* FTaskbar = nullptr;
    int FStep = 1;
    int FBorderWidth = 0;
    int FMarqueeInterval = 10;
};
