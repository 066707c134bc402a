// The host program's plug-in options: --plugin FILE (repeatable) loads a
// plug-in build into the host before the first step, for the drawing and
// every drawing opened later; the plug-ins are unloaded when the program
// ends. The host shows its main window and the drawing's frame on the
// platform's window system.
//
// The scripted user and the desktop: --break-after N: the N-th test for a
// user break answers yes; --answer 6|7|2 (repeatable): message boxes get
// these answers in order, then 2; --dpi 96|absent: whether the desktop tells
// a window's dots per inch; --work-area L,T,R,B: the monitor's work area.
// --idle MS: after the last step the host keeps delivering messages while a
// procedure is installed over its main window's own, at most MS.
// --log FILE: plug-in loads and unloads, the progress meter's steps, message
// boxes, messages the main window received and the commands run, one line
// each.
#pragma once

#include "LispHostProgram.h"
#include "WindowTypes.h"

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cadhost::tool {

struct PluginOptions {
    std::vector<std::string> plugins;
    int breakAfter = 0;
    std::vector<int> answers;
    bool dpiAvailable = true;
    std::optional<platform::WindowRect> workArea;
    std::chrono::milliseconds idle{0};
    std::string logFile;
};

extern const char* const pluginUsage;

// Takes the plug-in options out of the arguments, leaving the others;
// nothing with the reason in error when an option lacks its value or has a
// bad one.
std::optional<PluginOptions> takePluginOptions(std::vector<std::string>& arguments,
                                               std::string& error);

// The hooks that show the host's windows, load the plug-ins into the host
// with the program's drawing, keep delivering messages after the last step
// and unload the plug-ins at the end; a plug-in that is refused is reported
// to err and ends the program.
lisp::HostProgramHooks pluginHooks(const PluginOptions& options, std::ostream& err);

} // namespace cadhost::tool
