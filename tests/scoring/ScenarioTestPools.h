#pragma once

#include <cstdint>
#include <random>

namespace kv {

struct Pool;

namespace test {

// What a random scenario pool may hold.
struct ScenarioPoolOptions {
    int poolSize = 64;  // 64, 32, 16, 8, 4 or 2
    int progress = 2;   // rounds complete: the real results decide every game before the open ones
    int players = 8;
    bool byes = false;  // some of the pool's first-round games get a BYE (pools of 8 and more)
    bool wild = true;   // random scoring, tie breakers, adjustments, carried values, odd picks
};

// The first open game of a progress value: 2 -> 49, 3 -> 57, 4 -> 61, 5 -> 63.
int FirstOpenGameOfProgress(int progress);
// The scenario count of a progress value: 32768, 128, 8, 2.
int32_t ScenarioCountOfProgress(int progress);
// Whether a pool of that size can stand at that progress (its lacking rounds count as played).
bool ProgressFitsPool(int poolSize, int progress);

// Fills `pool` with teams, seeds, real results up to the progress, scoring and tie-break
// settings and players, all drawn from `rng`. Games before the pool's first round carry their
// folded winners in every grid, as the pool's own bracket reset leaves them.
void FillScenarioPool(Pool& pool, const ScenarioPoolOptions& options, std::mt19937& rng);

}  // namespace test
}  // namespace kv
