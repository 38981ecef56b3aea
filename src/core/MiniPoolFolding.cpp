#include "core/MiniPoolFolding.h"

#include "core/BracketCodes.h"
#include "core/PairingsRecord.h"
#include "core/SeededPairings.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

void ClearTeam(PairingsRecord& p, int slot) {
    const std::size_t s = At(slot);
    p.TeamNames[s].Clear();
    p.TeamAbbreviations[s].Clear();
    p.TeamWins[s].Clear();
    p.TeamLosses[s].Clear();
    p.TeamTies[s].Clear();
    p.TeamSeeds[s] = 0;
}

// The pool's regional games (none for 4 and 2 teams) name their winners by folded position.
void Renumber(WinnerCodes& grid, int poolSize) {
    if (!IsMiniPoolSize(poolSize)) return;
    for (int g = PoolFirstGame(poolSize); g <= kLastRegionalGame; ++g)
        grid[At(g)] = static_cast<int16_t>(MapFoldedPosition(grid[At(g)], poolSize));
}

// The rows of the games before the first round of a pool of poolSize: games 1 to PoolFirstGame - 1
// for 32 teams and fewer, the semifinals included for 2 teams.
int LastGameBeforePool(int poolSize) {
    if (poolSize < 2 || poolSize > 32) return 0;
    if (poolSize <= 2) return kSemifinal2;
    if (poolSize <= 4) return kLastRegionalGame;
    if (poolSize <= 8) return 56;
    if (poolSize <= 16) return 48;
    return 32;
}

}  // namespace

void FoldBracketForMiniPool(PairingsRecord& pairings, int poolSize) {
    if (!IsMiniPoolSize(poolSize)) return;
    const PairingsRecord before = pairings;
    const auto& results = before.GameResults;
    if (poolSize == 2) {
        // Each compact slot takes the winner of its semifinal: side 0 the first region's champion.
        const auto take = [&](int compact, int semifinal, int firstRegionGame) {
            const int side = results[At(semifinal)];
            const int regionGame = side == 0 ? firstRegionGame : firstRegionGame + 1;
            const int w = results[At(regionGame)];
            const int regionFirstSlot = FirstSlotOfRegion(RegionOfGame(regionGame));
            if (w >= 0 && w <= 15 && regionFirstSlot + w != compact)
                CopyTeamToSlot(pairings, compact, regionFirstSlot + w, before);
        };
        take(1, kSemifinal1, 57);
        take(33, kSemifinal2, 59);
    } else {
        // The deciding games are the round before the pool's first: N games, N / 4 per region.
        const int first = PoolFirstGame(2 * poolSize);
        const int block = 64 / poolSize;
        const int perRegion = poolSize / kRegionCount;
        for (int g = first; g < first + poolSize; ++g) {
            const int region = (g - first) / perRegion + 1;
            const int p0 = block * ((g - first) % perRegion);
            const int w = results[At(g)];
            if (w > p0 && w <= p0 + block - 1)
                CopyTeamToSlot(pairings, SlotOfPosition(region, p0), SlotOfPosition(region, w), before);
        }
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!IsCompactSlot(poolSize, slot)) ClearTeam(pairings, slot);
    }
}

int MapFoldedPosition(int position, int poolSize) {
    if (!IsMiniPoolSize(poolSize)) return 0;
    if (position < 0 || position > 15) return position;
    const int block = poolSize >= 4 ? 64 / poolSize : 16;
    return position - position % block;
}

void FoldPlayerPicks(WinnerCodes& picks, int poolSize) {
    Renumber(picks, poolSize);
}

void FoldResults(PairingsRecord& pairings, SetupRecord& setup, int poolSize) {
    Renumber(pairings.GameResults, poolSize);
    Renumber(setup.DefaultPicks, poolSize);
}

void PresetByeResults(PairingsRecord& pairings, SetupRecord& setup, int poolSize) {
    const int last = LastGameBeforePool(poolSize);
    for (int g = 1; g <= last; ++g) {
        const auto code = static_cast<int16_t>(FoldedWinnerCode(g));
        pairings.GameResults[At(g)] = code;
        setup.DefaultPicks[At(g)] = code;
    }
}

void CopyResultsToPicks(const WinnerCodes& results, WinnerCodes& picks, int poolSize) {
    const int last = LastGameBeforePool(poolSize);
    for (int g = 1; g <= last; ++g) picks[At(g)] = results[At(g)];
}

void ResetPlayerPicks(const WinnerCodes& results, int poolSize, WinnerCodes& picks) {
    // Each board round before the pool's first one takes the results; the others start undecided.
    const int smallerThan[5] = {64, 32, 16, 8, 4};
    for (int g = 1; g <= kFinalGame; ++g) {
        const int round = BoardRoundOfGame(g);
        const bool beforePool = round <= 5 && poolSize < smallerThan[round - 1];
        picks[At(g)] = beforePool ? results[At(g)] : static_cast<int16_t>(UndecidedCode(g));
    }
    picks[At(kTieBreakerEntry)] = 0;
}

}  // namespace kv
