// The stand-in CAD host as a command-line program: opens a drawing from a DXF
// file (or starts a new one), loads plug-ins, runs LISP files and expressions
// on it and writes it back as DXF (see LispHostProgram.h, PluginOptions.h).
#include "LispHostProgram.h"
#include "PluginOptions.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::optional<cadhost::tool::PluginOptions> plugins =
        cadhost::tool::takePluginOptions(arguments, error);
    const std::optional<cadhost::lisp::HostProgramOptions> options =
        plugins ? cadhost::lisp::parseHostArguments(arguments, error) : std::nullopt;
    if (!options) {
        if (error.empty()) {
            std::cout << cadhost::lisp::hostProgramUsage << cadhost::tool::pluginUsage;
            return 0;
        }
        std::cerr << "cadhost: " << error << "\n"
                  << cadhost::lisp::hostProgramUsage << cadhost::tool::pluginUsage;
        return 2;
    }
    return cadhost::lisp::runHostProgram(*options, std::cout, std::cerr,
                                         cadhost::tool::pluginHooks(*plugins, std::cerr));
}
