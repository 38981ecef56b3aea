# FTP uploads of many report pages: one connection for all files against one per file.
kv_bench(upload SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_upload.cpp ${CMAKE_SOURCE_DIR}/tests/support/LoopbackServer.cpp
         LIBS kv_web)
target_include_directories(bench_upload PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_upload PRIVATE KV_TEST_SERVERS="${CMAKE_SOURCE_DIR}/tests/support/servers")
