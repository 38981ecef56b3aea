// CalculateStandings for large pools, against the straightforward ordering it replaces.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>

#include "SilentUserInterface.h"
#include "StandingsFixture.h"
#include "StandingsReference.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/TournamentStatus.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

// A random bracket whose later picks follow its earlier ones.
WinnerGrid RandomBracket(std::mt19937& rng, const WinnerGrid& base) {
    WinnerGrid picks = base;
    for (int g = 1; g <= 63; ++g) {
        const int side = 1 + static_cast<int>(rng() % 2);
        if (g >= 61)
            picks[g - 1] = static_cast<int16_t>(side - 1);
        else if (g <= 32)
            picks[g - 1] = static_cast<int16_t>(test::ChalkCode(g, side));
        else
            picks[g - 1] = picks[FeedingGame(g, side) - 1];
    }
    return picks;
}

// 64 teams, seeds 1-16 in every region; standard points alone or with seed and underdog scoring,
// tie breakers counted during the tournament. Mid-tournament: the first two rounds are played.
Pool MakeBenchPool(int players, bool midTournament, bool allKinds) {
    Pool pool = test::MakeFixturePool(64);
    const int seeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    for (int slot = 1; slot <= 64; ++slot) test::SetTeam(pool, slot, "Team", seeds[(slot - 1) % 16]);
    test::SetFlag(pool.Setup.UseSeedScoring, allKinds ? "Y" : "N");
    test::SetFlag(pool.Setup.UseUnderdogScoring, allKinds ? "Y" : "N");
    pool.Setup.TieBreakTiming = 1;
    pool.Setup.TieBreakers = {2, 3, 8};
    std::mt19937 rng(2026);
    const WinnerGrid unplayed = test::ResultsGrid(pool);
    if (midTournament) {
        const WinnerGrid real = RandomBracket(rng, pool.Pairings.GameResults);
        for (int g = 1; g <= 48; ++g) pool.Pairings.GameResults[g - 1] = real[g - 1];
    }
    std::mt19937 same(1);
    const WinnerGrid sameBracket = RandomBracket(same, test::ResultsGrid(pool));
    for (int p = 0; p < players; ++p) {
        // At the start everyone picks the same bracket: every total and tie-break value is equal.
        const WinnerGrid picks = midTournament ? RandomBracket(rng, unplayed) : sameBracket;
        test::AddPlayer(pool, "Player", picks);
    }
    return pool;
}

// The same calculation with the ordering written the straightforward way.
double ReferenceMilliseconds(const Pool& pool) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<StandingsRow> rows = test::ReferenceRows(pool, 'C');
    benchmark::DoNotOptimize(rows.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CalculateStandings(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const bool mid = state.range(1) != 0;
    const bool allKinds = state.range(2) != 0;
    Pool pool = MakeBenchPool(players, mid, allKinds);
    kv::bench::SilentUserInterface ui;
    AppContext ctx(ui);
    StandingsState standings;
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CalculateStandings(pool, ctx, standings));
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    const double fastMs = totalMs / std::max(1, runs);
    state.counters["ms"] = fastMs;
    state.SetLabel(QByteArray(mid ? "mid-tournament" : "start, everyone tied")
                       .append(allKinds ? ", standard+seed+underdog" : ", standard points")
                       .toStdString());
    if (qEnvironmentVariableIsSet("KV_BENCH_NO_REFERENCE")) return;
    const double referenceMs = ReferenceMilliseconds(pool);
    state.counters["reference_ms"] = referenceMs;
    state.counters["speedup"] = referenceMs / fastMs;
}

BENCHMARK(BM_CalculateStandings)
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({32767, 0, 0})
    ->Args({32767, 1, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({32767, 0, 1})
    ->Args({32767, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
