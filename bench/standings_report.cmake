# The standings writer alone (rows already calculated): 10,000 players as HTML pages of 20 with
# navigation, and on paper.
kv_bench(standings_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_standings_report.cpp LIBS kv_reports)
