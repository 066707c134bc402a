#pragma once

#include "Clock.h"
#include "Process.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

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
