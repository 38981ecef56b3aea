#pragma once

// Figures measured against their goals. Each source file of bench_goals registers a producer of
// figures with KV_GOAL_FIGURES; bench_goals runs every producer in one process and prints one
// table of what was measured beside its goal, with the machine's load before and after.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace kv::bench {

// One measured figure. Every goal is an upper bound: the figure meets it when it is at most the
// goal.
struct GoalFigure {
    std::string what;  // what was measured, e.g. "Standings, 32,767 players: CPU per call"
    double measured = 0;
    double goal = 0;
    std::string unit;  // "ms", "s", "x" (a ratio)
    std::string how;   // how it was measured, e.g. "best of 20 calls, all threads' CPU"

    bool Met() const { return measured <= goal; }
};

using GoalProducer = std::function<std::vector<GoalFigure>()>;

// Registers a producer; bench_goals runs the producers in the order of their names.
bool RegisterGoalFigures(const char* name, GoalProducer producer);

#define KV_GOAL_FIGURES(name, producer)                                    \
    [[maybe_unused]] static const bool kv_goal_figures_registered_##name = \
        ::kv::bench::RegisterGoalFigures(#name, producer)

// ---- Measuring ----

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best wall time and the best CPU time of the whole process (every thread) over several runs.
struct RunTimes {
    double wall = 1e30;  // seconds
    double cpu = 1e30;   // seconds
    int runs = 0;
};

// Runs `f` once and keeps its times in `t` where they are the best yet.
inline void TimeOnce(RunTimes& t, const std::function<void()>& f) {
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wall0 = std::chrono::steady_clock::now();
    f();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    if (wall < t.wall) t.wall = wall;
    if (cpu < t.cpu) t.cpu = cpu;
    ++t.runs;
}

// Runs `f` at least `minRuns` times and then while the runs took less than `budget` in all (at
// most `maxRuns`); keeps the best of each time. The machine may be shared: the best run is the one
// that other programs disturbed least.
inline RunTimes BestOf(const std::function<void()>& f, int minRuns, int maxRuns,
                       std::chrono::milliseconds budget = std::chrono::milliseconds(1000)) {
    RunTimes t;
    const auto start = std::chrono::steady_clock::now();
    while (t.runs < maxRuns && (t.runs < minRuns || std::chrono::steady_clock::now() - start < budget)) TimeOnce(t, f);
    return t;
}

}  // namespace kv::bench
