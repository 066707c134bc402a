// An exchange file of 1,000 longitudinal profiles of 1,000 stations each, as
// the CAD plug-in writes it (UTF-16 LE, "%0.13g", CR LF): reading it through
// the profile engine's reader against a plain scan of the same file that
// reads its bytes and counts its lines. Each iteration runs both, so the
// counters give the two times and their ratio from one run. Times are the
// thread's processor time (user and system), which a busy shared machine
// distorts less than the clock on the wall.
#include "ExchangeFileBench.h"
#include "ProfileDataFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

struct Fixture {
    QTemporaryDir folder;
    QString fileName = folder.filePath(QStringLiteral("Entities.lsp"));

    Fixture() {
        const std::string bytes = ExchangeFileBytes();
        std::ofstream(fileName.toStdString(), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
};

// The plain scan: the file's bytes, then its UTF-16 units up to each line end.
std::size_t BaselineScan(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::u16string text(std::size_t(in.tellg()) / 2, u'\0');
    in.seekg(0);
    in.read(reinterpret_cast<char*>(text.data()), std::streamsize(text.size() * 2));
    std::size_t lines = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r')
            ++lines;
    }
    return lines;
}

class CountingReceiver : public TProfileDataReceiver {
public:
    void JobValues(const ProfileDataJobValues&) override {}
    void Block(const ProfileDataBlock& Block) override {
        if (Block.EndReached)
            Stations += Block.Rows.size();
    }

    std::size_t Stations = 0;
};

void BM_ReadExchangeFile(benchmark::State& state) {
    static Fixture data;
    const std::string path = data.fileName.toStdString();
    const std::size_t expectedLines =
        1 + 17 + std::size_t(ProfileCount) * (8 + StationCount * LinesPerStation + 1);
    double baseline = 0;
    double read = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        const std::size_t lines = BaselineScan(path);
        baseline += ThreadSeconds() - start;
        if (lines != expectedLines)
            state.SkipWithError("the baseline scan lost lines");

        CountingReceiver receiver;
        start = ThreadSeconds();
        const ProfileDataResult result = ReadProfileDataFile(data.fileName, receiver);
        const double seconds = ThreadSeconds() - start;
        read += seconds;
        if (result != ProfileDataResult::Read ||
            receiver.Stations != std::size_t(ProfileCount) * StationCount)
            state.SkipWithError("the reader lost stations");
        state.SetIterationTime(seconds);
    }
    const double stations = double(ProfileCount) * StationCount * double(state.iterations());
    state.counters["baseline_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["reader_ms"] = read * 1000 / double(state.iterations());
    state.counters["ratio"] = read / baseline;
    state.counters["stations_per_s"] = stations / read;
}

} // namespace

BENCHMARK(BM_ReadExchangeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK_MAIN();
