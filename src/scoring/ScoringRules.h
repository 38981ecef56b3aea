#pragma once

#include <QString>

#include "core/BracketState.h"
#include "core/ScoringServices.h"

namespace kv {

struct Pool;
struct PairingsRecord;
struct SetupRecord;
struct TeamLookupBuffers;

// What the pool's scoring settings mean. The standings engine applies these rules; the options
// windows and the setup wizard edit the settings they read.
//
// Absolute rounds: every per-round setting (RoundPoints, UnderdogRoundPoints, SeedPliers) is kept
// on the 64-team scale, rounds 1 (games 1-32) to 6 (the final), index [round - 1]. A pool of N
// teams plays absolute rounds 7 - log2(N) to 6; the games before them keep fixed decided results
// and never earn points.
//
// Seeds: a stored seed of 0 means "no seed" and every scoring computation reads it as 999
// (kNoSeed). 999 takes part in comparisons as a number, so an unseeded team is the underdog
// against any seeded team, but seed scoring gives no points for it.

inline constexpr int kNoSeed = 999;

// --- Absolute rounds ---------------------------------------------------------------------------

// The absolute round 1-6 of a game 1-63 (0 for anything else).
int AbsoluteRoundOfGame(int game);
// The pool's first absolute round: 1 for 64 teams ... 6 for 2; 0 for any other size.
int FirstAbsoluteRound(int poolSize);
// The number of rounds the pool lacks: 0 for 64 ... 5 for 2; -1 for any other size.
int RoundOffset(int poolSize);
// True when absolute round `round` is played by a pool of that size.
bool IsRoundInPool(int poolSize, int round);

// --- Seeds ---------------------------------------------------------------------------------------

// The seed of TeamSlot `slot` (1-64) as scoring reads it: the stored seed, or 999 when it is 0.
// The play-in slot 65, and any slot outside 1-65, read as 999.
int ScoringSeed(const PairingsRecord& pairings, int slot);
// In a matchup the team with the larger seed is the underdog; equal seeds give no underdog.
inline bool IsUnderdogSeed(int seed, int otherSeed) {
    return seed > otherSeed;
}

// --- Points of one correct (or still possible) pick ----------------------------------------------

// Standard points of a pick in absolute round `round`: RoundPoints[round], or 0 when
// UseStandardScoring is not "Y" or the round is outside 1-6.
int StandardPointsForPick(const SetupRecord& setup, int round);

// Seed points of a pick of a team with seed `seed` in absolute round `round`, by
// SeedScoringMethod: 0 "Seed#" s, 1 "Seed# x Round#" s x SeedPliers[r], 2 "Seed# + Round#"
// s + SeedPliers[r], 3 "Seed# x Pts/Round" s x RoundPoints[r], 4 "Seed# + Pts/Round"
// s + RoundPoints[r]. 0 when UseSeedScoring is not "Y", the seed is 999, the method is outside 0-4
// or (for methods 1-4) the round is outside 1-6.
int SeedPointsForPick(const SetupRecord& setup, int seed, int round);

// Whether a pick is an underdog pick that earns underdog points: UseUnderdogScoring is "Y", the
// real game's underdog side `gameUnderdog` ('1', '2', '3' = either side can still be, 'N' none) is
// not 'N', the pick's side `pickUnderdog` in the player's predicted matchup is '1' or '2', and the
// two agree (or the game side is '3').
bool UnderdogPickQualifies(const SetupRecord& setup, char gameUnderdog, char pickUnderdog);

// Underdog points of a qualifying pick in absolute round `round`: UnderdogMethod "R" earns
// UnderdogRoundPoints[round]; any other method earns a seed difference: UnderdogSeedSource "G"
// (the choice "Seed Scoring using Actual Game Seeds") `gameMargin`, the real game's difference or,
// while the game is undecided, the largest still possible for the pick's side; any other source
// ("P") `pickMargin`, the picked team's seed minus the other team's of the player's predicted
// matchup.
int UnderdogPointsForPick(const SetupRecord& setup, int round, int pickMargin, int gameMargin);

// --- Shared lookups ------------------------------------------------------------------------------

// The champion pick of player `player` (1 to PlayerCount): its team name goes into
// buffers.TeamNameBuffer and its SlotPickCounts entry goes up by one (LoadRegionTeam). A final
// pick of 2 (undecided), or a player index outside the table, leaves "none" and counts nothing.
void GetChampionPick(const Pool& pool, int player, TeamLookupBuffers& buffers);

}  // namespace kv
