// Fuzz target of the command-line split. Whatever the text (read as
// UTF-16 code units), splitting never crashes, no argument holds a double
// quote, and the command line built from the arguments splits back into them.
#include "CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace platform;

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::vector<std::u16string> arguments = splitCommandLine(text);
    for (const std::u16string& argument : arguments)
        if (argument.find(u'"') != std::u16string::npos)
            std::abort();
    const std::vector<std::u16string> rebuilt =
        splitCommandLine(buildCommandLine(u"program", arguments));
    if (rebuilt.size() != arguments.size() + 1 ||
        !std::equal(arguments.begin(), arguments.end(), rebuilt.begin() + 1))
        std::abort();
    return 0;
}
