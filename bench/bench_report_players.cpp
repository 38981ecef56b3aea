// SortReportPlayers for large pools against the bubble sort it replaces, and the page selector
// of a 10,000-player listing written into a sink that only counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "ReportPlayersReference.h"
#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPlayers.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

// Players with IDs of mixed case, some sharing a name.
Pool MakePlayers(int players) {
    Pool pool;
    std::mt19937 rng(2026);
    const char* first[] = {"ann", "Bob", "CARL", "dee", "Eve", "frank", "Gus", "hal", "Ida", "jo"};
    // Each ID joins one of ten first names to a number from 0 to players / 2, such as up to 2,500
    // for 5,000 players, so names repeat. The fixed seed gives the same pool on every run.
    for (int p = 0; p < players; ++p) {
        pool.Players.AddPlayerRow();
        const QString id = QString("%1 %2").arg(first[rng() % 10]).arg(rng() % (players / 2 + 1));
        pool.Players.PlayerID[pool.Players.PlayerCount].Set(id);
    }
    pool.Report.PlayerFilter.Set("A");
    return pool;
}

double Milliseconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SortReportPlayers(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    // The pool is built once outside the timing and, being const, is the same input to every sort.
    const Pool pool = MakePlayers(players);
    ReportRun run;
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        totalMs += Milliseconds([&] { benchmark::DoNotOptimize(SortReportPlayers(pool, run, nullptr, {})); });
        ++runs;
    }
    const double fastMs = totalMs / std::max(1, runs);
    state.counters["ms"] = fastMs;
    // The reference runs once, and only for pools of up to 5,000 players; it is skipped entirely
    // when KV_BENCH_NO_REFERENCE is set. The 32,767-player case reports ms alone.
    if (players > 5000 || qEnvironmentVariableIsSet("KV_BENCH_NO_REFERENCE")) return;
    ReportRun reference;
    const double referenceMs = Milliseconds([&] { test::ReferenceSortReportPlayers(pool, reference, nullptr, [] {}); });
    state.counters["reference_ms"] = referenceMs;
    state.counters["speedup"] = referenceMs / fastMs;
}

BENCHMARK(BM_SortReportPlayers)->Arg(5000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(10);

// Counts bytes and calls and keeps nothing, so the benchmark measures writing without storing
// pages.
class CountingSink : public PageSink {
public:
    void Write(QByteArrayView bytes) override {
        bytes_ += bytes.size();
        ++writes_;
    }
    qint64 bytes_ = 0;
    qint64 writes_ = 0;
};

// Every page of a 10,000-player listing writes its selector: the bytes grow with the square of
// the pages, the work with the pages alone.
void BM_ListingNavigation(benchmark::State& state) {
    const int rowsPerPage = static_cast<int>(state.range(0));
    bench::SilentUserInterface ui;
    AppContext ctx(ui);
    ScoringContext scoring;
    ctx.pool = MakePlayers(10000);
    ctx.pool.Report.HtmlExtension.Set(".html");
    ctx.pool.Report.HyperlinkStyle = static_cast<int16_t>(state.range(1));
    ReportRun& run = ctx.report;
    run.ReportCode = "PL";
    run.PlayersShown = "C";
    run.PageBreakEvery = rowsPerPage;
    SortReportPlayers(ctx.pool, run, nullptr, {});
    // Rounds up: 10,000 listed players at 20 rows give 500 pages, and at 1 row they give 10,000
    // pages.
    const int pages = (run.ReportPlayerCount + rowsPerPage - 1) / rowsPerPage;
    CountingSink sink;
    for (auto _ : state) {
        ReportFiles files(ctx, run, scoring);
        // The sink is reset each run, so its counters show one full pass over the pages.
        sink = CountingSink{};
        for (int page = 1; page <= pages; ++page) {
            // Each selector is written for the page set here.
            run.PageNumber = page;
            files.WritePageNavigation(sink);
        }
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(sink.bytes_) / 1e6;
    state.counters["writes"] = static_cast<double>(sink.writes_);
    state.SetLabel(state.range(1) == 0 ? "links" : "drop-down");
}

// Each pair is rows per page, then the hyperlink style; style 0 is labelled links and any other
// style drop-down.
BENCHMARK(BM_ListingNavigation)->Args({20, 1})->Args({20, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
