// The point lists report to the shared progress interface and stop when it is
// cancelled.
#include "CooListTestSupport.h"
#include "TempProgramFolder.h"

#include <WorkProgress.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Counts what it hears; cancels from another thread at the step asked for.
class CountingWorkProgress final : public WorkProgress {
public:
    void start(qint64 count) override {
        ++starts;
        steps = count;
    }
    // The thread is joined before step returns, so the list finds the flag set the next time it
    // asks. A cancelAtStep of -1 never matches, because the count is already 1 at the first
    // comparison.
    void step() override {
        ++stepsDone;
        if (stepsDone == cancelAtStep)
            std::thread([this] { cancelled_.store(true); }).join();
    }
    void finish() override { ++finishes; }
    bool cancelled() const override { return cancelled_.load(); }

    int starts = 0, finishes = 0, stepsDone = 0, cancelAtStep = -1;
    qint64 steps = 0;

private:
    // Atomic because the cancelling thread writes it while the list reads it through cancelled().
    std::atomic<bool> cancelled_{false};
};

// Writing and reading use the same layout, so the saved file loads back as it was.
std::unique_ptr<TCoo> ProgressList(const QString& fileName) {
    return std::make_unique<TCoo>(fileName, u';', CooTipCsv, 0, 3, 3, 3, 3, puMeter, false, false);
}

TEST(ListProgressTest, AListReportsToItsWorkProgressAndStopsWhenItIsCancelled) {
    TempProgramFolder folder;
    const QString name = folder.filePath(QStringLiteral("points.csv"));
    std::vector<TRecCoo> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back(CodedPoint(QString::number(i + 1), i, i, i, QString()));
    auto list = ProgressList(name);
    Fill(*list, points);
    ASSERT_TRUE(list->SaveToTipFile());

    CountingWorkProgress progress;
    auto loaded = ProgressList(name);
    loaded->setProgress(&progress);
    ASSERT_EQ(loaded->LoadFromFile(), CooLoaded);
    EXPECT_EQ(progress.starts, 1);
    // The 1000 points are announced as 100 steps, not one per point; the steps really made may run
    // one over.
    EXPECT_EQ(progress.steps, 100);
    EXPECT_GE(progress.stepsDone, 1);
    EXPECT_LE(progress.stepsDone, 101);
    EXPECT_EQ(progress.finishes, 1);

    CountingWorkProgress cancelling;
    cancelling.cancelAtStep = 1;
    auto kept = ProgressList(name);
    // A point that is not in the file, so the checks can tell an untouched list from one emptied
    // or partly filled by the stopped load.
    Fill(*kept, {CodedPoint("C", 7, 8, 9, "")});
    kept->setProgress(&cancelling);
    EXPECT_EQ(kept->LoadFromFile(), CooNothingLoaded);
    EXPECT_TRUE(kept->Terminated());
    ASSERT_EQ(kept->Size(), 1) << "the list as it was";
    EXPECT_EQ(kept->GetE(0).dp, QStringLiteral("C"));
    EXPECT_EQ(cancelling.finishes, 0) << "a stopped load does not report its end";
}

} // namespace
