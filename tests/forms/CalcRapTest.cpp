/*
 * Runs the calculation that turns grid rows or a point file into a file of processed points, and
 * checks its result, its events and its stopping. Most tests build a job with GridJob, change a
 * few flags, call ExecCalcRap directly and then look at both the returned record and the output
 * file. Progress objects and stop callbacks interrupt the run at chosen places. TCalculSeparat
 * gets the same job on a worker thread, and AddCooFileToGrid is tested for the opposite direction,
 * from a file into a grid.
 */
#include <core/CalcRap.h>

#include <FileReadResult.h>
#include <TextFileTestSupport.h>
#include <WorkProgress.h>
#include <XStringGridCore.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// A height or code left out becomes an empty text, like a cell nobody filled.
TGridPointRow Row(const char* name, const char* n, const char* e, const char* z = "",
                  const char* code = "") {
    return {QString::fromUtf8(name), QString::fromUtf8(n), QString::fromUtf8(e),
            QString::fromUtf8(z), QString::fromUtf8(code)};
}

// The base job of these tests. It orders the points, checks names for duplicates and removes
// common points; tests that need otherwise clear the flag in CfgRap afterwards.
TCalcRapJob GridJob(const QString& out, TGridPointSnapshot rows) {
    TCalcRapJob job;
    job.Grid = std::move(rows);
    job.DFout = out;
    job.ChCsv = u';';
    // The 3 and 2 before the 500 are the two numbers of decimals; the larger, 3, ends up in
    // nrzeccoo_cota.
    job.CfgRap = MakeCfgRap(0, 2, 0, 0, 0, 0, 3, 2, 500, 2, 1, 100, 1, 0.01, 1000, true, true, true,
                            true, false, false, false, {}, {}, {}, {}, {});
    // The dots are the place of the count: one removed point is reported as "Removed: 1".
    job.StrInfo = QStringLiteral("Removed: ...");
    return job;
}

const std::function<bool()> NeverStop = [] { return false; };

// Empty lines are skipped, so a line end at the end of the file does not count as another point.
QStringList FileLines(const QString& name) {
    const QByteArray bytes = FileBytes(name);
    QStringList lines;
    for (const std::u16string& line :
         platform::decodeTextLines(std::string_view(bytes.constData(), std::size_t(bytes.size())))
             .lines)
        if (!line.empty())
            lines << QString::fromStdU16String(line);
    return lines;
}

// Counts the stages of a run; asks the stop when stage StopAt starts.
class StageCounter final : public WorkProgress {
public:
    // The default -1 never equals a stage number, so such a counter only counts.
    explicit StageCounter(int stopAt = -1) : FStopAt(stopAt) {}
    void start(qint64) override {
        // The comparison uses the number before the increment: stopAt 0 asks the stop at the first
        // stage, and Stages still counts that stage.
        if (Stages++ == FStopAt)
            Stop = true;
    }
    void step() override {}
    void finish() override {}
    bool cancelled() const override { return Stop; }
    int Stages = 0;
    bool Stop = false;

private:
    int FStopAt;
};

} // namespace

TEST(CalcRapTest, MakeCfgRapComputesTheLargerDecimals) {
    EXPECT_EQ(GridJob({}, {}).CfgRap.nrzeccoo_cota, 3);
    // Here the second number of decimals is the larger, 4 against 2, so both orders are covered
    // together with the job above.
    const CfgRapRec r = MakeCfgRap(1, 0, 0, 0, 0, 0, 2, 4, 1, 1, 1, 1, 1, 1, 12, false, false,
                                   false, false, false, false, false, {}, {}, {}, {}, {});
    EXPECT_EQ(r.nrzeccoo_cota, 4);
    EXPECT_EQ(r.tipnez, 1);
    EXPECT_EQ(r.FactRedLaScPl, 12);
}

TEST(CalcRapTest, ARunWritesTheProcessedPointsOfTheValidRows) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("pts.$$$"));
    // Three of the five rows are dropped: one without a name and two with a coordinate that is no
    // number. Rows "1" and "2" remain.
    const TCalcRapResult result = ExecCalcRap(
        GridJob(out, {Row("1", "100", "200", "10", "ST"), Row("", "1", "2"), Row("3", "abc", "2"),
                      Row("4", "110", "x"), Row("2", "105", "205")}),
        {}, nullptr, NeverStop);
    EXPECT_EQ(result.PointCount, 2);
    EXPECT_FALSE(result.Stopped);
    const QStringList lines = FileLines(out);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1|"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2|"))) << lines[1].toStdString();
}

TEST(CalcRapTest, AGridWithoutPointsGivesAnEmptyFileAndNoCount) {
    QTemporaryDir dir;
    // A grid without rows and one whose rows are all invalid must end alike: the file is created
    // but has no lines.
    for (const TGridPointSnapshot& rows :
         {TGridPointSnapshot{}, TGridPointSnapshot{Row("", "1", "2"), Row("a", "", "")}}) {
        const QString out = dir.filePath(QStringLiteral("empty.$$$"));
        // Both passes use the same name, so a file left by the first would satisfy the existence
        // check of the second.
        QFile::remove(out);
        EXPECT_EQ(ExecCalcRap(GridJob(out, rows), {}, nullptr, NeverStop).PointCount, 0);
        EXPECT_TRUE(QFile::exists(out));
        EXPECT_TRUE(FileLines(out).isEmpty());
    }
}

// Valid points whose file cannot be written: no count, and the file named,
// so that the failure is not taken for a grid without points.
TEST(CalcRapTest, AFileThatCannotBeWrittenIsNamedInTheResult) {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("file"));
    // The temporary QFile closes at the end of the statement and leaves an empty file, which the
    // second case then uses as if it were a folder.
    ASSERT_TRUE(QFile(plainFile).open(QIODevice::WriteOnly));
    const QString takenByFolder = dir.filePath(QStringLiteral("taken.$$$"));
    ASSERT_TRUE(QDir().mkdir(takenByFolder));
    const struct {
        const char* name;
        QString out;
    } cases[] = {
        {"a folder in the file's place", takenByFolder},
        {"a file in the folder's place", plainFile + QStringLiteral("/pts.$$$")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCalcRapResult result =
            ExecCalcRap(GridJob(c.out, {Row("1", "100", "200"), Row("2", "105", "205")}), {},
                        nullptr, NeverStop);
        EXPECT_EQ(result.PointCount, 0);
        EXPECT_FALSE(result.Stopped);
        EXPECT_EQ(result.UnsavedFile, c.out);
    }
    // The counterpart with a writable path: UnsavedFile stays empty when the file was written.
    const TCalcRapResult written =
        ExecCalcRap(GridJob(dir.filePath(QStringLiteral("pts.$$$")), {Row("1", "100", "200")}), {},
                    nullptr, NeverStop);
    EXPECT_EQ(written.PointCount, 1);
    EXPECT_TRUE(written.UnsavedFile.isEmpty());
}

TEST(CalcRapTest, DuplicateNamesAreReportedAsRowsOfTheCheckedList) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("dup.$$$"));
    // Ordered by name: 2, 10, 10, p1, P1 -> the pair is rows 2 and 3.
    TCalcRapJob job = GridJob(out, {Row("10", "1", "1"), Row("p1", "5", "5"), Row("2", "9", "9"),
                                    Row("P1", "7", "7"), Row("10", "3", "3")});
    const TCalcRapResult result = ExecCalcRap(job, {}, nullptr, NeverStop);
    EXPECT_EQ(result.PointCount, 0);
    // A duplicate ends the run before the output file is created.
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_TRUE(result.Duplicates.Found());
    ASSERT_EQ(result.CheckedPoints.size(), 5U);
    const int r1 = result.Duplicates.DupRow1, r2 = result.Duplicates.DupRow2;
    EXPECT_LT(r1, r2);
    // The rows count from 1, as the user sees them, while CheckedPoints counts from 0.
    EXPECT_EQ(result.CheckedPoints[std::size_t(r1 - 1)].dp, QStringLiteral("10"));
    EXPECT_EQ(result.CheckedPoints[std::size_t(r2 - 1)].dp, QStringLiteral("10"));

    // Without ordering the rows are those of the grid; "p1" and "P1" differ.
    job.CfgRap.codOrdPcte = false;
    // In grid order the names are 10, p1, 2, P1, 10, so the equal ones stand in rows 1 and 5.
    const TCalcRapResult unordered = ExecCalcRap(job, {}, nullptr, NeverStop);
    EXPECT_EQ(unordered.Duplicates.DupRow1, 1);
    EXPECT_EQ(unordered.Duplicates.DupRow2, 5);

    // Without the check both go into the file.
    job.CfgRap.codVerDen = false;
    // The five points lie at different places, so the removal of common points takes none of them
    // away.
    EXPECT_EQ(ExecCalcRap(job, {}, nullptr, NeverStop).PointCount, 5);
    EXPECT_EQ(FileLines(out).size(), 5);
}

TEST(CalcRapTest, CommonPointsAreRemovedAndCounted) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("common.$$$"));
    QStringList infos;
    std::vector<int> actions;
    TCalcRapEvents events;
    events.ActionChanged = [&](int a) { actions.push_back(a); };
    events.InfoChanged = [&](const QString& c) { infos << c; };
    // Points 1 and 2 differ by 0.001 in one coordinate and count as the same place, so one of them
    // goes; point 3 lies 50 away and stays.
    const TCalcRapResult result =
        ExecCalcRap(GridJob(out, {Row("1", "100", "200", "5"), Row("2", "100.001", "200", "5"),
                                  Row("3", "150", "250", "5")}),
                    events, nullptr, NeverStop);
    EXPECT_EQ(result.PointCount, 2);
    ASSERT_FALSE(infos.isEmpty());
    EXPECT_EQ(infos.last(), QStringLiteral("Removed: 1"));
    // The order matters to the listener: common points go before ordering and the name check, and
    // caNone closes the run.
    EXPECT_EQ(actions, (std::vector<int>{caReadGrid, caElimCommon, caOrder, caCheckNames,
                                         caPlaceOptimised, caWriteFile, caNone}));
}

// A complete run first counts the stages and records the actions; the two loops then repeat the
// run and stop it at each of them. New stages or actions are thus covered without a change here.
TEST(CalcRapTest, AStopInEveryPhaseLeavesNoCountAndNoFile) {
    QTemporaryDir dir;
    TGridPointSnapshot rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({QString::number(i), QString::number(i * 3.0), QString::number(i * 2.0),
                        QStringLiteral("1"), QStringLiteral("C")});
    const QString out = dir.filePath(QStringLiteral("stop.$$$"));
    StageCounter all;
    std::vector<int> actions;
    TCalcRapEvents recorder;
    recorder.ActionChanged = [&](int a) {
        // caNone announces the end, after which there is nothing left to stop.
        if (a != caNone)
            actions.push_back(a);
    };
    ASSERT_EQ(ExecCalcRap(GridJob(out, rows), recorder, &all, NeverStop).PointCount, 300);
    // Guards the loop below, which would pass without testing anything if the run reported no
    // stages.
    ASSERT_GE(all.Stages, 4);
    for (int stage = 0; stage < all.Stages; ++stage) {
        SCOPED_TRACE(stage);
        // The complete run left its file under this name, so it has to go before the check that a
        // stopped run leaves none.
        QFile::remove(out);
        StageCounter stopper(stage);
        const TCalcRapResult result = ExecCalcRap(GridJob(out, rows), {}, &stopper, NeverStop);
        EXPECT_TRUE(result.Stopped);
        EXPECT_EQ(result.PointCount, 0);
        EXPECT_FALSE(QFile::exists(out));
    }
    // A stop asked between the phases, at each action.
    for (const int at : actions) {
        SCOPED_TRACE(at);
        QFile::remove(out);
        bool stop = false;
        TCalcRapEvents events;
        // Once set, the stop stays set, whatever actions follow.
        events.ActionChanged = [&](int a) { stop = stop || a == at; };
        const TCalcRapResult result =
            ExecCalcRap(GridJob(out, rows), events, nullptr, [&] { return stop; });
        EXPECT_EQ(result.PointCount, 0);
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CalcRapTest, FileModeReadsThePointFileAndFailsWithoutPoints) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("pts.txt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The third line does not hold a point and is passed over without failing the file.
    file.write("A 100 200 10 X\nB 120 230 11 Y\nbad line\n");
    file.close();
    const QString out = dir.filePath(QStringLiteral("out.$$$"));
    TCalcRapJob job = GridJob(out, {});
    job.codRapFile = true;
    job.DFin = in;
    EXPECT_EQ(ExecCalcRap(job, {}, nullptr, NeverStop).PointCount, 2);
    EXPECT_EQ(FileLines(out).size(), 2);
    // A missing file and a folder given as the file. Neither leaves an output file, unlike a grid
    // without points, which leaves an empty one.
    for (const QString& bad : {dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        QFile::remove(out);
        job.DFin = bad;
        EXPECT_EQ(ExecCalcRap(job, {}, nullptr, NeverStop).PointCount, 0);
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CalcRapTest, TheWorkerThreadStopsWhenAskedAndWhenDestroyed) {
    QTemporaryDir dir;
    TGridPointSnapshot rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({QString::number(i), QString::number(i), QString::number(i % 7), {}, {}});
    const QString out = dir.filePath(QStringLiteral("thread.$$$"));

    // The worker waits in its first action until the test asked the stop.
    std::mutex m;
    std::condition_variable cv;
    bool asked = false;
    TCalcRapEvents events;
    // Holding the worker in caReadGrid makes the outcome certain: without it a fast run could
    // finish before the stop was asked.
    events.ActionChanged = [&](int a) {
        if (a != caReadGrid)
            return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return asked; });
    };
    bool ended = false;
    {
        TCalculSeparat worker(GridJob(out, rows), events, nullptr, [&] { ended = true; });
        // The stop must be asked before the flag is set, or the worker could wake and run on
        // without seeing it.
        worker.TerminaThread();
        {
            // The flag changes under the mutex the worker waits with, so the wake-up cannot fall
            // between its check and its wait.
            std::lock_guard lock(m);
            asked = true;
        }
        cv.notify_all();
        // The result and the ended flag are read after this wait, when the run is over.
        worker.WaitFor();
        EXPECT_TRUE(ended);
        EXPECT_TRUE(worker.Result().Stopped);
        EXPECT_EQ(worker.Result().PointCount, 0);
    }
    EXPECT_FALSE(QFile::exists(out));

    // Destroyed while running (the form closed): the destructor stops and
    // waits; a whole run ends with its count.
    { TCalculSeparat closing(GridJob(out, rows), {}, nullptr, {}); }
    // The same job and file name as the stopped runs, showing that neither of them hinders a later
    // complete run.
    TCalculSeparat whole(GridJob(out, rows), {}, nullptr, {});
    whole.WaitFor();
    EXPECT_EQ(whole.Result().PointCount, 2000);
}

TEST(CalcRapTest, FilePointsGoAfterTheLastRowHoldingData) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("pts.txt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("5 100 200 10.5 A B\n12 110 210 11.0 X\nB 120 220 12.0 Y\n");
    file.close();
    TXStringGridCore grid;
    // Row 0 holds no point, so six rows leave places 1 to 5. Cells are addressed by column, then
    // row.
    grid.SetColCount(6);
    grid.SetRowCount(6);
    grid.SetCells(1, 1, QStringLiteral("1"));
    grid.SetCells(2, 1, QStringLiteral("10"));
    // Row 2 was filled by the user without a name; rows 3..5 are empty.
    grid.SetCells(2, 2, QStringLiteral("7"));
    grid.SetCells(3, 2, QStringLiteral("8"));
    TPointNumbering numbering;
    // The old maximum must not survive: after the import it is 12, the largest number among the
    // names 1, 5, 12 and B.
    numbering.MaxNrPct = 99;
    std::vector<int> labels;
    const CfgRapRec cfg = GridJob({}, {}).CfgRap;
    // Three points go into rows 3 to 5, which are exactly the free ones, so the row count stays 6.
    // Row 2 counts as used although its name is empty.
    EXPECT_EQ(AddCooFileToGrid(
                  grid, nullptr, [&](int a) { labels.push_back(a); }, in, CooTipBlank, u';',
                  puMeter, cfg, numbering),
              3);
    EXPECT_EQ(numbering.MaxNrPct, 12);
    EXPECT_EQ(labels, (std::vector<int>{caReadFile, caFileToGrid, caNone}));
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("7"));
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("5"));
    // Coordinates from the file are written with three decimals, so "100" becomes "100.000".
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("100.000"));
    EXPECT_EQ(grid.Cells(4, 3), QStringLiteral("10.500"));
    // The rest of the line, "A B", is one code, its words joined by an underscore.
    EXPECT_EQ(grid.Cells(5, 3), QStringLiteral("A_B"));
    EXPECT_EQ(grid.Cells(1, 5), QStringLiteral("B"));

    // A missing file adds nothing and leaves the grid; so does one that
    // cannot be read, whose cause the reading tells.
    EXPECT_EQ(AddCooFileToGrid(grid, nullptr, {}, dir.filePath(QStringLiteral("none")), CooTipBlank,
                               u';', puMeter, cfg, numbering),
              0);
    // The count is 0 both for a missing and for an unreadable file; this optional result tells the
    // cause.
    FileReadResult read;
    EXPECT_EQ(AddCooFileToGrid(grid, nullptr, {}, UnreadableFile, CooTipBlank, u';', puMeter, cfg,
                               numbering, &read),
              0);
    EXPECT_EQ(read.status, FileReadStatus::Unreadable);
    EXPECT_FALSE(read.cause.isEmpty());
    EXPECT_EQ(grid.RowCount(), 6);
}

namespace {

// A point file of `count` points on a grid of 1 m, names 1.. or one name
// repeated.
QString WriteManyPoints(const QTemporaryDir& dir, int count, const char* sameName = nullptr) {
    const QString path = dir.filePath(QStringLiteral("many.txt"));
    QByteArray bytes;
    // The longest line of a million numbered points has 25 characters, so 32 each avoids growing
    // the buffer.
    bytes.reserve(qsizetype(count) * 32);
    for (int i = 0; i < count; ++i) {
        bytes += sameName ? QByteArray(sameName) : QByteArray::number(i + 1);
        bytes += ' ';
        bytes += QByteArray::number(1000 + i / 1000);
        bytes += ' ';
        bytes += QByteArray::number(2000 + i % 1000);
        bytes += " 10.5 C\n";
    }
    QFile file(path);
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns the
    // path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

// A progress that asks the stop once a twentieth of its first stage went.
class StopEarly final : public WorkProgress {
public:
    void start(qint64 steps) override {
        // Only the first stage sets the threshold, a stage of 1000 steps giving 50. The lower
        // bound of 1 keeps a stage under 20 steps from leaving it at 0, the mark for not set.
        if (FAfter == 0)
            FAfter = std::max<qint64>(1, steps / 20);
    }
    // After the stop was asked, the short circuit leaves FSteps as it is.
    void step() override { Stop = Stop || ++FSteps >= FAfter; }
    void finish() override {}
    bool cancelled() const override { return Stop; }
    bool Stop = false;

private:
    qint64 FAfter = 0;
    qint64 FSteps = 0;
};

TEST(CalcRapTest, AMillionPointsFromTheFileOrTheGridStopWithoutAFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.$$$"));
    TCalcRapJob fromFile = GridJob(out, {});
    fromFile.codRapFile = true;
    fromFile.DFin = WriteManyPoints(dir, 1000000);
    TCalcRapJob fromGrid = GridJob(out, {});
    fromGrid.Grid.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        fromGrid.Grid.push_back({QString::number(i + 1),
                                 QString::number(1000 + i / 1000),
                                 QString::number(2000 + i % 1000),
                                 {},
                                 {}});
    // Both sources must look at the progress while they read, not just after their million points
    // are in.
    for (const TCalcRapJob* job : {&fromFile, &fromGrid}) {
        SCOPED_TRACE(job->codRapFile ? "file" : "grid");
        StopEarly progress;
        std::vector<int> actions;
        TCalcRapEvents events;
        events.ActionChanged = [&](int a) { actions.push_back(a); };
        const TCalcRapResult result = ExecCalcRap(*job, events, &progress, NeverStop);
        EXPECT_TRUE(result.Stopped);
        EXPECT_EQ(result.PointCount, 0);
        // Stopped in the first phase.
        EXPECT_EQ(actions.size(), 2U);
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CalcRapTest, ThousandsOfEqualNamesAreOnePair) {
    QTemporaryDir dir;
    TCalcRapJob job = GridJob(dir.filePath(QStringLiteral("out.$$$")), {});
    job.codRapFile = true;
    job.DFin = WriteManyPoints(dir, 5000, "7");
    // With the removal of common points off, the 5000 points reach the name check together.
    job.CfgRap.codElimPcte = false;
    const TCalcRapResult result = ExecCalcRap(job, {}, nullptr, NeverStop);
    EXPECT_EQ(result.PointCount, 0);
    EXPECT_EQ(result.Duplicates.DupRow1, 1);
    // The first two rows are reported, and the 4998 further equal names add nothing to the result.
    EXPECT_EQ(result.Duplicates.DupRow2, 2);
    EXPECT_EQ(result.CheckedPoints.size(), 5000U);
    EXPECT_FALSE(QFile::exists(job.DFout));
    // Without the check they are all drawn.
    job.CfgRap.codVerDen = false;
    job.CfgRap.codOptPcte = false;
    EXPECT_EQ(ExecCalcRap(job, {}, nullptr, NeverStop).PointCount, 5000);
}
