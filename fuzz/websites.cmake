kv_fuzz(websites SOURCE fuzz_websites.cpp LIBS kv_board)
