#pragma once

#include <map>
#include <memory>
#include <random>

#include "ScenarioTestPools.h"
#include "core/Pool.h"

namespace kv::bench {

// A 64-team pool after round 2 (15 open games, 32,768 outcomes) with the given number of players,
// standard scoring and tie breaker 1: the usual pool. The same pool for every call.
inline const Pool& ScenarioBenchPool(int players) {
    static std::map<int, std::unique_ptr<Pool>> pools;
    auto& slot = pools[players];
    if (!slot) {
        slot = std::make_unique<Pool>();
        std::mt19937 rng(4242u + static_cast<unsigned>(players));
        test::ScenarioPoolOptions options;
        options.poolSize = 64;
        options.progress = 2;
        options.players = players;
        options.wild = false;
        test::FillScenarioPool(*slot, options, rng);
    }
    return *slot;
}

}  // namespace kv::bench
