// The PDF of a long report: the Player Picks report of a half-played 64-team pool laid out on paper
// through the report runner (a page a player), then that document written as a PDF file, for
// 1,000 and 10,000 players. Figures: the wall time of the 10,000 pages (drawn in parts on every
// core) and how far a page's time at 10,000 pages is from its time at 1,000.
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchPools.h"
#include "GoalFigures.h"
#include "SilentUserInterface.h"
#include "bracketreports/PickSheetReport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "platform/PaperDocument.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv::bench {
namespace {

double Seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct PdfTimes {
    int pages = 0;
    double layout = 0;  // seconds
    double pdf = 1e30;  // seconds, best of the runs
    double pdfCpu = 0;  // seconds of CPU of that run
    bool written = false;
};

PdfTimes PlayerPicksPdf(int players, int runs) {
    PdfTimes times;
    SilentUserInterface ui;
    AppContext ctx(ui);
    ScoringContext scoring;
    ReportEngine engine(ctx, scoring);
    QTemporaryDir folder;
    NewPool(ctx);
    ctx.pool.Setup.ReportFolder.Set(folder.path() + "/web");
    ctx.settings.DisplayReportSelection = "N";
    ctx.settings.WebDisplay = "0";
    ctx.report.ShowPreview = [] {};
    AddBenchPlayers(ctx.pool, players, false);
    ctx.pool.Report.ColumnLayout[5].Include[10] = 1;  // game points shown
    engine.RegisterWriter("PP", WritePickSheetReport);
    ctx.settings.ReportDefault = "4";  // preview: the document is kept
    ctx.report.PrintPlayerFlags.assign(static_cast<std::size_t>(players) + 1, 'Y');
    ctx.report.ReportCode = "PP";
    times.layout = Seconds([&] { engine.RunReport(); });
    times.pages = static_cast<int>(ctx.paper.Pages().size());
    times.written = ctx.report.ReportStatus == "W";
    const QString path = folder.path() + "/picks.pdf";
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall = Seconds([&] { ok = ctx.paper.WritePdf(path); });
        const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        if (wall < times.pdf) {
            times.pdf = wall;
            times.pdfCpu = cpu;
        }
        times.written = times.written && ok;
    }
    return times;
}

std::vector<GoalFigure> PaperFigures() {
    const PdfTimes small = PlayerPicksPdf(1000, 3);
    const PdfTimes large = PlayerPicksPdf(10000, 1);
    std::vector<GoalFigure> figures;
    const std::string pages = std::to_string(small.pages) + " and " + std::to_string(large.pages) + " pages";
    if (!small.written || !large.written || small.pages != 1000 || large.pages != 10000) {
        figures.push_back({"Player Picks PDF: every report and PDF written", 1, 0, "", "failed (" + pages + ")"});
        return figures;
    }
    char how[200];
    std::snprintf(how, sizeof how, "one run (CPU %.2f s) after a layout of %.2f s; 1,000 pages: %.3f s, best of 3",
                  large.pdfCpu, large.layout, small.pdf);
    figures.push_back({"Player Picks PDF, 10,000 pages: wall", large.pdf, 10, "s", how});
    // Linear within 20 %: a page's time at 10,000 pages at most 20 % off its time at 1,000.
    const double growth = (large.pdf / large.pages) / (small.pdf / small.pages);
    std::snprintf(how, sizeof how, "a page at 10,000 pages takes %.3f times a page at 1,000 (the runs above)", growth);
    figures.push_back({"Player Picks PDF, a page's time at 10,000 pages off its time at 1,000",
                       std::abs(growth - 1) * 100, 20, "%", how});
    return figures;
}

KV_GOAL_FIGURES(paper, PaperFigures);

}  // namespace
}  // namespace kv::bench
