// Export records of 10,000 players' picks with 100 fields each (the ID, 98 winners and the tie
// breaker), matched by caption, formatted and written to the export file, delimited and XML.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "output/ExportFile.h"
#include "reports/ReportRows.h"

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

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
