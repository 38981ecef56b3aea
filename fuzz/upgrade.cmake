# One target per old layout: the bytes converted as a pool file of that version, and one old
# player record.
foreach(version 2 3 4 5 6)
    kv_fuzz(upgrade_v${version} SOURCE fuzz_upgrade.cpp LIBS kv_upgrade)
    target_compile_definitions(fuzz_upgrade_v${version} PRIVATE KV_UPGRADE_VERSION=${version})
endforeach()
kv_fuzz(upgrade_player_v6 SOURCE fuzz_upgrade_player.cpp LIBS kv_upgrade)
