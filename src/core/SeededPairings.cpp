/*
 * Reorders the teams of a folded mini pool by seed. BuildSeedOrder ranks each half's compact slots
 * by seed. BuildSeededPairings then places the ranked teams into those slots so that top and
 * bottom seeds meet. CopyTeamToSlot moves one team's stored values, and BuildSeededPairings passes
 * it a snapshot taken before the first move.
 */
#include "core/SeededPairings.h"

#include "core/BracketCodes.h"
#include "core/MiniPoolFolding.h"
#include "core/PairingsRecord.h"

namespace kv {

std::vector<int> BuildSeedOrder(const PairingsRecord& pairings, int poolSize) {
    std::vector<int> order;
    if (!IsMiniPoolSize(poolSize)) return order;
    // Compact slots are step apart within each half: for 16 teams step is 4 and half is 8, giving
    // slots 1, 5, ..., 29 and 33, 37, ..., 61.
    const int step = 64 / poolSize;
    const int half = poolSize / 2;
    order.reserve(static_cast<std::size_t>(poolSize));
    for (int firstSlot : {1, 33}) {
        // Taken flags rather than a sentinel seed, so that any seed value takes part.
        std::vector<bool> taken(static_cast<std::size_t>(half), false);
        for (int i = 0; i < half; ++i) {
            // Seeds compare as plain numbers: no seed (0) is the best of its half, before seed 1.
            int best = -1;
            int bestSeed = 0;
            for (int k = 0; k < half; ++k) {
                if (taken[static_cast<std::size_t>(k)]) continue;
                const int seed = pairings.TeamSeeds[static_cast<std::size_t>(firstSlot + k * step - 1)];
                // The strict less-than keeps the first of equal seeds, which is the lower slot.
                if (best < 0 || seed < bestSeed) {
                    best = k;
                    bestSeed = seed;
                }
            }
            taken[static_cast<std::size_t>(best)] = true;
            order.push_back(firstSlot + best * step);
        }
    }
    return order;
}

void BuildSeededPairings(PairingsRecord& pairings, int poolSize) {
    const std::vector<int> order = BuildSeedOrder(pairings, poolSize);
    if (order.empty()) return;
    // The snapshot is taken first because slots are overwritten during placement, and reading them
    // live would copy a team that has already moved.
    const PairingsRecord copy = pairings;
    const int step = 64 / poolSize;
    const int half = poolSize / 2;
    for (int h = 0; h < 2; ++h) {
        for (int k = 1; k <= half; ++k) {
            // Odd k takes the next best entry and even k the next worst: for half 4, k = 1 to 4
            // take entries 1, 4, 2, 3.
            const int entry = k % 2 == 1 ? (k + 1) / 2 : half + 1 - k / 2;
            const int slot = 1 + h * 32 + (k - 1) * step;
            CopyTeamToSlot(pairings, slot, order[static_cast<std::size_t>(h * half + entry - 1)], copy);
        }
    }
}

void CopyTeamToSlot(PairingsRecord& pairings, int destination, int source, const PairingsRecord& copy) {
    if (destination < 1 || destination > kSlotCount || source < 1 || source > kSlotCount) return;
    const auto d = static_cast<std::size_t>(destination - 1);
    const auto s = static_cast<std::size_t>(source - 1);
    pairings.TeamNames[d] = copy.TeamNames[s];
    pairings.TeamAbbreviations[d] = copy.TeamAbbreviations[s];
    pairings.TeamWins[d] = copy.TeamWins[s];
    pairings.TeamLosses[d] = copy.TeamLosses[s];
    pairings.TeamTies[d] = copy.TeamTies[s];
    pairings.TeamSeeds[d] = copy.TeamSeeds[s];
}

}  // namespace kv
