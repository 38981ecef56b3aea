#pragma once

#include <array>
#include <cstddef>

namespace kv {

// The one encoding of the bracket that results, default picks and every player's picks share.
//
// GameNumber: games 1 to 63 on the 64-team layout. Board round 1 = games 1-32 (8 per region),
// 2 = 33-48 (4 per region), 3 = 49-56 (2 per region), 4 = regional finals 57-60 (one per region),
// 5 = semifinals 61 (regions 1 and 2) and 62 (regions 3 and 4), 6 = final 63. The k-th game of a
// round (k from 1) is fed by games 2k-1 and 2k of the round before; the winner of the first is
// side 1, of the second side 2.
//
// TeamSlot: 1 to 64, 16 per region; first-round game g pairs slots 2g-1 and 2g. A team's position
// in its region is (slot - 1) mod 16. Slot 65 stands for a team of the play-in game. A "slot
// index" is TeamSlot - 1 (0 to 63); slot index 64 means "no team".
//
// WinnerCode: a regional game's winner is its position 0-15 within the region (16 = undecided);
// a semifinal's or the final's winner is the side 0 or 1 (2 = undecided).
//
// A pool of N teams (PoolSize 64, 32, 16, 8, 4, 2) plays the last N-1 games, from game 65-N,
// which is board round 1 to 6. Its teams stand in the compact slots 1 + k * (64 / N), and every
// game before its first round is decided, in every grid, for the team of its block's compact slot.
//
// Everything here is arithmetic on numbers; functions return 0 for arguments outside their range.

// The array index of a one-based game number, team slot or round.
inline constexpr std::size_t At(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

inline constexpr int kGameCount = 63;
inline constexpr int kTieBreakerEntry = 64;  // entry 64 of a grid is the tie-breaker value, not a code
inline constexpr int kSlotCount = 64;
inline constexpr int kPlayInSlot = 65;
inline constexpr int kNoTeamIndex = 64;  // slot index of "no team"
inline constexpr int kRegionCount = 4;
inline constexpr int kSlotsPerRegion = 16;
inline constexpr int kRegionalUndecided = 16;
inline constexpr int kSideUndecided = 2;
inline constexpr int kLastRegionalGame = 60;
inline constexpr int kSemifinal1 = 61;
inline constexpr int kSemifinal2 = 62;
inline constexpr int kFinalGame = 63;
inline constexpr int kBoardRounds = 6;

// Games and board rounds.
bool IsValidGame(int game);
bool IsRegionalGame(int game);           // games 1-60
int UndecidedCode(int game);             // 16 for games 1-60, 2 for 61-63
bool IsDecidedCode(int game, int code);  // a winner code that names a team of that game's grid
int BoardRoundOfGame(int game);          // 1-6
int FirstGameOfBoardRound(int round);    // 1, 33, 49, 57, 61, 63
int LastGameOfBoardRound(int round);     // 32, 48, 56, 60, 62, 63
int GamesInBoardRound(int round);        // 32, 16, 8, 4, 2, 1
int GameIndexInRound(int game);          // 0-based index of the game within its board round
int RegionOfGame(int game);              // 1-4 for the regional games
int FeedingGame(int game, int side);     // the game whose winner is side 1 or 2 of game 33-63
int NextGame(int game);                  // the game that game 1-62 feeds
int SideInNextGame(int game);            // 1 or 2: the side of NextGame that game's winner takes

// The positions 0-15 within its region that a regional game's teams come from.
struct PositionRange {
    int first = 0;
    int count = 0;
    bool Contains(int position) const { return position >= first && position < first + count; }
};
PositionRange PositionsOfGame(int game);

// The regional game of the previous round from which position `position` reaches regional game
// `game` (33-60); 0 when the position does not belong to that game.
int FeederOfPosition(int game, int position);

// The first TeamSlot of a game's part of the bracket (the slot of side 1's first team).
int FirstSlotOfGame(int game);

// Slots and regions.
int RegionOfSlot(int slot);                    // slot 1-64
int PositionOfSlot(int slot);                  // 0-15 for slot 1-64, -1 otherwise
int SlotOfPosition(int region, int position);  // region 1-4, position 0-15
int FirstSlotOfRegion(int region);             // 1, 17, 33, 49

// Pool sizes and the folded layout.
bool IsValidPoolSize(int poolSize);       // 64, 32, 16, 8, 4 or 2
int PoolFirstBoardRound(int poolSize);    // 1 for 64 ... 6 for 2
int PoolFirstGame(int poolSize);          // 65 - N
bool IsPoolGame(int poolSize, int game);  // one of the last N-1 games
int CompactSlotSpacing(int poolSize);     // 64 / N
int CompactSlot(int poolSize, int k);     // 1 + k * (64 / N), k = 0 to N-1
bool IsCompactSlot(int poolSize, int slot);
// The two slots of the pool's first-round game j (j from 0 to N/2 - 1): 1 + 2sj and 1 + 2sj + s.
std::array<int, 2> PoolFirstRoundSlots(int poolSize, int j);
// The game number of the pool's first-round game holding `slot`; 0 when the slot is in none.
int PoolFirstRoundGameOfSlot(int poolSize, int slot);
// The code that a game before a pool's first round carries in every grid: the team of its
// block's compact slot (the first team of the game's part of the bracket) advances.
int FoldedWinnerCode(int game);

}  // namespace kv
