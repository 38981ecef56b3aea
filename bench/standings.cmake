kv_bench(standings
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/bench_standings.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/StandingsFixture.cpp
        ${CMAKE_SOURCE_DIR}/tests/scoring/StandingsReference.cpp
    LIBS kv_scoring)
target_include_directories(bench_standings PRIVATE ${CMAKE_SOURCE_DIR}/tests/scoring)
