// The host program's plug-in options and a run with a plug-in and a log.
#include "LispHostProgram.h"
#include "PluginOptions.h"
#include "SdkDesktop.h"
#include "SdkHost.h"
#include "SdkText.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The parser edits the vector it is given: plug-in options and their values go, and the rest keep
// their order for the host program's own parser. Repeated --plugin options add up in the order
// given. A count must be a whole number of 1 or more, so "2x" is refused rather than read as 2.
TEST(PluginLoadingProgram, OptionsAreTakenOutOfTheArguments) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> rest;
        std::vector<std::string> plugins;
        int breakAfter;
        const char* error;
    } cases[] = {
        {{"a.dxf", "--plugin", "x.dll", "--eval", "(f)", "--plugin", "y.brx"},
         {"a.dxf", "--eval", "(f)"},
         {"x.dll", "y.brx"},
         0,
         ""},
        {{"--break-after", "3", "--log", "l.txt"}, {}, {}, 3, ""},
        {{"--plugin"}, {}, {}, 0, "--plugin needs a value"},
        {{"--break-after", "0"}, {}, {}, 0, "--break-after needs a count of 1 or more: 0"},
        {{"--break-after", "2x"}, {}, {}, 0, "--break-after needs a count of 1 or more: 2x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> arguments = c.arguments;
        std::string error;
        const auto options = cadhost::tool::takePluginOptions(arguments, error);
        EXPECT_EQ(error, c.error);
        // After an error there are no options, and what is left in the arguments is not checked.
        if (options) {
            EXPECT_EQ(arguments, c.rest);
            EXPECT_EQ(options->plugins, c.plugins);
            EXPECT_EQ(options->breakAfter, c.breakAfter);
        }
    }
}

// Without options the DPI functions count as available, the work area is unset and the idle time
// is 0. A work area may have negative coordinates, as -1920,10,0,1050 does, but it needs exactly
// four numbers and a positive size: 0,0,0,10 has no width and is refused.
TEST(PluginLoadingProgram, ScriptedUserAndDesktopOptions) {
    using platform::WindowRect;
    const struct {
        std::vector<std::string> arguments;
        std::vector<int> answers;
        bool dpi;
        std::optional<WindowRect> workArea;
        int idle;
        const char* error;
    } cases[] = {
        {{"--answer", "6", "--answer", "7", "--answer", "2"}, {6, 7, 2}, true, {}, 0, ""},
        {{"--dpi", "absent", "--idle", "1500"}, {}, false, {}, 1500, ""},
        {{"--dpi", "96", "--work-area", "0,0,1920,1040"},
         {},
         true,
         WindowRect{0, 0, 1920, 1040},
         0,
         ""},
        {{"--work-area", "-1920,10,0,1050"}, {}, true, WindowRect{-1920, 10, 0, 1050}, 0, ""},
        {{"--answer", "1"}, {}, true, {}, 0, "--answer needs 6 (yes), 7 (no) or 2 (cancel): 1"},
        {{"--dpi", "120"}, {}, true, {}, 0, "--dpi needs 96 or absent: 120"},
        {{"--idle", "-5"}, {}, true, {}, 0, "--idle needs milliseconds, 0 or more: -5"},
        {{"--work-area", "0,0,1920"},
         {},
         true,
         {},
         0,
         "--work-area needs LEFT,TOP,RIGHT,BOTTOM with a positive size: 0,0,1920"},
        {{"--work-area", "0,0,0,10"},
         {},
         true,
         {},
         0,
         "--work-area needs LEFT,TOP,RIGHT,BOTTOM with a positive size: 0,0,0,10"},
        {{"--work-area", "0,0,5,10,2"},
         {},
         true,
         {},
         0,
         "--work-area needs LEFT,TOP,RIGHT,BOTTOM with a positive size: 0,0,5,10,2"},
    };
    for (const auto& c : cases) {
        // Uses the first two arguments, so each case has to hold at least an option and its value.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        std::vector<std::string> arguments = c.arguments;
        std::string error;
        const auto options = cadhost::tool::takePluginOptions(arguments, error);
        EXPECT_EQ(error, c.error);
        // Options and an error text exclude each other. The assertion stops the test if both or
        // neither are there.
        ASSERT_EQ(options.has_value(), error.empty());
        if (options) {
            EXPECT_TRUE(arguments.empty());
            EXPECT_EQ(options->answers, c.answers);
            EXPECT_EQ(options->dpiAvailable, c.dpi);
            EXPECT_EQ(options->workArea, c.workArea);
            EXPECT_EQ(options->idle.count(), c.idle);
        }
    }
}

// What a plug-in's function sees of the host during a run of the program.
std::string seenByProbe;
// Runs inside the plug-in's (probe) call. The handler is a plain function pointer and cannot
// capture anything, so it leaves what it saw in a variable at namespace scope.
void probeLooksAround() {
    const SdkWindow main = adsw_acadMainWnd();
    const platform::WindowInfo info = *platform::windowSystem().windowInfo(main);
    const platform::WindowRect area = sdkDesktop()->workArea();
    // Two questions are asked but the run scripts only one answer. The first gets the scripted 7;
    // the second finds none left and gets 2, which gives the "72" at the end of the expected text.
    const int first = sdkMessageBox(main, u"Go on?", u"Probe", 3);
    const int second = sdkMessageBox(main, u"Sure?", u"Probe", 3);
    // Joins the fields with bars: window title, program file name, whether the document window has
    // a parent, left and bottom of the work area, whether GetDpiForWindow is found, and both
    // answers. With --work-area 5,0,800,600 and --dpi absent the middle fields read 5,600 and 0.
    seenByProbe =
        cadhost::sdk::toLispText(info.title) + "|" +
        std::filesystem::path(info.executable).filename().string() + "|" +
        std::to_string(platform::windowSystem().windowInfo(adsw_acadDocWnd())->parent != 0) + "|" +
        std::to_string(area.left) + "," + std::to_string(area.bottom) + "|" +
        std::to_string(sdkDesktopCall("GetDpiForWindow") != nullptr) + "|" + std::to_string(first) +
        std::to_string(second);
}

TEST(PluginLoadingProgram, ARunShowsTheHostsWindowsAndAppliesTheScriptedUser) {
    const std::filesystem::path log =
        std::filesystem::path(testing::TempDir()) / "plugin_loading_desktop.log";
    // The probe is opened before the run so that its handler can be set first. Opening the same
    // file again yields the same loaded module, so the host's own load finds this handler in
    // place.
    void* probe = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW);
    ASSERT_NE(probe, nullptr);
    reinterpret_cast<void (*)(void (*)())>(dlsym(probe, "sdkProbeSetHandler"))(probeLooksAround);
    std::vector<std::string> arguments = {
        "--plugin", SDK_PROBE_PLUGIN, "--answer",    "7",     "--dpi",
        "absent",   "--work-area",    "5,0,800,600", "--log", log.string()};
    std::string error;
    const auto plugins = cadhost::tool::takePluginOptions(arguments, error);
    ASSERT_TRUE(plugins) << error;
    cadhost::lisp::HostProgramOptions options;
    options.drawing = (std::filesystem::path(testing::TempDir()) / "probe.dxf").string();
    options.out = (std::filesystem::path(testing::TempDir()) / "probe-out.dxf").string();
    options.steps = {{false, "(probe)"}};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        cadhost::lisp::runHostProgram(options, out, err, cadhost::tool::pluginHooks(*plugins, err)),
        0)
        << err.str();
    // The handler is cleared before this handle is given up, so the probe keeps no pointer into
    // the test.
    reinterpret_cast<void (*)(void (*)())>(dlsym(probe, "sdkProbeSetHandler"))(nullptr);
    dlclose(probe);
    EXPECT_EQ(seenByProbe, "Autodesk AutoCAD 2024 - [probe.dxf]|acad.exe|1|5,600|0|72");
    // The host's windows exist only for the length of the run, which is why the probe has to look
    // at them from inside it.
    EXPECT_EQ(cadhost::sdk::Host::instance().windows(), nullptr);
    std::ifstream file(log);
    std::stringstream lines;
    lines << file.rdbuf();
    // The log records the answer as well as the question, so the unscripted second box shows up
    // with its 2.
    EXPECT_NE(lines.str().find("messagebox Probe: Sure? -> 2\n"), std::string::npos) << lines.str();
    std::filesystem::remove(log);
    std::filesystem::remove(options.out);
}

TEST(PluginLoadingProgram, ARunLoadsThePlugInAndLogsLoadsAndCommands) {
    const std::filesystem::path log =
        std::filesystem::path(testing::TempDir()) / "plugin_loading_program.log";
    // The options are filled in directly here, without the argument parser, so a failure points at
    // the run and not at the parsing.
    cadhost::tool::PluginOptions plugins;
    plugins.plugins = {std::string(PLUGIN_DIR) + "/SRNbr64.brx"};
    plugins.logFile = log.string();
    cadhost::lisp::HostProgramOptions options;
    options.steps = {{false, "(qvrt \"x\")"}, {false, "(command \"._ZOOM\" \"_E\")"}};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        cadhost::lisp::runHostProgram(options, out, err, cadhost::tool::pluginHooks(plugins, err)),
        0)
        << err.str();
    // Each step prints its value on a line of its own: T from the plug-in's function, then nil
    // from the command.
    EXPECT_EQ(out.str(), "T\nnil\n");
    std::ifstream file(log);
    std::stringstream lines;
    lines << file.rdbuf();
    // The whole log is compared, so an extra or reordered entry fails too. The unload line is
    // there because the file is read after the run has ended. The command appears as ZOOM, without
    // its "._" prefix, while its argument is logged as passed.
    EXPECT_EQ(lines.str(), "load SRNbr64.brx BricsCAD 22.4.0.0\ncommand ZOOM \"_E\"\n"
                           "unload SRNbr64.brx\n");
    std::filesystem::remove(log);
}

// A plug-in that cannot be loaded ends the run before the first step: the exit code is 1 and the
// output stays empty, where (princ 1) would have printed. The reason goes to the error stream with
// the full path.
TEST(PluginLoadingProgram, ARefusedPlugInEndsTheRunWithItsReason) {
    cadhost::tool::PluginOptions plugins;
    plugins.plugins = {"/nonexistent/SRNal64.dll"};
    cadhost::lisp::HostProgramOptions options;
    options.steps = {{false, "(princ 1)"}};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        cadhost::lisp::runHostProgram(options, out, err, cadhost::tool::pluginHooks(plugins, err)),
        1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("/nonexistent/SRNal64.dll: cannot be loaded"), std::string::npos);
}

} // namespace
