// The Player Picks report of 1,000 players with game points, through the report runner: laid out
// on paper (the preview's document), that document written as a PDF, and the 1,000 web pages
// with their page selector. Targets: paper 1 s, PDF 8 s, HTML 2 s.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "BenchPools.h"
#include "SilentUserInterface.h"
#include "bracketreports/PickSheetReport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "platform/PaperDocument.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

constexpr int kPlayers = 1000;

double Milliseconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A 64-team pool half played, and players whose picks differ game by game.
struct BracketBench {
    bench::SilentUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    QTemporaryDir folder;

    BracketBench() {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.path() + "/web");
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.WebDisplay = "0";
        ctx.report.ShowPreview = [] {};
        bench::AddBenchPlayers(ctx.pool, kPlayers, false);
        // Game points shown.
        ctx.pool.Report.ColumnLayout[5].Include[10] = 1;
        engine.RegisterWriter("PP", WritePickSheetReport);
    }
    void Run(const char* reportDefault) {
        ctx.settings.ReportDefault = reportDefault;
        ctx.report.PrintPlayerFlags.assign(kPlayers + 1, 'Y');
        ctx.report.ReportCode = "PP";
        engine.RunReport();
        if (ctx.report.ReportStatus != "W") std::fprintf(stderr, "the report did not complete\n");
    }
};

void BM_PlayerPicksPaper(benchmark::State& state) {
    BracketBench b;
    for (auto _ : state) {
        state.counters["layout_ms"] = Milliseconds([&] { b.Run("4"); });
        state.counters["pages"] = static_cast<double>(b.ctx.paper.Pages().size());
        state.counters["pdf_ms"] = Milliseconds([&] { b.ctx.paper.WritePdf(b.folder.path() + "/picks.pdf"); });
    }
}
BENCHMARK(BM_PlayerPicksPaper)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlayerPicksHtml(benchmark::State& state) {
    BracketBench b;
    for (auto _ : state) {
        state.counters["html_ms"] = Milliseconds([&] { b.Run("0"); });
        state.counters["pages"] = static_cast<double>(QDir(b.folder.path() + "/web").entryList(QDir::Files).size());
    }
}
BENCHMARK(BM_PlayerPicksHtml)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
