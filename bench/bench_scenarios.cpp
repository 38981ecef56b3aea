// Player scenarios with 15 open games (32,768 outcomes) for large pools: the fast engine on one
// thread and on all cores (player-outcomes per second, and how the time grows from 1,000 to
// 10,000 players), against the straightforward calculation (one full standings run per outcome),
// which is timed on a sample of outcomes and scaled to all of them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "GoalFigures.h"
#include "ScenarioBenchPool.h"
#include "ScenariosReference.h"
#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"

namespace {

using namespace kv;

constexpr int32_t kScenarios = 32768;

using bench::CpuSeconds;
using bench::ScenarioBenchPool;

std::string Text(const char* format, double v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: players, threads (0: all cores).
void BM_FastEngine(benchmark::State& state) {
    const Pool& pool = ScenarioBenchPool(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        ScenarioEngineOutput out = EvaluateScenarios(pool, kScenarios, threads);
        benchmark::DoNotOptimize(out.evaluated);
    }
    state.counters["player_outcomes_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)) * kScenarios,
                                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FastEngine)
    ->ArgsProduct({{1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// Straightforward calculation on `sample` outcomes, scaled to all of them.
double ReferenceSeconds(int players, int32_t sample) {
    kv::bench::SilentUserInterface ui;
    AppContext ctx(ui);
    ctx.pool = ScenarioBenchPool(players);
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

    // Best of several runs: the machine may be shared. On one thread the work runs on this thread,
    // so its CPU time leaves out the time other programs held the core; on all threads the cores
    // the run got are its CPU time over its wall time.
    constexpr int kRuns = 5;  // at least; more while the runs of one row took less than a second
    constexpr int kMostRuns = 40;
    constexpr auto kBudget = std::chrono::seconds(1);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Timing {
        double wall = 1e9;
        double cpu = 1e9;
        double coresUsed = 0;
    };
    auto time = [&](int players, int threads) {
        const Pool& pool = ScenarioBenchPool(players);
        Timing t;
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kMostRuns && (run < kRuns || std::chrono::steady_clock::now() - start < kBudget);
             ++run) {
            const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double wall = Seconds([&] { EvaluateScenarios(pool, kScenarios, threads); });
            const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
            t.cpu = std::min(t.cpu, CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0);
            if (wall < t.wall) {
                t.wall = wall;
                t.coresUsed = process / wall;
            }
        }
        return t;
    };
    std::printf("\nPlayer scenarios, %d outcomes, best of %d or more runs\n", kScenarios, kRuns);
    std::printf("%8s %8s %10s %10s %11s %22s %22s\n", "players", "threads", "wall (s)", "cpu (s)", "cores used",
                "player-outcomes/s", "on one thread (cpu)");
    std::map<int, Timing> oneThread;
    for (int players : {1000, 10000}) {
        for (int threads : {1, cores}) {
            const Timing t = time(players, threads);
            if (threads == 1) oneThread[players] = t;
            const double outcomes = players * double(kScenarios);
            std::printf("%8d %8d %10.4f %10s %11.1f %22.3e %22s\n", players, threads, t.wall,
                        threads == 1 ? Text("%.4f", t.cpu).c_str() : "-", t.coresUsed, outcomes / t.wall,
                        threads == 1 ? Text("%.3e", outcomes / t.cpu).c_str() : "-");
        }
    }
    std::printf("One thread: %s player-outcomes/s with 1,000 players, %s with 10,000 (cpu; goal at least 4e8)\n",
                Text("%.3e", 1000 * double(kScenarios) / oneThread[1000].cpu).c_str(),
                Text("%.3e", 10000 * double(kScenarios) / oneThread[10000].cpu).c_str());
    std::printf("One thread: 10,000-player time / 1,000-player time = %.2f wall, %.2f cpu (goal at most 12)\n",
                oneThread[10000].wall / oneThread[1000].wall, oneThread[10000].cpu / oneThread[1000].cpu);

    std::printf(
        "\nAgainst the straightforward calculation (one full standings run per outcome, timed on a "
        "sample)\n");
    std::printf("%8s %16s %10s\n", "players", "reference (s)", "speed-up");
    for (int players : {1000, 10000}) {
        const double reference = ReferenceSeconds(players, players >= 10000 ? 8 : 32);
        std::printf("%8d %16.1f %9.0fx\n", players, reference, reference / oneThread[players].wall);
    }
    return 0;
}
