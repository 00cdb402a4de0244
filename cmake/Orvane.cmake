# Shared build rules: every subsystem folder is one static library made of the
# folder's .cpp files, with its *_test.cpp files built into one test program.

set(ORVANE_WARNINGS -Wall -Wextra -Werror)
# clang's -Wall warns of a member function that hides a virtual one of a base class, gcc's does
# not: the libraries ask gcc for it too, so the gcc build refuses what the clang fuzz build would.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(ORVANE_LIBRARY_WARNINGS ${ORVANE_WARNINGS} -Woverloaded-virtual)
else()
    set(ORVANE_LIBRARY_WARNINGS ${ORVANE_WARNINGS})
endif()

# What every test gets. Under ThreadSanitizer the suppressions keep out the libraries it cannot
# see into (FluidSynth's OpenMP pool), so a report always points at our own code.
# The whole-program runs on the real backend under Xvfb take up to some 250 s when the suite runs
# them beside the others on a loaded machine, so each test gets 600 s, as `./test.sh` asks of ctest.
# ThreadSanitizer makes the whole-program runs some five to fifteen times slower: 1800 s there.
if(ORVANE_TSAN)
    set(ORVANE_TEST_PROPERTIES TIMEOUT 1800)
else()
    set(ORVANE_TEST_PROPERTIES TIMEOUT 600)
endif()
# ORVANE_TSAN_TEST_OPTIONS adds to them: "halt_on_error=0 second_deadlock_stack=1 log_path=<folder>/tsan"
# keeps every test running past its first report and collects the reports of every process, the
# programs the whole-program tests start included, in that folder.
set(ORVANE_TSAN_TEST_OPTIONS "halt_on_error=1" CACHE STRING "ThreadSanitizer options of the tests beside the suppressions")
set(ORVANE_TSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/scripts/tsan.supp ${ORVANE_TSAN_TEST_OPTIONS}")
if(ORVANE_TSAN)
    list(APPEND ORVANE_TEST_PROPERTIES ENVIRONMENT "TSAN_OPTIONS=${ORVANE_TSAN_OPTIONS}")
endif()

# orvane_library(<target> [DEPS <targets>...] [TEST_DEPS <targets>...] [SUBDIRS <dirs>...])
function(orvane_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;SUBDIRS" ${ARGN})
    set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(dir ${ARG_SUBDIRS})
        list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    endforeach()
    file(GLOB all CONFIGURE_DEPENDS ${globs})
    set(sources ${all})
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    set(tests ${all})
    list(FILTER tests INCLUDE REGEX "_test\\.cpp$")

    if(NOT sources)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARIES ${target})

    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${ORVANE_LIBRARY_WARNINGS})
    if(ARG_DEPS)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()

    if(ORVANE_TESTS AND tests)
        add_executable(${target}_tests ${tests})
        target_compile_options(${target}_tests PRIVATE ${ORVANE_WARNINGS})
        # Fixtures beside the tests are found from the source tree, wherever the test runs.
        target_compile_definitions(${target}_tests PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} orvane_test_support GTest::gtest_main GTest::gmock)
        # The test framework's headers are parsed once per test program. Not under a compiler
        # launcher: ccache does not cache compiles that use a precompiled header.
        if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
            target_precompile_headers(${target}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
        endif()
        gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 120 PROPERTIES ${ORVANE_TEST_PROPERTIES})
    endif()
endfunction()
