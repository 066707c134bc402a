# Small helpers so that each subsystem folder only lists what it links.
# Sources are collected from the folder, so adding a unit needs no CMake edit.

# sorvan_library(<target> <folder> [LINKS <targets>...])
# A static library of every .cpp and .h directly inside <folder>.
function(sorvan_library target folder)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
         "${folder}/*.cpp" "${folder}/*.h")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${folder}")
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    # The folder names the library's layer for the layering check.
    set_target_properties(${target} PROPERTIES SORVAN_FOLDER "${folder}")
endfunction()

# sorvan_gtest(<target> [OTHER_USER_CASES <filter>])
# Registers a GoogleTest executable as one ctest test that runs all its cases
# in one process. Starting an instrumented test binary costs more than most
# of its cases, so one process per case made the run several times slower;
# pick cases by running the binary with --gtest_filter. The cases run in a
# new order each time (the seed is printed; --gtest_random_seed=N repeats it),
# so that a case that leaves a change behind for the next one is found.
# OTHER_USER_CASES names (a --gtest_filter pattern) the cases that only a run
# as root can, as another user of the machine or as the administrator: they
# run as an entry of their own, <target>_other_user, which ctest shows as
# Skipped when every one of them skipped (the test main ends such a run with
# the code --skip-exit-code gives, tests/support/SkippedRun.h); the main
# entry leaves them out.
function(sorvan_gtest target)
    cmake_parse_arguments(ARG "" "OTHER_USER_CASES" "" ${ARGN})
    set(environment "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0")
    set(filter "")
    if(ARG_OTHER_USER_CASES)
        set(filter "--gtest_filter=-${ARG_OTHER_USER_CASES}")
        add_test(NAME ${target}_other_user
            COMMAND ${target} --gtest_shuffle "--gtest_filter=${ARG_OTHER_USER_CASES}"
                    --skip-exit-code=77
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        set_tests_properties(${target}_other_user PROPERTIES
            ENVIRONMENT "${environment}" SKIP_RETURN_CODE 77)
    endif()
    add_test(NAME ${target} COMMAND ${target} --gtest_shuffle ${filter}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# sorvan_test(<target> <folder> [LINKS <targets>...] [OTHER_USER_CASES <filter>])
# One test executable of every .cpp inside <folder>, registered as one test
# (and the cases of another user as a second, see sorvan_gtest).
function(sorvan_test target folder)
    cmake_parse_arguments(ARG "" "OTHER_USER_CASES" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS})
    if(ARG_OTHER_USER_CASES)
        sorvan_gtest(${target} OTHER_USER_CASES "${ARG_OTHER_USER_CASES}")
    else()
        sorvan_gtest(${target})
    endif()
endfunction()
