// Loading many players through the duplicate check, as the remote and web loaders do: 10,000
// entries, every tenth one an earlier player in other case, which updates that row.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "PlayersTestSupport.h"
#include "SilentUserInterface.h"
#include "board/DuplicatePlayers.h"
#include "core/AppContext.h"

namespace kv {
namespace {

constexpr int kEntries = 10000;

// Building the pool and the index is left out of the timing; loading the index and the 10,000
// entries is timed.
void BM_TenThousandThroughTheDuplicateCheck(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::SilentUserInterface ui;
        AppContext ctx(ui);
        test::SetUpPlayersPool(ctx.pool, 64, {});
        ctx.pool.Setup.DuplicatePlayerAction = AlwaysUpdateOrAdd;
        ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysUpdateOrAdd;
        PlayerIdIndex index;
        state.ResumeTiming();
        index.LoadSortedPlayers(ctx.pool.Players);
        // Any dialog call gets a default DuplicateAnswer at once, so no question waits for a
        // person.
        const auto noDialog = [](bool, const QString&, int) { return DuplicateAnswer{}; };
        for (int i = 0; i < kEntries; ++i) {
            // Every tenth entry reuses a number five back, which a plain entry already took. For
            // example, i = 19 gives n = 14, the ID of entry i = 14.
            const int n = (i % 10 == 9) ? i - 5 : i;
            // Upper-case "ENTRY" against "Entry" makes the duplicate check match across case.
            ctx.pool.Players.LoadedPlayer.PlayerID.Set((i % 10 == 9 ? "ENTRY " : "Entry ") + QString::number(n));
            StoreDecidedPlayer(ctx.pool, index, CheckDuplicatePlayer(ctx, index, "PickLoad", noDialog));
        }
        // 1,000 of the 10,000 entries update an existing row, so 9,000 rows are expected.
        if (ctx.pool.Players.PlayerCount != 9000) state.SkipWithError("wrong player count");
    }
    state.counters["entries"] = kEntries;
    state.counters["limit_ms"] = 1000;
}
BENCHMARK(BM_TenThousandThroughTheDuplicateCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
