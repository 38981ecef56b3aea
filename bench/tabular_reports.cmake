# The player listing (20 a page) and the player summary (20 players a page) for 10,000 players as
# HTML pages, and the player summary on paper.
kv_bench(tabular_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tabular_reports.cpp LIBS kv_reports)
