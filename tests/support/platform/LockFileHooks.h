#pragma once

#include <functional>
#include <string>

// The tests' steps into the lock-file protocol (platform LockFile.h): one
// seam of the process, set while any hook is set.
namespace platform {

// Locking fails with this error instead of locking (0, the default, locks).
void setLockErrorForTest(int error);
// Runs once a lock file made anew has its final mode and lock, before it
// is named: with the open folder and the name; none by default.
void setLockFileMadeHook(std::function<void(int folder, const std::string& name)> hook);
// Runs once the protocol opened the lock file or its replacing lock
// ("NAME.replacing"), before it judges and locks it; none by
// default.
void setLockFileOpenedHook(std::function<void(int folder, const std::string& name)> hook);
// Runs once a lock file was put in place, before the name is checked to
// hold it: with the open folder and the name; none by default.
void setLockFilePlacedHook(std::function<void(int folder, const std::string& name)> hook);
// Makes lock files as on a file system without unnamed files (1), or
// without those and renames that keep a name (2); 0, the default, tries
// every way.
void setLockFileWaysLeftOutForTest(int count);

} // namespace platform
