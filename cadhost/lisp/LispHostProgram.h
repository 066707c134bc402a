// The cadhost program: opens a drawing (or starts a new one), runs LISP
// files and expressions on it in the order given, prints what the programs
// print, reports a LISP error with its message and the form that failed, and
// saves the drawing.
//
//   cadhost [DRAWING.dxf] [--support DIR]... [--load FILE.lsp]...
//           [--eval "(...)"]... [--out RESULT.dxf]
//
// DRAWING.dxf is opened when it exists; otherwise a new drawing is started
// under that name. The drawing is saved to RESULT.dxf, or back to
// DRAWING.dxf without --out; after a LISP error it is saved only to
// RESULT.dxf, never over the drawing that was opened. Exit codes: 0 done,
// 1 a LISP error or a file that could not be read or written, 2 bad
// arguments.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cadhost::lisp {

struct HostProgramOptions {
    std::string drawing;
    std::vector<std::string> supportFolders;
    struct Step {
        bool isFile = false; // --load FILE, else --eval TEXT
        std::string argument;
    };
    std::vector<Step> steps;
    std::string out;
};

extern const char* const hostProgramUsage;

// The options, or nothing with the reason in error ("" after --help).
std::optional<HostProgramOptions> parseHostArguments(const std::vector<std::string>& arguments,
                                                     std::string& error);

class CadSession;

// What a host built on the program does with its session: opened runs
// before the first step (false ends the program with exit code 1), stepsDone
// after the last step when all succeeded, closing when the session ends.
struct HostProgramHooks {
    std::function<bool(CadSession&)> opened;
    std::function<void(CadSession&)> stepsDone;
    std::function<void(CadSession&)> closing;
};

// Runs the program; output of the LISP programs and the value of each
// --eval go to out, messages to err. Returns the exit code.
int runHostProgram(const HostProgramOptions& options, std::ostream& out, std::ostream& err,
                   const HostProgramHooks& hooks = {});

} // namespace cadhost::lisp
