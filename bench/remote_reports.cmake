# The players' program's reports: Player Scenarios after round 2 and Current Standings of a big pool.
kv_bench(remote_reports
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/bench_remote_reports.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/ScenarioTestPools.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/ScenariosReference.cpp
    LIBS kv_remote)
target_include_directories(bench_remote_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/scoring)
