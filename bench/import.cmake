# Importing players from another pool: 10,000 matching players, and the list read against the
# restart-on-growth read.
kv_bench(import SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp LIBS kv_board)
