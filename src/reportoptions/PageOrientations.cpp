/*
 * Backs the page orientation window with a fixed table of sixteen rows, each naming the report
 * orientation it edits. An editor copies the pool's report settings into its choices, takes the
 * clicks, applies defaults and writes everything back at Ok. ChooseMode and ChooseRow set the
 * change flag unless LoadingOrientations is on, which Load holds while it fills the choices. Ok
 * then marks the pool changed only when that flag was set.
 */
#include "reportoptions/PageOrientations.h"

#include "core/Pool.h"
#include "core/PoolDefaults.h"

namespace kv {

const std::array<OrientationRow, kOrientationRows>& OrientationRows() {
    // This order is the window's row order: landscape[i] edits PageOrientations[rows[i].field].
    static const std::array<OrientationRow, kOrientationRows> rows{{
        {"Dual Sided Brackets:", kOrientDualBrackets},
        {"Single Sided Brackets:", kOrientSingleBrackets},
        {"Current Standings:", kOrientCurrentStandings},
        {"Projected Standings:", kOrientProjectedStandings},
        {"Configurable Standings:", kOrientConfigurableStandings},
        {"Player Listing:", kOrientPlayerListing},
        {"Champions Summary:", kOrientChampionsSummary},
        {"Tournament Scenarios:", kOrientTournamentScenarios},
        {"Tournament History:", kOrientTournamentHistory},
        {"Tournament Summary:", kOrientTournamentSummary},
        {"Player Summary:", kOrientPlayerSummary},
        {"Player Scenarios:", kOrientPlayerScenarios},
        {"Tournament Rules:", kOrientRules},
        {"Tournament Prizes:", kOrientPrizes},
        {"Tournament News:", kOrientNews},
        {"Report Package:", kOrientReportPackage},
    }};
    return rows;
}

void PageOrientationEditor::Load() {
    // The flag is cleared and loading is held on, so the ChooseMode and ChooseRow calls below fill
    // the choices without counting as edits.
    LoadingOrientations = true;
    OrientationsChanged = false;
    const ReportRecord& r = pool_.Report;
    ChooseMode(r.PageOrientationsMode.Is("R"));
    for (int row = 0; row < kOrientationRows; ++row)
        ChooseRow(row, r.PageOrientations[OrientationRows()[row].field].Is("L"));
    LoadingOrientations = false;
}

void PageOrientationEditor::ChooseMode(bool report) {
    if (!LoadingOrientations) OrientationsChanged = true;
    useReport = report;
}

void PageOrientationEditor::ChooseRow(int row, bool toLandscape) {
    // A row outside 0..15 is ignored and does not mark a change.
    if (row < 0 || row >= kOrientationRows) return;
    if (!LoadingOrientations) OrientationsChanged = true;
    landscape[row] = toLandscape;
}

void PageOrientationEditor::Defaults() {
    // A fresh record filled by SetPaperLayoutDefaults supplies a new pool's orientations. The
    // pool's record is left untouched until Ok.
    ReportRecord defaults;
    SetPaperLayoutDefaults(defaults);
    // Only a selection that alters a choice counts, as its click would.
    if (!useReport) ChooseMode(true);
    for (int row = 0; row < kOrientationRows; ++row) {
        const bool want = defaults.PageOrientations[OrientationRows()[row].field].Is("L");
        if (landscape[row] != want) ChooseRow(row, want);
    }
}

void PageOrientationEditor::Ok() {
    ReportRecord& r = pool_.Report;
    // Every choice is written even when none changed; only the pool's change flag depends on
    // OrientationsChanged.
    r.PageOrientationsMode.Set(useReport ? "R" : "P");
    for (int row = 0; row < kOrientationRows; ++row)
        r.PageOrientations[OrientationRows()[row].field].Set(landscape[row] ? "L" : "P");
    if (OrientationsChanged) pool_.PoolChanged = true;
}

}  // namespace kv
