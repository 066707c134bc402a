/*
 * Splits the plug-in options off the program's arguments and turns them into three hooks that
 * drive the process-wide sdk::Host. takePluginOptions leaves the other arguments for the host
 * program's own parser. The opened hook sets up the scripted answers, the log, the windows, the
 * drawing and the plug-ins in that order, stepsDone lets the windows deliver messages, and closing
 * takes everything down in reverse.
 */
#include "PluginOptions.h"

#include "SdkDesktop.h"
#include "SdkHost.h"
#include "SocketWindowSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>

namespace cadhost::tool {

const char* const pluginUsage =
    "       [--plugin FILE]... [--break-after N] [--answer 6|7|2]... [--dpi 96|absent]\n"
    "       [--work-area L,T,R,B] [--idle MS] [--log FILE]\n";

namespace {

// takeValue needs a branch for each name here: its last branch takes any other name for --idle.
const std::array<std::string_view, 7> optionsWithValues = {
    "--plugin", "--break-after", "--answer", "--dpi", "--work-area", "--idle", "--log"};

// A whole decimal number.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end test refuses "12ms";
    // ec covers empty text and overflow.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<platform::WindowRect> rectangle(std::string_view text) {
    std::array<int, 4> sides{};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // The last side takes all the text that is left, so "0,0,800,600,5" fails on "600,5". A
        // missing comma before that gives npos, which is refused too.
        const std::size_t comma = i + 1 < sides.size() ? text.find(',') : text.size();
        const std::optional<int> side =
            comma == std::string_view::npos ? std::nullopt : number(text.substr(0, comma));
        if (!side) {
            return std::nullopt;
        }
        sides[i] = *side;
        // After the last side comma + 1 lies one past the text's end; min keeps remove_prefix
        // within its precondition.
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    if (sides[2] <= sides[0] || sides[3] <= sides[1]) {
        return std::nullopt;
    }
    return platform::WindowRect{sides[0], sides[1], sides[2], sides[3]};
}

// Takes one option's value; false with the reason in error when it is bad.
bool takeValue(PluginOptions& options, const std::string& option, const std::string& value,
               std::string& error) {
    // Parsed for every option before its name is looked at; options that take text, such as
    // --plugin, ignore an empty result.
    const std::optional<int> count = number(value);
    if (option == "--plugin") {
        options.plugins.push_back(value);
    } else if (option == "--log") {
        options.logFile = value;
    } else if (option == "--break-after") {
        if (!count || *count < 1) {
            error = "--break-after needs a count of 1 or more: " + value;
            return false;
        }
        options.breakAfter = *count;
    } else if (option == "--answer") {
        if (!count ||
            (*count != SdkAnswerYes && *count != SdkAnswerNo && *count != SdkAnswerCancel)) {
            error = "--answer needs 6 (yes), 7 (no) or 2 (cancel): " + value;
            return false;
        }
        options.answers.push_back(*count);
    } else if (option == "--dpi") {
        if (value != "96" && value != "absent") {
            error = "--dpi needs 96 or absent: " + value;
            return false;
        }
        options.dpiAvailable = value == "96";
    } else if (option == "--work-area") {
        options.workArea = rectangle(value);
        if (!options.workArea) {
            error = "--work-area needs LEFT,TOP,RIGHT,BOTTOM with a positive size: " + value;
            return false;
        }
    } else {
        if (!count || *count < 0) {
            error = "--idle needs milliseconds, 0 or more: " + value;
            return false;
        }
        options.idle = std::chrono::milliseconds(*count);
    }
    return true;
}

} // namespace

std::optional<PluginOptions> takePluginOptions(std::vector<std::string>& arguments,
                                               std::string& error) {
    PluginOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Names must match exactly, so "--idle=5" stays among the arguments left for the other
        // parser.
        if (std::find(optionsWithValues.begin(), optionsWithValues.end(), option) ==
            optionsWithValues.end()) {
            rest.push_back(option);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The increment consumes the value, so it is never examined as an option itself, even when
        // it begins with dashes.
        if (!takeValue(options, option, arguments[++i], error)) {
            return std::nullopt;
        }
    }
    // Reached only when every option was good; after an error the caller's arguments are
    // unchanged.
    arguments = std::move(rest);
    return options;
}

lisp::HostProgramHooks pluginHooks(const PluginOptions& options, std::ostream& err) {
    lisp::HostProgramHooks hooks;
    // Shared because std::function needs copyable callables and a stream cannot be copied; the
    // opened hook and the host's log function use the same stream.
    auto log = std::make_shared<std::ofstream>();
    // The options are copied into the hook, but err is held by reference and must outlive it.
    hooks.opened = [options, log, &err](lisp::CadSession& session) {
        sdk::Host& host = sdk::Host::instance();
        host.breakAfter = options.breakAfter;
        host.messageBoxAnswers.assign(options.answers.begin(), options.answers.end());
        host.dpiAvailable = options.dpiAvailable;
        if (!options.logFile.empty()) {
            log->open(options.logFile);
            if (!*log) {
                err << "cadhost: cannot write the log " << options.logFile << "\n";
                return false;
            }
            // Flushing after each line hands it to the system at once, so lines logged before a
            // crash are not lost in the stream's buffer.
            host.log = [log](const std::string& line) { *log << line << "\n" << std::flush; };
        }
        std::string error;
        // Failing to open windows is reported but does not end the run: the work area is skipped
        // and the drawing and plug-ins still follow.
        if (!host.openWindows(platform::socketWindowSystem(), error)) {
            err << "cadhost: " << error << "\n";
        } else if (options.workArea) {
            host.windows()->desktop().setWorkArea(*options.workArea);
        }
        host.adoptDocument(session);
        for (const std::string& plugin : options.plugins) {
            // The first plug-in refused ends the loading; those after it are not tried.
            if (!host.load(plugin, error)) {
                err << "cadhost: " << error << "\n";
                return false;
            }
        }
        return true;
    };
    hooks.stepsDone = [idle = options.idle](lisp::CadSession&) {
        // The pointer is null when no windows were opened, and there is then nothing to idle on.
        if (sdk::HostWindowSet* windows = sdk::Host::instance().windows()) {
            windows->idle(idle);
        }
    };
    hooks.closing = [](lisp::CadSession& session) {
        sdk::Host& host = sdk::Host::instance();
        for (const lisp::CommandRecord& command : session.commands()) {
            std::string line = "command " + command.name;
            for (const std::string& answer : command.answers) {
                line += " " + answer;
            }
            host.report(line);
        }
        // Plug-ins go first, while the drawing and windows they may use still exist. The log goes
        // last, so that unloads can still be written; clearing it also drops the host's share of
        // the stream.
        host.unloadAll();
        host.closeDocument(session);
        host.closeWindows();
        host.log = nullptr;
    };
    return hooks;
}

} // namespace cadhost::tool
