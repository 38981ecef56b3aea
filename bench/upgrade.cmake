if(TARGET kv_upgrade)
    kv_bench(upgrade SOURCES bench_upgrade.cpp LIBS kv_upgrade)
endif()
