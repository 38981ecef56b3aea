// The players' program's reports, as its commands run them (calculation and pages): Player
// Scenarios of a 64-team pool after round 2 with 1,000 players, and Current Standings of 9,999
// players; and the scenario calculation against the straightforward one kept in the tests.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include "ScenarioTestPools.h"
#include "ScenariosReference.h"
#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "remote/RemoteReports.h"
#include "scoring/Scenarios.h"

namespace {

using namespace kv;

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of a few runs: the machine may be shared.
double Best(int runs, const std::function<void()>& f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(f));
    return best;
}

// The players' program over a pool after round 2 with `players` entries, writing into `folder`.
struct Remote {
    bench::SilentUserInterface ui;
    AppContext ctx{ui, kProgramNameRemote};
    remote::RemoteState state;
    std::unique_ptr<remote::RemoteReports> reports;

    Remote(int players, const QString& folder) {
        NewPool(ctx);
        const ReportRecord report = ctx.pool.Report;
        std::mt19937 rng(4242u + static_cast<unsigned>(players));
        test::ScenarioPoolOptions options;
        options.players = players;
        options.progress = 2;
        options.wild = false;
        test::FillScenarioPool(ctx.pool, options, rng);
        ctx.pool.Report = report;
        ctx.pool.Setup.TourneyName.Set("Bench Pool");
        state.ReportDirectory = folder + "/";
        reports = std::make_unique<remote::RemoteReports>(ctx, state);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;

    Remote scenarios(1000, folder.path());
    const double scenarioSeconds = Best(3, [&] {
        scenarios.reports->scoring.Scenarios.ScenarioCount = 32768;
        scenarios.reports->Run("BF", {});
    });
    const bool scenariosWritten = scenarios.ctx.report.ReportStatus == "W";

    Remote standings(9999, folder.path());
    const double standingsSeconds = Best(3, [&] { standings.reports->Run("ST", "C"); });
    const bool standingsWritten = standings.ctx.report.ReportStatus == "W";

    // The calculation alone, and the straightforward one on a sample of outcomes, scaled.
    const double calculation = Best(3, [&] {
        StandingsState s;
        ScenarioState state;
        state.ScenarioCount = 32768;
        CalculateBestFinish(scenarios.ctx, scenarios.ctx.pool, s, state);
    });
    constexpr int32_t kSample = 32;
    const double reference = Seconds([&] {
        StandingsState s;
        ScenarioState state;
        state.ScenarioCount = 32768;
        test::ReferenceCalculateBestFinish(scenarios.ctx, scenarios.ctx.pool, s, state, kSample);
    }) * 32768 / kSample;

    std::printf("Player Scenarios, 64 teams after round 2, 1,000 players (calculation and pages): %.3f s%s "
                "(goal at most 1 s)\n",
                scenarioSeconds, scenariosWritten ? "" : " NOT WRITTEN");
    std::printf("Current Standings, 9,999 players (calculation and pages): %.3f s%s (goal at most 0.5 s)\n",
                standingsSeconds, standingsWritten ? "" : " NOT WRITTEN");
    std::printf("Scenario calculation %.3f s against the reference algorithm %.1f s (scaled from %d outcomes): "
                "%.0fx\n",
                calculation, reference, kSample, reference / calculation);
    return scenariosWritten && standingsWritten ? 0 : 1;
}
