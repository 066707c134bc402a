/*
 * Reads, formats and sets file creation times through one process-wide store that can be swapped.
 * The path functions convert their text path, ask the store in use and translate between clock
 * points and broken-down UTC, with no local time zone involved. They differ on failure: the stamp
 * becomes empty, the time falls back to now, and the setter gives 0. The store holder has no lock
 * of its own.
 */
#include "FileTimes.h"

#include "TextStream.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvan::plugin {

namespace {

using namespace std::chrono;

FileTime fromTimestamp(const struct statx_timestamp& stamp) {
    // The sum is in nanoseconds; the cast drops whatever is finer than the clock's tick.
    return FileTime(
        duration_cast<FileTime::duration>(seconds(stamp.tv_sec) + nanoseconds(stamp.tv_nsec)));
}

class FileSystemTimes : public FileTimeStore {
public:
    std::optional<FileTime> creationTime(const std::filesystem::path& path) override {
        struct statx status {};
        if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) {
            return std::nullopt;
        }
        // statx can succeed without filling every field asked for, so the mask decides which one
        // holds a value.
        if (status.stx_mask & STATX_BTIME) {
            return fromTimestamp(status.stx_btime);
        }
        if (status.stx_mask & STATX_MTIME) {
            return fromTimestamp(status.stx_mtime);
        }
        return std::nullopt;
    }

    bool setCreationTime(const std::filesystem::path& path, FileTime time) override {
        struct statx status {};
        // With a birth time present, creationTime would go on returning it, so changing the
        // modification time would have no visible effect.
        if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &status) != 0 ||
            (status.stx_mask & STATX_BTIME)) {
            return false;
        }
        const auto since = time.time_since_epoch();
        // floor keeps the rest non-negative, as tv_nsec requires: 0.25 s before 1970 becomes -1 s
        // and 750,000,000 ns.
        const auto whole = floor<seconds>(since);
        struct timespec times[2];
        times[0].tv_sec = 0;
        // Leaves the access time as it is.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(whole.count());
        times[1].tv_nsec = long(duration_cast<nanoseconds>(since - whole).count());
        return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
    }
};

std::unique_ptr<FileTimeStore>& storeHolder() {
    static std::unique_ptr<FileTimeStore> store = std::make_unique<FileSystemTimes>();
    return store;
}

// Opened without blocking: a FIFO with no writer would hold the host.
bool readableFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    // Checks the opened descriptor, not the path again; a folder can open read-only too, but is
    // not a regular file.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular;
}

} // namespace

FileTimeStore& fileTimeStore() {
    return *storeHolder();
}

// The former store is destroyed here, so a reference taken from fileTimeStore() earlier must not
// be used afterwards.
void setFileTimeStore(std::unique_ptr<FileTimeStore> store) {
    storeHolder() = store ? std::move(store) : std::make_unique<FileSystemTimes>();
}

SystemTime ToSystemTime(FileTime time) {
    const auto since = time.time_since_epoch();
    const auto whole = floor<seconds>(since);
    const time_t secondsSinceEpoch = time_t(whole.count());
    struct tm parts {};
    SystemTime result;
    // A year that does not fit struct tm leaves the defaults, 1 January 1970.
    if (!::gmtime_r(&secondsSinceEpoch, &parts)) {
        return result;
    }
    // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.dayOfWeek = parts.tm_wday;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.milliseconds = int(duration_cast<milliseconds>(since - whole).count());
    return result;
}

// dayOfWeek is ignored, since the date alone fixes the point.
std::optional<FileTime> FromSystemTime(const SystemTime& time) {
    const year_month_day date{year(time.year), month(unsigned(time.month)),
                              day(unsigned(time.day))};
    // ok() refuses dates such as 30 February; second 60 is refused as well.
    if (!date.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 ||
        time.second < 0 || time.second > 59 || time.milliseconds < 0 || time.milliseconds > 999) {
        return std::nullopt;
    }
    return FileTime(sys_days(date)) + hours(time.hour) + minutes(time.minute) +
           seconds(time.second) + milliseconds(time.milliseconds);
}

std::u16string FileCreationStamp(std::u16string_view path) {
    const std::filesystem::path file = FileSystemPath(path);
    // The file itself must open even when a replaced store supplies the time.
    if (!readableFile(file)) {
        return {};
    }
    const std::optional<FileTime> created = fileTimeStore().creationTime(file);
    if (!created) {
        return {};
    }
    const SystemTime t = ToSystemTime(*created);
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02d.%03d", t.year,
                                     t.month, t.day, t.hour, t.minute, t.second, t.milliseconds);
    // snprintf gives a negative length on an error; clamping it to 0 makes the text empty.
    return std::u16string(text, text + std::max(length, 0));
}

SystemTime FileCreationTime(std::u16string_view path) {
    const std::optional<FileTime> created = fileTimeStore().creationTime(FileSystemPath(path));
    return ToSystemTime(created.value_or(system_clock::now()));
}

int SetFileCreationTime(std::u16string_view path, const SystemTime& time) {
    const std::optional<FileTime> point = FromSystemTime(time);
    return point && fileTimeStore().setCreationTime(FileSystemPath(path), *point) ? 1 : 0;
}

} // namespace sorvan::plugin
