#pragma once

#include <vector>

namespace kv {

struct PairingsRecord;

// Re-pairing a folded mini pool by seed: in each half of the bracket (regions 1-2, regions 3-4)
// the best remaining seed meets the worst in the pool's first round, the second best the second
// worst, and so on; the winners of neighbouring games meet next.

// The compact slots of each half in seed order: entries 0 to N/2 - 1 the top half (slots 1-32),
// then the bottom half. Seeds compare as plain numbers, the lower first, so a team without a seed
// (0) is the best of its half, before seed 1; of equal seeds the lower slot comes first. Every
// compact slot is listed exactly once, whatever its seed. Empty for any size but 32, 16, 8, 4
// and 2.
std::vector<int> BuildSeedOrder(const PairingsRecord& pairings, int poolSize);

// Places the teams of each half into the half's compact slots in the order 1, H, 2, H - 1, ...
// of the half's seed order (H = N / 2). Every team is read from a copy taken before the first
// placement, so the placement is a permutation of each half's teams. Results, default picks,
// scores and the play-in game are untouched; a pool of 2 is unchanged; any size but 32, 16, 8, 4
// and 2 changes nothing.
void BuildSeededPairings(PairingsRecord& pairings, int poolSize);

// Copies the name, abbreviation, wins, losses, ties and seed of slot `source` of `copy` into slot
// `destination` of `pairings`; a slot outside 1-64 changes nothing.
void CopyTeamToSlot(PairingsRecord& pairings, int destination, int source, const PairingsRecord& copy);

}  // namespace kv
