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

# sorvan_gtest(<target>)
# Registers a GoogleTest executable as one ctest test that runs all its cases
# in one process. Starting an instrumented test binary costs more than most
# of its cases, so one process per case made the run several times slower;
# pick cases by running the binary with --gtest_filter. The cases run in a
# new order each time (the seed is printed; --gtest_random_seed=N repeats it),
# so that a case that leaves a change behind for the next one is found.
function(sorvan_gtest target)
    add_test(NAME ${target} COMMAND ${target} --gtest_shuffle
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0")
endfunction()

# sorvan_test(<target> <folder> [LINKS <targets>...])
# One test executable of every .cpp inside <folder>, registered as one test.
function(sorvan_test target folder)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS})
    sorvan_gtest(${target})
endfunction()
