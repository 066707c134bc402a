#include "Process.h"
#include "CommandLine.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::u16string peer(const std::vector<std::u16string>& arguments) {
    const std::string path = SORVAN_PLATFORM_PEER;
    return buildCommandLine(u"\"" + std::u16string(path.begin(), path.end()) + u"\"", arguments);
}

} // namespace

TEST(Process, StartsWithoutShellAndGivesTheExitCode) {
    auto process = processLauncher().start(peer({u"exit", u"7"}));
    ASSERT_TRUE(process);
    EXPECT_GT(process->processId(), 0);
    while (!process->waitFor(std::chrono::milliseconds(50))) {
    }
    EXPECT_EQ(process->exitCode(), 7);

    // Shell syntax is passed on as text: the peer rejects the extra words.
    auto literal = processLauncher().start(peer({u"exit", u"1;", u"exit", u"2"}));
    ASSERT_TRUE(literal);
    literal->waitFor(std::chrono::seconds(10));
    EXPECT_EQ(literal->exitCode(), 64);
}

TEST(Process, WaitForReturnsAfterTheIntervalWhileTheProgramRuns) {
    auto process = processLauncher().start(peer({u"sleep", u"300"}));
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(5)));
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

TEST(FakeProcessLauncher, RecordsStartsAndEndsOnTheTestsWord) {
    FakeClock clock;
    FakeProcessLauncher launcher(clock);
    launcher.setBehaviour({.startFails = false, .exitCode = 3, .endsDuringWait = 0});
    auto process = launcher.start(u"Sorvan \"QDR\"");
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(50)));
    EXPECT_FALSE(process->waitFor(std::chrono::milliseconds(50)));
    launcher.finishLast(5);
    EXPECT_TRUE(process->waitFor(std::chrono::milliseconds(50)));
    EXPECT_EQ(process->exitCode(), 5);
    EXPECT_EQ(clock.sleeps().size(), 2u);

    launcher.setBehaviour({.startFails = false, .exitCode = 3, .endsDuringWait = 2});
    auto second = launcher.start(u"Sorvan \"CFG\"");
    EXPECT_FALSE(second->waitFor(std::chrono::milliseconds(5)));
    EXPECT_TRUE(second->waitFor(std::chrono::milliseconds(5)));
    EXPECT_EQ(second->exitCode(), 3);

    launcher.setBehaviour({.startFails = true});
    EXPECT_FALSE(launcher.start(u"Sorvan \"INI\""));
    EXPECT_EQ(launcher.started(), (std::vector<std::u16string>{u"Sorvan \"QDR\"", u"Sorvan \"CFG\"",
                                                               u"Sorvan \"INI\""}));
}
