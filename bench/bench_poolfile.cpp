/*
 * Times loading and saving a pool of kMaxPlayers players, each with 63 picks. LargePool fills the
 * pool, writes it to a temporary folder and keeps the context and path. Shared builds it once on
 * first use, so both benchmarks work on the same context, and BM_SavePool writes over the file
 * BM_OpenPool reads. The build happens before each timing loop starts, so it is never timed.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"

namespace {

constexpr int kPlayers = kv::kMaxPlayers;

// One pool of the largest size, saved once, shared by both benchmarks.
struct LargePool {
    LargePool() {
        kv::NewPool(ctx);
        auto& t = ctx.pool.Players;
        t.PlayerCount = kPlayers;
        t.PlayerCapacity = kPlayers;
        t.ResizePlayerArrays();
        for (int row = 1; row <= kPlayers; ++row) {
            t.PlayerID[row].Set(QString("Player %1").arg(row));
            for (int g = 0; g < 63; ++g) t.Picks[row][g] = static_cast<int16_t>((row + g) % 16);
        }
        path = dir.filePath("large.kv");
        ctx.pool.PoolPath = path;
        // Neither benchmark can run without the saved file, so a failed save ends the program.
        if (!kv::SavePoolFile(ctx)) std::abort();
    }
    kv::bench::SilentUserInterface ui;
    // ctx is declared after ui, so ui is constructed before ctx receives it.
    kv::AppContext ctx{ui};
    QTemporaryDir dir;
    QString path;
};

LargePool& Shared() {
    static LargePool pool;
    return pool;
}

void BM_OpenPool(benchmark::State& state) {
    LargePool& p = Shared();
    for (auto _ : state) {
        if (!kv::LoadPoolFile(p.ctx, p.path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.ctx.pool.Players.PlayerCount);
    }
    state.counters["players"] = p.ctx.pool.Players.PlayerCount;
}
BENCHMARK(BM_OpenPool)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SavePool(benchmark::State& state) {
    LargePool& p = Shared();
    for (auto _ : state) {
        if (!kv::SavePoolFile(p.ctx)) state.SkipWithError("save failed");
    }
    state.counters["players"] = p.ctx.pool.Players.PlayerCount;
}
BENCHMARK(BM_SavePool)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
