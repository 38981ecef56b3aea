#pragma once

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/ScoringServices.h"

namespace kv::test {

inline std::size_t At(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
}

// Decides every game of the board rounds `first` to `last` for the first side.
inline void DecideRounds(Pool& pool, int first, int last) {
    for (int round = first; round <= last; ++round) {
        for (int g = FirstGameOfBoardRound(round); g <= LastGameOfBoardRound(round); ++g)
            pool.Pairings.GameResults[At(g)] = static_cast<int16_t>(IsRegionalGame(g) ? PositionsOfGame(g).first : 0);
    }
}

// A new pool of template 7 (64 teams, no play-in game) brought to `size`, with its teams named
// "Team <slot>" and seeded 1 to 16 in each region.
inline void MakePool(AppContext& ctx, int size) {
    NewPool(ctx);
    ReadTemplate(ctx, 7);
    ApplyTemplate(ctx.pool);
    Pool& pool = ctx.pool;
    ResetBracketForSize(pool, size, 64, 0, size);
    pool.Setup.PoolSize = pool.Setup.SetupPoolSize = pool.Setup.TourneySize = static_cast<int16_t>(size);
    SetDefaultScoring(pool.Setup, 1);
    pool.Setup.TourneyName.Set("Office Pool");
    for (int s = 1; s <= 64; ++s) {
        pool.Pairings.TeamNames[At(s)].Set(QString("Team %1").arg(s));
        pool.Pairings.TeamSeeds[At(s)] = static_cast<int16_t>((s - 1) % 16 + 1);
    }
    ctx.files.RoundPointsEdit = pool.Setup.RoundPoints;
}

}  // namespace kv::test
