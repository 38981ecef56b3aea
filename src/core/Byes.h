#pragma once

namespace kv {

struct Pool;

// Decides the pool's first round in the grids chosen by target (the targets of SetGameWinner:
// 1 all grids, 2 results, 3 default picks, 4 players' picks of `player`, 0 = every player): a
// game against a "BYE" is won by the other team, every other first-round game becomes
// undecided. Pools of 4 and 2 teams have no byes and are left alone.
void AdvanceByes(Pool& pool, int target, int player);

}  // namespace kv
