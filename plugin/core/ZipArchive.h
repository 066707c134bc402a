// Zip archives held in memory: their entries read, and entries added to
// them, each at the archive's root under its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

struct ZipEntry {
    // UTF-8.
    std::string name;
    std::string bytes;
};

// The 22 bytes of an archive without entries.
std::string EmptyZipBytes();
// Every entry that is a file, in the archive's order; none when the bytes
// are no readable archive.
std::optional<std::vector<ZipEntry>> ReadZipEntries(std::string_view archive);
// The archive with the entries added, each replacing the entry of its name
// in any case where that stood; an entry of the archive that repeats an
// earlier one's name (in any case) is left out. None when the bytes are no
// archive or the new one cannot be made.
std::optional<std::string> ZipWithEntries(std::string_view archive,
                                          const std::vector<ZipEntry>& entries);

} // namespace sorvan::plugin
