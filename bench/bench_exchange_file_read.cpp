// An exchange file of 1,000 longitudinal profiles of 1,000 stations each, as
// the CAD plug-in writes it (UTF-16 LE, "%0.13g", CR LF): reading it through
// the profile engine's reader against a plain scan of the same file that
// reads its bytes and counts its lines. Each iteration runs both, so the
// counters give the two times and their ratio from one run. Times are the
// thread's processor time (user and system), which a busy shared machine
// distorts less than the clock on the wall.
#include "ProfileDataFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr int ProfileCount = 1000;
constexpr int StationCount = 1000;
constexpr int LinesPerStation = 8;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Appends an ASCII line as UTF-16 LE with CR LF.
void AppendLine(std::string& bytes, std::string_view line) {
    for (const char c : line) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    bytes.append("\r\0\n\0", 4);
}

std::string Numbered(const char* prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.13g", value);
    return text;
}

// Levels and distances with a surveyor's three decimals, names, some codes,
// a cross-section number on every tenth station and an object on every 50th.
std::string ExchangeFileBytes() {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> level(100000, 350000);
    std::uniform_int_distribution<int> distance(1000, 25000);
    const char* codes[] = {"AX", "", "K1 B3", ""};
    std::string bytes("\xFF\xFE");
    AppendLine(bytes, "SORVAN_V9");
    for (const char* line : {"VAR_CFG", "0", "2", "5000", "1200", "", "", "", "Arial;arial.ttf",
                             "Arial;arial.ttf", "Arial;arial.ttf", "Arial;arial.ttf",
                             "Arial;arial.ttf", "CONTINUOUS", "CONTINUOUS", "AXIS", "1"})
        AppendLine(bytes, line);
    for (int p = 0; p < ProfileCount; ++p) {
        for (const std::string& line :
             {std::string("PROFILE"), Numbered("2A", p), std::string("1"), Numbered("PL", p + 1),
              Real(1000.0 * p), std::string("0"), std::string("1"), std::string()})
            AppendLine(bytes, line);
        for (int s = 0; s < StationCount; ++s) {
            const double z = level(random) / 1000.0;
            AppendLine(bytes, Real(z));
            AppendLine(bytes, Real(s + 1 < StationCount ? distance(random) / 1000.0 : 0));
            AppendLine(bytes, Numbered("P", s + 1));
            AppendLine(bytes, codes[s % 4]);
            AppendLine(bytes, s % 10 == 0 ? std::to_string(s / 10 + 1) : std::string());
            const bool object = s % 50 == 25;
            AppendLine(bytes, object ? "1" : "0");
            AppendLine(bytes, object ? Numbered("C", s / 50 + 1) : std::string());
            AppendLine(bytes, Real(object ? z + 1.5 : 0));
        }
        AppendLine(bytes, "END");
    }
    return bytes;
}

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
