/*
 * Starts programs from a UTF-16 command line and waits for them, lets them run on, or collects
 * what they print. A started child has to be reaped, or it stays behind as a zombie:
 * SpawnedProcess does so when its wait finds the program ended, and a detached thread does it for
 * children nobody waits for. Running for output combines the two, with one deadline over reading
 * the pipe and waiting for the exit.
 */
#include "Process.h"

#include "CommandLine.h"
#include "FileSystem.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// A program ended by SIGKILL, signal 9, gives 137, which looks the same as one that exited with
// 137 itself.
int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

std::optional<pid_t> spawn(std::u16string_view commandLine,
                           const posix_spawn_file_actions_t* actions = nullptr) {
    const std::vector<std::u16string> words = splitCommandLine(commandLine);
    if (words.empty() || words.front().empty())
        return std::nullopt;
    std::vector<std::string> arguments;
    for (const auto& word : words)
        arguments.push_back(utf16ToUtf8(word));
    // These pointers lead into the strings of arguments, so they are gathered only once that
    // vector is complete; growing it later could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const bool searchPath = arguments.front().find('/') == std::string::npos;
    const int error = searchPath
                          ? ::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ)
                          : ::posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ);
    if (error != 0)
        return std::nullopt;
    return pid;
}

// The thread owns nothing but the pid and drops the status, so the caller must not wait for this
// child as well.
void reapInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

class SpawnedProcess final : public RunningProcess {
public:
    // The call gives -1 where the kernel has no process descriptors, and waitFor then looks again
    // at intervals.
    explicit SpawnedProcess(pid_t pid)
        : pid_(pid), pidFd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}

    ~SpawnedProcess() override {
        if (pidFd_ >= 0)
            ::close(pidFd_);
        // No exit code means that the child was not reaped yet, whether it still runs or has ended
        // since the last look.
        if (!exitCode_)
            reapInBackground(pid_);
    }

    int processId() const override { return pid_; }
    std::optional<int> exitCode() const override { return exitCode_; }

    bool waitFor(std::chrono::milliseconds timeout) override {
        // Looking before waiting lets a zero timeout still report a program that has ended. Once
        // there is an exit code, reap must not run again, since the pid may by then belong to
        // another process.
        if (exitCode_ || reap())
            return true;
        if (pidFd_ >= 0) {
            pollfd entry{pidFd_, POLLIN, 0};
            ::poll(&entry, 1, static_cast<int>(timeout.count()));
            // The descriptor becomes readable when the program ends, but reap decides the answer,
            // as it also stores the exit code.
            return reap();
        }
        // Without process descriptors: look again every millisecond.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (reap())
                return true;
        }
        return false;
    }

private:
    bool reap() {
        int status = 0;
        pid_t result = 0;
        do {
            // WNOHANG makes this return 0 at once while the child still runs.
            result = ::waitpid(pid_, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result != pid_)
            return false;
        exitCode_ = exitCodeOf(status);
        return true;
    }

    pid_t pid_;
    int pidFd_;
    std::optional<int> exitCode_;
};

std::chrono::milliseconds remainingUntil(std::chrono::steady_clock::time_point deadline) {
    // Rounds up, so that 0.3 ms left becomes 1 ms and not 0, which readToEnd takes for a deadline
    // that has passed.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// Reads the pipe to its end, keeping the first maxBytes; false when the
// deadline passes first.
bool readToEnd(int fd, std::size_t maxBytes, std::chrono::steady_clock::time_point deadline,
               ProgramOutput& output) {
    char buffer[4096];
    for (;;) {
        const auto left = remainingUntil(deadline);
        if (left.count() == 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 is the end of the pipe, reached once no process holds its write end any
        // more.
        if (count <= 0)
            return true;
        const std::size_t bytes = static_cast<std::size_t>(count);
        // The text never grows past maxBytes, so the subtraction cannot wrap. With a bound of 5000
        // and two reads of 4096 bytes, the first is kept whole, the second gives 904, and
        // truncated is set. Output of exactly the bound is not truncated.
        const std::size_t kept = std::min(bytes, maxBytes - output.text.size());
        output.text.append(buffer, kept);
        output.truncated = output.truncated || kept < bytes;
    }
}

} // namespace

std::unique_ptr<RunningProcess> SpawnProcessLauncher::start(std::u16string_view commandLine) {
    const auto pid = spawn(commandLine);
    if (!pid)
        return nullptr;
    return std::make_unique<SpawnedProcess>(*pid);
}

bool SpawnProcessLauncher::startDetached(std::u16string_view commandLine) {
    const auto pid = spawn(commandLine);
    if (!pid)
        return false;
    reapInBackground(*pid);
    return true;
}

std::optional<ProgramOutput> SpawnProcessLauncher::runForOutput(std::u16string_view commandLine,
                                                                std::size_t maxBytes,
                                                                std::chrono::milliseconds timeout) {
    // Taken before the start, so the time spent starting the program counts too.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    // dup2 clears close-on-exec on the child's standard output only.
    const bool redirected =
        ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO) == 0;
    const auto pid = redirected ? spawn(commandLine, &actions) : std::nullopt;
    ::posix_spawn_file_actions_destroy(&actions);
    if (!pid)
        return std::nullopt;
    // The parent gives up its own write end before reading; while it stayed open, the pipe would
    // not reach its end even after the program exited.
    writeEnd = Descriptor();
    SpawnedProcess process(*pid);
    ProgramOutput output;
    // The end of the output is not the end of the program, which may close its output and run on,
    // so its exit is awaited within the time left. On failure the child is not reaped yet, so the
    // pid still names it when the signal is sent, and the destructor of process then has it reaped
    // in the background.
    if (!readToEnd(readEnd.get(), maxBytes, deadline, output) ||
        !process.waitFor(remainingUntil(deadline))) {
        ::kill(*pid, SIGKILL);
        return std::nullopt;
    }
    // Holds a value here, because waitFor returns true only once reap has stored the code.
    output.exitCode = *process.exitCode();
    return output;
}

ProcessLauncher& processLauncher() {
    static SpawnProcessLauncher launcher;
    return launcher;
}

} // namespace platform
