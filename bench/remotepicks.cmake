kv_bench(remotepicks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_remotepicks.cpp LIBS kv_web)
