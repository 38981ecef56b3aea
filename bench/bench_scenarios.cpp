// Player scenarios with 15 open games (32,768 outcomes) for large pools: the fast engine on all
// cores against the straightforward calculation (one full standings run per outcome), which is
// timed on a sample of outcomes and scaled to all of them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "SilentUserInterface.h"
#include "ScenarioTestPools.h"
#include "ScenariosReference.h"
#include "core/AppContext.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"

namespace {

using namespace kv;

constexpr int32_t kScenarios = 32768;

// A 64-team pool after round 2 with the given number of players, the same for every run.
const Pool& BenchPool(int players) {
    static std::map<int, std::unique_ptr<Pool>> pools;
    auto& slot = pools[players];
    if (!slot) {
        slot = std::make_unique<Pool>();
        std::mt19937 rng(4242u + static_cast<unsigned>(players));
        test::ScenarioPoolOptions options;
        options.poolSize = 64;
        options.progress = 2;
        options.players = players;
        options.wild = false;  // standard scoring, tie breaker 1: the usual pool
        test::FillScenarioPool(*slot, options, rng);
    }
    return *slot;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FastEngine(benchmark::State& state) {
    const Pool& pool = BenchPool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ScenarioEngineOutput out = EvaluateScenarios(pool, kScenarios);
        benchmark::DoNotOptimize(out.evaluated);
    }
    state.counters["player_outcomes_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)) * kScenarios,
                                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FastEngine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Straightforward calculation on `sample` outcomes, scaled to all of them.
double ReferenceSeconds(int players, int32_t sample) {
    kv::bench::SilentUserInterface ui;
    AppContext ctx(ui);
    ctx.pool = BenchPool(players);
    StandingsState standings;
    ScenarioState state;
    state.ScenarioCount = kScenarios;
    const double s = Seconds([&] { test::ReferenceCalculateBestFinish(ctx, ctx.pool, standings, state, sample); });
    return s * kScenarios / sample;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // --fast_only: the engine's benchmarks without the summary against the reference.
    bool fastOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--fast_only") {
            fastOnly = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fastOnly) return 0;

    std::printf(
        "\nPlayer scenarios, %d outcomes, %u hardware threads (the machine may be shared: "
        "times are noisy)\n",
        kScenarios, std::thread::hardware_concurrency());
    std::printf("%8s %12s %22s %16s %10s\n", "players", "fast (s)", "player-outcomes/s", "reference (s)", "speed-up");
    for (int players : {1000, 10000}) {
        const Pool& pool = BenchPool(players);
        double best = 1e9;
        for (int run = 0; run < 3; ++run) best = std::min(best, Seconds([&] { EvaluateScenarios(pool, kScenarios); }));
        const double reference = ReferenceSeconds(players, players >= 10000 ? 8 : 32);
        std::printf("%8d %12.3f %22.3e %16.1f %10.0fx\n", players, best, players * double(kScenarios) / best, reference,
                    reference / best);
    }
    return 0;
}
