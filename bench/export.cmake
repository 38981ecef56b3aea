# Export records and file: 10,000 players' picks of 100 fields each, delimited and XML.
kv_bench(export SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_export.cpp LIBS kv_reports)
