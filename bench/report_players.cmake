# The report player order against the bubble sort it replaces, and the page selector of a long
# listing.
kv_bench(report_players
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/bench_report_players.cpp
        ${CMAKE_SOURCE_DIR}/tests/reports/ReportPlayersReference.cpp
    LIBS kv_reports)
target_include_directories(bench_report_players PRIVATE ${CMAKE_SOURCE_DIR}/tests/reports)
