// The cadhost program: opens a drawing (or starts a new one), runs LISP
// files and expressions on it in the order given, prints what the programs
// print, reports a LISP error with its message and the form that failed, and
// saves the drawing.
//
//   cadhost [DRAWING.dxf] [--support DIR]... [--load FILE.lsp]...
//           [--eval "(...)"]... [--out RESULT.dxf | --save]
//           [--max-steps N] [--max-allocation N]
//
// DRAWING.dxf is opened when it exists; otherwise a new drawing is started
// under that name. The drawing is written only where the arguments say: to
// RESULT.dxf, or back to DRAWING.dxf with --save; with neither nothing is
// written. After a LISP error it is written only to RESULT.dxf, and never
// over the drawing that was opened, whatever name --out gives it.
// The programs run bounded: at most N evaluation steps and N allocation
// units (about one per list cell or 16 characters) in all, 0 for no limit;
// past a limit the program ends with a LISP error. Exit codes: 0 done, 1 a
// LISP error or a file that could not be read or written, 2 bad arguments.
#pragma once

#include <cstdint>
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
    bool save = false; // --save: write back to the drawing that was opened
    std::uint64_t maxSteps = defaultMaxSteps;
    std::uint64_t maxAllocation = defaultMaxAllocation;

    static constexpr std::uint64_t defaultMaxSteps = 200'000'000;
    static constexpr std::uint64_t defaultMaxAllocation = 32u * 1024 * 1024;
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
