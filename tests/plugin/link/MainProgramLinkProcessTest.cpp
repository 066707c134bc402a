// The link with a real process: the host program with a plug-in build starts
// the main program's stand-in, which answers over the window system.
#include "LinkTestHost.h"
#include "LispCadSession.h"
#include "LispHostProgram.h"
#include "LispPrinter.h"
#include "PluginOptions.h"
#include "SdkHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string log;
    // Seen after the idle delivery, before the drawing closes.
    bool mainWindowEnabled = false;
    bool subclassed = true;
    std::string linked;
};

RunResult runHost(const std::vector<std::string>& evals) {
    // One log per test: ctest runs the cases of this file side by side.
    const std::filesystem::path log =
        std::filesystem::path(testing::TempDir()) /
        (std::string("main_program_link_") +
         testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    cadhost::tool::PluginOptions plugins;
    plugins.plugins = {std::string(PLUGIN_DIR) + "/SRNal64.dll"};
    plugins.idle = std::chrono::seconds(20);
    plugins.logFile = log.string();
    cadhost::lisp::HostProgramOptions options;
    for (const std::string& text : evals) {
        options.steps.push_back({false, text});
    }
    RunResult result;
    std::ostringstream out;
    std::ostringstream err;
    cadhost::lisp::HostProgramHooks hooks = cadhost::tool::pluginHooks(plugins, err);
    hooks.stepsDone = [&result, idle = hooks.stepsDone](cadhost::lisp::CadSession& session) {
        idle(session);
        cadhost::sdk::HostWindowSet& windows = *cadhost::sdk::Host::instance().windows();
        result.mainWindowEnabled = windows.mainWindow().isEnabled();
        result.subclassed = windows.subclassed();
        const cadhost::lisp::RunResult linked = session.run("linked");
        result.linked = cadhost::lisp::printValue(linked.value, cadhost::lisp::PrintStyle::Prin1);
    };
    result.exitCode = cadhost::lisp::runHostProgram(options, out, err, hooks);
    result.out = out.str();
    result.err = err.str();
    std::ifstream file(log);
    std::stringstream lines;
    lines << file.rdbuf();
    result.log = lines.str();
    std::filesystem::remove(log);
    return result;
}

const std::string standIn = MAIN_PROGRAM_STAND_IN;

TEST(MainProgramLinkProcess, AModalRunWaitsForTheMainProgramsReplies) {
    const RunResult run =
        runHost({"(qvse T \"" + standIn + "\" \"QDR\")", "(qvec)", "(qvec)", "(setq linked 1)"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "nil\nT\nnil\n1\n");
    EXPECT_TRUE(run.mainWindowEnabled);
    EXPECT_FALSE(run.subclassed);
}

// Without waiting: the host goes on at once; while it idles, the stand-in's
// command text runs as typed input and its 110 releases the window, which
// ends the idle delivery.
TEST(MainProgramLinkProcess, ARunWithoutWaitingTypesIntoTheHostAndReleasesIt) {
    const RunResult run =
        runHost({"(qvse nil \"" + standIn + "\" \"PRV\" \"(setq linked 7) \")", "(qvec)"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "nil\nnil\n");
    EXPECT_EQ(run.linked, "7");
    EXPECT_FALSE(run.subclassed);
    EXPECT_TRUE(run.mainWindowEnabled);
    EXPECT_NE(run.log.find("message 1 1 (setq linked 7) \n"), std::string::npos) << run.log;
}

// A plug-in build unloaded while a link is open leaves the host's own
// procedure on the main window: nothing may call into the unloaded code.
class MainProgramLinkProcessUnload : public LinkTestHost {};

TEST_F(MainProgramLinkProcessUnload, UnloadingABuildWithAnOpenLinkLeavesTheHostsProcedure) {
    load(std::string(PLUGIN_DIR) + "/SRNal64.dll");
    EXPECT_EQ(eval("(qvse nil \"/bin/true\" \"PRV\")"), "nil");
    ASSERT_TRUE(subclassed());
    std::string error;
    ASSERT_TRUE(host().unload("SRNal64.dll", error)) << error;
    EXPECT_FALSE(subclassed());
    EXPECT_EQ(sendLink(110).result, 0);
    EXPECT_NE(log_.find("message 1 110"), std::string::npos) << log_;
}

} // namespace
