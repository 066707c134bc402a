/*
 * Looks the file up in the table: one with a holder is free only when holder and asker both read
 * shared.
 */
#include "FakeFileLocks.h"

namespace platform {

LockState FakeFileLocks::state(const std::filesystem::path& file, LockWay way) const {
    const auto holder = holders_.find(file);
    if (holder == holders_.end())
        return LockState::Free;
    const bool exclusive = way != LockWay::ReadShared || holder->second != LockWay::ReadShared;
    return exclusive ? LockState::Held : LockState::Free;
}

} // namespace platform
