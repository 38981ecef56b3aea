/*
 * DrawPages writes every page into one PaperDocument between StartDoc and EndDoc. BM_PaperLayout
 * draws into a fresh document each run and averages the runs. It then makes a single run with
 * layout caching off and reports the ratio of the two times. BM_PaperPdf draws the pages once and
 * times only WritePdf, writing the same file each run.
 */
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "platform/PaperDocument.h"

// A thousand pages shaped like player-picks pages: a header, 63 wrapped team cells, about 200
// lines and boxes and 13 bands. Laid out with and without the layout cache, then written as a PDF.

namespace kv {
namespace {

constexpr int kPages = 1000;

// For slot 10 this gives "East South University (11) 24-1": 10 % 8 = 2, (10 / 8) % 8 = 1, 10 % 16
// + 1 = 11 and 10 % 9 = 1.
QString TeamName(int slot) {
    static const char* const kWords[] = {"North", "South", "East", "West", "Central", "State", "Tech", "A&M"};
    return QString("%1 %2 University (%3) 24-%4")
        .arg(kWords[slot % 8])
        .arg(kWords[(slot / 8) % 8])
        .arg(slot % 16 + 1)
        .arg(slot % 9);
}

void DrawPages(PaperDocument& doc) {
    doc.DocName = "Player Picks";
    doc.StartDoc();
    for (int page = 0; page < kPages; ++page) {
        // StartDoc opens the first page, so a new page is needed only from the second page on.
        if (page > 0) doc.NewPage();
        doc.SetFontName("Arial");
        doc.SetFontSize(18);
        doc.SetFontBold(true);
        doc.CurrentX = 3000;
        doc.CurrentY = 1440;
        doc.PrintText("Player Picks");
        doc.SetFontBold(false);
        doc.SetFontSize(10);
        for (int i = 0; i < 6; ++i) {
            doc.CurrentX = 8000;
            doc.CurrentY = 1440 + 240 * i;
            doc.PrintText(QString("Caption %1").arg(i));
            doc.TextBox(i == 0 ? QString("player%1").arg(page) : QString("value %1").arg(i), 9500, 1440 + 240 * i, 1500,
                        0, false, false, false);
        }
        // Thirteen bands behind the rounds.
        doc.SetFillStyle(FillSolid);
        for (int band = 0; band < 13; ++band) {
            doc.SetFillColor(band % 2 ? 0xF0F0F0 : 0xE0E0FF);
            doc.DrawRectangle(720, 3200 + band * 800, 11520, 3200 + band * 800 + 400);
        }
        doc.SetFontSize(8);
        for (int game = 0; game < 63; ++game) {
            // The 63 games fall into rounds of 32, 16, 8, 4, 2 and 1. For example, game 50 is in
            // round 2, so its left edge is 720 + 2 × 1700 = 4120.
            const int round = game < 32 ? 0 : game < 48 ? 1 : game < 56 ? 2 : game < 60 ? 3 : game < 62 ? 4 : 5;
            const double left = 720 + round * 1700;
            // Rows repeat every 32 games, so later rounds reuse the first round's rows. For game
            // 50 the top is 3200 + 18 × 320 = 8960.
            const double top = 3200 + (game % 32) * 320;
            // Adding the page number shifts the names from page to page, so the pages do not
            // repeat.
            const QString text = TeamName((game * 7 + page) % 64);
            doc.TextBox(text, left, top, 1600, 0, true, true, true);
            doc.SetFontStrikethru(game % 5 == 0);
            // The second box takes its height from TextBoxHeight(), read after the first box was
            // laid out.
            doc.TextBox(text, left, top, 1600, doc.TextBoxHeight(), true, false, true);
            doc.SetFontStrikethru(false);
            // These are the line under the cell, its right edge, and a 100-unit stub at half
            // height toward the next round.
            doc.DrawLine(left, top + 300, left + 1600, top + 300);
            doc.DrawLine(left + 1600, top, left + 1600, top + 300);
            doc.DrawLine(left + 1600, top + 150, left + 1700, top + 150);
        }
    }
    doc.EndDoc();
}

double Milliseconds(const std::function<void()>& job) {
    const auto t0 = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PaperLayout(benchmark::State& state) {
    double ms = 0;
    int runs = 0;
    for (auto _ : state) {
        // A new document for each run means every run lays out from empty.
        PaperDocument doc;
        ms += Milliseconds([&] { DrawPages(doc); });
        ++runs;
        benchmark::DoNotOptimize(doc.PageCount());
    }
    const double cached = ms / std::max(1, runs);
    PaperDocument uncachedDoc;
    uncachedDoc.SetLayoutCaching(false);
    // The uncached figure comes from a single run, while the cached one is the mean of the
    // iterations.
    const double uncached = Milliseconds([&] { DrawPages(uncachedDoc); });
    state.counters["pages"] = kPages;
    state.counters["layout_ms"] = cached;
    state.counters["uncached_ms"] = uncached;
    state.counters["speedup"] = uncached / cached;
    state.SetLabel("1000 player-picks pages (goal: layout at most 200 ms)");
}
BENCHMARK(BM_PaperLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaperPdf(benchmark::State& state) {
    PaperDocument doc;
    DrawPages(doc);
    QTemporaryDir dir;
    double ms = 0;
    int runs = 0;
    for (auto _ : state) {
        // Each run overwrites the same file, so the size read afterwards is that of the last run.
        ms += Milliseconds([&] { benchmark::DoNotOptimize(doc.WritePdf(dir.filePath("bench.pdf"))); });
        ++runs;
    }
    state.counters["pdf_ms"] = ms / std::max(1, runs);
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(dir.filePath("bench.pdf")).size());
    state.SetLabel("1000 pages into a PDF (goal: at most 6 s)");
}
BENCHMARK(BM_PaperPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
