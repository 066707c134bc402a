// Synchronous message round trip between two processes: this program starts
// a copy of itself as the receiver ("--peer FOLDER"), then sends copy-data
// messages to the receiver's window and waits for each answer. The baseline
// is a plain C client that connects once per message to a plain C server in
// the receiver, sends as many bytes and reads a reply of the same size.
#include "CommandLine.h"
#include "MessageQueue.h"
#include "MessageWire.h"
#include "Process.h"
#include "SocketWindowSystem.h"
#include "Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

constexpr std::int64_t quitCode = 99;

constexpr std::size_t plainReplySize = 16;

SocketWindowSystem* windows = nullptr;
WindowHandle receiver = 0;
sockaddr_un plainAddress{};

bool readFully(int fd, char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::read(fd, bytes, size);
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// The baseline's server: a length, that many bytes, then the reply.
void servePlain(int listener) {
    char buffer[4096];
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::uint32_t length = 0;
        if (readFully(fd, reinterpret_cast<char*>(&length), sizeof length) &&
            length <= sizeof buffer && readFully(fd, buffer, length))
            benchmark::DoNotOptimize(::write(fd, buffer, plainReplySize));
        ::close(fd);
    }
}

sockaddr_un plainSocketAddress(const std::string& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/plain.sock";
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

std::u16string toU16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

int servePeer(const std::string& folder) {
    const sockaddr_un address = plainSocketAddress(folder);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0)
        return 1;
    // Both servers answer on one processor (the thread made next inherits
    // it), so that other programs' load meets them alike.
    cpu_set_t processor;
    CPU_ZERO(&processor);
    CPU_SET(::sched_getcpu(), &processor);
    ::sched_setaffinity(0, sizeof processor, &processor);
    std::thread(servePlain, listener).detach();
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

// Copy-data texts of 26 and 255 units.
void BM_SendText(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(windows->sendText(receiver, 0, 1, text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendText)->Arg(26)->Arg(255)->UseRealTime();

// The baseline's request: the same size as a send's (header and the text's
// UTF-16 units with their terminating zero), behind its length.
std::string plainRequest(std::size_t units) {
    std::string request(sizeof(std::uint32_t) + wire::requestHeaderSize + 2 * (units + 1), 'x');
    const auto length = static_cast<std::uint32_t>(request.size() - sizeof(std::uint32_t));
    std::memcpy(request.data(), &length, sizeof length);
    return request;
}

// The baseline's message: a new connection, the request, the reply.
bool sendPlain(const std::string& request) {
    char reply[plainReplySize];
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&plainAddress), sizeof plainAddress) == 0 &&
        ::write(fd, request.data(), request.size()) == ssize_t(request.size()) &&
        readFully(fd, reply, sizeof reply);
    ::close(fd);
    return answered;
}

// Baseline: the same request size over a new connection per message.
void BM_PlainConnectPerMessage(benchmark::State& state) {
    const std::string request = plainRequest(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (!sendPlain(request)) {
            state.SkipWithError("the plain server did not answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainConnectPerMessage)->Arg(26)->Arg(255)->UseRealTime();

// The middle of the times taken, in seconds.
double medianSeconds(std::vector<std::chrono::steady_clock::duration>& times) {
    const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return std::chrono::duration<double>(*middle).count();
}

double totalSeconds(const std::vector<std::chrono::steady_clock::duration>& times) {
    return std::chrono::duration<double>(
               std::accumulate(times.begin(), times.end(), std::chrono::steady_clock::duration{}))
        .count();
}

// A send and a baseline message in every iteration, in turn first, so that
// both meet the same load on a busy machine. The counters give each one's
// rate and the ratio of their times: of the totals, and of the medians, which
// a few messages held up by other processes do not sway.
void BM_SendTextBesidePlain(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto units = static_cast<std::size_t>(state.range(0));
    const std::u16string text(units, u'x');
    const std::string request = plainRequest(units);
    std::vector<Clock::duration> sends;
    std::vector<Clock::duration> plain;
    sends.reserve(1 << 20);
    plain.reserve(1 << 20);
    bool sendFirst = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool answered =
            sendFirst ? windows->sendText(receiver, 0, 1, text).sent() : sendPlain(request);
        const auto between = Clock::now();
        const bool answeredToo =
            sendFirst ? sendPlain(request) : windows->sendText(receiver, 0, 1, text).sent();
        const auto end = Clock::now();
        (sendFirst ? sends : plain).push_back(between - start);
        (sendFirst ? plain : sends).push_back(end - between);
        sendFirst = !sendFirst;
        if (!answered || !answeredToo) {
            state.SkipWithError("a message was not answered");
            return;
        }
    }
    const auto count = static_cast<double>(state.iterations());
    state.counters["sends_per_second"] = count / totalSeconds(sends);
    state.counters["plain_per_second"] = count / totalSeconds(plain);
    state.counters["send_to_plain_total"] = totalSeconds(sends) / totalSeconds(plain);
    state.counters["send_to_plain_median"] = medianSeconds(sends) / medianSeconds(plain);
}
BENCHMARK(BM_SendTextBesidePlain)->Arg(26)->Arg(255)->UseRealTime()->MinTime(2.0);

// For comparison: the query every send made before it connected.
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
    plainAddress = plainSocketAddress(system.directory().folder().string());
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
