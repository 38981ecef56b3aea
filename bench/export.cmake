# Export records and file: 10,000 players' picks of 100 fields each, delimited and XML; the Player
# Picks report of 10,000 players (every field: 65) exported through the runner, page-less against
# page-keeping layout.
kv_bench(export SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_export.cpp LIBS kv_reports kv_bracketpages)
