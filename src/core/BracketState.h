#pragma once

#include <QString>

namespace kv {

struct Pool;

// True when the first-round game of the pool that holds `slot` has a team named "BYE" (exactly,
// trailing blanks aside). Slots that start no first-round game, and pools of 4 or 2 teams, give
// false.
bool IsByeGame(const Pool& pool, int slot);

// True when a result, a default pick or any player's pick has been entered in the pool's first
// two rounds; first-round games won against a "BYE" do not count.
bool PicksOrResultsRecorded(const Pool& pool);

// How far the team names of the pool's slots are entered: "ALL", "SOME", "NONE-BYES" or "NONE".
QString GetTeamEntryStatus(const Pool& pool);

// Rebuilds the bracket for a new pool size: results, default picks and (keepPlayersPicks 0) the
// players' picks of games 1-62, the region names, and the report settings that depend on the
// number of rounds. setupSize is the pool's SetupPoolSize.
void ResetBracketForSize(Pool& pool, int newSize, int oldSize, int keepPlayersPicks, int setupSize);

}  // namespace kv
