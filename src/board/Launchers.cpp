/*
 * Each launcher fills in the LauncherState fields its window reads, turns the pointer to the
 * hourglass and calls `open`. ShowStandings and ShowGameInfo can refuse first with a message;
 * elsewhere an empty `open` returns before any state or pointer change. ShowGameInfo,
 * ShowReportOptions, ShowPageSetup and ShowDeployWeb set the default pointer once `open` returns;
 * the others leave the pointer as the window left it.
 */
#include "board/Launchers.h"

#include "board/BoardCommands.h"
#include "core/AppContext.h"
#include "core/BracketState.h"

namespace kv {

void LaunchWithHourglass(AppContext& ctx, const std::function<void()>& open) {
    if (!open) return;
    ctx.iface.SetMousePointer(PointerHourglass);
    open();
}

void EditTournamentText(AppContext& ctx, LauncherState& state, const QString& kind, const std::function<void()>& open) {
    if (!open) return;
    state.TournamentTextKind = kind;
    LaunchWithHourglass(ctx, open);
}

void ShowStandings(AppContext& ctx, LauncherState& state, bool projected, const std::function<void()>& progress,
                   const std::function<void()>& calculate, const std::function<void()>& open) {
    // StandingsType is written before the player check, so a refused request still records the
    // chosen type.
    state.StandingsType = projected ? "P" : "C";
    if (ctx.pool.Players.PlayerCount == 0) {
        ctx.iface.ShowMessage("There are no players.");
        return;
    }
    if (!open) return;
    ctx.iface.SetMousePointer(PointerHourglass);
    // With StandingsCalculationStatus "N", a single player or an empty `progress`, the calculation
    // runs directly through `calculate`; with both empty, only the window opens.
    if (ctx.settings.StandingsCalculationStatus != "N" && ctx.pool.Players.PlayerCount > 1 && progress) {
        progress();
    } else if (calculate) {
        calculate();
    }
    open();
}

void ShowGameInfo(AppContext& ctx, LauncherState& state, int index, const std::function<void()>& open) {
    if (ctx.CurrentGrid != QLatin1String("Results")) {
        ctx.iface.ShowMessage("You must be in the results screen for this option");
        return;
    }
    if (!open) return;
    ctx.iface.SetMousePointer(PointerHourglass);
    state.GameInfoIndex = index;
    open();
    ctx.iface.SetMousePointer(PointerDefault);
}

void ShowReportOptions(AppContext& ctx, LauncherState& state, const std::function<void()>& open) {
    if (!open) return;
    ctx.iface.SetMousePointer(PointerHourglass);
    state.ReportOptionsStartTab = "A";
    open();
    ctx.iface.SetMousePointer(PointerDefault);
}

void ShowPageSetup(AppContext& ctx, const std::function<void()>& open) {
    if (!open) return;
    ctx.iface.SetMousePointer(PointerHourglass);
    open();
    ctx.iface.SetMousePointer(PointerDefault);
}

void ShowDeployWeb(AppContext& ctx, LauncherState& state, const std::function<void()>& open) {
    if (!open) return;
    // Any team entry status other than "ALL" counts as incomplete pairings.
    state.PairingsIncomplete = GetTeamEntryStatus(ctx.pool) != "ALL";
    open();
    ctx.iface.SetMousePointer(PointerDefault);
}

void WarnPairingsNotFromTemplate(AppContext& ctx) {
    // Silent when the setting is "N" or the pool records its pairings as loaded from the template.
    if (ctx.settings.PairingsNotFromTemplate == "N" || ctx.pool.Setup.PairingsLoaded.Is("Y")) return;
    ctx.iface.ShowWarning("VERIFYTEMPLATE");
}

void ShowHistoryItems(BoardCommands& commands, bool templateNamesHistoryFile) {
    for (const char* name : {"MNU_Print_Tournament_History", "MNU_Tools_Dash2", "MNU_Tools_History"}) {
        commands.SetVisible(name, templateNamesHistoryFile);
    }
}

void ShowHistoryMenus(AppContext& ctx, BoardCommands& commands, bool templateNamesHistoryFile) {
    ShowHistoryItems(commands, templateNamesHistoryFile);
    QByteArray flags = ctx.pool.Report.ReportPackageFlags.Text().toLatin1();
    // Character 10 is index 9; a flags string shorter than ten characters is left untouched rather
    // than lengthened.
    if (flags.size() >= 10) {
        flags[9] = templateNamesHistoryFile ? 'Y' : 'N';
        ctx.pool.Report.ReportPackageFlags.SetBytes(flags);
    }
}

}  // namespace kv
