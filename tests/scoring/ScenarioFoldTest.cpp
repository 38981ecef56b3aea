/*
 * Checks that the engine's chunked fold agrees with the reference step-by-step fold. The
 * reference, KeepBestFinishStep, visits scenarios in order, while ScenarioPlayerSummary observes
 * contiguous chunks and merges them in shuffled order. Random observations compare best and worst
 * place, tie, points, count and the scenarios recorded for pairs. Two fixed sequences pin the
 * ordering rules: an unshared place beats a shared one at the same place, and at an equal state
 * more points take over the recorded teams while still counting as equally good.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ScenariosReference.h"
#include "scoring/ScenarioEngine.h"

namespace kv {
namespace {

// One scenario's outcome for a single player.
struct Observation {
    int place;
    bool tied;
    int32_t points;
};

// The running best and worst of one player, step by step in scenario order, with the scenario
// whose teams each pair position holds.
struct SequentialFold {
    BestFinish b;
    std::array<int32_t, 8> teams{};
    // teams[k] ends as the last scenario for which the reference step reported pair k; it stays -1
    // if never reported, and pairs outside 0 to 7 are ignored.
    explicit SequentialFold(const std::vector<Observation>& seen, int round) {
        teams.fill(-1);
        for (int32_t s = 0; s < static_cast<int32_t>(seen.size()); ++s) {
            const Observation& o = seen[static_cast<size_t>(s)];
            test::KeepBestFinishStep(b, o.place, o.tied, o.points, {}, round, [&](int pair) {
                if (pair >= 0 && pair <= 7) teams[static_cast<size_t>(pair)] = s;
            });
        }
    }
};

ScenarioPlayerSummary ChunkedFold(const std::vector<Observation>& seen, int chunks, std::mt19937& rng) {
    const int32_t n = static_cast<int32_t>(seen.size());
    std::vector<ScenarioPlayerSummary> parts(static_cast<size_t>(chunks));
    for (int32_t s = 0; s < n; ++s) {
        const Observation& o = seen[static_cast<size_t>(s)];
        // s * chunks / n gives contiguous ranges in scenario order; n = 8 and chunks = 3 give
        // 0,0,0,1,1,1,2,2. The state 2 * place + tied puts an unshared place just before the
        // shared one.
        parts[static_cast<size_t>(static_cast<int64_t>(s) * chunks / n)].Observe(2 * o.place + (o.tied ? 1 : 0),
                                                                                 o.points, s);
    }
    // Merging in random order shows the result does not depend on chunk order.
    std::shuffle(parts.begin(), parts.end(), rng);
    ScenarioPlayerSummary all;
    for (const auto& p : parts) all.Merge(p);
    return all;
}

TEST(ScenarioFoldTest, ChunkedFoldEqualsTheStepByStepBestAndWorst) {
    std::mt19937 rng(20261213);
    for (int trial = 0; trial < 3000; ++trial) {
        const int round = 3 + trial % 4;
        // Rounds 3, 4, 5 and 6 use 600, 128, 8 and 2 scenarios.
        const int32_t n = round == 3 ? 600 : round == 4 ? 128 : round == 5 ? 8 : 2;
        const int places = 1 + static_cast<int>(rng() % 4);
        const int spread = 1 + static_cast<int>(rng() % 5);
        std::vector<Observation> seen(static_cast<size_t>(n));
        for (auto& o : seen) {
            o.place = 1 + static_cast<int>(rng() % places);
            o.tied = rng() % 2 == 0;
            o.points = static_cast<int32_t>(rng() % spread);
        }
        const SequentialFold expected(seen, round);
        // Between 1 and min(n, 16) chunks, so the two-scenario round gets at most 2.
        const int chunks = 1 + static_cast<int>(rng() % std::min<int32_t>(n, 16));
        const ScenarioPlayerSummary got = ChunkedFold(seen, chunks, rng);
        SCOPED_TRACE("trial " + std::to_string(trial));
        const BestFinish& b = expected.b;
        // The state holds the place number above the low bit and the tie flag in it.
        ASSERT_EQ(got.bestState >> 1, b.BestPlaceNumber);
        ASSERT_EQ((got.bestState & 1) != 0, b.BestTied);
        ASSERT_EQ(got.bestPoints, b.BestPoints);
        // bestCount includes the best scenario itself, while OtherBestCount counts only the
        // others.
        ASSERT_EQ(got.bestCount - 1, b.OtherBestCount);
        ASSERT_EQ(got.worstState >> 1, b.WorstPlaceNumber);
        ASSERT_EQ((got.worstState & 1) != 0, b.WorstTied);
        ASSERT_EQ(got.worstPoints, b.WorstPoints);
        // Only round 5 keeps a scenario per pair, for at most eight pairs; the other rounds keep
        // one best scenario.
        if (round == 5) {
            for (int k = 0; k < std::min<int32_t>(got.bestCount, 8); ++k) {
                ASSERT_EQ(got.firstBest[static_cast<size_t>(k)], expected.teams[static_cast<size_t>(k)])
                    << "pair " << k;
            }
        } else {
            ASSERT_EQ(got.bestScenario, expected.teams[0]);
        }
    }
}

TEST(ScenarioFoldTest, PlaceStatesOrderUnsharedBeforeShared) {
    ScenarioPlayerSummary s;
    s.Observe(2 * 3 + 1, 10, 0);  // shared third
    s.Observe(2 * 3 + 0, 8, 1);   // unshared third: better, although fewer points
    s.Observe(2 * 3 + 1, 20, 2);  // shared third again: neither best nor worst
    s.Observe(2 * 4 + 0, 5, 3);   // unshared fourth: the worst
    // 6 is 2 * 3 + 0, the unshared third.
    EXPECT_EQ(s.bestState, 6);
    EXPECT_EQ(s.bestPoints, 8);
    EXPECT_EQ(s.bestScenario, 1);
    EXPECT_EQ(s.bestCount, 1) << "the shared thirds do not count as equally good";
    // 8 is 2 * 4 + 0, the unshared fourth, below any third whatever its points.
    EXPECT_EQ(s.worstState, 8);
    EXPECT_EQ(s.worstPoints, 5);
}

TEST(ScenarioFoldTest, EqualStateWithMorePointsTakesOverTheTeamsButStillCounts) {
    BestFinish b;
    std::array<int32_t, 8> teams{};
    teams.fill(-1);
    int32_t s = 0;
    auto step = [&](int p, bool t, int32_t pts, int round) {
        test::KeepBestFinishStep(b, p, t, pts, {}, round, [&](int pair) {
            if (pair <= 7) teams[static_cast<size_t>(pair)] = s;
        });
        ++s;
    };
    step(2, false, 10, 4);
    step(2, false, 12, 4);
    step(2, false, 11, 4);
    // All three scenarios hold the same unshared second; the two besides the kept one count as
    // equally good despite their different points.
    EXPECT_EQ(b.OtherBestCount, 2);
    EXPECT_EQ(b.BestPoints, 12);
    // Scenario 1, with 12 points, took over the teams, and the later 11-point scenario did not
    // replace it.
    EXPECT_EQ(teams[0], 1);
}

}  // namespace
}  // namespace kv
