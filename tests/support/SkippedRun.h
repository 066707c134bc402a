#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string_view>

// A test program run with --skip-exit-code=N ends with N instead of success
// when every case it selected skipped (GTEST_SKIP), so that the ctest entry
// that runs it (SKIP_RETURN_CODE N) shows as skipped, never as passed.

// Takes --skip-exit-code=N out of the arguments: N, or 0 when not given.
inline int takeSkipExitCode(int& argc, char** argv) {
    constexpr std::string_view flag = "--skip-exit-code=";
    int code = 0;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i > 0 && argument.starts_with(flag)) {
            const std::string_view number = argument.substr(flag.size());
            std::from_chars(number.data(), number.data() + number.size(), code);
            continue;
        }
        argv[kept++] = argv[i];
    }
    for (int i = kept; i < argc; ++i)
        argv[i] = nullptr;
    argc = kept;
    return code;
}

// The program's exit code for RUN_ALL_TESTS's `result`.
inline int exitCodeOfRun(int result, int skipExitCode) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const bool allSkipped =
        unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count();
    return result == 0 && skipExitCode != 0 && allSkipped ? skipExitCode : result;
}
