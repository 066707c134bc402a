#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace platform
