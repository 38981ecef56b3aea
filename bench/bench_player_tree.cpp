// The main window's board pane laying out a pool of 32,767 players: the player tree filled, shown
// and painted once. Prints the time and the memory the tree takes beyond the pool itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTreeWidgetItem>
#include <chrono>

#include "SilentUserInterface.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

constexpr int kPlayers = kMaxPlayers;  // 32,767
constexpr double kLimitMs = 500;
// The limits only choose the label and fill the printout; a run over them still succeeds.
constexpr double kLimitMb = 100;

// The resident memory of the process, in megabytes.
double ResidentMb() {
    // The second field of /proc/self/statm is the resident size in pages, and that times the page
    // size over 1024² gives megabytes. For example, 25,600 pages of 4,096 bytes is 100 MB. If the
    // file can't be read, as off Linux, this returns 0 and tree_mb reads 0.
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void FillPool(AppContext& ctx) {
    NewPool(ctx);
    PlayerTable& t = ctx.pool.Players;
    t.PlayerCapacity = kPlayers;
    t.PlayerCount = kPlayers;
    t.ResizePlayerArrays();
    // Rows run from 1 through kPlayers. Game g of row r gets (r + g) % 16, so row 15, game 3 gives
    // 2, and the office number is row % 40.
    for (int row = 1; row <= kPlayers; ++row) {
        t.PlayerID[row].Set(QString("Player %1, Office %2").arg(row).arg(row % 40));
        for (int g = 0; g < 63; ++g) t.Picks[row][g] = static_cast<int16_t>((row + g) % 16);
    }
}

void BM_PlayerTreeFill(benchmark::State& state) {
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    FillPool(ctx);
    double ms = 0;
    double mb = 0;
    int runs = 0;
    // Each run builds a new host and pane, so the tree fills from empty every time. Startup,
    // showing and the events they post all happen before the memory reading and the clock start,
    // so only the laid-out steps and the events they queue are measured.
    for (auto _ : state) {
        QWidget host;
        host.resize(300, 700);
        BoardPane pane(ctx, &host);
        pane.Tree()->setParent(&host);
        pane.Startup();
        host.show();
        QCoreApplication::processEvents();
        const double before = ResidentMb();
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& step : pane.PoolLaidOutSteps()) step();
        QCoreApplication::processEvents();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        mb += ResidentMb() - before;
        // A short tree marks the run as an error instead of reporting a time for less work.
        if (pane.Tree()->PlayersNode()->childCount() != kPlayers) state.SkipWithError("not every player in the tree");
        ++runs;
    }
    // These lines average over the runs, and max(1, runs) keeps a run count of zero from dividing
    // by zero.
    ms /= std::max(1, runs);
    mb /= std::max(1, runs);
    state.counters["players"] = kPlayers;
    state.counters["fill_ms"] = ms;
    state.counters["tree_mb"] = mb;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["limit_mb"] = kLimitMb;
    state.SetLabel(ms <= kLimitMs && mb <= kLimitMb ? "32,767 players laid out within 0.5 s and 100 MB"
                                                     : "32,767 players laid out OVER 0.5 s or 100 MB");
    std::printf("player tree of %d players: %.0f ms, %.1f MB beyond the pool (goal: at most %.0f ms and %.0f MB)\n",
                kPlayers, ms, mb, kLimitMs, kLimitMb);
}

BENCHMARK(BM_PlayerTreeFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    // The offscreen platform lets the widgets show and paint with no display; it must be set
    // before QApplication picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
