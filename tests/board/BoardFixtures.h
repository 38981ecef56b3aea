#pragma once

#include <QString>

#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::test {

// A pool of `size` teams laid out as a folded pool is: teams in the compact slots, every game
// before the pool's first round decided for its compact slot's team in every grid, the rest
// undecided. Team names "T<slot>", seeds 1-16 in region order, tie breaker "total points".
inline void MakeBoardPool(Pool& pool, int size, int players = 0) {
    pool = Pool{};
    pool.Setup.PoolSize = static_cast<int16_t>(size);
    pool.Setup.RoundNames[6].Set("Champion");
    pool.Setup.TieBreakers = {1, 0, 0};
    pool.Setup.PlayerIDCaption.Set("Name Last,First");
    pool.Setup.TourneyName.Set("2026 Tournament");
    const int spacing = 64 / size;
    for (int k = 0; k < size; ++k) {
        const int slot = CompactSlot(size, k);
        pool.Pairings.TeamNames[slot - 1].Set(QString("T%1").arg(slot));
        pool.Pairings.TeamSeeds[slot - 1] = static_cast<int16_t>(((slot - 1) % 16) / spacing + 1);
    }
    for (int g = 1; g <= 63; ++g) {
        const int code = IsPoolGame(size, g) ? UndecidedCode(g) : FoldedWinnerCode(g);
        pool.Pairings.GameResults[g - 1] = static_cast<int16_t>(code);
        pool.Setup.DefaultPicks[g - 1] = static_cast<int16_t>(code);
    }
    pool.Pairings.GameResults[63] = 0;
    pool.Setup.DefaultPicks[63] = 0;
    pool.Players.PlayerCount = players;
    pool.Players.ResizePlayerArrays();
    for (int n = 1; n <= players; ++n) {
        pool.Players.PlayerID[n].Set(QString("Player %1").arg(n));
        pool.Players.Picks[n] = pool.Setup.DefaultPicks;
    }
}

// Decides game g of a grid for the team at `position` (regional games) or side (61-63), and
// every earlier game on that team's path, the way clicks along the path would.
inline void Advance(std::array<int16_t, 64>& grid, int game, int code) {
    grid[game - 1] = static_cast<int16_t>(code);
    if (game <= 32 || game > 60) return;
    const int feeder = FeederOfPosition(game, code);
    if (feeder) Advance(grid, feeder, code);
}

}  // namespace kv::test
