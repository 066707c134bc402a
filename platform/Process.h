#pragma once

#include "Clock.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A started program (stands in for the process handle of CreateProcess).
// Destroying it does not end the program; one not yet waited for is reaped in
// the background.
class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    virtual int processId() const = 0;
    // Waits at most `timeout` for the program to end (WaitForSingleObject);
    // true once it has ended.
    virtual bool waitFor(std::chrono::milliseconds timeout) = 0;
    // The exit code once the program has ended (a program ended by signal N
    // gives 128 + N); none while it runs.
    virtual std::optional<int> exitCode() const = 0;
};

// What a program that ran to its end printed on its standard output.
struct ProgramOutput {
    int exitCode = 0;
    // The first bytes printed, at most the bound given.
    std::string text;
    // The program printed more than the bound.
    bool truncated = false;
};

// Starts programs from a command line (splitCommandLine: the first argument is
// the program; a name without "/" is searched on PATH), without a shell.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // None when the program cannot be started.
    virtual std::unique_ptr<RunningProcess> start(std::u16string_view commandLine) = 0;
    // Starts the program and lets it run on by itself; false when it cannot be
    // started.
    virtual bool startDetached(std::u16string_view commandLine) = 0;
    // Runs the program to its end and keeps at most `maxBytes` of its
    // standard output. None when it cannot be started or has not ended within
    // `timeout` (it is then killed).
    virtual std::optional<ProgramOutput> runForOutput(std::u16string_view commandLine,
                                                      std::size_t maxBytes,
                                                      std::chrono::milliseconds timeout) = 0;
};

// The real launcher (posix_spawn; the child inherits no descriptors of the
// program's own, since the platform opens every descriptor close-on-exec).
class SpawnProcessLauncher final : public ProcessLauncher {
public:
    std::unique_ptr<RunningProcess> start(std::u16string_view commandLine) override;
    bool startDetached(std::u16string_view commandLine) override;
    // Reads the output through a pipe; output past the bound is read and
    // dropped, so that the program never blocks on a full pipe.
    std::optional<ProgramOutput> runForOutput(std::u16string_view commandLine, std::size_t maxBytes,
                                              std::chrono::milliseconds timeout) override;
};

ProcessLauncher& processLauncher();

// A launcher for tests: records every command line and hands out programs that
// end when the test says so, waiting on the given clock.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Behaviour {
        bool startFails = false;
        int exitCode = 0;
        // The program ends during this many-th wait; 0: it runs until finish().
        int endsDuringWait = 1;
    };
    class Program;

    explicit FakeProcessLauncher(Clock& clock) : clock_(clock) {}

    void setBehaviour(const Behaviour& behaviour) { behaviour_ = behaviour; }
    // What runForOutput's programs print.
    void setOutput(std::string output) { output_ = std::move(output); }
    std::unique_ptr<RunningProcess> start(std::u16string_view commandLine) override;
    bool startDetached(std::u16string_view commandLine) override;
    // Records the command line with those of start() and waits once for the
    // program, on the clock, as start()'s caller would.
    std::optional<ProgramOutput> runForOutput(std::u16string_view commandLine, std::size_t maxBytes,
                                              std::chrono::milliseconds timeout) override;

    const std::vector<std::u16string>& started() const { return started_; }
    const std::vector<std::u16string>& startedDetached() const { return startedDetached_; }
    // The last program handed out by start(); ends it with the given code.
    void finishLast(int exitCode);

private:
    Clock& clock_;
    Behaviour behaviour_;
    std::string output_;
    std::vector<std::u16string> started_;
    std::vector<std::u16string> startedDetached_;
    std::shared_ptr<Program> last_;
};

} // namespace platform
