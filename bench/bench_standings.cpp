// CalculateStandings for large pools, against the straightforward ordering it replaces.
#include <benchmark/benchmark.h>

#include <chrono>

#include "SilentUserInterface.h"
#include "StandingsBenchPool.h"
#include "StandingsReference.h"
#include "core/AppContext.h"
#include "core/TournamentStatus.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

// The same calculation with the ordering written the straightforward way.
double ReferenceMilliseconds(const Pool& pool) {
    const auto t0 = std::chrono::steady_clock::now();
    // This is timed once per case, and DoNotOptimize on the rows' data keeps the result from being
    // discarded.
    const std::vector<StandingsRow> rows = test::ReferenceRows(pool, 'C');
    benchmark::DoNotOptimize(rows.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CalculateStandings(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    // The arguments are players, then 1 for a mid-tournament pool or 0 for the start, then 1 for
    // all kinds of points or 0 for standard points only, as the label spells out.
    const bool mid = state.range(1) != 0;
    const bool allKinds = state.range(2) != 0;
    // Built once before timing. The fast calculation and the reference both use this pool, and
    // standings is reused across iterations.
    Pool pool = bench::MakeStandingsBenchPool(players, mid, allKinds);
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
    // Setting KV_BENCH_NO_REFERENCE leaves out the reference and speedup counters.
    if (qEnvironmentVariableIsSet("KV_BENCH_NO_REFERENCE")) return;
    const double referenceMs = ReferenceMilliseconds(pool);
    state.counters["reference_ms"] = referenceMs;
    state.counters["speedup"] = referenceMs / fastMs;
}

// Eight cases cover 1,000 and 32,767 players, start and mid-tournament, and standard and all kinds
// of points, with five iterations each.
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
