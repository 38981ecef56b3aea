kv_fuzz(templates SOURCE fuzz_templates.cpp LIBS kv_core kv_setup)
