kv_fuzz(pairingsfile SOURCE fuzz_pairingsfile.cpp LIBS kv_setup)
