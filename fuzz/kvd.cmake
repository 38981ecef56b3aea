kv_fuzz(kvd SOURCE fuzz_kvd.cpp LIBS kv_platform)
