#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Several processes take a lock and let it go in a loop for a while; each
// holder marks itself with a file made with O_EXCL and removes it before it
// lets go, so a second holder at the same time finds the mark.

// What one try to take the lock came to.
enum class LockTry { Taken, Held, Failed };

// Tries once to take the lock, running `whileHeld` while it holds it.
using TakeAndHold = std::function<LockTry(const std::function<void()>& whileHeld)>;

struct LockStressCount {
    long takes = 0;
    // Takes that found another holder's mark.
    long doubleHoldings = 0;
    // Tries that failed other than by finding the lock held.
    long failures = 0;
    // Processes that did not report.
    int lost = 0;
};

// The report a stress child writes to its pipe.
struct LockStressReport {
    long takes = 0;
    long doubles = 0;
    long failures = 0;
};

// The environment variable that makes a run of a test program a stress child:
// "FD\nMILLISECONDS\nMARK\nTARGET".
inline constexpr const char* lockStressVariable = "SORVAN_LOCK_STRESS";

// Runs `processes` children taking the lock for `duration` each. Each child
// is a new run of this test program limited to the test `childTest` (which
// calls runLockStressChild), so no thread of this process, nor a lock one
// of them held, is copied into it. `target` is what the child locks (a file
// or a folder). A child that does not report within a minute past the
// duration is killed and counted as lost: the run never hangs.
inline LockStressCount runLockStress(int processes, std::chrono::milliseconds duration,
                                     const std::filesystem::path& mark, const std::string& target,
                                     const std::string& childTest) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + childTest;
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < processes; ++i) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            break;
        // The write end alone passes to the child, under a number of its own.
        const int childEnd = ::fcntl(pipe[1], F_DUPFD, 100);
        ::close(pipe[1]);
        const std::string variable =
            std::string(lockStressVariable) + '=' + std::to_string(childEnd) + '\n' +
            std::to_string(duration.count()) + '\n' + mark.string() + '\n' + target;
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
            environment.push_back(*entry);
        environment.push_back(const_cast<char*>(variable.c_str()));
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                             nullptr};
        // The child's own test report would only clutter this one's.
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        const bool started = childEnd >= 0 && ::posix_spawn(&child, self.c_str(), &actions, nullptr,
                                                            arguments, environment.data()) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        if (childEnd >= 0)
            ::close(childEnd);
        if (!started) {
            ::close(pipe[0]);
            break;
        }
        children.emplace_back(child, pipe[0]);
    }
    LockStressCount count;
    count.lost = processes - int(children.size());
    const auto deadline = std::chrono::steady_clock::now() + duration + std::chrono::minutes(1);
    for (const auto& [child, fd] : children) {
        LockStressReport report;
        ssize_t got = -1;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd waiting{fd, POLLIN, 0};
            const int ready = ::poll(&waiting, 1, int(std::max<long>(0, left.count())));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready > 0)
                got = ::read(fd, &report, sizeof report);
            break;
        }
        ::close(fd);
        if (got != ssize_t(sizeof report))
            ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (got != ssize_t(sizeof report)) {
            ++count.lost;
            continue;
        }
        count.takes += report.takes;
        count.doubleHoldings += report.doubles;
        count.failures += report.failures;
    }
    return count;
}

// What a stress child locks, when this run is one; none otherwise.
inline std::optional<std::string> lockStressTarget() {
    const char* value = std::getenv(lockStressVariable);
    if (value == nullptr)
        return std::nullopt;
    const std::string text = value;
    const std::size_t last = text.rfind('\n');
    if (last == std::string::npos)
        return std::nullopt;
    return text.substr(last + 1);
}

// In a stress child: takes and lets go of the lock until the duration ends,
// each holder marking itself, and writes the report to the parent's pipe.
inline void runLockStressChild(const TakeAndHold& take) {
    const char* value = std::getenv(lockStressVariable);
    ASSERT_NE(value, nullptr);
    std::istringstream fields(value);
    std::string fdText, millisecondsText, mark;
    std::getline(fields, fdText);
    std::getline(fields, millisecondsText);
    std::getline(fields, mark);
    const int fd = std::stoi(fdText);
    LockStressReport report;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stol(millisecondsText));
    while (std::chrono::steady_clock::now() < end) {
        const LockTry result = take([&] {
            const int made = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (made < 0) {
                ++report.doubles;
                return;
            }
            ::close(made);
            ::unlink(mark.c_str());
        });
        report.takes += result == LockTry::Taken;
        report.failures += result == LockTry::Failed;
    }
    EXPECT_EQ(::write(fd, &report, sizeof report), ssize_t(sizeof report));
    ::close(fd);
}

// Every process reported, took the lock, never found another holder's mark,
// and every try took the lock or found it held.
inline void ExpectOneHolderAtATime(const LockStressCount& count) {
    EXPECT_EQ(count.lost, 0);
    EXPECT_GT(count.takes, 0);
    EXPECT_EQ(count.doubleHoldings, 0) << count.takes << " takes";
    EXPECT_EQ(count.failures, 0) << count.takes << " takes";
}
