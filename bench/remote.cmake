# The players' program: reloading a large pool copy and numbering a network entry.
kv_bench(remote SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_remote.cpp LIBS kv_remote)
target_include_directories(bench_remote PRIVATE ${CMAKE_CURRENT_LIST_DIR})
