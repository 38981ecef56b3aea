kv_fuzz(history SOURCE fuzz_history.cpp LIBS kv_core)
