#pragma once

#include <QString>
#include <cstdint>

namespace kv {

struct AppContext;
struct Pool;
struct ReportRecord;
struct ScenarioState;

// What ConfirmScenarioReports decides for a given tournament progress and pool size, before the
// user is asked anything. Pure, so that every text can be checked without a box.
struct ScenarioConfirmation {
    enum class Outcome {
        Refuse,   // show `text` as a message and return false
        Ask,      // ask `text` as a "Scenario Warning" question; No returns false
        Proceed,  // nothing to show; return true
    };
    Outcome outcome = Outcome::Proceed;
    QString text;
    int defaultButton = 0;      // MsgYes or MsgNo for Ask
    int32_t scenarioCount = 0;  // the ScenarioCount after the call (unchanged on a refusal)
};

// The texts and questions of ConfirmScenarioReports. `reportCode` is "BF", "ST" or "RP";
// `standingsKind` "C", "P" or "A" for "ST"; `reportList` for "RP" the names of the package reports
// that need the calculation, each followed by a line feed; `context` "REPORT" or "FIELD".
// `progress` is TournamentProgress, `currentScenarioCount` the ScenarioCount before the call.
ScenarioConfirmation DecideScenarioConfirmation(const QString& reportCode, const QString& standingsKind,
                                                const QString& reportList, const QString& context, double progress,
                                                int playerCount, int32_t currentScenarioCount);

// Checks the tournament's progress before a report (or a report field) that needs the player
// scenarios, warns about long run times and fixes ScenarioCount. True when the calculation may run.
bool ConfirmScenarioReports(AppContext& ctx, const Pool& pool, ScenarioState& state, const QString& reportCode,
                            const QString& standingsKind, const QString& reportList, const QString& context);

// The same with the progress given instead of computed from the pool's results.
bool ConfirmScenarioReports(AppContext& ctx, ScenarioState& state, double progress, int playerCount,
                            const QString& reportCode, const QString& standingsKind, const QString& reportList,
                            const QString& context);

// Report numbers of the three standings reports whose layouts can hold the scenario fields.
inline constexpr int kCurrentStandingsReport = 2;
inline constexpr int kProjectedStandingsReport = 3;
inline constexpr int kConfigurableStandingsReport = 4;

// True when report 2, 3 or 4 shows one of the field rows 21-25 ("Best Finish Place", "Best Finish
// Points", "Worst Finish Place", "Worst Finish Points", "Root For"); false for any other report.
bool StandingsFieldsSelected(const ReportRecord& report, int reportNumber);

}  // namespace kv
