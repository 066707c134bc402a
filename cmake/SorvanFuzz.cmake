# The functions behind the fuzz registration table (cmake/FuzzHarnesses.cmake).
#
# sorvan_fuzz_group(GROUP SOURCES ... [INCLUDES ...] LINKS ...)
#   The sources of a group's target functions, compiled once into the library
#   sorvan_fuzz_targets_GROUP with the include folders and libraries they
#   need. A group whose libraries this build does not make (the program's
#   without SORVAN_BUILD_APP) is left out with its harnesses.
# sorvan_fuzz(HARNESS GROUP FUNCTION SEEDS [INIT FUNCTION] [MORE_SEEDS ...])
#   One harness: with SORVAN_FUZZ the libFuzzer executable HARNESS, from one
#   generated source calling FUNCTION (and INIT once, before the first input);
#   with the tests the ctest HARNESS_seeds, which replays the seed folder
#   SEEDS (and MORE_SEEDS, inputs longer than the fuzzer's length limit)
#   through the same function. Folders are relative to the source tree.
# sorvan_fuzz_replays()
#   After the table: one replay executable per group, fuzz_replay_GROUP.

set(SORVAN_FUZZ_TEMPLATES "${CMAKE_CURRENT_LIST_DIR}/fuzz")

function(sorvan_fuzz_group group)
    cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;LINKS" ${ARGN})
    foreach(library IN LISTS ARG_LINKS)
        if(NOT TARGET ${library})
            return()
        endif()
    endforeach()
    list(TRANSFORM ARG_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/")
    list(TRANSFORM ARG_INCLUDES PREPEND "${PROJECT_SOURCE_DIR}/")
    set(library sorvan_fuzz_targets_${group})
    add_library(${library} STATIC ${ARG_SOURCES})
    target_include_directories(${library} PUBLIC ${ARG_INCLUDES})
    target_link_libraries(${library} PUBLIC ${ARG_LINKS})
    # The layering check judges the library by the folder of its sources.
    list(GET ARG_SOURCES 0 first)
    get_filename_component(folder "${first}" DIRECTORY)
    # Each harness source keeps its own small helpers, so a unity build does not
    # merge them.
    set_target_properties(${library} PROPERTIES AUTOMOC OFF SORVAN_FOLDER "${folder}"
                                                UNITY_BUILD OFF)
    if(SORVAN_FUZZ)
        target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    set_property(GLOBAL APPEND PROPERTY SORVAN_FUZZ_GROUPS ${group})
endfunction()

function(sorvan_fuzz harness group function seeds)
    cmake_parse_arguments(ARG "" "INIT" "MORE_SEEDS" ${ARGN})
    if(NOT TARGET sorvan_fuzz_targets_${group})
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY SORVAN_FUZZ_HARNESSES_${group}
        "${harness}|${function}|${ARG_INIT}")
    if(SORVAN_FUZZ)
        set(SORVAN_FUZZ_HARNESS ${harness})
        set(SORVAN_FUZZ_FUNCTION ${function})
        set(SORVAN_FUZZ_INIT_DECLARATION "")
        set(SORVAN_FUZZ_INIT_CALL "")
        if(ARG_INIT)
            set(SORVAN_FUZZ_INIT_DECLARATION "void ${ARG_INIT}(int* argc, char*** argv);\n")
            set(SORVAN_FUZZ_INIT_CALL "${ARG_INIT}(argc, argv);")
        endif()
        set(source "${CMAKE_BINARY_DIR}/fuzz/${harness}.cpp")
        configure_file("${SORVAN_FUZZ_TEMPLATES}/Harness.cpp.in" "${source}" @ONLY)
        add_executable(${harness} "${source}")
        target_link_libraries(${harness} PRIVATE sorvan_fuzz_targets_${group})
        target_compile_options(${harness} PRIVATE -fsanitize=fuzzer)
        target_link_options(${harness} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${harness} PROPERTIES AUTOMOC OFF)
    endif()
    if(SORVAN_BUILD_TESTS)
        set(folders "${PROJECT_SOURCE_DIR}/${seeds}")
        foreach(folder IN LISTS ARG_MORE_SEEDS)
            list(APPEND folders "${PROJECT_SOURCE_DIR}/${folder}")
        endforeach()
        add_test(NAME ${harness}_seeds COMMAND fuzz_replay_${group} ${harness} ${folders})
        set_tests_properties(${harness}_seeds PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0")
    endif()
endfunction()

function(sorvan_fuzz_replays)
    if(NOT SORVAN_BUILD_TESTS)
        return()
    endif()
    get_property(groups GLOBAL PROPERTY SORVAN_FUZZ_GROUPS)
    foreach(group IN LISTS groups)
        get_property(harnesses GLOBAL PROPERTY SORVAN_FUZZ_HARNESSES_${group})
        set(declarations "")
        set(rows "")
        foreach(row IN LISTS harnesses)
            string(REPLACE "|" ";" fields "${row}")
            list(GET fields 0 harness)
            list(GET fields 1 function)
            list(GET fields 2 init)
            string(APPEND declarations
                "int ${function}(const std::uint8_t* data, std::size_t size);\n")
            if(init)
                string(APPEND declarations "void ${init}(int* argc, char*** argv);\n")
            else()
                set(init nullptr)
            endif()
            string(APPEND rows "    {\"${harness}\", ${function}, ${init}},\n")
        endforeach()
        list(LENGTH harnesses count)
        set(source "${CMAKE_BINARY_DIR}/fuzz/Replay_${group}.cpp")
        file(CONFIGURE OUTPUT "${source}" @ONLY CONTENT
"// The harnesses of the fuzz group ${group}, generated from the registration
// table cmake/FuzzHarnesses.cmake.
#include \"FuzzHarness.h\"

${declarations}
const FuzzHarness FuzzHarnesses[] = {
${rows}};
const std::size_t FuzzHarnessCount = ${count};
")
        add_executable(fuzz_replay_${group} "${source}" "${SORVAN_FUZZ_TEMPLATES}/ReplayMain.cpp")
        target_include_directories(fuzz_replay_${group} PRIVATE "${SORVAN_FUZZ_TEMPLATES}")
        target_link_libraries(fuzz_replay_${group} PRIVATE sorvan_fuzz_targets_${group})
        set_target_properties(fuzz_replay_${group} PROPERTIES AUTOMOC OFF)
    endforeach()
endfunction()
