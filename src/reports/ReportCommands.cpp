/*
 * Runs the commands of the Reports menu. A table maps each menu control to a report code.
 * Available decides whether a control can run, and Install attaches a handler that calls Run. Run
 * picks the checks for that control. The first check that fails goes through Refuse, which
 * restores the default pointer and shows a message. If every check passes, Start writes the code
 * (and standings type) into the run state shared through engine_.Context() and calls
 * engine_.RunReport.
 */
#include "reports/ReportCommands.h"

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/LineEnds.h"
#include "reports/ReportEngine.h"
#include "scoring/ChampionPicks.h"
#include "scoring/ScenarioReports.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

// Shown by every command that needs at least one player when PlayerCount is zero.
const QString kNoPlayers = QStringLiteral("There are no players.");

// Menu control, the report it runs ("" for the settings windows).
struct MenuReport {
    const char* control;
    const char* code;
};
// Three standings controls share "ST"; Run tells them apart by the standings type ("C", "P" or
// "A") it passes to Standings. The orientation control has an empty code, so Available handles it
// before this table is searched.
const MenuReport kMenu[] = {
    {"MNU_Tourney_Pick_Sheet", "PS"},
    {"MNU_Print_Tournament_Rules", "RU"},
    {"MNU_Print_Tournament_Prizes", "PZ"},
    {"MNU_Print_Tournament_News", "NW"},
    {"MNU_Print_Tourney_Results", "TR"},
    {"MNU_Print_Tournament_Scenarios", "F4"},
    {"MNU_Print_Tourney_Summary", "TS"},
    {"MNU_Print_Tournament_History", "TH"},
    {"MNU_Print_Current_Standings", "ST"},
    {"MNU_Print_Projected_Standings", "ST"},
    {"MNU_Print_Configurable_Standings", "ST"},
    {"MNU_Print_Players", "PL"},
    {"MNU_Print_Player_Picks", "PP"},
    {"MNU_Print_Player_Summary", "PX"},
    {"MNU_Print_Player_Scenarios", "BF"},
    {"MNU_Print_Champion_Summary", "SU"},
    {"MNU_ReportPackage", "RP"},
    {"MNU_Game_Page_Orientation", ""},
};

}  // namespace

// Every name is trimmed and written back, even after a non-empty one has been found, so all names
// stay trimmed. An empty list, or one where all names trim to nothing, returns false.
bool TrimTeamAbbreviations(Pool& pool) {
    bool any = false;
    for (auto& abbreviation : pool.Pairings.TeamAbbreviations) {
        const QByteArray trimmed = abbreviation.TrimmedBytes().toByteArray();
        abbreviation.SetBytes(trimmed);
        if (!trimmed.isEmpty()) any = true;
    }
    return any;
}

// GameResults is zero-based and game numbers are one-based, so game 57 is read from results[56].
// The checks run in order. Any undecided game from 57 to kLastRegionalGame gives FinalFourUnknown,
// whatever the final holds. Otherwise an undecided final gives Open, even if a semifinal is also
// undecided. A decided final with an undecided semifinal gives ImpossibleFinal. Everything else is
// ChampionChosen.
FinalsState TournamentFinalsState(const Pool& pool) {
    const auto& results = pool.Pairings.GameResults;
    auto result = [&](int game) { return results[static_cast<std::size_t>(game - 1)]; };
    for (int game = 57; game <= kLastRegionalGame; ++game)
        if (result(game) == kRegionalUndecided) return FinalsState::FinalFourUnknown;
    if (result(kFinalGame) == kSideUndecided) return FinalsState::Open;
    if (result(kSemifinal1) == kSideUndecided || result(kSemifinal2) == kSideUndecided)
        return FinalsState::ImpossibleFinal;
    return FinalsState::ChampionChosen;
}

ReportCommands::ReportCommands(ReportEngine& engine) : engine_(engine) {}

QStringList ReportCommands::Controls() {
    QStringList out;
    for (const MenuReport& m : kMenu) out << QLatin1String(m.control);
    return out;
}

// Control strings in the table are unique, so the first match decides. A report with no registered
// writer is off before any hook is looked at. An unknown control returns false.
bool ReportCommands::Available(const QString& control) const {
    if (control == "MNU_Game_Page_Orientation") return static_cast<bool>(hooks.showPageOrientation);
    for (const MenuReport& m : kMenu) {
        if (control != QLatin1String(m.control)) continue;
        const QString code = QLatin1String(m.code);
        if (!engine_.HasWriter(code)) return false;
        if (code == "RU" || code == "PZ" || code == "NW") return static_cast<bool>(hooks.readTournamentText);
        if (code == "PP") return static_cast<bool>(hooks.choosePlayerPicks);
        if (code == "RP") return static_cast<bool>(engine_.hooks.generateReportPackage);
        return true;
    }
    return false;
}

// The handler captures this, so each installed handler must not outlive this object. Calling
// Install again after more writers are registered switches on the items that now pass Available.
void ReportCommands::Install(
    const std::function<void(const QString& control, std::function<void()> handler)>& setCommand) {
    for (const MenuReport& m : kMenu) {
        const QString control = QLatin1String(m.control);
        if (Available(control)) setCommand(control, [this, control] { Run(control); });
    }
}

// The pointer is reset first because the caller may already have turned on the hourglass. The
// result is always false.
bool ReportCommands::Refuse(const QString& text) {
    Interface& iface = engine_.Context().iface;
    iface.SetMousePointer(PointerDefault);
    iface.ShowMessage(text);
    return false;
}

// StandingsType is written only for "ST"; other codes leave its previous value. The engine finds
// the report by ReportCode together with StandingsType.
void ReportCommands::Start(const QString& code, const QString& standingsType) {
    AppContext& ctx = engine_.Context();
    ctx.iface.SetMousePointer(PointerHourglass);
    ctx.report.ReportCode = code;
    if (code == "ST") ctx.report.StandingsType = standingsType;
    engine_.RunReport();
}

void ReportCommands::Run(const QString& control) {
    AppContext& ctx = engine_.Context();
    const Pool& pool = ctx.pool;
    const int players = pool.Players.PlayerCount;
    // EntryStyle "Y" marks a round-by-round pool. Several reports are refused for such pools.
    const bool roundByRound = pool.Setup.EntryStyle.Is("Y");
    if (control == "MNU_Tourney_Pick_Sheet") {
        Start("PS");
    } else if (control == "MNU_Print_Tournament_Rules") {
        TournamentText("RU", "Rules", "rules");
    } else if (control == "MNU_Print_Tournament_Prizes") {
        TournamentText("PZ", "Prizes", "prizes");
    } else if (control == "MNU_Print_Tournament_News") {
        TournamentText("NW", "News", "news");
    } else if (control == "MNU_Print_Tourney_Results") {
        TournamentResults();
    } else if (control == "MNU_Print_Tournament_Scenarios") {
        TournamentScenarios();
    } else if (control == "MNU_Print_Tourney_Summary") {
        // The summary needs GetTeamEntryStatus to answer exactly "ALL"; any other answer refuses
        // the report before the player count is checked.
        if (GetTeamEntryStatus(pool) != "ALL")
            Refuse("Not all of the pairings have been entered yet.  You cannot print the Tournament Summary until all "
                   "the pairings have been entered.");
        else if (players == 0)
            Refuse(kNoPlayers);
        else
            Start("TS");
    } else if (control == "MNU_Print_Tournament_History") {
        // The history file reports its own problems; the report runs regardless.
        if (!pool.Template.HistoryFile.trimmed().isEmpty()) ReadHistoryFile(ctx);
        Start("TH");
    } else if (control == "MNU_Print_Current_Standings") {
        // Each standings control passes its own type letter and report number. Standings then
        // checks the players and the scenario confirmation.
        Standings("C", kCurrentStandingsReport);
    } else if (control == "MNU_Print_Projected_Standings") {
        Standings("P", kProjectedStandingsReport);
    } else if (control == "MNU_Print_Configurable_Standings") {
        Standings("A", kConfigurableStandingsReport);
    } else if (control == "MNU_Print_Players") {
        if (players == 0) Refuse(kNoPlayers);
        else Start("PL");
    } else if (control == "MNU_Print_Player_Picks") {
        // Refused before any hook runs, so the selection window never opens for an empty pool.
        if (players == 0) {
            Refuse(kNoPlayers);
            return;
        }
        ctx.iface.SetMousePointer(PointerHourglass);
        // Reset before the hook so that a missing hook, or a selection that is not confirmed,
        // leaves "N" and the run stops quietly with the default pointer.
        ctx.report.PlayerPicksChosen = "N";
        if (hooks.choosePlayerPicks) hooks.choosePlayerPicks();
        if (ctx.report.PlayerPicksChosen != "Y") {
            ctx.iface.SetMousePointer(PointerDefault);
            return;
        }
        Start("PP");
    } else if (control == "MNU_Print_Player_Summary") {
        if (players == 0)
            Refuse(kNoPlayers);
        else if (!TrimTeamAbbreviations(ctx.pool))
            Refuse("The Player Summary report requires that you enter team short names in the Pairings.  No short "
                   "names were found so the report cannot be printed.");
        else
            Start("PX");
    } else if (control == "MNU_Print_Player_Scenarios") {
        if (roundByRound) {
            Refuse("The Player Scenarios report is not available on Round-By-Round tournaments.");
        } else if (players == 0) {
            Refuse(kNoPlayers);
        } else if (!ConfirmScenarioReports(ctx, ctx.pool, engine_.Scoring().Scenarios, "BF", "", "", "REPORT")) {
            ctx.iface.SetMousePointer(PointerDefault);
        } else {
            Start("BF");
        }
    } else if (control == "MNU_Print_Champion_Summary") {
        if (roundByRound) {
            Refuse("The Champions Summary report is not available on Round-By-Round tournaments.");
        } else if (players == 0) {
            Refuse(kNoPlayers);
        } else {
            ctx.iface.SetMousePointer(PointerHourglass);
            // The counts are stored on the engine before Start, so they are in place when the run
            // begins.
            engine_.championPicks = CountChampionPicks(ctx.pool);
            Start("SU");
        }
    } else if (control == "MNU_ReportPackage") {
        PrintReportPackage();
    } else if (control == "MNU_Game_Page_Orientation") {
        if (hooks.showPageOrientation) hooks.showPageOrientation();
    }
}

// The text is read only to check that it exists. The hourglass and the code are already set, so
// RunReport is called directly instead of through Start. Text made only of whitespace counts as
// undefined.
void ReportCommands::TournamentText(const QString& code, const QString& kind, const QString& what) {
    AppContext& ctx = engine_.Context();
    // Reading the text needs the code.
    ctx.iface.SetMousePointer(PointerHourglass);
    ctx.report.ReportCode = code;
    const QString text = hooks.readTournamentText ? hooks.readTournamentText(code) : QString();
    if (text.trimmed().isEmpty()) {
        // For example, the code "PZ" gives kind "Prizes" and what "prizes", which produces "...any
        // Tournament Prizes yet..." and "...set your prizes by selecting the Prizes option...".
        Refuse("You have not defined any Tournament " + kind + " yet so this report cannot be printed." + CRLF + CRLF +
               "You can set your " + what + " by selecting the " + kind + " option under the Tournament menu.");
        return;
    }
    engine_.RunReport();
}

// The returned text is discarded. RoundsCompleted is read right after the call, and zero refuses
// the report.
void ReportCommands::TournamentResults() {
    engine_.TournamentStatusText();
    if (engine_.Run().RoundsCompleted == 0) {
        Refuse("There have been no game results recorded yet so this report cannot be printed.");
        return;
    }
    Start("TR");
}

void ReportCommands::TournamentScenarios() {
    AppContext& ctx = engine_.Context();
    const Pool& pool = ctx.pool;
    if (pool.Setup.EntryStyle.Is("Y")) {
        Refuse("The Tournament Scenarios report is not available on Round-By-Round tournaments.");
        return;
    }
    if (pool.Players.PlayerCount == 0) {
        Refuse(kNoPlayers);
        return;
    }
    // Only an open final (Final Four known, no champion) reaches Start. Each other state has its
    // own refusal.
    switch (TournamentFinalsState(pool)) {
        case FinalsState::FinalFourUnknown:
            Refuse("The teams in the Finals have not been determined yet.  This must be done before the scenarios can "
                   "be calculated.");
            return;
        case FinalsState::ImpossibleFinal:
            Refuse("An impossible Finals situation exists in your pool.  You have a champion selected but do not have "
                   "two teams playing in the final.  Please correct this before proceeding.");
            return;
        case FinalsState::ChampionChosen:
            Refuse("A tournament champion has already been selected.  No scenarios exist anymore!");
            return;
        case FinalsState::Open:
            break;
    }
    Start("F4");
}

void ReportCommands::Standings(const QString& type, int reportNumber) {
    AppContext& ctx = engine_.Context();
    if (ctx.pool.Players.PlayerCount == 0) {
        Refuse(kNoPlayers);
        return;
    }
    // The scenario confirmation is asked only when the report's stored fields call for it
    // (StandingsFieldsSelected for this report number). A refusal there only restores the pointer.
    if (StandingsFieldsSelected(ctx.pool.Report, reportNumber) &&
        !ConfirmScenarioReports(ctx, ctx.pool, engine_.Scoring().Scenarios, "ST", type, "", "REPORT")) {
        ctx.iface.SetMousePointer(PointerDefault);
        return;
    }
    Start("ST", type);
}

// Player 0 (the players node) or any number outside 1..PlayerCount prints the Player Listing
// instead.
void ReportCommands::PrintSelectedNode(int player) {
    AppContext& ctx = engine_.Context();
    ctx.iface.SetMousePointer(PointerHourglass);
    if (player < 1 || player > ctx.pool.Players.PlayerCount) {
        Start("PL");
        return;
    }
    // The flags have PlayerCount + 1 entries so a player's number indexes them directly; slot 0 is
    // unused. For example, 3 players and player 2 give "NNYN".
    ctx.report.PrintPlayerFlags.assign(static_cast<std::size_t>(ctx.pool.Players.PlayerCount) + 1, 'N');
    ctx.report.PrintPlayerFlags[static_cast<std::size_t>(player)] = 'Y';
    Start("PP");
}

// PackageRun is "Y" only while Start runs. The engine's RunJob reads it to call the package hook
// instead of a single report, and it is set back to "N" once the run returns.
void ReportCommands::PrintReportPackage() {
    ReportRun& run = engine_.Run();
    run.PackageRun = "Y";
    Start("RP");
    run.PackageRun = "N";
}

}  // namespace kv
