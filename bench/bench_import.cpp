#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "SilentUserInterface.h"
#include "board/ImportPool.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv {
namespace {

constexpr int kPlayers = 10000;

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// A pool of kPlayers players with valid picks; the import file and the target share their IDs.
void FillPlayers(Pool& pool) {
    PlayerTable& t = pool.Players;
    for (int row = 1; row <= kPlayers; ++row) {
        t.AddPlayerRow();
        t.PlayerID[row].Set(QString("Player %1").arg(row));
        for (int g = 1; g <= 63; ++g) t.Picks[row][static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 60 ? (row + g) % 16 : (row + g) % 2);
        t.Picks[row][63] = static_cast<int16_t>(row % 200);
    }
}

struct ImportBench {
    ImportBench() {
        NewPool(ctx);
        FillPlayers(ctx.pool);
        ctx.pool.Setup.DuplicatePlayerAction = 2;  // always update
        Pool source = ctx.pool;
        image = WritePoolImage(source);
        for (int k = 1; k <= kPlayers; ++k) positions << kPoolSectionsSize + 1 + (k - 1) * PlayerRecord::kSize;
    }
    bench::SilentUserInterface ui;
    AppContext ctx{ui};
    QByteArray image;
    QList<int32_t> positions;
};

ImportBench& Shared() {
    static ImportBench b;
    return b;
}

// The list of the import file's players read the way the file was once read: record by record
// into a table sized to the player capacity, starting again from the first record each time the
// capacity has to grow.
void ReadImportPlayersRestartOnGrowth(PlayerTable& t, QByteArrayView image) {
    for (;;) {
        t.ImportPlayerCount = t.PlayerCapacity;
        t.ResizeImportIdArrays();
        t.ImportPlayerCount = 0;
        int record = 1;
        qsizetype offset = kPoolSectionsSize;
        const auto read = [&] {
            return offset + PlayerRecord::kSize <= image.size() &&
                   t.LoadedPlayer.Read(image.sliced(offset, PlayerRecord::kSize));
        };
        bool grew = false;
        for (bool more = read(); more; more = read()) {
            if (record > t.PlayerCapacity) {
                t.GrowPlayerArrays();
                grew = true;
                break;
            }
            t.ImportRow = record;
            t.StoreImportId(static_cast<int32_t>(offset + 1));
            ++record;
            ++t.ImportPlayerCount;
            offset += PlayerRecord::kSize;
        }
        if (grew) continue;
        t.ResizeImportIdArrays();
        return;
    }
}

// Listing the import file's players: sized once from the file length, against the restart-on-
// growth read, into the pool of 10,000 (capacity already 10,000) and into a new pool (1,000).
void BM_ListImportPlayers(benchmark::State& state) {
    ImportBench& b = Shared();
    const int capacity = static_cast<int>(state.range(0));
    PlayerTable table;
    table.PlayerCapacity = capacity;
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ReadImportPlayers(table, b.image);
        totalMs += Milliseconds(t0);
        ++runs;
        benchmark::DoNotOptimize(table.ImportPlayerCount);
    }
    const double ms = totalMs / std::max(1, runs);
    PlayerTable reference;
    reference.PlayerCapacity = capacity;
    reference.PlayerCount = 0;
    reference.ResizePlayerArrays();
    const auto t0 = std::chrono::steady_clock::now();
    ReadImportPlayersRestartOnGrowth(reference, b.image);
    const double referenceMs = Milliseconds(t0);
    if (reference.ImportPlayerCount != table.ImportPlayerCount) state.SkipWithError("the two reads differ");
    state.counters["ms"] = ms;
    state.counters["reference_ms"] = referenceMs;
    state.counters["speedup"] = referenceMs / ms;
    state.SetLabel(capacity >= kPlayers ? "into the pool of 10,000" : "into a new pool (capacity 1,000)");
}
BENCHMARK(BM_ListImportPlayers)->Arg(kPlayers)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole Start Import of 10,000 players whose IDs all match: every one updates its row.
void BM_ImportTenThousandMatching(benchmark::State& state) {
    ImportBench& b = Shared();
    const DuplicateDialog noDialog = [](bool, const QString&, int) { return DuplicateAnswer{}; };
    double worstMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ReadImportPlayers(b.ctx.pool.Players, b.image);
        const ImportRun run = ImportPlayers(b.ctx, "bench.kv", b.image, b.positions, false, {1, 2, 3, 4}, noDialog);
        worstMs = std::max(worstMs, Milliseconds(t0));
        if (run.imported != kPlayers || b.ctx.pool.Players.PlayerCount != kPlayers) state.SkipWithError("not all updated");
    }
    state.counters["worst_ms"] = worstMs;
    state.SetLabel(worstMs <= 1000 ? "within 1 s" : "OVER 1 s");
}
BENCHMARK(BM_ImportTenThousandMatching)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
