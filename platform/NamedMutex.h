#pragma once

#include <memory>
#include <string>

namespace platform {

// A named mutex that marks a running instance for other processes
// (CreateMutex with a name): a lock file NAME.lock in the runtime folder,
// held with a shared lock for as long as the object lives, so that several
// instances can hold it at once. Keep the object until the process ends.
class NamedMutex {
public:
    // Opens or creates the mutex; none when the runtime folder cannot be used
    // or the name is not a plain file name. That another instance holds it
    // already is no error (alreadyExisted()).
    static std::unique_ptr<NamedMutex> create(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool alreadyExisted() const { return alreadyExisted_; }

    // True while any process holds the mutex.
    static bool exists(const std::string& name);

private:
    NamedMutex(int fd, bool alreadyExisted) : fd_(fd), alreadyExisted_(alreadyExisted) {}
    int fd_;
    bool alreadyExisted_;
};

} // namespace platform
