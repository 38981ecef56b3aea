// The player listing and the player summary for 10,000 players: HTML (listing 20 a page, summary
// 20 players a page) and the summary on paper (the display list of the paper document).
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/PlayerReports.h"
#include "reports/PlayerSummaryReport.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

// 10,000 players at 20 a page gives 500 pages. The file checks and the paper page count below
// depend on this.
constexpr int kPlayers = 10000;

// Members are built in declaration order: ctx needs ui, and engine needs ctx and scoring. dir is
// used only in the constructor body, which runs after every member exists.
struct Pool10k {
    bench::SilentUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    QTemporaryDir dir;

    Pool10k() {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(dir.path());
        // Slots are numbered 1 to 64, but the arrays are indexed from 0. Slot 1 gets "Team 1" and
        // "T1".
        for (int slot = 1; slot <= 64; ++slot) {
            ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
            ctx.pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
        }
        PlayerTable& t = ctx.pool.Players;
        // The player table is indexed from 1, so AddPlayerRow must come before row i is written.
        // Picks 0–59 cycle (g + i) % 16. Picks 60–62 are bits 0–2 of i, and pick 63 is 100 + i %
        // 50. Player 5, for example, gets 1, 0, 1 and 105.
        for (int i = 1; i <= kPlayers; ++i) {
            t.AddPlayerRow();
            t.PlayerID[i].Set(QString("Player %1").arg(i));
            t.PlayerInfo1[i].Set("Sales");
            auto& picks = t.Picks[i];
            for (int g = 1; g <= 60; ++g) picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>((g + i) % 16);
            picks[60] = static_cast<int16_t>(i % 2);
            picks[61] = static_cast<int16_t>((i / 2) % 2);
            picks[62] = static_cast<int16_t>((i / 4) % 2);
            picks[63] = static_cast<int16_t>(100 + i % 50);
        }
        // Page breaks at indexes 5 and 12 are switched on at 20 a page. The checks for the files
        // ending in 500 depend on them.
        ctx.pool.Report.PageBreak[5].Set("Y");
        ctx.pool.Report.BreakEvery[5] = 20;
        ctx.pool.Report.PageBreak[12].Set("Y");
        ctx.pool.Report.BreakEvery[12] = 20;
    }
    // Resets the request before each run. OutputChoice becomes 6 for paper mode −1 and 1
    // otherwise, and paperRun gets the same report code.
    void Start(const QString& code, int paperMode) {
        ctx.report.ReportCode = code;
        ctx.report.PaperMode = paperMode;
        ctx.report.OutputChoice = paperMode == -1 ? 6 : 1;
        ctx.report.ReportStatus = "N";
        ctx.paperRun.ReportCode = code;
    }
};

double Seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlayerListingHtml(benchmark::State& state) {
    Pool10k p;
    double total = 0;
    for (auto _ : state) {
        p.Start("PL", 0);
        total += Seconds([&] { WritePlayerListingReport(p.engine); });
    }
    // This run checks only that page 500 exists.
    if (p.ctx.report.ReportStatus == "Y" || !QFileInfo::exists(p.dir.filePath("playerlisting500.html")))
        state.SkipWithError("the pages were not written");
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    state.counters["limit_seconds"] = 1.0;
}

void BM_PlayerSummaryHtml(benchmark::State& state) {
    Pool10k p;
    double total = 0;
    for (auto _ : state) {
        p.Start("PX", 0);
        total += Seconds([&] { WritePlayerSummaryReport(p.engine); });
    }
    if (p.ctx.report.ReportStatus == "Y" || !QFileInfo::exists(p.dir.filePath("playersummary500.html")))
        state.SkipWithError("the pages were not written");
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    state.counters["limit_seconds"] = 1.0;
}

void BM_PlayerSummaryPaper(benchmark::State& state) {
    Pool10k p;
    double total = 0;
    for (auto _ : state) {
        p.Start("PX", -1);
        p.engine.Paper().StartPaperReport();
        total += Seconds([&] { WritePlayerSummaryReport(p.engine); });
        p.engine.Paper().InitPaperReport("CLOSE");
        // Checked after every close: a failed status or fewer than 500 drawn pages skips the run.
        if (p.ctx.report.ReportStatus == "Y" || p.engine.Paper().Document().PageCount() < 500)
            state.SkipWithError("the paper pages were not drawn");
    }
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    // Paper gets a 2-second limit, against 1 second for HTML.
    state.counters["limit_seconds"] = 2.0;
}

BENCHMARK(BM_PlayerListingHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlayerSummaryHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
// The paper run does one iteration; the HTML runs do three.
BENCHMARK(BM_PlayerSummaryPaper)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen platform set before the application is built, so no display is needed.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
