#pragma once

#include "core/BracketCodes.h"
#include "core/Pool.h"
#include "scoring/ScoringTables.h"

namespace kv::test {

// A pool of `size` teams (a tournament of `tourneySize`, default `size`) built the way the
// program builds one: cleared pairings, the bracket reset for the size, default scoring, team
// "T<slot>" with no seed in every compact slot. The games of the pool are undecided.
Pool MakeFixturePool(int size, int tourneySize = 0);

// Gives an existing pool the bracket of MakeFixturePool(size): its pairings and its sizes; the
// pool's other settings stay.
void UseFixtureBracket(Pool& pool, int size);

void SetTeam(Pool& pool, int slot, const char* name, int seed);
void SetFlag(FixedText<1>& field, const char* value);

// Adds a player whose picks of the games before the pool's first round follow the results;
// `picks` gives the pool's own games ([g - 1]); returns the player's row.
int AddPlayer(Pool& pool, const char* id, const WinnerGrid& picks);

// The pool's results as picks: a starting point for a player's grid.
WinnerGrid ResultsGrid(const Pool& pool);

// The winner code of side `side` (1 or 2) of game `game` when every earlier game of the pool was
// won by its side 1 ("chalk"): the position of that side's first team, or 0/1 for games 61-63.
int ChalkCode(int game, int side);

}  // namespace kv::test
