/*
 * Four setters each store one test setting in a single static seam object, then register that
 * object or, once all are back to zero or empty, a null pointer. The registered seam answers from
 * these settings and passes the folder and name on to the callbacks.
 */
#include "LockFileHooks.h"

#include <LockFile.h>

namespace platform {

namespace {

class TestSeam final : public LockFileSeam {
public:
    int lockError() override { return error; }
    void opened(int folder, const std::string& name) override {
        // Calling an empty std::function throws, and the seam may be registered for another
        // setting alone, so the callback is checked first here and in made.
        if (onOpened)
            onOpened(folder, name);
    }
    void made(int folder, const std::string& name) override {
        if (onMade)
            onMade(folder, name);
    }
    int waysLeftOut() override { return waysOut; }

    int error = 0;
    int waysOut = 0;
    std::function<void(int, const std::string&)> onOpened;
    std::function<void(int, const std::string&)> onMade;
};

// Installed while any hook is set.
TestSeam& seam() {
    static TestSeam instance;
    return instance;
}

void installWhileUsed() {
    TestSeam& hooks = seam();
    const bool used = hooks.error != 0 || hooks.waysOut != 0 || hooks.onOpened || hooks.onMade;
    setLockFileSeam(used ? &hooks : nullptr);
}

} // namespace

void setLockErrorForTest(int error) {
    seam().error = error;
    installWhileUsed();
}

void setLockFileMadeHook(std::function<void(int, const std::string&)> hook) {
    // Replaces the earlier callback; passing an empty function removes it.
    seam().onMade = std::move(hook);
    installWhileUsed();
}

void setLockFileOpenedHook(std::function<void(int, const std::string&)> hook) {
    seam().onOpened = std::move(hook);
    installWhileUsed();
}

void setLockFileWaysLeftOutForTest(int count) {
    seam().waysOut = count;
    installWhileUsed();
}

} // namespace platform
