kv_fuzz(webpicks SOURCE fuzz_webpicks.cpp LIBS kv_web)
kv_fuzz(emailpicks SOURCE fuzz_emailpicks.cpp LIBS kv_web)
