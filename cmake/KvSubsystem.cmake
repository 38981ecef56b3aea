# kv_subsystem(<name> [DEPS libs...] [UI_DEPS libs...])
#
# Builds the folder's logic sources (*.cpp beside this CMakeLists.txt) as kv_<name>
# and, when a ui/ folder exists, its windows as kv_<name>_ui. Logic links Qt Core and
# Gui only, so a widget header included from logic fails to compile.
function(kv_subsystem name)
    cmake_parse_arguments(KV "" "" "DEPS;UI_DEPS" ${ARGN})
    file(GLOB logic_sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER logic_sources INCLUDE REGEX "\\.cpp$")
    if(logic_sources)
        file(GLOB logic_sources CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
        add_library(kv_${name} STATIC ${logic_sources})
        target_include_directories(kv_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
        target_link_libraries(kv_${name} PUBLIC Qt6::Core Qt6::Gui ${KV_DEPS})
    else()
        # A folder without code yet: its headers (if any) and dependencies still carry through.
        add_library(kv_${name} INTERFACE)
        target_include_directories(kv_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
        target_link_libraries(kv_${name} INTERFACE Qt6::Core Qt6::Gui ${KV_DEPS})
    endif()

    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/ui")
        file(GLOB ui_sources CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h"
             "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc")
        set(ui_cpp ${ui_sources})
        list(FILTER ui_cpp INCLUDE REGEX "\\.cpp$")
    endif()
    if(ui_cpp)
        add_library(kv_${name}_ui STATIC ${ui_sources})
        target_link_libraries(kv_${name}_ui PUBLIC kv_${name} Qt6::Widgets ${KV_UI_DEPS})
    endif()
endfunction()

# Every test entry runs through the guard, which leaves no process and no temporary file of the
# entry behind, however the entry ends (ctest's kill at its limit included).
set(KV_TEST_GUARD /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tests/scripts/guard.py")

# kv_test(<subsystem> [LIBS libs...] [TIMEOUT seconds] [PART <name> <gtest filter>]...):
# tests/<subsystem>/*.cpp as test_<subsystem>, one test entry, or one entry a part (test_<subsystem>_<name>,
# the cases the filter takes) and test_<subsystem> for the cases no part takes: parts run at once on
# machines with cores to spare, each within its limit. TIMEOUT: the limit of each entry (500 s without).
# A limit is four times, at least, the longest an entry took with ctest -j8 beside 24 busy processes
# on 8 cores and run alone held to a fifth of one core (the longest of those where no TIMEOUT is
# given: test_scoring, 121 s at a fifth of a core). The sanitizers' build takes up
# to three times as long an entry (test_scoring: 30 s against 10 s, beside other work).
function(kv_test name)
    cmake_parse_arguments(KV "" "TIMEOUT" "LIBS;PART" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(cpp_sources ${test_sources})
    list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
    if(NOT cpp_sources)
        return()
    endif()
    if(NOT KV_TIMEOUT)
        set(KV_TIMEOUT 500)
    endif()
    if(KV_SANITIZE)
        math(EXPR KV_TIMEOUT "${KV_TIMEOUT} * 3")
    endif()
    add_executable(test_${name} ${test_sources})
    target_link_libraries(test_${name} PRIVATE kv_testsupport ${KV_LIBS} GTest::gtest GTest::gmock)
    set(others "")
    while(KV_PART)
        list(POP_FRONT KV_PART part filter)
        kv_test_entry(test_${name}_${part} test_${name} ${KV_TIMEOUT} "--gtest_filter=${filter}")
        string(APPEND others ":${filter}")
    endwhile()
    if(others)
        string(SUBSTRING "${others}" 1 -1 others)
        kv_test_entry(test_${name} test_${name} ${KV_TIMEOUT} "--gtest_filter=-${others}")
    else()
        kv_test_entry(test_${name} test_${name} ${KV_TIMEOUT})
    endif()
endfunction()

# kv_test_entry(<entry> <test program> <timeout> [arguments...]): a test entry that runs a test program
# of GoogleTest and leaves its results in test-results/<entry>.xml of the build folder, where
# scripts/run-tests reads which cases were skipped and why. CUPS's administration tools, which the
# tests' own print system needs, are in /usr/sbin, on no ordinary user's PATH.
function(kv_test_entry entry program timeout)
    add_test(NAME ${entry} COMMAND ${KV_TEST_GUARD} $<TARGET_FILE:${program}> ${ARGN})
    set_tests_properties(${entry} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_DATA_DIR=${CMAKE_SOURCE_DIR}/data;GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${entry}.xml"
        ENVIRONMENT_MODIFICATION "PATH=path_list_append:/usr/sbin;PATH=path_list_append:/sbin"
        TIMEOUT ${timeout})
endfunction()
