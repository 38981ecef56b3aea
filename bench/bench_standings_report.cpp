// The standings writer for 10,000 players whose rows are already calculated: HTML (20 a page,
// with the page selector) and paper (the display list of the paper document).
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "reports/ReportEngine.h"
#include "reports/StandingsReport.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

constexpr int kPlayers = 10000;

// Fills the standings rows directly, so that only the writer is timed and no scoring runs. Row i
// gets 10,000 − i points and twice that as possible points. Row 0 therefore leads with 10,000 of
// 20,000 and the last row has 1 of 2. The loop at the end adds as many player rows to the pool as
// there are standings rows.
void FillRows(AppContext& ctx, ScoringContext& scoring) {
    auto& rows = scoring.Standings.StandingsRows;
    rows.assign(kPlayers, StandingsRow{});
    for (int i = 0; i < kPlayers; ++i) {
        StandingsRow& r = rows[static_cast<std::size_t>(i)];
        r.PlayerID.Set(QString("Player %1").arg(i + 1));
        r.PlayerInfo1.Set("Sales");
        r.TotalPoints = kPlayers - i;
        r.PossiblePoints = 2 * (kPlayers - i);
        r.Place = PlaceText(i + 1, false);
        r.PickedChampion.Set("Team 1");
        // Only round slots 1 to 6 are set, cycling 1, 2, 0, 1, 2, 0. Slot 0 keeps the value from
        // the default-constructed row.
        for (int k = 1; k <= 6; ++k) r.RoundPicks[static_cast<std::size_t>(k)] = static_cast<qint16>(k % 3);
        r.PickPercentage = 0.75f;
        r.PlayerIndex = i + 1;
    }
    for (int i = 0; i < kPlayers; ++i) ctx.pool.Players.AddPlayerRow();
}

// Wall time of one call, from steady_clock, which never goes backwards when the system clock is
// changed.
double Seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StandingsHtml(benchmark::State& state) {
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ScoringContext scoring;
    ReportEngine engine(ctx, scoring);
    QTemporaryDir dir;
    ctx.pool.Setup.ReportFolder.Set(dir.path());
    // The page break setting at index 2 is switched on at 20 rows a page. The file checks after
    // the loop depend on this.
    ctx.pool.Report.PageBreak[2].Set("Y");
    ctx.pool.Report.BreakEvery[2] = 20;
    FillRows(ctx, scoring);
    double total = 0;
    // The request fields are set again on every iteration so that each run starts from the same
    // request. ReportStatus starts at "N", and the check below treats "Y" as a failed run.
    for (auto _ : state) {
        ctx.report.ReportCode = "ST";
        ctx.report.StandingsType = "C";
        ctx.report.PaperMode = 0;
        ctx.report.ReportStatus = "N";
        total += Seconds([&] { WriteStandingsReport(engine); });
    }
    // 10,000 players at 20 a page: 500 pages, the last one "currentstandings500".
    if (ctx.report.ReportStatus == "Y" || !QFileInfo::exists(dir.filePath("currentstandings500.html")) ||
        QFileInfo::exists(dir.filePath("currentstandings501.html")))
        state.SkipWithError("the pages were not written");
    // Mean seconds per iteration, reported next to the 1-second limit.
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    state.counters["limit_seconds"] = 1.0;
}

void BM_StandingsPaper(benchmark::State& state) {
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ScoringContext scoring;
    ReportEngine engine(ctx, scoring);
    FillRows(ctx, scoring);
    double total = 0;
    for (auto _ : state) {
        ctx.report.ReportCode = "ST";
        ctx.report.StandingsType = "C";
        // PaperMode −1 with OutputChoice 6 selects paper output. The paperRun fields carry the
        // same report code and type, so the paper side sees the same report.
        ctx.report.PaperMode = -1;
        ctx.report.OutputChoice = 6;
        ctx.report.ReportStatus = "N";
        ctx.paperRun.ReportCode = "ST";
        ctx.paperRun.StandingsType = "C";
        // Opening and closing the paper report stay outside the timed span: only the write is
        // measured. The page count is checked after every close.
        engine.Paper().StartPaperReport();
        total += Seconds([&] { WriteStandingsReport(engine); });
        engine.Paper().InitPaperReport("CLOSE");
        if (ctx.report.ReportStatus == "Y" || engine.Paper().Document().PageCount() < 2)
            state.SkipWithError("the paper pages were not drawn");
    }
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    state.counters["limit_seconds"] = 1.0;
}

// Three fixed iterations each, because one write of 10,000 rows already takes long enough to
// measure.
BENCHMARK(BM_StandingsHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StandingsPaper)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    // The offscreen platform must be set before QGuiApplication is built, so the benchmark can run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
