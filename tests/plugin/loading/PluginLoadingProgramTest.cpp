// The host program's plug-in options and a run with a plug-in and a log.
#include "LispHostProgram.h"
#include "PluginOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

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
        if (options) {
            EXPECT_EQ(arguments, c.rest);
            EXPECT_EQ(options->plugins, c.plugins);
            EXPECT_EQ(options->breakAfter, c.breakAfter);
        }
    }
}

TEST(PluginLoadingProgram, ARunLoadsThePlugInAndLogsLoadsAndCommands) {
    const std::filesystem::path log =
        std::filesystem::path(testing::TempDir()) / "plugin_loading_program.log";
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
    EXPECT_EQ(out.str(), "T\nnil\n");
    std::ifstream file(log);
    std::stringstream lines;
    lines << file.rdbuf();
    EXPECT_EQ(lines.str(), "load SRNbr64.brx BricsCAD 22.4.0.0\ncommand ZOOM \"_E\"\n"
                           "unload SRNbr64.brx\n");
    std::filesystem::remove(log);
}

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
