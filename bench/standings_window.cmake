kv_bench(standings_window
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_standings_window.cpp
    LIBS kv_scoring_ui)
