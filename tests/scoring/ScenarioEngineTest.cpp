#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

// Walkers on several threads share the best and worst places they meet, so that each passes
// over what another already knows; their folds together must be those of one walker alone, for
// any number of threads and on pools where many players share places.
TEST(ScenarioEngineTest, ThreadsFoldAsOneWalkerDoes) {
    struct Case {
        int progress, players;
        bool wild, byes;
    };
    const Case cases[] = {{2, 150, false, false},
                          {2, 250, true, false},
                          {2, 200, true, true},
                          {3, 900, false, true},
                          {3, 2500, true, false}};
    unsigned seed = 1066;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", " << c.players << " players");
        Pool pool;
        std::mt19937 rng(seed++);
        test::ScenarioPoolOptions options;
        options.progress = c.progress;
        options.players = c.players;
        options.wild = c.wild;
        options.byes = c.byes;
        test::FillScenarioPool(pool, options, rng);
        const std::optional<ScenarioEngineInput> input =
            BuildScenarioEngineInput(pool, test::ScenarioCountOfProgress(c.progress));
        ASSERT_TRUE(input.has_value());
        for (int path : {0, 2}) {
            if (path == 2 && c.progress == 2) continue;  // slow there, and the same walk as with 7 open games
            ScenarioEngineInput in = *input;
            in.forcedPath = path;
            in.threads = 1;
            const ScenarioEngineOutput one = RunScenarioEngine(in);
            for (int threads : {2, 5, 8}) {
                in.threads = threads;
                const ScenarioEngineOutput many = RunScenarioEngine(in);
                EXPECT_EQ(many.evaluated, one.evaluated) << "way " << path << ", " << threads << " threads";
                EXPECT_TRUE(many.players == one.players) << "way " << path << ", " << threads << " threads";
            }
        }
    }
}

// A poll that asks to stop ends the run early and says so.
TEST(ScenarioEngineTest, APollCancelsTheRun) {
    Pool pool;
    std::mt19937 rng(1815);
    test::ScenarioPoolOptions options;
    options.progress = 2;
    // Enough players that the whole walk takes several poll intervals even on many idle cores:
    // a run that ended before its first poll would prove nothing.
    options.players = 32000;
    options.wild = false;
    test::FillScenarioPool(pool, options, rng);
    std::optional<ScenarioEngineInput> input = BuildScenarioEngineInput(pool, 32768);
    ASSERT_TRUE(input.has_value());
    int polls = 0;
    int64_t lastDone = -1;
    const ScenarioEngineOutput out = RunScenarioEngine(*input, [&](int64_t done) {
        lastDone = done;
        ++polls;
        return true;
    });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(polls, 1);
    EXPECT_GE(lastDone, 0);
    EXPECT_LT(out.evaluated, 32768);
}

}  // namespace
}  // namespace kv
