#pragma once

#include "WindowTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One published window: what the owner tells other processes, and where it
// receives messages.
struct WindowEntry {
    WindowInfo info;
    std::int64_t created = 0;       // publication time, ns since the epoch (for the order)
    std::uint64_t processStart = 0; // the owner's start time (/proc/PID/stat), against reused ids
    std::string socketName;         // the owner's message socket, a file in the folder
};

// The folder where the user's processes publish their windows: one file
// "HANDLE.window" per window, written whole through a rename, so a reader
// never sees half an entry.
class WindowDirectory {
public:
    explicit WindowDirectory(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path socketPath(const std::string& socketName) const {
        return folder_ / socketName;
    }

    // Publishes a new window under a fresh handle below 2^32 (stored in
    // entry.info.handle); false when the folder cannot be written.
    bool publishNew(WindowEntry& entry) const;
    bool update(const WindowEntry& entry) const;
    void remove(WindowHandle handle) const;

    std::optional<WindowEntry> read(WindowHandle handle) const;
    // Every entry, newest first.
    std::vector<WindowEntry> readAll() const;

    // Whether the entry's owner process still runs.
    static bool ownerRuns(const WindowEntry& entry);
    // A process's start time since boot, in clock ticks; 0 when it is gone.
    static std::uint64_t processStartTime(int processId);

private:
    std::filesystem::path entryPath(WindowHandle handle) const;
    std::filesystem::path folder_;
};

// The text of a "HANDLE.window" file, and back: none when the text is no
// entry (no handle, no owner process, no socket name or one with a "/").
std::string serialiseWindowEntry(const WindowEntry& entry);
std::optional<WindowEntry> parseWindowEntry(const std::string& text);
// The start time (field 22) of a /proc/PID/stat line; 0 when it has none.
std::uint64_t parseProcessStart(const std::string& stat);

} // namespace platform
