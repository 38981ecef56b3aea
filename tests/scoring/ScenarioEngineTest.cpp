#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioTestPools.h"
#include "core/Pool.h"
#include "scoring/Scenarios.h"

namespace kv {
namespace {

// The engine's fast walk packs each player's total, tie-break ranks and passed games into one
// number; these inputs sit at the edges of that packing. Every way of the engine (fast, 64-bit
// sums with a radix sort, 64-bit sums with comparisons; one and three threads) must fold the same.
struct EdgeCase {
    std::string name;
    std::function<void(ScenarioEngineInput&)> setInput;
    std::function<void(Pool&)> setPool;
    int progress = 3;  // 7 open games: regional finals, semifinals and final
    int players = 200;
};

EdgeCase InputCase(std::string name, std::function<void(ScenarioEngineInput&)> setInput) {
    EdgeCase c;
    c.name = std::move(name);
    c.setInput = std::move(setInput);
    return c;
}
EdgeCase PoolCase(std::string name, std::function<void(Pool&)> setPool) {
    EdgeCase c;
    c.name = std::move(name);
    c.setPool = std::move(setPool);
    return c;
}
EdgeCase SizeCase(std::string name, int progress, int players) {
    EdgeCase c;
    c.name = std::move(name);
    c.progress = progress;
    c.players = players;
    return c;
}

GameUnderdogInfo FirstSideUnderdog(int32_t margin) {
    GameUnderdogInfo info;
    info.gameUnderdog = '1';
    info.margin1 = margin;
    return info;
}

std::vector<EdgeCase> EdgeCases() {
    auto gameMargin = [](int32_t margin) {
        return [margin](ScenarioEngineInput& in) {
            in.useUnderdogScoring = true;
            in.underdogAmount = ScenarioEngineInput::UnderdogAmount::GameMargin;
            in.gameUnderdog = [margin](const ScenarioGrid&, int) { return FirstSideUnderdog(margin); };
        };
    };
    return {
        InputCase("sums past 32 bits",
                  [](ScenarioEngineInput& in) {
                      for (auto& p : in.players) p.fixedPoints[0] += int64_t{1} << 29;
                  }),
        InputCase("totals too far apart to be counted",
                  [](ScenarioEngineInput& in) {
                      int64_t k = 0;
                      for (auto& p : in.players) p.fixedPoints[0] += 100000 * k++;
                  }),
        InputCase("game margins", gameMargin(3)),
        // With underdog points in hand, so that a negative margin takes some away.
        InputCase("a negative game margin",
                  [gameMargin](ScenarioEngineInput& in) {
                      gameMargin(-4)(in);
                      for (auto& p : in.players) p.fixedPoints[2] += 10;
                  }),
        InputCase("a game margin past any seed difference", gameMargin(1 << 20)),
        // The clip at 0: points that stay below 0 whatever the open games give count nothing; points
        // that may climb above 0 count from 0 on.
        InputCase("standard points that stay below 0",
                  [](ScenarioEngineInput& in) {
                      for (size_t p = 0; p < in.players.size(); p += 2) in.players[p].fixedPoints[0] = -1000;
                  }),
        InputCase("standard points that may climb above 0",
                  [](ScenarioEngineInput& in) {
                      for (size_t p = 0; p < in.players.size(); p += 2) in.players[p].fixedPoints[0] = -3;
                  }),
        PoolCase("tie breakers counting the open games",
                 [](Pool& pool) {
                     pool.Setup.TieBreakersOff = 0;
                     pool.Setup.TieBreakTiming = 1;
                     pool.Setup.TieBreakers = {2, 3, 8};
                 }),
        SizeCase("no players", 3, 0),
        // Small runs on three threads: chunks of one outcome, so the last game's two outcomes are
        // walked apart.
        SizeCase("three open games on three threads", 4, 3000),
        SizeCase("the final alone on three threads", 5, 10000),
    };
}

TEST(ScenarioEngineTest, EveryWayFoldsTheSameAtTheEdgesOfThePackedWalk) {
    unsigned seed = 90210;
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);

        Pool pool;
        std::mt19937 rng(seed++);
        test::ScenarioPoolOptions options;
        options.progress = c.progress;
        options.players = c.players;
        options.wild = false;
        test::FillScenarioPool(pool, options, rng);
        if (c.setPool) c.setPool(pool);
        std::optional<ScenarioEngineInput> input =
            BuildScenarioEngineInput(pool, test::ScenarioCountOfProgress(c.progress));
        ASSERT_TRUE(input.has_value());
        if (c.setInput) c.setInput(*input);

        ScenarioEngineOutput first;
        for (int path = 0; path <= 2; ++path) {
            for (int threads : {1, 3}) {
                ScenarioEngineInput in = *input;
                in.forcedPath = path;
                in.threads = threads;
                const ScenarioEngineOutput out = RunScenarioEngine(in);
                EXPECT_FALSE(out.cancelled);
                if (path == 0 && threads == 1) {
                    first = out;
                    EXPECT_GT(first.evaluated, 0);
                    continue;
                }
                EXPECT_EQ(out.evaluated, first.evaluated) << "way " << path << ", " << threads << " threads";
                EXPECT_TRUE(out.players == first.players) << "way " << path << ", " << threads << " threads";
            }
        }
    }
}

}  // namespace
}  // namespace kv
