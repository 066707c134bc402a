#pragma once

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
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

// Runs `processes` children (fork, no exec: the test process must have no
// other threads) taking the lock for `duration` each.
inline LockStressCount runLockStress(int processes, std::chrono::milliseconds duration,
                                     const std::filesystem::path& mark, const TakeAndHold& take) {
    struct Report {
        long takes = 0;
        long doubles = 0;
        long failures = 0;
    };
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < processes; ++i) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            Report report;
            const auto end = std::chrono::steady_clock::now() + duration;
            while (std::chrono::steady_clock::now() < end) {
                const LockTry result = take([&] {
                    const int fd =
                        ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                    if (fd < 0) {
                        ++report.doubles;
                        return;
                    }
                    ::close(fd);
                    ::unlink(mark.c_str());
                });
                report.takes += result == LockTry::Taken;
                report.failures += result == LockTry::Failed;
            }
            const bool written = ::write(pipe[1], &report, sizeof report) == sizeof report;
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        if (child < 0) {
            ::close(pipe[0]);
            break;
        }
        children.emplace_back(child, pipe[0]);
    }
    LockStressCount count;
    count.lost = processes - int(children.size());
    for (const auto& [child, fd] : children) {
        Report report;
        ssize_t got = 0;
        do
            got = ::read(fd, &report, sizeof report);
        while (got < 0 && errno == EINTR);
        ::close(fd);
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

// Every process reported, took the lock, never found another holder's mark,
// and every try took the lock or found it held.
inline void ExpectOneHolderAtATime(const LockStressCount& count) {
    EXPECT_EQ(count.lost, 0);
    EXPECT_GT(count.takes, 0);
    EXPECT_EQ(count.doubleHoldings, 0) << count.takes << " takes";
    EXPECT_EQ(count.failures, 0) << count.takes << " takes";
}
