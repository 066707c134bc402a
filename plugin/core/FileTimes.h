// The creation time of a file: its birth time where the file system keeps
// one, else its modification time. Where the times come from can be
// replaced, so that tests give a file any time.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvan::plugin {

using FileTime = std::chrono::system_clock::time_point;

// A point in time in UTC, broken down as the plug-in's callers use it.
struct SystemTime {
    int year = 1970;
    int month = 1;
    int dayOfWeek = 4; // 0 Sunday
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

class FileTimeStore {
public:
    virtual ~FileTimeStore() = default;
    // None when the file's times cannot be read.
    virtual std::optional<FileTime> creationTime(const std::filesystem::path& path) = 0;
    virtual bool setCreationTime(const std::filesystem::path& path, FileTime time) = 0;
};

// The store in use; the file system's until one is set. Null puts the file
// system's back.
FileTimeStore& fileTimeStore();
void setFileTimeStore(std::unique_ptr<FileTimeStore> store);

SystemTime ToSystemTime(FileTime time);
// None for a date the calendar cannot hold.
std::optional<FileTime> FromSystemTime(const SystemTime& time);

// "YYYY-MM-DDTHH:MM:SS.mmm" in UTC; "" when the file cannot be opened for
// reading or its times cannot be read.
std::u16string FileCreationStamp(std::u16string_view path);
// The current time when the creation time cannot be read.
SystemTime FileCreationTime(std::u16string_view path);
// 1 when the file's creation time is now the given one. A birth time kept by
// the file system cannot be changed; without one the modification time is
// set.
int SetFileCreationTime(std::u16string_view path, const SystemTime& time);

} // namespace sorvan::plugin
