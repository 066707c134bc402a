#pragma once

#include "OtherUser.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A part of a test run by another user of the machine, a real one: a new run
// of this test program, limited to one child test, that becomes the user
// (any uid and gid, with or without an account) before it acts, so no thread
// or lock of the test process is copied into it. Only a test running as root
// starts one.

// The environment variable that makes a run of a test program such a child:
// "UID GID ARGUMENT".
inline constexpr const char* userChildVariable = "SORVAN_USER_CHILD";

// Runs this test program limited to `childTest` as the user `uid` (group
// `gid`), passing it `argument` (no line break); true when the child test
// passed. Its failures are told in this run's output.
inline bool runUserChild(uid_t uid, gid_t gid, const std::string& childTest,
                         const std::string& argument) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + childTest;
    const std::string variable = std::string(userChildVariable) + '=' + std::to_string(uid) + ' ' +
                                 std::to_string(gid) + ' ' + argument;
    // Without GTEST_OUTPUT: the user may not write where the results of this
    // run go, and a child that cannot open its report aborts.
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).rfind("GTEST_OUTPUT=", 0) != 0)
            environment.push_back(*entry);
    }
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    // Only its failures are reported.
    char brief[] = "--gtest_brief=1";
    char* arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), brief,
                         nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In a child of runUserChild: the argument, once this process is the user;
// none when this run is no such child. A child that cannot become the user
// fails.
inline std::optional<std::string> userChildArgument() {
    const char* value = std::getenv(userChildVariable);
    if (value == nullptr)
        return std::nullopt;
    std::istringstream fields(value);
    UserIds ids;
    fields >> ids.uid >> ids.gid;
    fields.get();
    std::string argument;
    std::getline(fields, argument);
    if (!becomeUser(ids)) {
        ADD_FAILURE() << "cannot become user " << ids.uid;
        return std::nullopt;
    }
    return argument;
}
