# The figures that have goals, printed beside them in one run. A figure of another subsystem
# joins with a goals_<name>.cpp that registers it (GoalFigures.h) and its libraries below.
kv_bench(goals
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/bench_goals.cpp
        ${CMAKE_CURRENT_LIST_DIR}/goals_scoring.cpp
        ${CMAKE_CURRENT_LIST_DIR}/goals_paper.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/StandingsFixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/ScenarioTestPools.cpp
    LIBS kv_scoring kv_bracketpages)
target_include_directories(bench_goals PRIVATE ${CMAKE_SOURCE_DIR}/tests/scoring ${CMAKE_CURRENT_LIST_DIR})
