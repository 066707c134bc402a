// The batch jobs as the user waits for them: the Sorvan executable, copied
// with its language file into a folder of its own, started as a process on
// the exchange file of 1,000 longitudinal profiles of 1,000 stations each,
// timed by the wall clock from its start to its end. Beside each job, a peer
// that does the least the job must do, also by the wall clock:
// - QDR (the drawing program): a write of the program's bytes as the program
//   writes it, to a temporary file, synced and renamed over the target; the
//   reading of the bytes to write is not timed. The goal is 2 times the peer.
// - TCS (the profile tables as text): a read of the exchange file that
//   decodes every line and parses every number, and a write of the table's
//   bytes, synced and renamed.
// - a start that ends at once (an unknown mode): the cost of the process's
//   start, which both jobs include.
// TXL needs a spreadsheet program and DPT a display; they are not here.
// SORVAN_BENCH_EXE names another executable to time (an older build, for
// runs that alternate the two), with its language file beside it.
#include "BenchMain.h"
#include "ExchangeFileBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ProgramFolder {
    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("Sorvan"));
    QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));
    QString table = folder.filePath(QStringLiteral("Tables.txt"));
    QString copy = folder.filePath(QStringLiteral("Copy.lsp"));
    std::string bytes = ExchangeFileBytes();

    ProgramFolder() {
        const QString executable = qEnvironmentVariableIsEmpty("SORVAN_BENCH_EXE")
                                       ? QStringLiteral(SORVAN_EXE)
                                       : qEnvironmentVariable("SORVAN_BENCH_EXE");
        QFile::copy(executable, program);
        const QString bin = QFileInfo(executable).absolutePath();
        QFile::copy(bin + QStringLiteral("/Sorvan-english.lng"),
                    folder.filePath(QStringLiteral("Sorvan-english.lng")));
    }

    // The exchange file afresh (a job replaces or deletes it), on disk
    // before the job starts.
    void WriteExchange() const {
        std::ofstream(exchange.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        ::sync();
    }

    // The wall time of one run in seconds; negative when it failed.
    double Run(const QStringList& arguments) const {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        return process.exitCode() == 0 ? seconds : -1;
    }
};

ProgramFolder& Data() {
    static ProgramFolder data;
    return data;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The bytes of `from` written as the program writes a file: to a temporary
// file in pieces of 4 MiB, synced, renamed over `to`. Only the writing, the
// sync and the rename are timed; the seconds they took, negative on a
// failure. Adds the lines written.
double SyncedWrite(const QString& from, const QString& to, double& lines) {
    QFile in(from);
    const std::string target = to.toStdString();
    const std::string temporary = target + ".tmp";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!in.open(QIODevice::ReadOnly) || out < 0)
        return -1;
    std::vector<char> piece(std::size_t(4) << 20);
    double seconds = 0;
    for (qint64 size = 0; (size = in.read(piece.data(), qint64(piece.size()))) > 0;) {
        lines += double(std::count(piece.cbegin(), piece.cbegin() + size, '\n'));
        const double start = WallSeconds();
        if (::write(out, piece.data(), std::size_t(size)) != size)
            return -1;
        seconds += WallSeconds() - start;
    }
    const double start = WallSeconds();
    const bool done = ::fsync(out) == 0 && ::close(out) == 0 &&
                      std::rename(temporary.c_str(), target.c_str()) == 0;
    seconds += WallSeconds() - start;
    return done ? seconds : -1;
}

// The exchange file read as the program must read it: the UTF-16 text
// narrowed, cut into lines, and every line that is a number parsed. Returns
// the numbers' sum, so that nothing is left out.
double ParseExchange(const QString& path, double& seconds) {
    const double start = WallSeconds();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        seconds = -1;
        return 0;
    }
    const QByteArray bytes = in.readAll();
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
    seconds = WallSeconds() - start;
    return sum;
}

void BM_QdrProcess(benchmark::State& state) {
    ProgramFolder& data = Data();
    double job = 0;
    double peer = 0;
    double startOnly = 0;
    double lines = 0;
    for (auto _ : state) {
        const double start = data.Run({QStringLiteral("UNKNOWN")});
        data.WriteExchange();
        const double seconds = data.Run({QStringLiteral("QDR")});
        const double write = SyncedWrite(data.exchange, data.copy, lines);
        if (start < 0 || seconds < 0 || write < 0 || QFileInfo(data.exchange).size() < 1000000) {
            state.SkipWithError("a run failed");
            break;
        }
        startOnly += start;
        job += seconds;
        peer += write;
        state.SetIterationTime(seconds);
        state.counters["program_MB"] = double(QFileInfo(data.exchange).size()) / 1e6;
    }
    QFile::remove(data.copy);
    const double n = double(state.iterations());
    state.counters["start_only_s"] = startOnly / n;
    state.counters["qdr_s"] = job / n;
    state.counters["synced_write_s"] = peer / n;
    state.counters["ratio"] = job / peer;
    state.counters["lines_per_s"] = lines / job;
}

void BM_TcsProcess(benchmark::State& state) {
    ProgramFolder& data = Data();
    double job = 0;
    double peer = 0;
    for (auto _ : state) {
        data.WriteExchange();
        const double seconds = data.Run({QStringLiteral("TCS"), QStringLiteral("0"), QString(),
                                         QString(), QString(), data.table});
        data.WriteExchange();
        double parse = 0;
        benchmark::DoNotOptimize(ParseExchange(data.exchange, parse));
        double ignored = 0;
        const double write = SyncedWrite(data.table, data.copy, ignored);
        if (seconds < 0 || parse < 0 || write < 0 || QFileInfo(data.table).size() < 1000000) {
            state.SkipWithError("a run failed");
            break;
        }
        job += seconds;
        peer += parse + write;
        state.SetIterationTime(seconds);
        state.counters["table_MB"] = double(QFileInfo(data.table).size()) / 1e6;
    }
    QFile::remove(data.copy);
    const double n = double(state.iterations());
    state.counters["tcs_s"] = job / n;
    state.counters["parse_and_synced_write_s"] = peer / n;
    state.counters["ratio"] = job / peer;
}

} // namespace

BENCHMARK(BM_QdrProcess)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_TcsProcess)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) {
    return RunBenchmarksWithApp<QCoreApplication>(argc, argv);
}
