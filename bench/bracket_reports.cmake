# Player picks of 1,000 players with game points: laid out on paper, written as PDF, and written
# as 1,000 web pages with their page selector.
kv_bench(bracket_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_bracket_reports.cpp LIBS kv_bracketpages)
target_include_directories(bench_bracket_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR})
