# Player scenarios: the fast engine against the straightforward calculation.
kv_bench(scenarios
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/bench_scenarios.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/ScenarioTestPools.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/ScenariosReference.cpp
    LIBS kv_scoring)
target_include_directories(bench_scenarios PRIVATE ${CMAKE_SOURCE_DIR}/tests/scoring)
