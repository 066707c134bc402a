#include "LispHostProgram.h"

#include "DxfFile.h"
#include "LispCadSession.h"
#include "LispPrinter.h"

#include <filesystem>
#include <ostream>

namespace cadhost::lisp {

const char* const hostProgramUsage =
    "usage: cadhost [DRAWING.dxf] [--support DIR]... [--load FILE.lsp]... [--eval \"(...)\"]... "
    "[--out RESULT.dxf]\n";

std::optional<HostProgramOptions> parseHostArguments(const std::vector<std::string>& arguments,
                                                     std::string& error) {
    HostProgramOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            error.clear();
            return std::nullopt;
        }
        const bool takesValue = argument == "--support" || argument == "--load" ||
                                argument == "--eval" || argument == "--out" || argument == "--open";
        if (takesValue) {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (argument == "--support") {
                options.supportFolders.push_back(value);
            } else if (argument == "--load" || argument == "--eval") {
                options.steps.push_back({argument == "--load", value});
            } else if (argument == "--out") {
                options.out = value;
            } else if (options.drawing.empty()) {
                options.drawing = value;
            } else {
                error = "more than one drawing: " + value;
                return std::nullopt;
            }
            continue;
        }
        if (argument.starts_with("-") || !options.drawing.empty()) {
            error = "unexpected argument " + argument;
            return std::nullopt;
        }
        options.drawing = argument;
    }
    return options;
}

namespace {

// The drawing to run on: read from its file, or new (named after the file).
std::optional<cadhost::Drawing> openDrawing(const std::string& path, std::ostream& err) {
    cadhost::Drawing drawing;
    if (path.empty()) {
        return drawing;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        err << "cadhost: " << path << " does not exist: starting a new drawing\n";
        drawing.setFilePath(path);
        return drawing;
    }
    cadhost::DxfReadResult read = cadhost::loadDxfFile(path);
    if (!read.ok()) {
        err << "cadhost: " << read.error << "\n";
        return std::nullopt;
    }
    for (const std::string& note : read.notes) {
        err << "cadhost: " << path << ": " << note << "\n";
    }
    return std::move(*read.drawing);
}

void reportFailure(const RunResult& r, std::ostream& err) {
    err << "cadhost: LISP error: " << displayText(r.error) << "\n";
    if (!r.failedForm.empty()) {
        err << "cadhost:   in " << displayText(r.failedForm) << "\n";
    }
    if (!r.source.empty()) {
        err << "cadhost:   at " << r.source << " line " << r.line << "\n";
    }
}

} // namespace

int runHostProgram(const HostProgramOptions& options, std::ostream& out, std::ostream& err,
                   const HostProgramHooks& hooks) {
    std::optional<cadhost::Drawing> drawing = openDrawing(options.drawing, err);
    if (!drawing) {
        return 1;
    }
    CadSession session(std::move(*drawing));
    session.interpreter().setOutput([&out](std::string_view text) { out << text << std::flush; });
    for (const std::string& folder : options.supportFolders) {
        session.addSupportPath(folder);
    }
    struct Closing {
        const HostProgramHooks& hooks;
        CadSession& session;
        ~Closing() {
            if (hooks.closing) {
                hooks.closing(session);
            }
        }
    } closing{hooks, session};
    if (hooks.opened && !hooks.opened(session)) {
        return 1;
    }
    bool failed = false;
    std::size_t notesShown = 0;
    for (const HostProgramOptions::Step& step : options.steps) {
        const RunResult r =
            step.isFile ? session.load(step.argument) : session.run(step.argument, "--eval");
        for (; notesShown < session.notes().size(); ++notesShown) {
            err << "cadhost: " << displayText(session.notes()[notesShown]) << "\n";
        }
        if (!r.ok) {
            reportFailure(r, err);
            failed = true;
            break;
        }
        if (!step.isFile) {
            const std::string value = printValue(r.value, PrintStyle::Prin1);
            if (!value.empty()) {
                session.interpreter().write(value + "\n");
            }
        }
    }
    if (!failed && hooks.stepsDone) {
        hooks.stepsDone(session);
    }
    if (!session.pendingCommand().empty()) {
        err << "cadhost: command " << session.pendingCommand()
            << " was still waiting for input and was cancelled\n";
        session.cancelCommand();
    }
    std::string target = options.out;
    if (target.empty() && !failed) {
        target = options.drawing;
    }
    if (failed && options.out.empty() && !options.drawing.empty()) {
        err << "cadhost: " << options.drawing << " left unchanged after the error\n";
    }
    if (!target.empty()) {
        const std::string error = cadhost::saveDxfFile(session.drawing(), target);
        if (!error.empty()) {
            err << "cadhost: " << error << "\n";
            return 1;
        }
    }
    return failed ? 1 : 0;
}

} // namespace cadhost::lisp
