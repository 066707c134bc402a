// The start of a batch job as the CAD host waits for it: the Sorvan executable,
// copied with its language file into a folder of its own, runs TCS (the
// profile tables as text) on an exchange file of one profile, timed by
// the wall clock from the process's start to its end, which follows its reply
// at once. The job runs with the printing system pointed at a print server
// that takes connections and never answers (CUPS_SERVER on a local listener);
// its peer, run in turn with it at every iteration, is the same start with the
// printing system pointed at a port that refuses at once, where any question
// of the printers ends without a wait. A start that asked for the printers
// waits on the silent server, so the two are equal only when no printer is
// asked; "connections" counts the job's connections to the silent server
// (0 expected). The row gives both mean times and the ratio of job to peer as
// the least, the median and the greatest of its iterations
// (SORVAN_BENCH_RUNS, 5 unless set).
#include "BenchMain.h"
#include "ExchangeFileBench.h"
#include "PairRatios.h"
#include "PrintServerListener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

struct StartFolder {
    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("Sorvan"));
    QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));
    QString table = folder.filePath(QStringLiteral("Tables.txt"));

    StartFolder() {
        const QString executable = QStringLiteral(SORVAN_EXE);
        QFile::copy(executable, program);
        QFile::copy(QFileInfo(executable).absolutePath() + QStringLiteral("/Sorvan-english.lng"),
                    folder.filePath(QStringLiteral("Sorvan-english.lng")));
    }

    // The wall time of one run in seconds, with the printing system at the
    // server given; negative when it failed.
    double Run(const QString& cupsServer) const {
        const std::string bytes = ExchangeFileBytes(1);
        std::ofstream(exchange.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {QStringLiteral("TCS"), QStringLiteral("0"), QString(), QString(),
                                QString(), table});
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        return process.exitCode() == 0 ? seconds : -1;
    }
};

void BM_TcsStartWithASilentPrintServer(benchmark::State& state) {
    const StartFolder data;
    PrintServerListener silent;
    if (silent.port() == 0) {
        state.SkipWithError("no port for the silent print server");
        return;
    }
    const QString silentServer = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    // Port 1 on the loopback: nothing listens there, a connection is refused.
    const QString refusingServer = QStringLiteral("127.0.0.1:1");
    PairTimes times;
    int connections = 0;
    for (auto _ : state) {
        const double job = data.Run(silentServer);
        connections += silent.Connections();
        const double peer = data.Run(refusingServer);
        if (job < 0 || peer < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        times.Add(state, job, peer);
    }
    times.Report(state, "silent_server_ms", "refusing_server_ms");
    state.counters["connections"] = connections;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = qEnvironmentVariableIntValue("SORVAN_BENCH_RUNS");
    benchmark::RegisterBenchmark("BM_TcsStartWithASilentPrintServer",
                                 &BM_TcsStartWithASilentPrintServer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs > 0 ? runs : 5)
        ->UseManualTime();
    return RunBenchmarksWithApp<QCoreApplication>(argc, argv);
}
