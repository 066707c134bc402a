/*
 * Checks that programs are started directly from a command line, waited for in intervals and read
 * within limits. The real launcher runs a small peer program and a few system commands; the fake
 * one takes the same calls, but its programs end as scripted and its waits pass on a FakeClock.
 * With either, a start that fails gives an empty result, while a program that ran and returned a
 * nonzero code still gives a full one.
 */
#include "Process.h"
#include "CommandLine.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Quoting the path keeps it one word even with spaces in it. Each byte becomes one UTF-16 unit, so
// the path must be plain ASCII.
std::u16string peer(const std::vector<std::u16string>& arguments) {
    const std::string path = SORVAN_PLATFORM_PEER;
    return buildCommandLine(u"\"" + std::u16string(path.begin(), path.end()) + u"\"", arguments);
}

} // namespace

TEST(Process, StartsWithoutShellAndGivesTheExitCode) {
    auto process = processLauncher().start(peer({u"exit", u"7"}));
    ASSERT_TRUE(process);
    EXPECT_GT(process->processId(), 0);
    // A false result means only that 50 ms passed, so the wait is repeated until the program has
    // ended.
    while (!process->waitFor(std::chrono::milliseconds(50))) {
    }
    EXPECT_EQ(process->exitCode(), 7);

    // Shell syntax is passed on as text: the peer rejects the extra words.
    auto literal = processLauncher().start(peer({u"exit", u"1;", u"exit", u"2"}));
    ASSERT_TRUE(literal);
    literal->waitFor(std::chrono::seconds(10));
    // A shell would have run exit 2 as a second command and given 2; 64 is the peer's own refusal.
    EXPECT_EQ(literal->exitCode(), 64);
}

TEST(Process, WaitForReturnsAfterTheIntervalWhileTheProgramRuns) {
    auto process = processLauncher().start(peer({u"sleep", u"300"}));
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(5)));
    // exitCode() tests false while the program runs, so it is read only after waitFor has returned
    // true.
    EXPECT_FALSE(process->exitCode());
    EXPECT_TRUE(process->waitFor(std::chrono::seconds(10)));
    EXPECT_EQ(process->exitCode(), 0);
}

TEST(Process, FailedStartsAndDetachedStarts) {
    EXPECT_FALSE(processLauncher().start(u"/nonexistent/program \"QDR\""));
    EXPECT_FALSE(processLauncher().start(u"sorvan-no-such-program-on-path"));
    EXPECT_FALSE(processLauncher().start(u""));
    EXPECT_TRUE(processLauncher().startDetached(peer({u"exit", u"0"})));
    EXPECT_FALSE(processLauncher().startDetached(u"/nonexistent/program"));
    // A program found on PATH.
    auto onPath = processLauncher().start(u"true");
    ASSERT_TRUE(onPath);
    EXPECT_TRUE(onPath->waitFor(std::chrono::seconds(10)));
}

TEST(ProcessFakeProcessLauncher, RecordsStartsAndEndsOnTheTestsWord) {
    FakeClock clock;
    FakeProcessLauncher launcher(clock);
    // With endsDuringWait at 0 no wait ends the program; finishLast(5) does, and its 5 replaces
    // the scripted 3.
    launcher.setBehaviour({.startFails = false, .exitCode = 3, .endsDuringWait = 0});
    auto process = launcher.start(u"Sorvan \"QDR\"");
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(50)));
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(50)));
    launcher.finishLast(5);
    EXPECT_TRUE(process->waitFor(std::chrono::milliseconds(50)));
    EXPECT_EQ(process->exitCode(), 5);
    EXPECT_EQ(clock.sleeps().size(), 2u);

    // Here the second wait ends the program, and the scripted 3 stands because finishLast is not
    // called.
    launcher.setBehaviour({.startFails = false, .exitCode = 3, .endsDuringWait = 2});
    auto second = launcher.start(u"Sorvan \"CFG\"");
    EXPECT_FALSE(second->waitFor(std::chrono::milliseconds(5)));
    EXPECT_TRUE(second->waitFor(std::chrono::milliseconds(5)));
    EXPECT_EQ(second->exitCode(), 3);

    launcher.setBehaviour({.startFails = true});
    EXPECT_FALSE(launcher.start(u"Sorvan \"INI\""));
    // A failed start is recorded as well, so the list shows attempts, not running programs.
    EXPECT_EQ(launcher.started(), (std::vector<std::u16string>{u"Sorvan \"QDR\"", u"Sorvan \"CFG\"",
                                                               u"Sorvan \"INI\""}));
}

TEST(Process, RunForOutputReadsTheStandardOutputWithinItsBounds) {
    // The command holds a backslash and an n, which printf itself turns into the newline; no shell
    // takes part.
    const auto printed = processLauncher().runForOutput(u"printf \"calc.desktop\\n\"", 4096,
                                                        std::chrono::seconds(10));
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->exitCode, 0);
    EXPECT_EQ(printed->text, "calc.desktop\n");
    EXPECT_FALSE(printed->truncated);

    const auto silent =
        processLauncher().runForOutput(peer({u"exit", u"3"}), 4096, std::chrono::seconds(10));
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->exitCode, 3);
    EXPECT_EQ(silent->text, "");

    // 20000 lines are far more than the pipe holds: the rest is read and dropped.
    const auto many =
        processLauncher().runForOutput(u"seq 1 20000", 1000, std::chrono::seconds(10));
    ASSERT_TRUE(many);
    // seq prints 108894 bytes. Had reading stopped at 1000, it would have blocked on the full pipe
    // or died writing to a closed one, not ended with 0.
    EXPECT_EQ(many->exitCode, 0);
    ASSERT_EQ(many->text.size(), 1000u);
    EXPECT_EQ(many->text.substr(0, 6), "1\n2\n3\n");
    EXPECT_TRUE(many->truncated);

    EXPECT_FALSE(
        processLauncher().runForOutput(u"/nonexistent/program", 4096, std::chrono::seconds(10)));
    EXPECT_FALSE(processLauncher().runForOutput(u"sorvan-no-such-program-on-path", 4096,
                                                std::chrono::seconds(10)));
}

TEST(Process, RunForOutputKillsAProgramThatOutlivesTheTimeout) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(processLauncher().runForOutput(peer({u"sleep", u"60000"}), 4096,
                                                std::chrono::milliseconds(50)));
    // 30 s is roomy for a slow machine yet half the peer's 60 s sleep, so waiting the program out
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST(ProcessFakeProcessLauncher, RunForOutputGivesTheScriptedOutputOrTimesOutOnTheClock) {
    FakeClock clock;
    FakeProcessLauncher launcher(clock);
    launcher.setBehaviour({.startFails = false, .exitCode = 2, .endsDuringWait = 1});
    launcher.setOutput("abcdef");
    const auto cut = launcher.runForOutput(u"xdg-mime", 4, std::chrono::seconds(5));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->exitCode, 2);
    EXPECT_EQ(cut->text, "abcd");
    EXPECT_TRUE(cut->truncated);

    launcher.setBehaviour({.startFails = false, .exitCode = 0, .endsDuringWait = 0});
    EXPECT_FALSE(launcher.runForOutput(u"xdg-mime", 4, std::chrono::seconds(5)));
    // The one sleep is the whole 5 s of the run that timed out; the run before it ended in its
    // first wait without sleeping.
    EXPECT_EQ(clock.sleeps(), (std::vector<std::chrono::milliseconds>{std::chrono::seconds(5)}));
    EXPECT_EQ(launcher.started(), (std::vector<std::u16string>{u"xdg-mime", u"xdg-mime"}));
}
