kv_bench(webimport SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_webimport.cpp LIBS kv_web)
