/*
 * Follows a progress bar through counted operations, percentage jumps, the circular animation and
 * use from a worker thread. Starting an operation sets the range and the counter, each counted
 * operation may move the bar by a step, and the end fills a counting bar or empties a circular
 * one. The counter and the bar's value are separate, so the tables check both. Screen cursor and
 * taskbar are recorded by test objects, and animation frames are mostly painted by direct calls,
 * so the positions do not depend on timing.
 */
#include "ProgrBarProc.h"
#include "RecordingPorts.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

class ProgressBarProc : public ::testing::Test {
protected:
    // The bar holds a pointer to the taskbar, which is declared before the bar and so is destroyed
    // after it.
    ProgressBarProc() { bar.SetTaskbar(&taskbar); }

    void showBar(int width) {
        bar.resize(width, 20);
        bar.show();
        // ASSERT_TRUE returns from this helper only, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    InstalledRecordingPorts ports;
    RecordingTaskbar taskbar;
    TProgressBarProc bar;
};

// The bar values seen after each of the listed operations.
TEST_F(ProgressBarProc, CountingTable) {
    struct Case {
        const char* name;
        std::function<void(TProgressBarProc&)> run;
        int max, value;
        std::uint32_t operation;
    };
    // With 1000 operations the bar runs to 100, so one unit stands for ten operations: a jump to
    // 30 percent sets the counter to 300, and operation 301 steps to 31. After a jump to the end
    // the counter goes on, 1000 + 20 = 1020, while the bar stays at 100. Small counts leave the
    // last stretch to GoToFinalProces, so a single operation does not move the bar by itself.
    const Case cases[] = {
        {"count 0 acts as 100, 98 operations step",
         [](TProgressBarProc& b) {
             b.InitProces(0, 0, false);
             b.CresteProces(98);
         },
         100, 98, 98},
        {"count 0, the 99th and 100th operations do not step",
         [](TProgressBarProc& b) {
             b.InitProces(0, 0, false);
             b.CresteProces(100);
         },
         100, 98, 100},
        {"count 1 never steps",
         [](TProgressBarProc& b) {
             b.InitProces(1, 0, false);
             b.CresteProces(5);
         },
         1, 0, 5},
        {"count 1 filled by the end",
         [](TProgressBarProc& b) {
             b.InitProces(1, 0, false);
             b.GoToFinalProces();
         },
         1, 1, 0},
        {"1000 from 500 starts at 50", [](TProgressBarProc& b) { b.InitProces(1000, 500, false); },
         100, 50, 500},
        {"1000 from 500, operation 501 steps",
         [](TProgressBarProc& b) {
             b.InitProces(1000, 500, false);
             b.CresteProces();
         },
         100, 51, 501},
        {"jump to 150 is clamped",
         [](TProgressBarProc& b) {
             b.InitProces(1000, 0, false);
             b.SaltLaProcent(150);
         },
         100, 100, 1000},
        {"no step after the jump to the end",
         [](TProgressBarProc& b) {
             b.InitProces(1000, 0, false);
             b.SaltLaProcent(150);
             b.CresteProces(20);
         },
         100, 100, 1020},
        {"jump to 30, counting resumes at operation 300",
         [](TProgressBarProc& b) {
             b.InitProces(1000, 0, false);
             b.SaltLaProcent(30);
             b.CresteProces();
         },
         100, 31, 301},
        {"step counts 0 and -3 do nothing",
         [](TProgressBarProc& b) {
             b.InitProces(10, 0, false);
             b.CresteProces(0);
             b.CresteProces(-3);
         },
         10, 0, 0},
        {"end after counting is full",
         [](TProgressBarProc& b) {
             b.InitProces(50, 0, false);
             b.CresteProces(50);
             b.GoToFinalProces();
         },
         50, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new bar, so no step size or counter carries over from the row before.
        TProgressBarProc fresh;
        c.run(fresh);
        EXPECT_EQ(fresh.maximum(), c.max);
        EXPECT_EQ(fresh.value(), c.value);
        EXPECT_EQ(fresh.OperPosition(), c.operation);
    }
}

// The stored values are plain fields: each takes effect at the next
// operation that reads it.
TEST_F(ProgressBarProc, StoredValuesTakeEffectAtTheNextOperation) {
    struct Case {
        const char* name;
        std::function<void(TProgressBarProc&)> run;
        int value;
        std::uint32_t operation;
    };
    // Setters only store; the matching Do method applies the value. DoStepIt moves the bar but not
    // the counter, so the operation stays 0. Starting resets the step to 1, so another step size
    // has to be set after the start.
    const Case cases[] = {
        {"count and start given apart",
         [](TProgressBarProc& b) {
             b.SetCountOper(1000);
             b.SetPositionIni(500);
             b.DoInitProces();
         },
         50, 500},
        {"a jump stored, then made",
         [](TProgressBarProc& b) {
             b.InitProces(1000, 0, false);
             b.SetProcentSalt(40);
             b.DoSaltLaProcent();
         },
         40, 400},
        {"a step of three units",
         [](TProgressBarProc& b) {
             b.InitProces(10, 0, false);
             b.SetStep(3);
             b.DoStepIt();
         },
         3, 0},
        {"the start sets the step back to one",
         [](TProgressBarProc& b) {
             b.SetStep(3);
             b.InitProces(10, 0, false);
             b.DoStepIt();
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProgressBarProc fresh;
        c.run(fresh);
        EXPECT_EQ(fresh.value(), c.value);
        EXPECT_EQ(fresh.OperPosition(), c.operation);
    }

    bar.SetUseScrCursor(true);
    bar.DoInitProces();
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crHourGlass);

    // The border narrows the room the circular block runs in.
    showBar(200);
    bar.SetBorderWidth(4);
    bar.Circular(true, false);
    // The block is an eighth of the room left by the border: (200 - 2 × 4) / 8 = 24.
    EXPECT_EQ(bar.ShortRect().width(), 24);
    EXPECT_EQ(bar.ShortRect().height(), 20 - 2 * 4 - 2);
    bar.GoToFinalProces();

    // A new method runs from the next tick on.
    int first = 0, second = 0;
    TTimerThread clock(true, 0, [&] { ++first; });
    // Replaced before the start, so the first method must never run.
    clock.SetSyncMethod([&] { ++second; });
    clock.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second > 0; }));
    // Ticks have to end before the counters, which the methods hold by reference, go out of scope.
    clock.FinishThreadExecution();
    EXPECT_EQ(first, 0);
}

TEST_F(ProgressBarProc, CursorAndTaskbarFollowTheOperation) {
    bar.InitProces(1000, 0, true);
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crHourGlass);
    EXPECT_EQ(taskbar.state, TTaskBarProgressState::Normal);
    EXPECT_EQ(taskbar.maxValue, 100);
    bar.CresteProces(21);
    EXPECT_EQ(taskbar.value, 4); // steps at operations 1, 2, 11 and 21
    bar.GoToFinalProces();
    EXPECT_EQ(ports.cursor.cursor, TScreenCursor::crDefault);
    // The end also clears the request for the hourglass, so the next operation has to ask for it
    // again.
    EXPECT_FALSE(bar.UseScrCursor());
    EXPECT_EQ(taskbar.state, TTaskBarProgressState::None);
    EXPECT_EQ(taskbar.value, 0);
}

TEST_F(ProgressBarProc, HiddenBarIsEmptiedWhenShown) {
    bar.InitProces(10, 0, false);
    bar.CresteProces(5);
    // A bar that was empty already would make the check after showing it meaningless.
    ASSERT_GT(bar.value(), 0);
    bar.hide();
    bar.show();
    EXPECT_EQ(bar.value(), bar.minimum());
}

TEST_F(ProgressBarProc, CircularOnAHiddenBarStartsNoTimer) {
    bar.Circular(true, false);
    EXPECT_FALSE(bar.ThreadActive());
    EXPECT_FALSE(bar.TimerRunning());
    // The taskbar shows the running state even though the hidden bar itself has nothing to
    // animate.
    EXPECT_EQ(taskbar.state, TTaskBarProgressState::Indeterminate);
}

TEST_F(ProgressBarProc, CircularBlockRunsAndWraps) {
    showBar(200);
    bar.Circular(true, false);
    ASSERT_TRUE(bar.ThreadActive());
    EXPECT_TRUE(bar.TimerRunning());
    EXPECT_EQ(bar.ShortRect().width(), 25);
    EXPECT_EQ(bar.StepPixels(), 2);
    // The block runs until it has left the bar on the right: 112 ticks of 2 pixels reach 224, just
    // short of 200 + 25. The next tick would pass that sum and starts again at 0. No events are
    // processed in between, so the timer adds no tick of its own.
    for (int tick = 1; tick <= 112; ++tick)
        bar.PaintShortBmp();
    EXPECT_EQ(bar.SaltStep(), 224);
    bar.PaintShortBmp();
    EXPECT_EQ(bar.SaltStep(), 0);

    // Ending leaves the bar empty, with no timer and no further frame.
    bar.PaintShortBmp();
    bar.GoToFinalProces();
    EXPECT_EQ(bar.value(), bar.minimum());
    EXPECT_FALSE(bar.TimerRunning());
    // A frame requested after the end must leave the position alone, as a late tick would.
    const int stopped = bar.SaltStep();
    bar.PaintShortBmp();
    EXPECT_EQ(bar.SaltStep(), stopped);
}

TEST_F(ProgressBarProc, CircularRestartKeepsOneTimerAndDiesCleanly) {
    showBar(120);
    bar.Circular(true, false);
    bar.PaintShortBmp();
    bar.Circular(false, false);
    EXPECT_EQ(bar.SaltStep(), bar.StepPixels()) << "a start without clearing continues";
    // The second start has to reuse the timer; two of them would move the block at double speed.
    EXPECT_EQ(bar.findChildren<QTimer*>().size(), 1);
    EXPECT_TRUE(bar.TimerRunning());

    // Counting stops the animation; the timer ticks no more.
    bar.InitProces(10, 0, false);
    EXPECT_FALSE(bar.ThreadActive());
    EXPECT_FALSE(bar.TimerRunning());

    // A bar destroyed while its animation runs leaves no tick behind.
    auto running = std::make_unique<TProgressBarProc>();
    running->resize(100, 20);
    running->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(running.get()));
    // The short interval lets ticks arrive within the wait of 5 ms, so the bar is destroyed in the
    // middle of its animation. The second wait processes events again and would deliver a tick
    // left behind to a bar that is gone.
    running->SetMarqueeInterval(1);
    running->Circular(true, false);
    QTest::qWait(5);
    running.reset();
    QTest::qWait(5);
}

// The bar stays hidden: the toolkit paints with threads of its own, which a
// race detector run of this test would report.
TEST_F(ProgressBarProc, WorkerThreadDrivesTheBar) {
    QEventLoop loop;
    std::thread worker([this, &loop] {
        // This only stores the values and is called on the worker; the start itself, which changes
        // the widget, is handed to the bar's thread.
        bar.SetInitProces(1000, 0, false);
        Synchronize(&bar, [this] { bar.DoInitProces(); });
        // Counting stays on the worker, and only the operations that step reach the bar's thread
        // through this hook.
        bar.OnStepIt = [](TProgressBarProc* sender) {
            Synchronize(sender, [sender] { sender->DoStepIt(); });
        };
        for (int i = 0; i < 1000; ++i)
            bar.CresteProces();
        Synchronize(&bar, [this] { bar.GoToFinalProces(); });
        bar.OnStepIt = nullptr;
        // Queued, the call is carried out by the thread that runs the loop, and it is kept if the
        // loop has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop has to run before the join, because it serves the calls the worker hands over;
    // joining first would leave them waiting.
    loop.exec();
    worker.join();
    // Read after the join, so the worker can no longer change the counter.
    EXPECT_EQ(bar.OperPosition(), 1000u);
    EXPECT_EQ(bar.value(), bar.maximum());
}

} // namespace
