// The batch jobs as the user waits for them: the Sorvan executable, copied
// with its language file into a folder of its own, started as a process,
// timed by the wall clock from its start to its end. Beside each job, run in
// turn with it at every iteration, a peer that does the least the job must
// do, also by the wall clock:
// - QDR (the drawing program) on the exchange file of 1,000 longitudinal
//   profiles of 1,000 stations each: a write of the program's bytes as the
//   program writes a file (pieces of 4 MiB, sent to the disk every 8 MiB,
//   synced, renamed to a name no file has), checked equal to the program's
//   file; the reading of the bytes, the removal of the last copy and a sync
//   of every cache come before, untimed, as the job's side starts after a
//   sync. The goal is 2 times the peer.
// - TCS (the profile tables as text) on the same file: a read of the
//   exchange file that decodes every line and parses every number, and a
//   write of the table's bytes, synced and renamed.
// - TXL (the profile tables to a workbook) on 60 of those profiles (a
//   workbook takes 65,536 rows): the same read, and a write of the
//   workbook's bytes to a temporary file renamed to its name, unsynced as
//   the program leaves it; the narrowed text of the exchange file
//   compressed with zlib's default level besides, for the program's deflate
//   of its sheet (whose text is longer). A spreadsheet program is named by an
//   "xdg-mime" of the benchmark's own, and "xdg-open" opens nothing.
// - DPT drawing at once (position 7 "1": the point drawing form draws the
//   point file and closes, on the offscreen platform) on 100,000 points: a
//   read of the point file that parses the name, the three coordinates and
//   the code of every point, a search for names given twice, and a write of
//   the bytes the job leaves for the CAD host, synced and renamed.
// - a start that ends at once (an unknown mode): the cost of the process's
//   start, which every job includes.
// Each row gives the mean times and the ratio of job to peer as the least,
// the median and the greatest of its iterations (SORVAN_BENCH_RUNS, 5 unless
// set). SORVAN_BENCH_EXE names another executable (an older build, with its
// language file beside it): QDR and TCS then run it too, in turn with this
// one (before it at every other iteration), and give its ratio to the peer
// and this build's time over its time.
#include "BenchMain.h"
#include "ExchangeFileBench.h"
#include "PairRatios.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The exchange file of the workbook job: its rows fit one sheet.
constexpr int WorkbookProfileCount = 60;
constexpr int PointCount = 100'000;

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// Points as a surveyor's text file: number, north, east, height, code.
std::string PointFileBytes() {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> north(4'000'000, 5'000'000);
    std::uniform_real_distribution<double> east(200'000, 800'000);
    std::uniform_real_distribution<double> height(0, 2500);
    const char* codes[] = {"AX", "K1", "TREE", ""};
    std::string bytes;
    char line[160];
    for (int i = 0; i < PointCount; ++i) {
        const double x = north(random);
        const double y = east(random);
        const double z = height(random);
        bytes.append(line, std::size_t(std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %s\n",
                                                     i + 1, x, y, z, codes[i % 4])));
    }
    return bytes;
}

// A folder with the program, its language file, and the programs the
// workbook job asks the desktop for.
struct ProgramFolder {
    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("Sorvan"));
    QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));
    QString table = folder.filePath(QStringLiteral("Tables.txt"));
    QString points = folder.filePath(QStringLiteral("points.coo"));
    QString pointsOut = folder.filePath(QStringLiteral("Sorvan.$$$"));
    QString temp = folder.filePath(QStringLiteral("tmp"));
    QString tools = folder.filePath(QStringLiteral("tools"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    explicit ProgramFolder(const QString& executable) {
        QFile::copy(executable, program);
        const QString bin = QFileInfo(executable).absolutePath();
        QFile::copy(bin + QStringLiteral("/Sorvan-english.lng"),
                    folder.filePath(QStringLiteral("Sorvan-english.lng")));
        QDir().mkpath(temp);
        QDir().mkpath(tools);
        AddTool(QStringLiteral("xdg-mime"), "#!/bin/sh\necho calc.desktop\n");
        AddTool(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 0\n");
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("PATH"),
                           tools + u':' + environment.value(QStringLiteral("PATH")));
    }

    void AddTool(const QString& name, const char* script) const {
        QFile file(QDir(tools).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(script);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The exchange file afresh (a job replaces or deletes it), on disk
    // before the job starts.
    void WriteExchange(const std::string& bytes) const {
        WriteBytes(exchange, bytes);
        ::sync();
    }

    // The wall time of one run in seconds; negative when it failed.
    double Run(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        return process.exitCode() == 0 ? seconds : -1;
    }

    // The workbook TXL left (the only one: each is removed once read).
    QString Workbook() const {
        const QDir tables(QDir(temp).filePath(QStringLiteral("sorvan-tables-%1").arg(::geteuid())));
        const QStringList found = tables.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        return found.size() == 1 ? tables.filePath(found.front()) : QString();
    }
};

ProgramFolder& Data() {
    static ProgramFolder data(QStringLiteral(SORVAN_EXE));
    return data;
}

// The other executable's folder; nullptr when none is named.
ProgramFolder* Other() {
    static const std::unique_ptr<ProgramFolder> other =
        qEnvironmentVariableIsEmpty("SORVAN_BENCH_EXE")
            ? nullptr
            : std::make_unique<ProgramFolder>(qEnvironmentVariable("SORVAN_BENCH_EXE"));
    return other.get();
}

const std::string& LargeExchange() {
    static const std::string bytes = ExchangeFileBytes();
    return bytes;
}

const std::string& WorkbookExchange() {
    static const std::string bytes = ExchangeFileBytes(WorkbookProfileCount);
    return bytes;
}

const std::string& PointFile() {
    static const std::string bytes = PointFileBytes();
    return bytes;
}

// True when the file holds the bytes; compared a piece at a time.
bool SameBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    QByteArray piece(qsizetype(4) << 20, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read <= 0 || std::memcmp(piece.constData(), bytes.constData() + at, std::size_t(read)))
            return false;
        at += read;
    }
    return true;
}

// The bytes written as the program writes a file (platform::AtomicFileWriter):
// to a temporary file in pieces of 4 MiB, when `synced` started on their way
// to the disk every 8 MiB and forced to it at the end, renamed to `to`. The
// program also forces every 64 MiB ahead, on a thread of its own, which pays
// while it makes the bytes slowly; bytes already in memory are written faster
// with the one sync at the end, so the peer keeps to that.
// Untimed before: an old `to` removed (so that the rename replaces nothing,
// as the job's replaces a file it deleted itself) and every cache synced;
// untimed after: the file checked and removed. Only the writing, the sync and
// the rename are timed; the seconds they took, negative on a failure or when
// the file written differs from the bytes.
double WriteLike(const QByteArray& bytes, const QString& to, bool synced) {
    const std::string target = to.toStdString();
    const std::string temporary = target + ".tmp";
    std::remove(target.c_str());
    ::sync();
    const double start = WallSeconds();
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return -1;
    constexpr qsizetype Piece = qsizetype(4) << 20;
    constexpr qsizetype FlushStep = qsizetype(8) << 20;
    qsizetype flushed = 0;
    for (qsizetype at = 0; at < bytes.size(); at += Piece) {
        const qsizetype size = std::min(Piece, bytes.size() - at);
        if (::write(out, bytes.constData() + at, std::size_t(size)) != size)
            return -1;
        if (synced && at + size - flushed >= FlushStep) {
            ::sync_file_range(out, off64_t(flushed), off64_t(at + size - flushed),
                              SYNC_FILE_RANGE_WRITE);
            flushed = at + size;
        }
    }
    const bool done = (!synced || ::fsync(out) == 0) && ::close(out) == 0 &&
                      std::rename(temporary.c_str(), target.c_str()) == 0;
    const double seconds = WallSeconds() - start;
    const bool same = done && SameBytes(to, bytes);
    std::remove(target.c_str());
    return same ? seconds : -1;
}

// The bytes of the file `from`; empty when it cannot be read.
QByteArray FileBytes(const QString& from) {
    QFile in(from);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The bytes of `from` (read untimed) written by WriteLike.
double WriteLike(const QString& from, const QString& to, bool synced) {
    const QByteArray bytes = FileBytes(from);
    return bytes.isEmpty() ? -1 : WriteLike(bytes, to, synced);
}

double SyncedWrite(const QString& from, const QString& to) {
    return WriteLike(from, to, true);
}

// The file's bytes; none, and seconds -1, when it cannot be opened.
std::optional<QByteArray> BytesOf(const QString& path, double& seconds) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        seconds = -1;
        return std::nullopt;
    }
    return in.readAll();
}

// The exchange file read as the program must read it: the UTF-16 text
// narrowed, cut into lines, and every line that is a number parsed; with
// `compressed`, the narrowed text compressed into it. Returns the numbers'
// sum, so that nothing is left out.
double ParseExchange(const QString& path, double& seconds, QByteArray* compressed = nullptr) {
    const double start = WallSeconds();
    const std::optional<QByteArray> read = BytesOf(path, seconds);
    if (!read)
        return 0;
    const QByteArray& bytes = *read;
    std::string text;
    text.resize(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = bytes[qsizetype(2 * i)];
    double sum = 0;
    const char* p = text.data() + 1; // after the byte-order mark
    const char* end = text.data() + text.size();
    while (p < end) {
        const char* lineEnd = std::find(p, end, '\r');
        double value = 0;
        if (std::from_chars(p, lineEnd, value).ec == std::errc())
            sum += value;
        p = lineEnd + 2;
    }
    if (compressed)
        *compressed =
            qCompress(reinterpret_cast<const uchar*>(text.data()), qsizetype(text.size()));
    seconds = WallSeconds() - start;
    return sum;
}

// The point file read as the job must read it: the name, three numbers and
// the code of every line, the names checked for one given twice. Returns the
// numbers' sum and the names given twice.
double ParsePoints(const QString& path, double& seconds, std::size_t& twice) {
    const double start = WallSeconds();
    const std::optional<QByteArray> read = BytesOf(path, seconds);
    if (!read)
        return 0;
    const QByteArray& bytes = *read;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::unordered_set<std::string_view> names;
    std::vector<std::string_view> codes;
    double sum = 0;
    twice = 0;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* field = std::find(p, lineEnd, ' ');
        twice += names.emplace(p, std::size_t(field - p)).second ? 0 : 1;
        for (int k = 0; k < 3 && field < lineEnd; ++k) {
            double value = 0;
            field = std::from_chars(field + 1, lineEnd, value).ptr;
            sum += value;
        }
        codes.emplace_back(field + (field < lineEnd ? 1 : 0),
                           std::size_t(lineEnd - field - (field < lineEnd ? 1 : 0)));
        p = lineEnd + 1;
    }
    benchmark::DoNotOptimize(codes.data());
    seconds = WallSeconds() - start;
    return sum;
}

int Runs() {
    const int runs = qEnvironmentVariableIntValue("SORVAN_BENCH_RUNS");
    return runs > 0 ? runs : 5;
}

// The times of one row: the job's and its peer's, and the older build's when
// there is one; their means and the spread of their ratios.
class RowTimes {
public:
    void Add(double job, double peer) {
        FJob += job;
        FPeer += peer;
        FRatio.Add(job, peer);
    }
    void AddOther(double other, double job, double peer) {
        FHasOther = true;
        FOther += other;
        FOtherRatio.Add(other, peer);
        FOverOther.Add(job, other);
    }
    double JobSeconds() const { return FJob; }
    // Means under the names given; the ratios as "ratio", "other_ratio" (the
    // older build over the peer) and "over_other" (this build over the older).
    void Report(benchmark::State& state, const std::string& job, const std::string& peer,
                const std::string& other = {}) {
        const double n = double(state.iterations());
        state.counters[job] = FJob / n;
        state.counters[peer] = FPeer / n;
        FRatio.Report(state, "ratio");
        if (!FHasOther)
            return;
        state.counters[other] = FOther / n;
        FOtherRatio.Report(state, "other_ratio");
        FOverOther.Report(state, "over_other");
    }

private:
    double FJob = 0;
    double FPeer = 0;
    double FOther = 0;
    bool FHasOther = false;
    PairRatios FRatio;
    PairRatios FOtherRatio;
    PairRatios FOverOther;
};

// The job and its peer in turn: the peer writes the bytes of the job's
// program, the same at every run (checked), after the job at the first and
// every other iteration, before it at the others.
void BM_QdrProcess(benchmark::State& state) {
    ProgramFolder& data = Data();
    ProgramFolder* other = Other();
    const QString copy = data.folder.filePath(QStringLiteral("Copy.lsp"));
    double startOnly = 0;
    double lines = 0;
    QByteArray program;
    RowTimes times;
    for (auto _ : state) {
        const double start = data.Run({QStringLiteral("UNKNOWN")});
        // The other build runs first at every other iteration.
        const bool otherFirst = other && state.iterations() % 2 == 1;
        double before = 0;
        const auto runOther = [&] {
            other->WriteExchange(LargeExchange());
            before = other->Run({QStringLiteral("QDR")});
        };
        if (otherFirst)
            runOther();
        const bool peerFirst = !program.isEmpty() && state.iterations() % 2 == 1;
        double write = peerFirst ? WriteLike(program, copy, true) : 0;
        data.WriteExchange(LargeExchange());
        const double seconds = data.Run({QStringLiteral("QDR")});
        if (program.isEmpty()) {
            program = FileBytes(data.exchange);
            lines = double(std::count(program.cbegin(), program.cend(), '\n'));
        }
        const bool same = SameBytes(data.exchange, program);
        if (!peerFirst)
            write = WriteLike(program, copy, true);
        if (other && !otherFirst)
            runOther();
        if (start < 0 || seconds < 0 || write < 0 || before < 0 || !same ||
            program.size() < 1000000) {
            state.SkipWithError("a run failed, or the job wrote another program");
            break;
        }
        startOnly += start;
        times.Add(seconds, write);
        if (other)
            times.AddOther(before, seconds, write);
        state.SetIterationTime(seconds);
        state.counters["program_MB"] = double(program.size()) / 1e6;
    }
    QFile::remove(copy);
    const double n = double(state.iterations());
    state.counters["start_only_s"] = startOnly / n;
    state.counters["lines_per_s"] = lines * n / times.JobSeconds();
    times.Report(state, "qdr_s", "synced_write_s", "other_qdr_s");
}

void BM_TcsProcess(benchmark::State& state) {
    ProgramFolder& data = Data();
    ProgramFolder* other = Other();
    const QString copy = data.folder.filePath(QStringLiteral("Copy.txt"));
    const QStringList arguments = {
        QStringLiteral("TCS"), QStringLiteral("0"), QString(), QString(), QString(), data.table};
    RowTimes times;
    for (auto _ : state) {
        // The other build runs first at every other iteration.
        const bool otherFirst = other && state.iterations() % 2 == 1;
        double before = 0;
        const auto runOther = [&] {
            other->WriteExchange(LargeExchange());
            QStringList otherArguments = arguments;
            otherArguments.back() = other->table;
            before = other->Run(otherArguments);
        };
        if (otherFirst)
            runOther();
        data.WriteExchange(LargeExchange());
        const double seconds = data.Run(arguments);
        data.WriteExchange(LargeExchange());
        double parse = 0;
        benchmark::DoNotOptimize(ParseExchange(data.exchange, parse));
        const double write = SyncedWrite(data.table, copy);
        if (other && !otherFirst)
            runOther();
        if (seconds < 0 || parse < 0 || write < 0 || before < 0 ||
            QFileInfo(data.table).size() < 1000000) {
            state.SkipWithError("a run failed");
            break;
        }
        times.Add(seconds, parse + write);
        if (other)
            times.AddOther(before, seconds, parse + write);
        state.SetIterationTime(seconds);
        state.counters["table_MB"] = double(QFileInfo(data.table).size()) / 1e6;
    }
    QFile::remove(copy);
    times.Report(state, "tcs_s", "parse_and_synced_write_s", "other_tcs_s");
}

void BM_TxlProcess(benchmark::State& state) {
    ProgramFolder& data = Data();
    const QString copy = data.folder.filePath(QStringLiteral("Copy.xlsx"));
    RowTimes times;
    for (auto _ : state) {
        data.WriteExchange(WorkbookExchange());
        const double seconds = data.Run({QStringLiteral("TXL")});
        const QString workbook = data.Workbook();
        data.WriteExchange(WorkbookExchange());
        double parse = 0;
        QByteArray compressed;
        benchmark::DoNotOptimize(ParseExchange(data.exchange, parse, &compressed));
        const double write = workbook.isEmpty() ? -1 : WriteLike(workbook, copy, false);
        if (seconds < 0 || parse < 0 || write < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        state.counters["workbook_MB"] = double(QFileInfo(workbook).size()) / 1e6;
        state.counters["compressed_MB"] = double(compressed.size()) / 1e6;
        QFile::remove(workbook);
        times.Add(seconds, parse + write);
        state.SetIterationTime(seconds);
    }
    QFile::remove(copy);
    times.Report(state, "txl_s", "parse_and_write_s");
}

void BM_DptDrawAtOnce(benchmark::State& state) {
    ProgramFolder& data = Data();
    const QString copy = data.folder.filePath(QStringLiteral("Copy.$$$"));
    RowTimes times;
    for (auto _ : state) {
        WriteBytes(data.points, PointFile());
        QFile::remove(data.pointsOut);
        ::sync();
        const double seconds = data.Run({QStringLiteral("DPT"), QStringLiteral("@"), QString(),
                                         QString(), QString(), data.points, QStringLiteral("1")});
        double parse = 0;
        std::size_t twice = 0;
        benchmark::DoNotOptimize(ParsePoints(data.points, parse, twice));
        const double write = SyncedWrite(data.pointsOut, copy);
        if (seconds < 0 || parse < 0 || write < 0 || twice != 0 ||
            QFileInfo(data.pointsOut).size() < 1000000) {
            state.SkipWithError("a run failed");
            break;
        }
        times.Add(seconds, parse + write);
        state.SetIterationTime(seconds);
        state.counters["drawn_MB"] = double(QFileInfo(data.pointsOut).size()) / 1e6;
    }
    QFile::remove(copy);
    times.Report(state, "dpt_s", "parse_and_synced_write_s");
}

} // namespace

int main(int argc, char** argv) {
    const int runs = Runs();
    for (const auto& [name, function] :
         {std::pair{"BM_QdrProcess", &BM_QdrProcess}, std::pair{"BM_TcsProcess", &BM_TcsProcess},
          std::pair{"BM_TxlProcess", &BM_TxlProcess},
          std::pair{"BM_DptDrawAtOnce", &BM_DptDrawAtOnce}})
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kSecond)
            ->Iterations(runs)
            ->UseManualTime();
    return RunBenchmarksWithApp<QCoreApplication>(argc, argv);
}
