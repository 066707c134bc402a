#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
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

// The identity of nobody (group nogroup); none when the system lacks either.
struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
};

inline std::optional<UserIds> otherUserIds() {
    const passwd* user = ::getpwnam("nobody");
    const group* userGroup = ::getgrnam("nogroup");
    if (user == nullptr || userGroup == nullptr)
        return std::nullopt;
    return UserIds{user->pw_uid, userGroup->gr_gid};
}

// Turns this process into the user for good, without supplementary groups.
// Only system calls: fit for a child between fork and exec.
inline bool becomeUser(const UserIds& ids) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(ids.gid, ids.gid, ids.gid) == 0 &&
           ::setresuid(ids.uid, ids.uid, ids.uid) == 0;
}

// True when body ran as nobody and returned true. The child leaves through
// _exit, so nothing of the test process runs twice.
inline bool runAsOtherUser(const std::function<bool()>& body) {
    const std::optional<UserIds> ids = otherUserIds();
    if (!ids)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(becomeUser(*ids) && body() ? 0 : 1);
    int status = 0;
    pid_t waited = 0;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child process that takes a step as the user and then stays, keeping what
// the step opened (a lock it took), until the object goes; ok() tells whether
// the step succeeded. The child of a threaded test process may hang in any
// library that takes a lock another thread held at the fork: the step makes
// plain system calls only, on names prepared before (no Qt, no allocation).
class StayingAsUser {
public:
    StayingAsUser(const UserIds& ids, const std::function<bool()>& step) {
        int answered[2];
        int release[2];
        if (::pipe(answered) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(answered[0]);
            ::close(answered[1]);
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(release[1]);
            const char answer = becomeUser(ids) && step() ? '1' : '0';
            (void)!::write(answered[1], &answer, 1);
            char any = 0;
            (void)!::read(release[0], &any, 1);
            ::_exit(0);
        }
        ::close(answered[1]);
        ::close(release[0]);
        char answer = 0;
        ok_ = child_ > 0 && ::read(answered[0], &answer, 1) == 1 && answer == '1';
        ::close(answered[0]);
        release_ = release[1];
    }
    ~StayingAsUser() {
        ::close(release_);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    StayingAsUser(const StayingAsUser&) = delete;
    StayingAsUser& operator=(const StayingAsUser&) = delete;

    bool ok() const { return ok_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool ok_ = false;
};

// Runs body unprivileged: as nobody when the tests run as root, else as the
// current user in this process.
inline bool runUnprivileged(const std::function<bool()>& body) {
    return ::geteuid() == 0 ? runAsOtherUser(body) : body();
}
