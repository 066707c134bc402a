#pragma once

#include <FileLocks.h>

#include <filesystem>
#include <map>

namespace platform {

// A table of locked files for tests.
class FakeFileLocks final : public FileLocks {
public:
    // Holds the file as if opened the given way (ReadShared: a shared holder).
    void hold(const std::filesystem::path& file, LockWay way) { holders_[file] = way; }
    void release(const std::filesystem::path& file) { holders_.erase(file); }
    LockState state(const std::filesystem::path& file, LockWay way) const override;

private:
    std::map<std::filesystem::path, LockWay> holders_;
};

} // namespace platform
