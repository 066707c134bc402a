/*
 * Plays programs without running any: start records the command line and makes a Program that ends
 * after a set number of waits or through finishLast. The launcher and the caller share it through
 * SharedProgram. Waits pass their time on the given clock, so a test controls how long they seem.
 */
#include "FakeProcessLauncher.h"

namespace platform {

class FakeProcessLauncher::Program final : public RunningProcess {
public:
    Program(Clock& clock, const Behaviour& behaviour, int id)
        : clock_(clock), behaviour_(behaviour), id_(id) {}

    int processId() const override { return id_; }
    std::optional<int> exitCode() const override { return exitCode_; }

    bool waitFor(std::chrono::milliseconds timeout) override {
        if (exitCode_)
            return true;
        ++waits_;
        // With endsDuringWait 3, two waits sleep their full timeout and the third ends the program
        // without moving the clock.
        if (behaviour_.endsDuringWait > 0 && waits_ >= behaviour_.endsDuringWait) {
            exitCode_ = behaviour_.exitCode;
            return true;
        }
        clock_.sleepFor(timeout);
        // Asked again because a hook run by the sleep can have called finishLast.
        return exitCode_.has_value();
    }

    void finish(int exitCode) { exitCode_ = exitCode; }

private:
    Clock& clock_;
    Behaviour behaviour_;
    int id_;
    int waits_ = 0;
    std::optional<int> exitCode_;
};

namespace {

// Shares one fake program between the launcher and the caller.
class SharedProgram final : public RunningProcess {
public:
    explicit SharedProgram(std::shared_ptr<RunningProcess> program)
        : program_(std::move(program)) {}
    int processId() const override { return program_->processId(); }
    bool waitFor(std::chrono::milliseconds timeout) override { return program_->waitFor(timeout); }
    std::optional<int> exitCode() const override { return program_->exitCode(); }

private:
    std::shared_ptr<RunningProcess> program_;
};

} // namespace

std::unique_ptr<RunningProcess> FakeProcessLauncher::start(std::u16string_view commandLine) {
    started_.emplace_back(commandLine);
    if (behaviour_.startFails)
        return nullptr;
    // The program keeps a copy of the behaviour, so a later setBehaviour affects only programs
    // started after it. The command line is already recorded, so the first start gets id 1001.
    last_ = std::make_shared<Program>(clock_, behaviour_, 1000 + static_cast<int>(started_.size()));
    return std::make_unique<SharedProgram>(last_);
}

bool FakeProcessLauncher::startDetached(std::u16string_view commandLine) {
    startedDetached_.emplace_back(commandLine);
    return !behaviour_.startFails;
}

std::optional<ProgramOutput> FakeProcessLauncher::runForOutput(std::u16string_view commandLine,
                                                               std::size_t maxBytes,
                                                               std::chrono::milliseconds timeout) {
    auto process = start(commandLine);
    // A wait that returns true has an exit code set, which the dereference below needs.
    if (!process || !process->waitFor(timeout))
        return std::nullopt;
    ProgramOutput output;
    output.exitCode = *process->exitCode();
    // With output "abcdef" and maxBytes 4, the text is "abcd" and truncated is true.
    output.text = output_.substr(0, maxBytes);
    output.truncated = output_.size() > maxBytes;
    return output;
}

void FakeProcessLauncher::finishLast(int exitCode) {
    if (last_)
        last_->finish(exitCode);
}

} // namespace platform
