kv_fuzz(remotepicks SOURCE fuzz_remotepicks.cpp LIBS kv_core)
