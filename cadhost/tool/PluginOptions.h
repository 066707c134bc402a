// The host program's plug-in options: --plugin FILE (repeatable) loads a
// plug-in build into the host before the first step, for the drawing and
// every drawing opened later; the plug-ins are unloaded when the program
// ends. --break-after N: the N-th test for a user break answers yes.
// --log FILE: plug-in loads and unloads, the progress meter's steps and the
// commands run, one line each.
#pragma once

#include "LispHostProgram.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cadhost::tool {

struct PluginOptions {
    std::vector<std::string> plugins;
    int breakAfter = 0;
    std::string logFile;
};

extern const char* const pluginUsage;

// Takes the plug-in options out of the arguments, leaving the others;
// nothing with the reason in error when an option lacks its value or has a
// bad one.
std::optional<PluginOptions> takePluginOptions(std::vector<std::string>& arguments,
                                               std::string& error);

// The hooks that load the plug-ins into the host with the program's drawing
// and unload them at the end; a plug-in that is refused is reported to err
// and ends the program.
lisp::HostProgramHooks pluginHooks(const PluginOptions& options, std::ostream& err);

} // namespace cadhost::tool
