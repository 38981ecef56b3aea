/*
 * Fills a test pool's setup with fixed captions, region and round names and default picks, then
 * makes one player row per id, numbered from 1, whose picks are those defaults.
 */
#pragma once

#include "core/AppContext.h"

namespace kv::test {

// A pool of the given size whose players have every game open and no tie-breaker guess.
inline void SetUpPlayersPool(Pool& pool, int poolSize, const QStringList& ids) {
    pool.Setup.PoolSize = static_cast<int16_t>(poolSize);
    pool.Setup.PlayerIDCaption.Set("Player Name");
    pool.Setup.EntryStyle.Set("N");
    const char* regions[] = {"East", "West", "South", "Midwest"};
    for (int r = 0; r < 4; ++r) pool.Setup.RegionNames[static_cast<std::size_t>(r)].Set(regions[r]);
    pool.Setup.RoundNames[4].Set("Final Four");
    pool.Setup.RoundNames[5].Set("Championship");
    // Games 1 to 60 get 16, games 61 to 63 get 2 and game 64 gets 0. For example, g = 61 fails g
    // <= 60 but meets g <= 63, so slot 60 holds 2.
    for (int g = 1; g <= 64; ++g) pool.Setup.DefaultPicks[static_cast<std::size_t>(g - 1)] = g <= 60 ? 16 : (g <= 63 ? 2 : 0);
    PlayerTable& p = pool.Players;
    p.PlayerCount = static_cast<int>(ids.size());
    p.ResetPlayerArrays();
    // Rows run from 1 to PlayerCount, so row r takes ids[r - 1], and an empty list writes no rows.
    for (int row = 1; row <= p.PlayerCount; ++row) {
        p.PlayerID[row].Set(ids[row - 1]);
        p.Picks[row] = pool.Setup.DefaultPicks;
    }
}

}  // namespace kv::test
