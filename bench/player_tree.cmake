kv_bench(player_tree
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_player_tree.cpp
    LIBS kv_board_ui)
