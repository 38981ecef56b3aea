#pragma once

#include <QString>

#include "core/FixedText.h"

namespace kv {

struct Pool;

// True when a team name is "BYE" exactly, trailing blanks aside (leading blanks or lower case
// make a team).
bool NameIsExactlyBye(const FixedText<20>& name);

// True when the first-round game of the pool that holds `slot` has a team named "BYE" (exactly,
// trailing blanks aside). Slots that start no first-round game, and pools of 4 or 2 teams, give
// false.
bool IsByeGame(const Pool& pool, int slot);

// Whether a recorded winner of a regional game is a real pick, a bye or no pick.
enum class PickKind { NoPick, Bye, Pick };

// "NOPICK", "BYE" or "PICK".
QString PickKindText(PickKind kind);

// The pick-kind test: code 16 is NoPick without looking at the teams. Otherwise `region` (1-4)
// is overwritten with the region's first TeamSlot (1, 17, 33, 49), and the result is Bye when
// IsByeGame(code + that slot) holds (the pool's first-round game of that slot has a team named
// "BYE"), else Pick. A region outside 1-4 or a code outside 0-15 names no team: NoPick, and the
// region is left as it was.
PickKind GetPickKind(const Pool& pool, int code, int& region);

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
