kv_fuzz(privateprofile SOURCE fuzz_privateprofile.cpp LIBS kv_platform)
