// Synchronous message round trip between two processes: this program starts
// a copy of itself as the receiver ("--peer FOLDER"), then sends copy-data
// messages to the receiver's window and waits for each answer.
#include "CommandLine.h"
#include "MessageQueue.h"
#include "Process.h"
#include "SocketWindowSystem.h"
#include "Window.h"

#include <benchmark/benchmark.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

constexpr std::int64_t quitCode = 99;

SocketWindowSystem* windows = nullptr;
WindowHandle receiver = 0;

std::u16string toU16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

int servePeer(const std::string& folder) {
    SocketWindowSystem system(folder);
    MessageQueue queue(system);
    bool quit = false;
    WindowAttributes attributes;
    attributes.title = u"bench receiver";
    Window window(queue, attributes, [&](const Message& message) -> std::int64_t {
        quit = message.code == quitCode;
        return static_cast<std::int64_t>(message.data.size());
    });
    while (!quit)
        queue.pumpFor(std::chrono::milliseconds(100));
    return 0;
}

void BM_SendShortText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(windows->sendText(receiver, 0, 100, u"(InsProfile)"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendShortText)->UseRealTime();

void BM_SendLongestText(benchmark::State& state) {
    const std::u16string text(255, u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(windows->sendText(receiver, 0, 1, text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendLongestText)->UseRealTime();

// For comparison: the query every send makes before it connects.
void BM_IsWindow(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(windows->isWindow(receiver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsWindow)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--peer")
        return servePeer(argv[2]);

    char folderPattern[] = "/tmp/sorvan-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(folderPattern);
    SocketWindowSystem system(folder / "windows");
    windows = &system;
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    auto peer = processLauncher().start(
        buildCommandLine(u"\"" + toU16(std::string(self, static_cast<std::size_t>(length))) + u"\"",
                         {u"--peer", toU16(system.directory().folder().string())}));
    for (int tries = 0; peer && receiver == 0 && tries < 1000; ++tries) {
        receiver = system.findWindow(u"bench receiver", "");
        if (receiver == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int result = 1;
    if (receiver != 0) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        system.sendText(receiver, 0, quitCode, u"");
        peer->waitFor(std::chrono::seconds(10));
        result = 0;
    }
    std::filesystem::remove_all(folder);
    return result;
}
