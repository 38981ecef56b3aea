#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

#include "core/BracketCodes.h"
#include "core/FixedText.h"

namespace kv {

struct Pool;
struct PairingsRecord;
struct PlayInTeamFields;
struct SetupRecord;

// Lookups on the open pool's bracket: resolving winner codes to teams, writing a winner into the
// grids, and the captions and short game names that reports and exports print. Every function
// reads only what it is given; nothing here shows a message.

// BracketArea, the area argument of SlotOfPick: in which region or grid a winner code resolves.
inline constexpr int kAreaRegion1 = 1;  // areas 1-4: a regional game of region 1-4
inline constexpr int kAreaRegion4 = 4;
inline constexpr int kAreaPicksSemifinal1 = 5;  // 5, 6, 7: games 61, 62, 63 of the selected player's picks
inline constexpr int kAreaPicksSemifinal2 = 6;
inline constexpr int kAreaPicksFinal = 7;
inline constexpr int kAreaResultsSemifinal1 = 8;  // 8, 9, 10: games 61, 62, 63 of GameResults
inline constexpr int kAreaResultsSemifinal2 = 9;
inline constexpr int kAreaResultsFinal = 10;
inline constexpr int kAreaDefaultSemifinal1 = 11;  // 11, 12, 13: games 61, 62, 63 of DefaultPicks
inline constexpr int kAreaDefaultSemifinal2 = 12;
inline constexpr int kAreaDefaultFinal = 13;

// The targets of SetGameWinner.
inline constexpr int kWinnerAllGrids = 1;
inline constexpr int kWinnerResults = 2;
inline constexpr int kWinnerDefaultPicks = 3;
inline constexpr int kWinnerPlayers = 4;

// GameCodes: the short name of each game of the pool as report columns head it, [g - 1] for game
// g ("R" round "G" game, counted from the pool's own first round), blank for games outside the
// pool; [63] is "Tie".
using GameCodes = std::array<FixedText<5>, 64>;

// The last lookups' results and the champion counts. Callers that look teams up in series
// (standings, reports) own one and clear the counts first.
struct TeamLookupBuffers {
    FixedText<20> TeamNameBuffer;  // the name last found by LoadRegionTeam (or "none")
    FixedText<20> SlotNameBuffer;  // the name last copied by LoadTeamName
    // [slot - 1] for TeamSlot 1-64: how often LoadRegionTeam looked that team up.
    std::array<int32_t, 64> SlotPickCounts{};

    void ClearSlotPickCounts() { SlotPickCounts.fill(0); }
};

// Fills the game codes for a pool of `poolSize` teams; any other size leaves them as they were.
void LoadGameCodes(int poolSize, GameCodes& codes);

// Writes `code` as the winner of regional game `game` (1-60) into the grids chosen by `target`:
// 1 the results, the default picks and players' picks; 2 the results only; 3 the default picks
// only; 4 players' picks only. Players' picks are written for player `player` (1 to PlayerCount),
// or for every player when it is 0. Any other game, target or player writes nothing.
void SetGameWinner(Pool& pool, int target, int player, int game, int code);

// Resolves a winner code to a slot index 0-63, or 64 for no team. Code 16 gives 64 in every area.
// Areas 1-4 (region r): code 0-15 gives 16(r-1) + code. Areas 5-13: the semifinal and final sides
// resolve through the regional champions of the same grid (the picks of `selectedPlayer`,
// GameResults or DefaultPicks): game 61 side 0 = champion of region 1, side 1 = of region 2;
// game 62 likewise for regions 3 and 4; the final's side 0 is game 61's winner, side 1 game 62's.
// Anything that names no team of that grid (code 2, a regional champion not yet decided or out
// of range, a player outside the table, an area outside 1-13) gives 64.
int SlotOfPick(const Pool& pool, int code, int area, int selectedPlayer = 0);

// The 20-character team name of slot index n (0-63), trailing blanks kept; "" for any other n.
QString TeamNameOfSlot(const PairingsRecord& pairings, int n);

// SlotNameBuffer := the name of TeamSlot `slot` (1-64); any other slot leaves it as it was.
void LoadTeamName(const PairingsRecord& pairings, int slot, TeamLookupBuffers& buffers);

// TeamNameBuffer := the name of the team at `position` (0-15) of `region` (1-4), and that slot's
// count goes up by one. Any other pair leaves the buffer blank and counts nothing.
void LoadRegionTeam(const PairingsRecord& pairings, int region, int position, TeamLookupBuffers& buffers);

// The caption of a game of round 2 or later from the winner codes of its two feeding games:
// "<team 1>/<team 2>" (names trimmed), or "Result<game>" when either side has no team yet.
// Area 1-4 resolves both codes in that region; 5 in regions 1 and 2 (games 57, 58); 6 in regions
// 3 and 4 (games 59, 60); 7 resolves them as the sides of games 61 and 62 of GameResults.
QString PickedGameCaption(const Pool& pool, int game, int area, int code1, int code2);

// "<team1>/<team2>" (trimmed), or "Result<game>" when either name is blank.
QString ResultCaption(int game, const QString& team1, const QString& team2);
// "<team1> vs <team2>" (trimmed), or "Game<game>" when either name is blank.
QString GameCaption(int game, const QString& team1, const QString& team2);

// The name shown for the play-in game's winner while it is undecided: the two short names joined
// by "/", else the first four characters of each name, else "64/65 Winner".
QString PlayInCaption(const PairingsRecord& pairings);
QString PlayInCaption(const PlayInTeamFields& team64, const PlayInTeamFields& team65);

// The seed of TeamSlot `slot` (1-64; 65 = a play-in team) as text or number. Slot 65 gives the
// number 999 whatever the flags. With `display` true: "(" seed ")" when `parenthesised` and the
// slot has a seed, followed by a blank when `trailingBlank`; otherwise the seed as text, "" for no
// seed. With `display` false (sorting, scoring): the seed text, or the number 999 for no seed so
// that unseeded teams sort after every seeded one. A slot outside 1-65 has no seed.
QVariant SeedText(const PairingsRecord& pairings, int slot, bool parenthesised, bool trailingBlank, bool display);

// The last board round the players may pick now: 6 unless EntryStyle is "Y" (round by round),
// then the pool's first board round + RoundsAtATime; 0 for an unknown PoolSize.
int LastPickRound(const SetupRecord& setup);

// "Quadrant" for templates with identifier 100 or more, else "Region".
QString RegionWord(int templateID);

// True when any of the 64 team short names is entered.
bool HasTeamShortNames(const PairingsRecord& pairings);

}  // namespace kv
