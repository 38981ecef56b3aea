#pragma once

#include <QByteArray>
#include <functional>

#include "scoring/ScenarioState.h"

namespace kv {

struct AppContext;
struct Pool;
struct StandingsState;

namespace test {

// The player scenarios as the straightforward algorithm computes them: every combination of the
// open games written into the pool's results as a ScenarioString, one full standings calculation
// per scenario, and the running best and worst of every player. It differs from a word-for-word
// reading only where that reading is faulty: a scenario in which a BYE would win a game is not
// evaluated, the best count starts again when a shared best place becomes an unshared one, and
// the real results are put back as they were (not set to undecided). The fast engine must give
// exactly these results.

// One step of the running best and worst of a player: place number P, shared T, points Pts and the
// row's place text; `loadTeams(pairIndex)` stores the scenario's root-for teams (for the first
// enumerated round 5 the final pair goes to pair pairIndex).
void KeepBestFinishStep(BestFinish& b, int P, bool T, int32_t Pts, const QByteArray& place, int round,
                        const std::function<void(int pairIndex)>& loadTeams);

// The whole calculation (CalculateBestFinish) done the straightforward way. Returns false when
// the baseline or a scenario's calculation was cancelled. `scenarioLimit` (for timing) stops
// after that many scenarios.
bool ReferenceCalculateBestFinish(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state,
                                  int32_t scenarioLimit = -1);

}  // namespace test
}  // namespace kv
