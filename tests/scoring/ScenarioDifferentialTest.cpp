/*
 * Checks, on a few hundred randomly filled pools, that the fast best-finish calculation gives the
 * same per-player results as the straightforward reference calculation. RandomCases builds every
 * case from one fixed seed, and the test spreads the cases over at most eight worker threads.
 * RunCase fills one pool, copies it into two contexts so both sides start from identical results,
 * runs both, and also reruns the engine on each forced path and thread count. Each failing case is
 * reported with its pool settings and seed, so it can be rerun alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "FakeUserInterface.h"
#include "ScenarioTestPools.h"
#include "ScenariosReference.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// One random pool to compare: the filling options, the seed, and whether to reopen a feeder game.
struct DiffCase {
    test::ScenarioPoolOptions options;
    // Drives both the pool filling and the choice of feeder to reopen, so a case rebuilds exactly
    // from its printed seed.
    unsigned seed = 0;
    // A game that feeds the open games is undecided again, as when the results changed after the
    // scenario count was fixed: scenarios then differ in the games played.
    bool undecidedFeeder = false;
};

// What one comparison found; empty when the fast and the straightforward results agree.
struct DiffOutcome {
    // Among the whole-run checks, the last one that fails overwrites earlier messages; the
    // per-player checks stop at the first failure.
    std::string failure;
};

// Works only inside RunCase's player loop, because it writes to a local DiffOutcome named out and
// reads the player number p. It returns from RunCase at the first failed check.
#define DIFF_EXPECT(cond, what)                                                     \
    do {                                                                            \
        if (!(cond)) {                                                              \
            out.failure = std::string("player ") + std::to_string(p) + ": " + what; \
            return out;                                                             \
        }                                                                           \
    } while (0)

std::string Text(const QString& s) {
    return s.toStdString();
}
// Quoted, so an empty or blank place still shows in the message.
std::string Bytes(const QByteArray& b) {
    return "'" + b.toStdString() + "'";
}

DiffOutcome RunCase(const DiffCase& c) {
    DiffOutcome out;
    std::mt19937 rng(c.seed);
    FakeUserInterface refUi, fastUi;
    AppContext refCtx(refUi), fastCtx(fastUi);
    // The pool is filled once and later copied to the fast side, so both calculations see the same
    // results.
    test::FillScenarioPool(refCtx.pool, c.options, rng);
    if (c.undecidedFeeder) {
        const int first = test::FirstOpenGameOfProgress(c.options.progress);
        // Picks one of the two games feeding the first open game, at random, and marks it
        // undecided; results are stored by game number minus one.
        const int feeder = FeedingGame(first, 1 + static_cast<int>(rng() % 2));
        refCtx.pool.Pairings.GameResults[static_cast<size_t>(feeder - 1)] = static_cast<int16_t>(UndecidedCode(feeder));
    }
    fastCtx.pool = refCtx.pool;
    // Kept to prove afterwards that neither calculation leaves its changes in the real results.
    const auto realResults = refCtx.pool.Pairings.GameResults;

    StandingsState refStandings, fastStandings;
    ScenarioState ref, fast;
    // Both sides take the count from the progress alone, so with an undecided feeder the count no
    // longer matches the games that are actually open.
    ref.ScenarioCount = fast.ScenarioCount = test::ScenarioCountOfProgress(c.options.progress);
    // A calculation that does not complete fails the case before any comparison.
    if (!test::ReferenceCalculateBestFinish(refCtx, refCtx.pool, refStandings, ref)) {
        out.failure = "reference did not complete";
        return out;
    }
    if (!CalculateBestFinish(fastCtx, fastCtx.pool, fastStandings, fast)) {
        out.failure = "fast calculation did not complete";
        return out;
    }
    if (refCtx.pool.Pairings.GameResults != realResults) out.failure = "reference changed the results";
    if (fastCtx.pool.Pairings.GameResults != realResults) out.failure = "fast calculation changed the results";
    if (!fast.BestFinishDone) out.failure = "BestFinishDone not set";
    if (fast.ScenarioNumber != ref.ScenarioNumber) {
        out.failure =
            "ScenarioNumber " + std::to_string(fast.ScenarioNumber) + " vs " + std::to_string(ref.ScenarioNumber);
    }
    if (fast.PossibleScenarioCount != ref.PossibleScenarioCount) out.failure = "PossibleScenarioCount differs";
    if (!out.failure.empty()) return out;

    // Every way of the engine (thread counts, 64-bit sums, each ranking) folds the same.
    if (const auto input = BuildScenarioEngineInput(fastCtx.pool, fast.ScenarioCount)) {
        // The run on path 0 with one thread is the baseline; the other five runs must match its
        // player folds and evaluated count exactly.
        ScenarioEngineOutput first;
        for (int path = 0; path <= 2; ++path) {
            for (int threads : {1, 3}) {
                // A fresh copy each time, so one run's path and thread settings never carry into
                // the next.
                ScenarioEngineInput in = *input;
                in.forcedPath = path;
                in.threads = threads;
                const ScenarioEngineOutput outcome = RunScenarioEngine(in);
                if (path == 0 && threads == 1) {
                    first = outcome;
                } else if (outcome.players != first.players || outcome.evaluated != first.evaluated) {
                    out.failure =
                        "engine way " + std::to_string(path) + " with " + std::to_string(threads) + " threads differs";
                    return out;
                }
            }
        }
    }

    // Players are numbered from 1, and Results is indexed by that number.
    for (int p = 1; p <= c.options.players; ++p) {
        const BestFinish& a = ref.Results[p];
        const BestFinish& b = fast.Results[p];
        // Each message shows the fast value first and the reference value second.
        DIFF_EXPECT(a.BestPlace == b.BestPlace, "BestPlace " + Bytes(b.BestPlace) + " vs " + Bytes(a.BestPlace));
        DIFF_EXPECT(a.WorstPlace == b.WorstPlace, "WorstPlace " + Bytes(b.WorstPlace) + " vs " + Bytes(a.WorstPlace));
        DIFF_EXPECT(a.BestPlaceNumber == b.BestPlaceNumber, "BestPlaceNumber");
        DIFF_EXPECT(a.WorstPlaceNumber == b.WorstPlaceNumber, "WorstPlaceNumber");
        DIFF_EXPECT(a.BestTied == b.BestTied, "BestTied");
        DIFF_EXPECT(a.WorstTied == b.WorstTied, "WorstTied");
        DIFF_EXPECT(a.BestPoints == b.BestPoints,
                    "BestPoints " + std::to_string(b.BestPoints) + " vs " + std::to_string(a.BestPoints));
        DIFF_EXPECT(a.WorstPoints == b.WorstPoints,
                    "WorstPoints " + std::to_string(b.WorstPoints) + " vs " + std::to_string(a.WorstPoints));
        DIFF_EXPECT(a.CurrentPlace == b.CurrentPlace, "CurrentPlace");
        DIFF_EXPECT(a.CurrentPoints == b.CurrentPoints, "CurrentPoints");
        DIFF_EXPECT(a.RootForChampion == b.RootForChampion, "RootForChampion");
        DIFF_EXPECT(a.RootForRunnerUp == b.RootForRunnerUp, "RootForRunnerUp");
        DIFF_EXPECT(a.RootForSemifinalLosers == b.RootForSemifinalLosers, "RootForSemifinalLosers");
        DIFF_EXPECT(a.RootForRegionalLosers == b.RootForRegionalLosers, "RootForRegionalLosers");
        DIFF_EXPECT(a.OtherBestCount == b.OtherBestCount,
                    "OtherBestCount " + std::to_string(b.OtherBestCount) + " vs " + std::to_string(a.OtherBestCount));
        DIFF_EXPECT(a.FinalPairs == b.FinalPairs, "FinalPairs");
        // Compared after the fields it draws on, so a mismatch here comes from how the text is
        // built.
        DIFF_EXPECT(BuildRootForText(ref, p) == BuildRootForText(fast, p),
                    "Root For '" + Text(BuildRootForText(fast, p)) + "' vs '" + Text(BuildRootForText(ref, p)) + "'");
    }
    return out;
}

std::vector<DiffCase> RandomCases() {
    std::vector<DiffCase> cases;
    // A fixed seed keeps the case list, and each case's seed, identical on every run.
    std::mt19937 rng(7301);
    auto add = [&](int size, int progress, int players, bool byes, bool wild) {
        DiffCase c;
        c.options.poolSize = size;
        c.options.progress = progress;
        c.options.players = players;
        c.options.byes = byes;
        c.options.wild = wild;
        c.seed = static_cast<unsigned>(rng());
        cases.push_back(c);
    };
    for (int size : {64, 32, 16, 8, 4, 2}) {
        for (int progress = 2; progress <= 5; ++progress) {
            // Skips sizes that cannot be at that progress.
            if (!test::ProgressFitsPool(size, progress)) continue;
            // 32,768 full standings runs per pool are slow; a few small pools cover that case.
            const int pools = progress == 2 ? 3 : progress == 3 ? 14 : 22;
            for (int k = 0; k < pools; ++k) {
                // At progress 2, k = 0, 1, 2 gives 2, 3 and 4 players; otherwise 1 to 14 players
                // at progress 3 and 1 to 30 beyond.
                const int players = progress == 2 ? 2 + k : 1 + static_cast<int>(rng() % (progress == 3 ? 14 : 30));
                // Byes appear only in pools of 8 or more when k % 3 == 1; every fifth pool, k = 0,
                // 5, 10…, has no wild setting.
                add(size, progress, players, size >= 8 && k % 3 == 1, k % 5 != 0);
            }
        }
    }
    // Adds 18 undecided-feeder cases: two sizes, progress 3 to 5, and 3, 7 and 11 players.
    for (int size : {64, 16}) {
        for (int progress = 3; progress <= 5; ++progress) {
            for (int k = 0; k < 3; ++k) {
                add(size, progress, 3 + k * 4, false, true);
                cases.back().undecidedFeeder = true;
            }
        }
    }
    // The 32,768-scenario pools take longest: start them first.
    std::stable_sort(cases.begin(), cases.end(),
                     [](const DiffCase& a, const DiffCase& b) { return a.options.progress < b.options.progress; });
    return cases;
}

TEST(ScenarioDifferentialTest, FastEngineEqualsTheStraightforwardCalculationOnRandomPools) {
    const std::vector<DiffCase> cases = RandomCases();
    // Guards against the fit check silently shrinking the list.
    ASSERT_GE(cases.size(), 200u);
    std::vector<DiffOutcome> outcomes(cases.size());
    // The straightforward side dominates the run time; the pools are independent.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0, so the count is clamped between 1 and 8.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Each worker claims the next index atomically, so each outcome slot is written by
            // exactly one thread and read only after all joins.
            for (size_t i = next++; i < cases.size(); i = next++) outcomes[i] = RunCase(cases[i]);
        });
    }
    for (auto& w : workers) w.join();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& o = cases[i].options;
        EXPECT_TRUE(outcomes[i].failure.empty())
            << "pool of " << o.poolSize << " at progress " << o.progress << " with " << o.players << " players"
            << (o.byes ? ", byes" : "") << (o.wild ? ", wild" : "")
            << (cases[i].undecidedFeeder ? ", undecided feeder" : "") << " (seed " << cases[i].seed
            << "): " << outcomes[i].failure;
    }
}

}  // namespace
}  // namespace kv
