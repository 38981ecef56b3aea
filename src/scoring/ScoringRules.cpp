/*
 * Turns the pool's scoring settings into numbers: which absolute rounds a pool of a given size
 * plays, a team slot's seed as scoring reads it, and the standard, seed and underdog points of one
 * pick. Each function reads the SetupRecord directly and keeps no state of its own.
 * GetChampionPick follows one player's final, semifinal and regional-final picks back to a team
 * name.
 */
#include "scoring/ScoringRules.h"

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/BracketState.h"
#include "core/PairingsRecord.h"
#include "core/Pool.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

bool IsAbsoluteRound(int round) {
    return round >= 1 && round <= kBoardRounds;
}

}  // namespace

int AbsoluteRoundOfGame(int game) {
    return BoardRoundOfGame(game);
}

int FirstAbsoluteRound(int poolSize) {
    return PoolFirstBoardRound(poolSize);
}

int RoundOffset(int poolSize) {
    const int first = PoolFirstBoardRound(poolSize);
    // A 16-team pool first plays absolute round 3 (7 - log2 16), so it lacks 2 rounds.
    return first ? first - 1 : -1;
}

bool IsRoundInPool(int poolSize, int round) {
    const int first = PoolFirstBoardRound(poolSize);
    return first && IsAbsoluteRound(round) && round >= first;
}

int ScoringSeed(const PairingsRecord& pairings, int slot) {
    if (slot < 1 || slot > kSlotCount) return kNoSeed;
    const int seed = pairings.TeamSeeds[slot - 1];
    return seed == 0 ? kNoSeed : seed;
}

int StandardPointsForPick(const SetupRecord& setup, int round) {
    if (!setup.UseStandardScoring.Is("Y") || !IsAbsoluteRound(round)) return 0;
    return setup.RoundPoints[round - 1];
}

int SeedPointsForPick(const SetupRecord& setup, int seed, int round) {
    if (!setup.UseSeedScoring.Is("Y") || seed == kNoSeed) return 0;
    const int method = setup.SeedScoringMethod;
    // Method 0 pays the bare seed in any round, so it is checked before the round check that
    // methods 1-4 need to index their per-round tables.
    if (method == 0) return seed;
    if (!IsAbsoluteRound(round)) return 0;
    switch (method) {
        case 1:
            // E.g. a seed-12 pick in round 3 with SeedPliers[2] = 2 earns 24 here and 14 under
            // method 2.
            return seed * setup.SeedPliers[round - 1];
        case 2:
            return seed + setup.SeedPliers[round - 1];
        case 3:
            return seed * setup.RoundPoints[round - 1];
        case 4:
            return seed + setup.RoundPoints[round - 1];
        default:
            return 0;
    }
}

bool UnderdogPickQualifies(const SetupRecord& setup, char gameUnderdog, char pickUnderdog) {
    if (!setup.UseUnderdogScoring.Is("Y")) return false;
    if (gameUnderdog == 'N' || (pickUnderdog != '1' && pickUnderdog != '2')) return false;
    return gameUnderdog == pickUnderdog || gameUnderdog == '3';
}

int UnderdogPointsForPick(const SetupRecord& setup, int round, int pickMargin, int gameMargin) {
    if (setup.UnderdogMethod.Is("R")) return IsAbsoluteRound(round) ? setup.UnderdogRoundPoints[round - 1] : 0;
    return setup.UnderdogSeedSource.Is("G") ? gameMargin : pickMargin;
}

void GetChampionPick(const Pool& pool, int player, TeamLookupBuffers& buffers) {
    buffers.TeamNameBuffer.SetBytes("none");
    if (player < 1 || player > pool.Players.PlayerCount || player > pool.Players.Rows()) return;
    const auto& picks = pool.Players.Picks[player];
    const int finalPick = picks[kFinalGame - 1];
    if (finalPick == kSideUndecided) return;
    // A final pick of 0 leads to semifinal 1 (game 61), any other value to semifinal 2. That
    // semifinal's pick of 0 leads to its first regional final (57 or 59), any other value to the
    // second (58 or 60), and that game's regional code names the team.
    const int semifinal = finalPick == 0 ? kSemifinal1 : kSemifinal2;
    const bool firstSide = picks[semifinal - 1] == 0;
    const int regionalFinal = semifinal == kSemifinal1 ? (firstSide ? 57 : 58) : (firstSide ? 59 : 60);
    LoadRegionTeam(pool.Pairings, RegionOfGame(regionalFinal), picks[regionalFinal - 1], buffers);
}

}  // namespace kv
