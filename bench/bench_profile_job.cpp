// The profile job on an exchange file of 1,000 longitudinal profiles of
// 1,000 stations each, as QDR runs it:
// - reading the file into the job (rows merged, profiles split to their
//   configured length) against the reader alone on the same file, on a cold
//   heap (the first job of a fresh process, as in a QDR run) and on a warm
//   one;
// - computing and writing all profiles as one LISP program through the
//   container against a plain write of the same bytes, with the lines
//   written per second and the process's peak memory after the job.
// Each iteration runs both sides, so the counters give the two times and
// their ratio from one run; times are the thread's processor time.
#include "BenchMain.h"
#include "DrawAllProf.h"
#include "ExchangeFileBench.h"
#include "ProfileDataFile.h"

#include <JobHeap.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct Fixture {
    QTemporaryDir folder;
    QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));
    QString program = folder.filePath(QStringLiteral("Program.lsp"));
    QString copy = folder.filePath(QStringLiteral("Copy.lsp"));
    std::string bytes = ExchangeFileBytes();

    // The exchange file afresh: the job deletes it after reading.
    void WriteExchange() const {
        std::ofstream(exchange.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
};

Fixture& Data() {
    static Fixture data;
    return data;
}

// A job with the initial settings of every record (profiles split at
// 380 mm), as the batch job prepares it.
std::unique_ptr<TDrawAllProf> NewJob() {
    auto job = std::make_unique<TDrawAllProf>(QString(), QString(), QString());
    TCfgPLRec pl;
    pl.IsSplitLng = true;
    job->SetAllCfgPL(pl);
    job->SetAllCfgPT(TCfgPTRec());
    job->SetAllCfgRub(TCfgRubRec());
    return job;
}

class CountingReceiver : public TProfileDataReceiver {
public:
    void JobValues(const ProfileDataJobValues&) override {}
    void Block(const ProfileDataBlock& Block) override { Stations += Block.Rows.size(); }
    std::size_t Stations = 0;
};

long ThreadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// One load of the exchange file into a new job, timed; the job is freed when
// the caller drops it.
std::unique_ptr<TDrawAllProf> LoadJob(const QString& exchange, bool split, double& seconds,
                                      long& faults) {
    std::unique_ptr<TDrawAllProf> job = NewJob();
    const long faultsBefore = ThreadPageFaults();
    const double start = ThreadSeconds();
    job->LoadAllProfFromFile(exchange, split, false, 0.03);
    seconds = ThreadSeconds() - start;
    faults = ThreadPageFaults() - faultsBefore;
    return job;
}

// The first argument of the bench that makes it load one exchange file as
// the first job of its process and print the job's figures:
// bench_profile_job --load-job SPLIT FILE, with SPLIT 1 or 0.
constexpr char LoadJobOption[] = "--load-job";

struct JobFigures {
    double seconds = 0;
    long faults = 0;
    int pieces = 0;
};

// The load in a fresh process of this bench: its heap is prepared as the
// program prepares a batch job's and holds only what the start-up and the
// job's settings left in it, as in a QDR run. Figures of zero when the
// process failed.
JobFigures LoadJobInFreshProcess(bool split, const QString& exchange) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(LoadJobOption),
                   split ? QStringLiteral("1") : QStringLiteral("0"), exchange});
    JobFigures figures;
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    const QByteArray out = process.readAllStandardOutput();
    if (std::sscanf(out.constData(), "%lf %ld %d", &figures.seconds, &figures.faults,
                    &figures.pieces) != 3)
        return {};
    return figures;
}

// What a process started with LoadJobOption does.
int LoadJobAndPrint(bool split, const QString& exchange) {
    JobFigures figures;
    const std::unique_ptr<TDrawAllProf> job =
        LoadJob(exchange, split, figures.seconds, figures.faults);
    std::printf("%.9f %ld %d\n", figures.seconds, figures.faults, job->AllDrawProf().Count());
    return 0;
}

// First argument 1: profiles split to their length, as QDR reads them; 0:
// kept whole. Second argument 1: a cold heap, the job run as the first job of
// a fresh process (LoadJobInFreshProcess); 0: a warm heap, the job reusing
// the memory a job before it freed. Page faults are the job's, per iteration.
void BM_LoadAllProfFromFile(benchmark::State& state) {
    Fixture& data = Data();
    const bool split = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    double baseline = 0;
    double load = 0;
    double faults = 0;
    if (!cold) {
        double seconds = 0;
        long ignored = 0;
        data.WriteExchange();
        LoadJob(data.exchange, split, seconds, ignored);
    }
    for (auto _ : state) {
        data.WriteExchange();
        CountingReceiver receiver;
        const double start = ThreadSeconds();
        ReadProfileDataFile(data.exchange, receiver);
        baseline += ThreadSeconds() - start;
        if (receiver.Stations != std::size_t(ProfileCount) * StationCount)
            state.SkipWithError("the reader lost stations");

        JobFigures job;
        if (cold) {
            job = LoadJobInFreshProcess(split, data.exchange);
            if (job.pieces == 0)
                state.SkipWithError("the fresh process did not load the file");
        } else {
            const std::unique_ptr<TDrawAllProf> loaded =
                LoadJob(data.exchange, split, job.seconds, job.faults);
            job.pieces = loaded->AllDrawProf().Count();
        }
        load += job.seconds;
        faults += double(job.faults);
        state.SetIterationTime(job.seconds);
        if ((job.pieces > ProfileCount) != split)
            state.SkipWithError("the profiles were split otherwise");
        state.counters["pieces"] = job.pieces;
    }
    const double stations = double(ProfileCount) * StationCount * double(state.iterations());
    state.counters["reader_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["job_ms"] = load * 1000 / double(state.iterations());
    state.counters["ratio"] = load / baseline;
    state.counters["stations_per_s"] = stations / load;
    state.counters["page_faults"] = faults / double(state.iterations());
    state.counters["page_faults_per_1k_stations"] = faults * 1000 / stations;
}

// The plain write: the program's bytes copied into another file in pieces of
// 4 MiB; only the writes are timed. Adds the lines
// copied and the seconds taken.
void PlainWrite(const QString& program, const QString& copy, double& lines, double& seconds) {
    QFile in(program);
    const int out = ::open(copy.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!in.open(QIODevice::ReadOnly) || out < 0) {
        return;
    }
    QByteArray piece(qsizetype(4) << 20, Qt::Uninitialized);
    for (qint64 size = 0; (size = in.read(piece.data(), piece.size())) > 0;) {
        lines += double(std::count(piece.cbegin(), piece.cbegin() + size, '\n'));
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(::write(out, piece.constData(), std::size_t(size)));
        seconds += ThreadSeconds() - start;
    }
    ::close(out);
}

double PeakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// The peak memory is the process's after the job, before the plain write.
void BM_SaveAllProfToLspFile(benchmark::State& state) {
    Fixture& data = Data();
    double baseline = 0;
    double write = 0;
    double lines = 0;
    for (auto _ : state) {
        data.WriteExchange();
        std::unique_ptr<TDrawAllProf> job = NewJob();
        job->LoadAllProfFromFile(data.exchange, true, false, 0.03);

        const double start = ThreadSeconds();
        if (!job->SaveAllProfToLspFile(data.program, true, false))
            state.SkipWithError("the program was not written");
        const double seconds = ThreadSeconds() - start;
        write += seconds;
        state.SetIterationTime(seconds);
        state.counters["peak_rss_MB"] = PeakMemoryMB();
        job.reset();

        PlainWrite(data.program, data.copy, lines, baseline);
        state.counters["program_MB"] = double(QFileInfo(data.program).size()) / 1e6;
    }
    state.counters["plain_write_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["job_ms"] = write * 1000 / double(state.iterations());
    state.counters["ratio"] = write / baseline;
    state.counters["lines_per_s"] = lines / write;
}

} // namespace

BENCHMARK(BM_LoadAllProfFromFile)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"split", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();
BENCHMARK(BM_SaveAllProfToLspFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], LoadJobOption) == 0) {
        // As the program's start-up prepares the process of a batch job.
        platform::PrepareHeapForOneLargeJob();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return LoadJobAndPrint(std::strcmp(argv[2], "1") == 0, QString::fromLocal8Bit(argv[3]));
    }
    return RunBenchmarksWithApp<QGuiApplication>(argc, argv);
}
