// QDR as a process: the Sorvan executable, copied with its language file into
// a folder of its own, started on an exchange file of one small longitudinal
// profile, until it has written the program and ended; against a start of
// the same executable with an unknown mode, which ends right after its
// start-up. Times are the wall clock from the start to the end of the
// process (no CAD window is given, so no reply is sent).
#include "BenchMain.h"
#include "ExchangeFileBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

struct ProgramFolder {
    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("Sorvan"));
    QString exchange = folder.filePath(QStringLiteral("Entities.lsp"));

    ProgramFolder() {
        QFile::copy(QStringLiteral(SORVAN_EXE), program);
        const QString bin = QFileInfo(QStringLiteral(SORVAN_EXE)).absolutePath();
        QFile::copy(bin + QStringLiteral("/Sorvan-english.lng"),
                    folder.filePath(QStringLiteral("Sorvan-english.lng")));
    }

    // One longitudinal profile of five stations.
    void WriteExchange() const {
        std::string bytes("\xFF\xFE");
        AppendLine(bytes, "SORVAN_V9");
        for (const char* line : {"VAR_CFG",
                                 "0",
                                 "2",
                                 "0",
                                 "0",
                                 "",
                                 "",
                                 "",
                                 "Arial;arial.ttf",
                                 "Arial;arial.ttf",
                                 "Arial;arial.ttf",
                                 "Arial;arial.ttf",
                                 "Arial;arial.ttf",
                                 "CONTINUOUS",
                                 "CONTINUOUS",
                                 "CONTINUOUS",
                                 "1",
                                 "PROFILE",
                                 "2A1F",
                                 "1",
                                 "PL1",
                                 "0",
                                 "0",
                                 "1",
                                 ""})
            AppendLine(bytes, line);
        for (int s = 0; s < 5; ++s)
            for (const std::string& line :
                 {Real(100 + s * 0.5), Real(s < 4 ? 20 : 0), Numbered("P", s + 1), std::string(),
                  std::string(), std::string("0"), std::string(), std::string("0")})
                AppendLine(bytes, line);
        AppendLine(bytes, "END");
        std::ofstream(exchange.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }

    // The wall time of one run in milliseconds; negative when it failed.
    double Run(const QString& mode) const {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, {mode});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return -1;
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

void BM_QdrProcess(benchmark::State& state) {
    static ProgramFolder data;
    double baseline = 0;
    double qdr = 0;
    for (auto _ : state) {
        const double startOnly = data.Run(QStringLiteral("UNKNOWN"));
        data.WriteExchange();
        const double run = data.Run(QStringLiteral("QDR"));
        if (startOnly < 0 || run < 0 || QFile(data.exchange).size() < 100)
            state.SkipWithError("a run failed");
        baseline += startOnly;
        qdr += run;
        state.SetIterationTime(run / 1000);
    }
    state.counters["start_only_ms"] = baseline / double(state.iterations());
    state.counters["qdr_ms"] = qdr / double(state.iterations());
}

} // namespace

BENCHMARK(BM_QdrProcess)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

int main(int argc, char** argv) {
    return RunBenchmarksWithApp<QCoreApplication>(argc, argv);
}
