// The stand-in CAD host as a command-line program: opens a drawing from a DXF
// file (or starts a new one), runs LISP files and expressions on it and writes
// it back as DXF (see LispHostProgram.h).
#include "LispHostProgram.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    const std::optional<cadhost::lisp::HostProgramOptions> options =
        cadhost::lisp::parseHostArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        if (error.empty()) {
            std::cout << cadhost::lisp::hostProgramUsage;
            return 0;
        }
        std::cerr << "cadhost: " << error << "\n" << cadhost::lisp::hostProgramUsage;
        return 2;
    }
    return cadhost::lisp::runHostProgram(*options, std::cout, std::cerr);
}
