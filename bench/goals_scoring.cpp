// The standings and player scenarios figures: CPU of one standings calculation of the largest
// pool, and the scenarios of 1,000 and 10,000 players on all cores.
#include <string>
#include <thread>
#include <vector>

#include "GoalFigures.h"
#include "ScenarioBenchPool.h"
#include "SilentUserInterface.h"
#include "StandingsBenchPool.h"
#include "core/AppContext.h"
#include "scoring/Scenarios.h"
#include "scoring/Standings.h"
#include "scoring/Workers.h"

namespace kv::bench {
namespace {

// 32767 -> "32,767".
std::string Number(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::vector<GoalFigure> StandingsFigures() {
    constexpr int kPlayers = 32767;
    std::vector<GoalFigure> figures;
    SilentUserInterface ui;
    AppContext ctx(ui);
    struct Case {
        bool mid, allKinds;
        const char* name;
    };
    for (const Case& c :
         {Case{true, true, "mid-tournament, standard+seed+underdog"},
          Case{true, false, "mid-tournament, standard points"}, Case{false, false, "start, everyone tied"}}) {
        Pool pool = MakeStandingsBenchPool(kPlayers, c.mid, c.allKinds);
        // One state for every call, as the program keeps one: the calls after the first reuse it.
        StandingsState standings;
        CalculateStandings(pool, ctx, standings);
        const RunTimes t = BestOf([&] { CalculateStandings(pool, ctx, standings); }, 20, 200);
        figures.push_back({"Standings, " + Number(kPlayers) + " players, " + c.name + ": CPU", t.cpu * 1e3, 15, "ms",
                           "best of " + std::to_string(t.runs) + " calls, every thread's CPU"});
    }
    return figures;
}

std::vector<GoalFigure> ScenarioFigures() {
    constexpr int32_t kScenarios = 32768;
    std::vector<GoalFigure> figures;
    const int cores = SharedWorkers().Count();
    struct Case {
        int players;
        double wallGoalMs;
    };
    for (const Case& c : {Case{1000, 10}, Case{10000, 150}}) {
        const Pool& pool = ScenarioBenchPool(c.players);
        EvaluateScenarios(pool, kScenarios, 0);
        // Taken in turns, so that a change in the machine's speed (a shared host) touches all three
        // alike: the run on every thread, the run on one, and what the machine itself gives (as
        // many independent one-thread runs as there are threads, all at once: cores that are busy
        // together run slower than one alone, from shared caches and memory and the host's own
        // sharing of a virtual machine's cores; no engine's threads can cost less than that).
        RunTimes all, one, together;
        const int rounds = c.players >= 10000 ? 8 : 30;
        for (int r = 0; r < rounds; ++r) {
            TimeOnce(all, [&] { EvaluateScenarios(pool, kScenarios, 0); });
            TimeOnce(one, [&] { EvaluateScenarios(pool, kScenarios, 1); });
            TimeOnce(together, [&] {
                std::vector<std::thread> runs;
                for (int k = 0; k < cores; ++k) runs.emplace_back([&] { EvaluateScenarios(pool, kScenarios, 1); });
                for (std::thread& t : runs) t.join();
            });
        }
        const double floor = together.cpu / (cores * one.cpu);
        const std::string name = "Player scenarios, " + Number(c.players) + " players, 32,768 outcomes";
        figures.push_back({name + ": wall, all cores", all.wall * 1e3, c.wallGoalMs, "ms",
                           "best of " + std::to_string(all.runs) + " runs on " + std::to_string(cores) + " threads"});
        figures.push_back({name + ": CPU all threads / one thread", all.cpu / one.cpu, 1.2, "x",
                           "best CPU of " + std::to_string(all.runs) + " runs of each, in turns (" +
                               std::to_string(all.cpu * 1e3).substr(0, 6) + " / " +
                               std::to_string(one.cpu * 1e3).substr(0, 6) + " ms); " + std::to_string(cores) +
                               " independent one-thread runs at once: " + std::to_string(floor).substr(0, 5) + " x"});
    }
    return figures;
}

}  // namespace

KV_GOAL_FIGURES(scoring_1_standings, StandingsFigures);
KV_GOAL_FIGURES(scoring_2_scenarios, ScenarioFigures);

}  // namespace kv::bench
