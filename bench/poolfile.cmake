kv_bench(poolfile SOURCES bench_poolfile.cpp LIBS kv_core)
