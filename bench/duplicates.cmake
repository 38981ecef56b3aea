kv_bench(duplicates
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_duplicates.cpp
    LIBS kv_board)
target_include_directories(bench_duplicates PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
