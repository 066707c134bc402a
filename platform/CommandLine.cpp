/*
 * Joins arguments into one quoted command line, and splits a line in a single pass where a quote
 * only toggles whether blanks separate.
 */
#include "CommandLine.h"

namespace platform {

std::u16string buildCommandLine(std::u16string_view program,
                                const std::vector<std::u16string>& arguments) {
    std::u16string commandLine(program);
    for (const auto& argument : arguments) {
        commandLine += u" \"";
        commandLine += argument;
        commandLine += u'"';
    }
    return commandLine;
}

std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine) {
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    for (char16_t unit : commandLine) {
        if (unit == u'"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" still counts as an argument; a"b c"d gives the
            // single argument ab cd.
            inArgument = true;
        } else if (!quoted && (unit == u' ' || unit == u'\t')) {
            if (inArgument)
                arguments.push_back(std::move(current));
            // The move leaves the string in an unspecified state, so it is emptied before reuse.
            current.clear();
            inArgument = false;
        } else {
            current.push_back(unit);
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

} // namespace platform
