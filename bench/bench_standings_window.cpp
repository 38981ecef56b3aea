// The Standings window filling its list of 32,767 rows, against a list of one item per row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <chrono>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "scoring/ScoringContext.h"
#include "scoring/StandingsDisplay.h"
#include "scoring/ui/Standings.h"
#include "scoring/ui/StandingsListModel.h"

namespace kv {
namespace {

// 32,767 rows, the largest value a signed 16-bit integer can hold.
constexpr int kRows = 32767;

// Only the captions, the player count and the standings rows are filled. Row r shows 32,767 − r
// points of 2 × (32,767 − r) possible, and a pick percentage that cycles from 0.00 to 0.99.
void FillRows(AppContext& ctx, ScoringContext& scoring) {
    ctx.pool.Setup.PlayerIDCaption.Set("Player ID");
    ctx.pool.Setup.RoundNames[6].Set("Champion");
    ctx.pool.Players.PlayerCount = kRows;  // the window reads the count, not the players' columns
    scoring.Standings.StandingsRows.resize(kRows);
    for (int r = 0; r < kRows; ++r) {
        StandingsRow& row = scoring.Standings.StandingsRows[static_cast<size_t>(r)];
        row.Place = PlaceText(r + 1, false);
        row.PlayerID.Set(QString("Player %1").arg(r + 1));
        row.TotalPoints = kRows - r;
        row.PossiblePoints = 2 * (kRows - r);
        row.PickPercentage = float(r % 100) / 100.0f;
        row.PickedChampion.Set("Team");
    }
}

// Milliseconds of one run of `fill`, the window shown and painted once.
template <typename Fill>
double Milliseconds(Fill fill) {
    const auto t0 = std::chrono::steady_clock::now();
    fill();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One QTreeWidgetItem per row with the same texts: the way a list control is usually filled.
double ItemsMilliseconds(const AppContext& ctx, const ScoringContext& scoring) {
    // The QTreeWidget is built and destroyed inside the timed lambda, so freeing the 32,767 items
    // it owns counts in the figure. The items are gathered in a list first and added with a single
    // addTopLevelItems call.
    return Milliseconds([&] {
        QTreeWidget list;
        const auto columns = StandingsColumns(ctx.pool.Setup, 'C');
        QStringList headers;
        for (const auto& c : columns) headers << c.Caption;
        list.setHeaderLabels(headers);
        list.setRootIsDecorated(false);
        // Uniform row heights let the view take one row's height for all rows instead of measuring
        // each one.
        list.setUniformRowHeights(true);
        QList<QTreeWidgetItem*> items;
        items.reserve(kRows);
        for (const StandingsRow& row : scoring.Standings.StandingsRows) {
            QStringList texts;
            for (int c = 0; c < kStandingsColumnCount; ++c) texts << StandingsCellText(row, c);
            items << new QTreeWidgetItem(texts);
        }
        list.addTopLevelItems(items);
        // items is never empty here because kRows is greater than zero.
        list.setCurrentItem(items.first());
        list.show();
        // processEvents lets the show and first paint happen before the timer stops.
        QCoreApplication::processEvents();
    });
}

// Each iteration times the whole window and then the list alone, and both sums are averaged over
// the runs. The item-per-row reference is measured once, after the loop. speedup is that reference
// divided by the list time, e.g. 200 ms / 10 ms = 20.
void BM_StandingsWindow(benchmark::State& state) {
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    ScoringContext scoring;
    FillRows(ctx, scoring);
    double listMs = 0;
    double windowMs = 0;
    int runs = 0;
    for (auto _ : state) {
        // The whole window around it.
        windowMs += Milliseconds([&] {
            Standings window(ctx, scoring, 'C', false, nullptr);
            window.show();
            QCoreApplication::processEvents();
        });
        // The list as the window fills it, shown and painted once.
        listMs += Milliseconds([&] {
            // The model reads the existing rows vector with an explicit row count and the 'C'
            // columns. The rows are not copied into widget items.
            StandingsListModel model(scoring.Standings.StandingsRows, kRows, StandingsColumns(ctx.pool.Setup, 'C'));
            QTreeView list;
            FillStandingsList(list, model);
            list.show();
            QCoreApplication::processEvents();
        });
        ++runs;
    }
    // max(1, runs) keeps the divisions defined if no iteration ran.
    listMs /= std::max(1, runs);
    state.counters["list_ms"] = listMs;
    state.counters["limit_ms"] = 20;
    state.counters["window_ms"] = windowMs / std::max(1, runs);
    const double itemsMs = ItemsMilliseconds(ctx, scoring);
    state.counters["item_per_row_ms"] = itemsMs;
    state.counters["speedup"] = itemsMs / listMs;
    // The label compares the averaged list time, not the whole window time, with the 20 ms limit.
    state.SetLabel(listMs <= 20 ? "32,767 rows filled within 20 ms" : "32,767 rows filled in OVER 20 ms");
}

BENCHMARK(BM_StandingsWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication rather than QGuiApplication, because QTreeView and QTreeWidget are widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
