// Fuzz target of the window folder's readers: the text of a window
// entry file and a /proc/PID/stat line. Whatever the text, reading ends with
// an entry or none, never a crash; an entry read keeps the rules a reader
// relies on and writes out to a text that reads back the same.
#include "WindowDirectory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace platform;

int FuzzWindowEntry(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseProcessStart(text);
    const auto entry = parseWindowEntry(text);
    if (!entry)
        return 0;
    if (entry->info.handle == 0 || entry->info.processId <= 0 || entry->socketName.empty() ||
        entry->socketName.find('/') != std::string::npos)
        std::abort();
    const std::string written = serialiseWindowEntry(*entry);
    const auto again = parseWindowEntry(written);
    if (!again || serialiseWindowEntry(*again) != written)
        std::abort();
    return 0;
}
