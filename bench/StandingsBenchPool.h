#pragma once

#include <random>

#include "StandingsFixture.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::bench {

// A random bracket whose later picks follow its earlier ones.
inline WinnerGrid RandomBracket(std::mt19937& rng, const WinnerGrid& base) {
    WinnerGrid picks = base;
    for (int g = 1; g <= 63; ++g) {
        const int side = 1 + static_cast<int>(rng() % 2);
        if (g >= 61)
            picks[g - 1] = static_cast<int16_t>(side - 1);
        else if (g <= 32)
            picks[g - 1] = static_cast<int16_t>(test::ChalkCode(g, side));
        else
            picks[g - 1] = picks[FeedingGame(g, side) - 1];
    }
    return picks;
}

// 64 teams, seeds 1-16 in every region; standard points alone or with seed and underdog scoring,
// tie breakers counted during the tournament. Mid-tournament: the first two rounds are played.
inline Pool MakeStandingsBenchPool(int players, bool midTournament, bool allKinds) {
    Pool pool = test::MakeFixturePool(64);
    const int seeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    for (int slot = 1; slot <= 64; ++slot) test::SetTeam(pool, slot, "Team", seeds[(slot - 1) % 16]);
    test::SetFlag(pool.Setup.UseSeedScoring, allKinds ? "Y" : "N");
    test::SetFlag(pool.Setup.UseUnderdogScoring, allKinds ? "Y" : "N");
    pool.Setup.TieBreakTiming = 1;
    pool.Setup.TieBreakers = {2, 3, 8};
    std::mt19937 rng(2026);
    const WinnerGrid unplayed = test::ResultsGrid(pool);
    if (midTournament) {
        const WinnerGrid real = RandomBracket(rng, pool.Pairings.GameResults);
        for (int g = 1; g <= 48; ++g) pool.Pairings.GameResults[g - 1] = real[g - 1];
    }
    std::mt19937 same(1);
    const WinnerGrid sameBracket = RandomBracket(same, test::ResultsGrid(pool));
    for (int p = 0; p < players; ++p) {
        // At the start everyone picks the same bracket: every total and tie-break value is equal.
        const WinnerGrid picks = midTournament ? RandomBracket(rng, unplayed) : sameBracket;
        test::AddPlayer(pool, "Player", picks);
    }
    return pool;
}

}  // namespace kv::bench
