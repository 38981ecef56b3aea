/*
 * Times two network-folder tasks over one shared folder: reloading the pool copy, and finding the
 * next free pick number. NetworkFolder writes a copy of a 9,999-player pool and empty pick files
 * numbered 1 through 9,998 into a temporary folder, then points the remote state at them; Shared
 * builds it once on first use. BM_NextPickNumber lists the folder once per run and derives the
 * number from the names. It then checks and times that number once against ReferenceNextNumber,
 * which tests each number's file in turn.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "remote/RemotePicksFile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A network folder holding a pool copy of 9,999 players and 9,998 numbered entries.
struct NetworkFolder {
    NetworkFolder() {
        folder = kv::remote::ProgramFolderPath(dir.path());
        kv::NewPool(ctx);
        auto& t = ctx.pool.Players;
        t.PlayerCount = kPlayers;
        t.PlayerCapacity = kPlayers;
        t.ResizePlayerArrays();
        for (int row = 1; row <= kPlayers; ++row) {
            t.PlayerID[row].Set(QString("Player %1").arg(row));
            for (int g = 0; g < 60; ++g) t.Picks[row][g] = static_cast<int16_t>((row + g) % 16);
        }
        if (!kv::WritePlayerCopy(ctx.pool, folder + "network.dat")) std::abort();
        // Empty files are enough, because only their names take part in the numbering; if creating
        // any one fails, the program ends.
        for (int n = 1; n <= kEntries; ++n)
            if (!QFile(folder + kv::PickFileName(n)).open(QIODevice::WriteOnly)) std::abort();
        // These paths send LoadRemotePool to the copy written above.
        state.ProgramFolder = folder;
        state.PoolPath = folder + "network.dat";
        state.IniPath = folder + "kvremote.ini";
    }
    static constexpr int kPlayers = 9999;
    // Files 1 through 9,998 are taken, so the next free number must be 9,999, as checked after the
    // runs.
    static constexpr int kEntries = 9998;
    kv::bench::SilentUserInterface ui;
    kv::AppContext ctx{ui, kv::kProgramNameRemote};
    kv::remote::RemoteState state;
    QTemporaryDir dir;
    QString folder;
};

NetworkFolder& Shared() {
    static NetworkFolder f;
    return f;
}

void BM_ReloadPoolCopy(benchmark::State& state) {
    NetworkFolder& f = Shared();
    for (auto _ : state) {
        if (!kv::remote::LoadRemotePool(f.ctx, f.state)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(f.ctx.pool.Players.PlayerCount);
    }
    state.counters["players"] = f.ctx.pool.Players.PlayerCount;
}
BENCHMARK(BM_ReloadPoolCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The folder listed once, against one existence test per number as the numbering is described.
int ReferenceNextNumber(const QString& folder) {
    // Returns the first number without a file, or 0 if every number below kPickNumberLimit is
    // taken; here it makes 9,999 existence tests.
    for (int n = 1; n < kv::kPickNumberLimit; ++n)
        if (!QFileInfo::exists(folder + kv::PickFileName(n))) return n;
    return 0;
}

void BM_NextPickNumber(benchmark::State& state) {
    NetworkFolder& f = Shared();
    double totalMs = 0;
    int runs = 0;
    int number = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Hidden and System widen the listing so that files with those attributes also count as
        // taken.
        const QStringList names = QDir(f.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        number = kv::NextFreePickNumber(kv::TakenPickNumbers(names));
        totalMs += Ms(t0);
        ++runs;
    }
    if (number != NetworkFolder::kEntries + 1) state.SkipWithError("wrong number");
    const double fastMs = totalMs / std::max(1, runs);
    const auto t0 = Clock::now();
    // The reference runs once, outside the benchmark loop, and must agree with the listed result.
    if (ReferenceNextNumber(f.folder) != number) state.SkipWithError("reference disagrees");
    const double referenceMs = Ms(t0);
    state.counters["ms"] = fastMs;
    state.counters["reference_ms"] = referenceMs;
    // For example, 40 ms for the reference against 2 ms per listing gives 20.
    state.counters["speedup"] = referenceMs / fastMs;
}
BENCHMARK(BM_NextPickNumber)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
