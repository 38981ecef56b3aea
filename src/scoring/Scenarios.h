#pragma once

#include <QString>
#include <optional>

#include "scoring/ScenarioEngine.h"
#include "scoring/ScenarioState.h"

namespace kv {

struct AppContext;
struct Pool;
struct PairingsRecord;
struct StandingsState;

// ---- Player scenarios: best and worst finish ---------------------------------------------------

// Fills state.Results for the ScenarioCount fixed by the last ConfirmScenarioReports and sets
// BestFinishDone (also after a cancel or a failure inside the enumeration). Returns false when the
// run was cancelled or failed (a failure has been reported); the caller then writes no report.
// The pool's results are never changed; the standings are left as the real current standings.
bool CalculateBestFinish(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state);

// The "Root For" text of player `player` (PlayerTable index) from state.Results and ScenarioCount.
QString BuildRootForText(const ScenarioState& state, int player);

// The root-for teams of one scenario (its results in `results`) for the first enumerated round
// `round` (3 to 6); with round 5 the final pair goes to pair `pairIndex` (0 the champion and
// runner-up, 1 to 7 FinalPairs, above nothing).
void LoadScenarioTeams(const PairingsRecord& pairings, const ScenarioGrid& results, int round, int pairIndex,
                       BestFinish& out);

// The first enumerated round of a scenario count: 32768 -> 3, 128 -> 4, 8 -> 5, 2 -> 6; else 0.
int ScenarioRound(int32_t scenarioCount);

// The scenarios of that count in which no BYE wins a game (all of them in a pool without BYEs).
int32_t CountPossibleScenarios(const Pool& pool, int32_t scenarioCount);

// Whether the team standing in TeamSlot `slot` is a BYE (its name, right-trimmed and upper-cased,
// is "BYE").
bool IsByeTeamSlot(const PairingsRecord& pairings, int slot);

// The fast engine's input for the pool's real results and a scenario count; empty when the games
// that feed the open games are not all decided (the scenarios are then ranked one by one).
std::optional<ScenarioEngineInput> BuildScenarioEngineInput(const Pool& pool, int32_t scenarioCount);

// Every player's fold over the scenarios of that count, from the fast engine or, when the pool's
// results do not allow it, one full ranking per scenario.
ScenarioEngineOutput EvaluateScenarios(const Pool& pool, int32_t scenarioCount, int threads = 0,
                                       const std::function<bool(int64_t done)>& poll = {});

// ---- Tournament scenarios ----------------------------------------------------------------------

// Sets FinalFourScenarioCount (8, 4 or 2) and, for 4, DecidedSemifinal. A semifinal in which one
// side is a BYE counts as decided for the other team.
void CountFinalFourScenarios(const Pool& pool, ScenarioState& state);
// Fills FinalFourTeams and Finalists.
void GetFinalFourScenarioTeams(const Pool& pool, ScenarioState& state);
// Prepares scenario ScenarioIndex: sets games 61 to 63, recalculates the current standings and
// names the scenario. Returns false when the standings calculation was cancelled.
bool RunFinalFourScenarios(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state);
// Puts back the real results of games 61 to 63 after a run of the tournament scenarios.
void RestoreFinalFourResults(Pool& pool, const ScenarioState& state);

}  // namespace kv
