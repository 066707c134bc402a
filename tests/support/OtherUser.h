#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs a piece of a test in a child process under the unprivileged identity
// "nobody" (group "nogroup"), as another user of the machine would act. Only a
// test running as root can change identity; otherUserUnavailable() says why
// not when it cannot (an empty text when it can).
inline std::string otherUserUnavailable() {
    if (::geteuid() != 0)
        return "the tests do not run as root, so they cannot act as another user";
    if (::getpwnam("nobody") == nullptr || ::getgrnam("nogroup") == nullptr)
        return "the system has no user nobody or no group nogroup";
    return {};
}

// True when body ran as nobody and returned true. The child leaves through
// _exit, so nothing of the test process runs twice.
inline bool runAsOtherUser(const std::function<bool()>& body) {
    const passwd* user = ::getpwnam("nobody");
    const group* userGroup = ::getgrnam("nogroup");
    if (user == nullptr || userGroup == nullptr)
        return false;
    const uid_t uid = user->pw_uid;
    const gid_t gid = userGroup->gr_gid;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                             ::setresuid(uid, uid, uid) == 0;
        ::_exit(dropped && body() ? 0 : 1);
    }
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs body unprivileged: as nobody when the tests run as root, else as the
// current user in this process.
inline bool runUnprivileged(const std::function<bool()>& body) {
    return ::geteuid() == 0 ? runAsOtherUser(body) : body();
}
