kv_fuzz(poolfile SOURCE fuzz_poolfile.cpp LIBS kv_core)
