/*
 * Gathers the test settings for the lock-file protocol in one static object that the protocol
 * calls back. Each setter changes one field and then decides anew whether the object stays
 * installed, so resetting the last setting takes it out again. The settings outlive a test unless
 * it resets them.
 */
#include "LockFileHooks.h"

#include <LockFile.h>

namespace platform {

namespace {

class TestSeam final : public LockFileSeam {
public:
    int lockError() override { return error; }
    void opened(int folder, const std::string& name) override {
        // An unset hook is skipped, as calling an empty std::function would throw.
        if (onOpened)
            onOpened(folder, name);
    }
    void made(int folder, const std::string& name) override {
        if (onMade)
            onMade(folder, name);
    }
    int waysLeftOut() override { return waysOut; }
    void placed(int folder, const std::string& name) override {
        if (onPlaced)
            onPlaced(folder, name);
    }

    int error = 0;
    int waysOut = 0;
    std::function<void(int, const std::string&)> onOpened;
    std::function<void(int, const std::string&)> onMade;
    std::function<void(int, const std::string&)> onPlaced;
};

// Installed while any hook is set.
TestSeam& lockTestSeam() {
    // Static, because setLockFileSeam gets a pointer to it that has to stay valid after the setter
    // returned.
    static TestSeam instance;
    return instance;
}

void installLockSeamWhileUsed() {
    TestSeam& hooks = lockTestSeam();
    const bool used =
        hooks.error != 0 || hooks.waysOut != 0 || hooks.onOpened || hooks.onMade || hooks.onPlaced;
    setLockFileSeam(used ? &hooks : nullptr);
}

} // namespace

void setLockErrorForTest(int error) {
    lockTestSeam().error = error;
    installLockSeamWhileUsed();
}

void setLockFileMadeHook(std::function<void(int, const std::string&)> hook) {
    // A null hook empties the field, which counts as unset when the seam is installed or taken
    // out.
    lockTestSeam().onMade = std::move(hook);
    installLockSeamWhileUsed();
}

void setLockFileOpenedHook(std::function<void(int, const std::string&)> hook) {
    lockTestSeam().onOpened = std::move(hook);
    installLockSeamWhileUsed();
}

void setLockFilePlacedHook(std::function<void(int, const std::string&)> hook) {
    lockTestSeam().onPlaced = std::move(hook);
    installLockSeamWhileUsed();
}

void setLockFileWaysLeftOutForTest(int count) {
    lockTestSeam().waysOut = count;
    installLockSeamWhileUsed();
}

} // namespace platform
