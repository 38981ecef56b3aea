#pragma once

#include <array>
#include <cstdint>

namespace kv {

struct PairingsRecord;
struct SetupRecord;

// A pool of fewer than 64 teams keeps its bracket in the 64-team layout, folded: each team stands
// in the compact slot of its block (1 + k * 64 / N) and every game before the pool's first round
// is won by that slot's team. These operations fold a bracket in progress into that layout and
// bring results, default picks and picks into line with it. The mini pools of the setup wizard
// use FoldBracketForMiniPool; the upgrade of older pool files (which kept a smaller pool's teams
// unfolded) uses PresetByeResults, FoldResults, CopyResultsToPicks, FoldPlayerPicks and
// ResetPlayerPicks. A grid is 64 entries: [g - 1] is game g's winner code, [63] the tie breaker.
//
// Calling order: FoldBracketForMiniPool once, while the results still name the old positions;
// then the results before the pool's first round are preset (ResetBracketForSize or
// PresetByeResults) and the pool's own games reset or renumbered (FoldResults); picks last.

using WinnerCodes = std::array<int16_t, 64>;

// The five sizes a bracket folds into.
constexpr bool IsMiniPoolSize(int poolSize) {
    return poolSize == 32 || poolSize == 16 || poolSize == 8 || poolSize == 4 || poolSize == 2;
}

// Moves each block's winner (by the results of the block's deciding game) with its name,
// abbreviation, wins, losses, ties and seed into the block's compact slot, then empties every
// other slot. An undecided deciding game keeps the compact slot's own team. Results, scores, the
// play-in teams and their winner stay as they are. Any other size changes nothing.
void FoldBracketForMiniPool(PairingsRecord& pairings, int poolSize);

// A regional position (0-15) as the folded layout names it: the first position of its block of
// 64 / N positions. 16 (undecided) and a block's first position come back unchanged; any pool
// size but 32, 16, 8, 4 and 2 gives 0.
int MapFoldedPosition(int position, int poolSize);

// Renumbers the winners of the pool's regional games (32: games 33-60, 16: 49-60, 8: 57-60;
// none for 4 and 2) by MapFoldedPosition, in one grid or in the results and the default picks.
void FoldPlayerPicks(WinnerCodes& picks, int poolSize);
void FoldResults(PairingsRecord& pairings, SetupRecord& setup, int poolSize);

// Writes the folded layout's winners into the results and default picks of every game before the
// pool's first round (games 1-32 for 32 and fewer teams, 33-48 for 16 and fewer, 49-56, 57-60,
// and the semifinals for 2 teams). The final and the tie breakers are left alone; 64 teams (and
// any size below 2) write nothing.
void PresetByeResults(PairingsRecord& pairings, SetupRecord& setup, int poolSize);

// Copies the results of the games before the pool's first round into picks, the semifinals
// included for 2 teams (so that the final's sides resolve through the player's own picks).
void CopyResultsToPicks(const WinnerCodes& results, WinnerCodes& picks, int poolSize);

// Picks for a fresh start in a pool of poolSize: the games before the pool's first round equal
// the results, the pool's own games are undecided, the tie-breaker guess 0.
void ResetPlayerPicks(const WinnerCodes& results, int poolSize, WinnerCodes& picks);

}  // namespace kv
