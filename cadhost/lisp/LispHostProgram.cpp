/*
 * Runs the command line host from arguments to exit status. parseHostArguments turns the arguments
 * into options, keeping load and eval steps in the order given. runHostProgram then opens the
 * drawing, sets up a session, runs the steps until one fails, cancels a command still waiting and
 * saves if a target is named. LISP output goes to out, while diagnostics go to err, and the hooks
 * let a caller act at fixed points of the run.
 */
#include "LispHostProgram.h"

#include "DxfFile.h"
#include "LispCadSession.h"
#include "LispPrinter.h"

#include <charconv>
#include <filesystem>
#include <ostream>

namespace cadhost::lisp {

const char* const hostProgramUsage =
    "usage: cadhost [DRAWING.dxf] [--support DIR]... [--load FILE.lsp]... [--eval \"(...)\"]... "
    "[--out RESULT.dxf | --save] [--max-steps N] [--max-allocation N]\n";

namespace {

// A limit's value: a whole number, 0 for none.
bool parseLimit(const std::string& text, std::uint64_t& limit) {
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, limit);
    // Both tests are needed: from_chars accepts "12k" and stops at the k, so only the end check
    // rejects it. An empty text, a sign or a number too large for 64 bits fails through the error
    // code.
    return fault == std::errc() && stop == end;
}

} // namespace

std::optional<HostProgramOptions> parseHostArguments(const std::vector<std::string>& arguments,
                                                     std::string& error) {
    HostProgramOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // An empty error together with no options is how the caller tells a request for help
            // from a faulty argument.
            error.clear();
            return std::nullopt;
        }
        if (argument == "--save") {
            options.save = true;
            continue;
        }
        const bool takesValue = argument == "--support" || argument == "--load" ||
                                argument == "--eval" || argument == "--out" ||
                                argument == "--open" || argument == "--max-steps" ||
                                argument == "--max-allocation";
        if (takesValue) {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with a dash. The increment makes the loop pass over it.
            const std::string& value = arguments[++i];
            if (argument == "--support") {
                options.supportFolders.push_back(value);
            } else if (argument == "--load" || argument == "--eval") {
                // Files and expressions share one list, so --eval A --load F --eval B runs in just
                // that order.
                options.steps.push_back({argument == "--load", value});
            } else if (argument == "--out") {
                options.out = value;
            } else if (argument == "--max-steps" || argument == "--max-allocation") {
                if (!parseLimit(value, argument == "--max-steps" ? options.maxSteps
                                                                 : options.maxAllocation)) {
                    error = argument + " needs a whole number, not " + value;
                    return std::nullopt;
                }
            } else if (options.drawing.empty()) {
                // Of the options that take a value, only --open is left here; it names the drawing
                // just as a bare argument does.
                options.drawing = value;
            } else {
                error = "more than one drawing: " + value;
                return std::nullopt;
            }
            continue;
        }
        // A bare argument is the drawing, and there can be only one. A name that starts with a
        // dash has to be given through --open.
        if (argument.starts_with("-") || !options.drawing.empty()) {
            error = "unexpected argument " + argument;
            return std::nullopt;
        }
        options.drawing = argument;
    }
    // Checked after the loop because --save may come before the drawing on the command line.
    if (options.save && (options.drawing.empty() || !options.out.empty())) {
        error = options.drawing.empty() ? "--save needs a drawing"
                                        : "--save and --out exclude each other";
        return std::nullopt;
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
        // The new drawing gets the path it was asked for, but no file is created here; that
        // happens only if the run saves to it.
        drawing.setFilePath(path);
        return drawing;
    }
    cadhost::DxfReadResult read = cadhost::loadDxfFile(path);
    if (!read.ok()) {
        err << "cadhost: " << read.error << "\n";
        return std::nullopt;
    }
    // Notes of the reader do not stop the run, unlike a read error, which leaves no drawing to
    // work on.
    for (const std::string& note : read.notes) {
        err << "cadhost: " << path << ": " << note << "\n";
    }
    return std::move(*read.drawing);
}

// True when both names lead to the same file (or to the same place, where
// one does not exist yet).
bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    // Comparing the files themselves also recognises links and different spellings of one path. It
    // fails when a file is missing, and the comparison of resolved paths below then decides.
    if (std::filesystem::equivalent(first, second, error))
        return true;
    const std::filesystem::path firstPlace = std::filesystem::weakly_canonical(first, error);
    if (error)
        return false;
    const std::filesystem::path secondPlace = std::filesystem::weakly_canonical(second, error);
    return !error && firstPlace == secondPlace;
}

// Where the drawing goes at the end of the run: nowhere unless the arguments
// name a file, and never over the opened drawing after a failed run.
std::string saveTarget(const HostProgramOptions& options, bool failed, std::ostream& err) {
    const std::string& target = options.save ? options.drawing : options.out;
    // After a failure only the opened drawing is protected: with a.dxf open, --save or --out
    // ./a.dxf writes nothing, while --out b.dxf still stores the state reached so far.
    if (failed && !target.empty() && !options.drawing.empty() &&
        sameFile(target, options.drawing)) {
        err << "cadhost: " << options.drawing << " left unchanged after the error\n";
        return {};
    }
    return target;
}

void reportFailure(const RunResult& r, std::ostream& err) {
    // The texts are passed through displayText for the console. The form and the source position
    // are printed only when the run result has them.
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
    SessionOptions sessionOptions;
    sessionOptions.limits.maxSteps = options.maxSteps;
    sessionOptions.limits.allocationUnits = options.maxAllocation;
    // The session takes the drawing over, so from here on it is reached through session.drawing().
    CadSession session(std::move(*drawing), sessionOptions);
    // Flushing after each piece lets output appear as the program produces it. The lambda holds a
    // reference to out, which must therefore outlive the session's use of it.
    session.interpreter().setOutput([&out](std::string_view text) { out << text << std::flush; });
    for (const std::string& folder : options.supportFolders) {
        session.addSupportPath(folder);
    }
    // Calls the closing hook on every way out from here on, including a refusal by the opened hook
    // and an exception. It is declared after session and so destroyed before it, which means the
    // hook still gets a live session; on a normal return the save has already been done.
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
    // Counts across all steps, so each note is printed once, after the step that added it and
    // ahead of that step's failure report.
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
        // Only --eval shows its value, as a console would; a loaded file shows just what it prints
        // itself. An empty printed form adds no blank line.
        if (!step.isFile) {
            const std::string value = printValue(r.value, PrintStyle::Prin1);
            if (!value.empty()) {
                session.interpreter().write(value + "\n");
            }
        }
    }
    // Runs only when all steps succeeded, and before the pending command is cancelled and the
    // drawing saved, so changes the hook makes to the drawing are still saved.
    if (!failed && hooks.stepsDone) {
        hooks.stepsDone(session);
    }
    // The cancellation comes before the save, so the drawing is not written with a command half
    // way through. It gives a message but does not count as a failure.
    if (!session.pendingCommand().empty()) {
        err << "cadhost: command " << session.pendingCommand()
            << " was still waiting for input and was cancelled\n";
        session.cancelCommand();
    }
    const std::string target = saveTarget(options, failed, err);
    if (!target.empty()) {
        const std::string error = cadhost::saveDxfFile(session.drawing(), target);
        if (!error.empty()) {
            err << "cadhost: " << error << "\n";
            return 1;
        }
    }
    // A failed step gives status 1 even if the drawing was then saved to another file.
    return failed ? 1 : 0;
}

} // namespace cadhost::lisp
