// The error of the host's LISP: raised by the reader, the evaluator and the
// built-in functions, with the message that *error* receives.
#pragma once

#include <stdexcept>
#include <string>

namespace cadhost::lisp {

class LispError : public std::runtime_error {
public:
    explicit LispError(const std::string& message) : std::runtime_error(message) {}

    // True once the error has been reported to *error* (or need not be), so
    // that the frames it unwinds through leave it alone.
    bool handled = false;
    // A fatal error (a limit of the run reached) ends the run; neither
    // vl-catch-all-apply nor *error* sees it.
    bool fatal = false;
};

} // namespace cadhost::lisp
