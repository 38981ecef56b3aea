kv_fuzz(reply SOURCE fuzz_reply.cpp LIBS kv_web)
