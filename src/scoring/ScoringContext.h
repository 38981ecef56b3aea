#pragma once

#include <functional>

#include "scoring/ScenarioState.h"
#include "scoring/Standings.h"

namespace kv {

// What the standings and scenario windows, the report runner and the web site share of the
// scoring engine for as long as the program runs: the last standings and the scenario state
// between the calls of a report run. The program owns one and hands it to each of them.
struct ScoringContext {
    StandingsState Standings;
    ScenarioState Scenarios;
    // True while the Champions Summary window is open; RepaintSummaryWindow redraws it then
    // (after a Champions Summary report run).
    bool SummaryWindowOpen = false;
    std::function<void()> RepaintSummaryWindow;
};

}  // namespace kv
