// Export records of 10,000 players' picks with 100 fields each (the ID, 98 winners and the tie
// breaker), matched by caption, formatted and written to the export file, delimited and XML.
// Then the Player Picks report of 10,000 players exported whole through the report runner, its
// bracket pages laid out on a document that keeps none, with its ratio against the same run on a
// page-keeping document. The field list holds up to 100 names, but the Export window offers each
// field of a report once, and the player picks of the largest pool (64 teams) have 65: the ID, the
// 63 winners and the tie breaker. The run exports all of them, the most a player can choose.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "BenchPools.h"
#include "SilentUserInterface.h"
#include "bracketreports/PickSheetReport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "output/ExportFile.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "reports/ReportRows.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

constexpr int kPlayers = 10000;
constexpr int kFields = 100;

// The record table of one player: captions like the pick fields of the Export window.
std::vector<ExportField> PlayerFields(const int& player) {
    std::vector<ExportField> table;
    table.push_back({"Name", "PLAYERID", 50, -1, [&player] { return QString("Player %1").arg(player).leftJustified(50); }});
    for (int g = 1; g <= kFields - 2; ++g)
        table.push_back({QString("Team %1/Team %2").arg(2 * g - 1).arg(2 * g), QString("GAME%1_WINNER").arg(g), 30, -1,
                         [&player, g] { return QString("Team %1 & Co").arg(2 * g - 1 + (player + g) % 2).leftJustified(30); }});
    table.push_back({"Tie Breaker", "TIE_BREAKER", 5, 0, [&player] { return QString::number(100 + player % 50).rightJustified(5); }});
    return table;
}

void RunExport(benchmark::State& state, const char* type) {
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    QTemporaryDir dir;
    ExportSettings settings;
    settings.Type = type;
    int player = 0;
    const std::vector<ExportField> table = PlayerFields(player);
    for (const ExportField& f : table) settings.Fields << f.caption;
    double total = 0;
    qint64 size = 0;
    for (auto _ : state) {
        ctx.paperRun.OutputFilePath = dir.filePath(QString("picks.%1").arg(type));
        ExportFile file(ctx, ctx.paperRun);
        const auto t0 = std::chrono::steady_clock::now();
        if (!file.OpenExportFile(QString(type) == "X")) state.SkipWithError("the file was not opened");
        for (player = 1; player <= kPlayers; ++player)
            for (const QString& line : ExportRecordLines(settings, "BRACKET", table)) file.WriteLine(line);
        if (!file.CloseExportFile()) state.SkipWithError("the file was not written");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        size = QFileInfo(ctx.paperRun.OutputFilePath).size();
    }
    if (size < kPlayers * kFields) state.SkipWithError("the records are missing");
    state.counters["seconds"] = total / static_cast<double>(state.iterations());
    state.counters["limit_seconds"] = 2.0;
    state.counters["file_mb"] = static_cast<double>(size) / 1e6;
}

void BM_ExportDelimited(benchmark::State& state) {
    RunExport(state, "D");
}
void BM_ExportXml(benchmark::State& state) {
    RunExport(state, "X");
}

BENCHMARK(BM_ExportDelimited)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file chooser answers with the bench's file.
class ChooserAnswers : public bench::SilentUserInterface {
public:
    QString path;
    QString SaveFileDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&, bool) override {
        return path;
    }
};

// A 64-team pool half played and 10,000 players whose picks differ game by game, exported as
// the Player Picks report with every field.
struct PicksExport {
    ChooserAnswers ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    ReportExport exporter{engine};
    QTemporaryDir folder;

    explicit PicksExport(const char* type) {
        NewPool(ctx);
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "1";
        ctx.settings.ExportType = type;
        bench::AddBenchPlayers(ctx.pool, kPlayers, true);
        engine.RegisterWriter("PP", WritePickSheetReport);
        exporter.showExportWindow = [type](ExportChoices& c) {
            c.Load();
            c.ChooseType(type);
            c.All();
            c.Ok();
        };
        exporter.Install();
    }
    // Seconds of one run; the file's size in bytes.
    std::pair<double, qint64> Run(bool keepPages) {
        engine.exportKeepsPages = keepPages;
        ui.path = folder.filePath(keepPages ? "kept" : "pageless");
        ctx.report.PrintPlayerFlags.assign(kPlayers + 1, 'Y');
        ctx.report.PrintPlayerFlags[0] = 'N';
        ctx.report.ReportCode = "PP";
        const auto t0 = std::chrono::steady_clock::now();
        engine.RunReport();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (ctx.report.ReportStatus != "W") std::fprintf(stderr, "the export did not complete\n");
        return {seconds, QFileInfo(ctx.report.OutputFilePath.trimmed()).size()};
    }
};

// Mean seconds of the runs, page-less and page-keeping.
void RunPicksExport(benchmark::State& state, const char* type) {
    PicksExport b(type);
    double pageless = 0;
    double kept = 0;
    qint64 size = 0;
    for (auto _ : state) {
        const auto [seconds, bytes] = b.Run(false);
        const auto [keptSeconds, keptBytes] = b.Run(true);
        if (bytes != keptBytes || bytes < kPlayers * 65) state.SkipWithError("the records differ or are missing");
        pageless += seconds;
        kept += keptSeconds;
        size = bytes;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["fields"] = static_cast<double>(b.engine.exportSettings.Fields.size());
    state.counters["seconds"] = pageless / runs;
    state.counters["limit_seconds"] = 2.0;
    state.counters["page_keeping_seconds"] = kept / runs;
    state.counters["ratio_page_keeping_to_pageless"] = kept / pageless;
    state.counters["file_mb"] = static_cast<double>(size) / 1e6;
}

void BM_PlayerPicksExportDelimited(benchmark::State& state) {
    RunPicksExport(state, "D");
}
void BM_PlayerPicksExportXml(benchmark::State& state) {
    RunPicksExport(state, "X");
}

BENCHMARK(BM_PlayerPicksExportDelimited)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlayerPicksExportXml)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
