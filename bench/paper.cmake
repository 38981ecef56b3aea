kv_bench(paper SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_paper.cpp LIBS kv_platform Qt6::Gui)
