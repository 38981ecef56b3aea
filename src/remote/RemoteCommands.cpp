/*
 * Turns the numbers the main window's menu and quick-launch items pass into actions on the loaded
 * pool copy. RunMainCommand refuses commands 0 to 7 while no pool is loaded, then hands each
 * command to its handler. Most handlers first reload the pool through ReloadPool, then check the
 * organiser's switches in the pool's setup, and only then call a window hook or the installed
 * report runner. Every handler that shows the hourglass pointer sets the default pointer back
 * before it returns. The handlers share the RemoteState and the AppContext's pool, which a
 * successful reload replaces.
 */
#include "remote/RemoteCommands.h"

#include "core/AppContext.h"
#include "remote/RemotePool.h"
#include "scoring/ScenarioReports.h"

namespace kv::remote {

namespace {

// The report commands are 1 and 3 to 7. Commands 0, 2, 8 and 9 stay enabled without a report
// runner.
bool IsReportCommand(int command) {
    return command == kBlankPickSheet || (command >= kViewYourPickSheet && command <= kPlayerScenarios);
}

// Each pair is a caption, then "|", then its ";"-separated patterns. The last pair matches every
// file.
QString OpenPoolFilter() {
    // Both spellings of each pattern: copies come from Windows machines, and names here keep case.
    return QStringLiteral(
        "Remote Pool Files (*.kvr)|*.kvr;*.KVR|Network Pool Files (network.dat)|network.dat;NETWORK.DAT|"
        "Pool Files (*.kv)|*.kv;*.KV|All Files (*.*)|*");
}

}  // namespace

// Item 9 gives command 8 and item 11 gives command 9, so past the reports the item index and the
// command number differ. Items 8 and 10 give -1.
int CommandOfMenuItem(int index) {
    if (index >= 0 && index <= kPlayerScenarios) return index;
    if (index == 9) return kOpenPoolFile;
    if (index == 11) return kExit;
    return -1;
}

// Example: main window left 100 and width 800, form width 400, so left is 300; on a screen 600
// wide, 300 + 400 > 600 pulls left back to 200. A form wider than the screen gets a negative left.
QPointF CenterOnMainForm(const QRectF& mainWindow, const QSizeF& form, const QSizeF& screen) {
    qreal left = mainWindow.left() + (mainWindow.width() - form.width()) / 2;
    if (left + form.width() > screen.width()) left = screen.width() - form.width();
    qreal top = mainWindow.top() + (mainWindow.height() - form.height()) / 2;
    if (top + form.height() > screen.height()) top = screen.height() - form.height();
    return {left, top};
}

// afterLoad runs whether or not the load worked, so the main window refreshes even after a failed
// reload.
bool RemoteCommands::ReloadPool() {
    const bool loaded = LoadRemotePool(ctx_, state_);
    if (afterLoad) afterLoad();
    return loaded;
}

bool RemoteCommands::CommandEnabled(int command) const {
    return !IsReportCommand(command) || reports.Installed();
}

void RemoteCommands::RunMainCommand(int command) {
    Interface& iface = ctx_.iface;
    // Only commands 0 to 7 need a loaded pool. Open Pool File and Exit still run, so a player can
    // load one.
    if (!state_.PoolLoaded && command >= 0 && command <= kPlayerScenarios) {
        iface.ShowMessage(QStringLiteral("No pool is currently loaded."));
        iface.SetMousePointer(PointerDefault);
        return;
    }
    switch (command) {
        case kTournamentInformation:
            iface.SetMousePointer(PointerHourglass);
            // The information window opens only after a successful reload. On failure
            // LoadRemotePool's own message is all the player sees.
            if (ReloadPool() && showInformation) showInformation();
            iface.SetMousePointer(PointerDefault);
            return;
        case kEnterYourPicks:
            StartPickWizard();
            return;
        case kOpenPoolFile:
            OpenRemotePoolFile();
            return;
        case kExit:
            if (closeMainWindow) closeMainWindow();
            return;
        default:
            // Command 1 arrives here. A -1 from a separator does nothing.
            if (IsReportCommand(command)) RunReportCommand(command);
            return;
    }
}

void RemoteCommands::ShowReportsDisabled() {
    ctx_.iface.ShowMessage(
        QStringLiteral("Sorry, but the administrator is not allowing participants to view reports at this time ."));
}

void RemoteCommands::RunReportCommand(int command) {
    if (!reports.Installed()) return;
    Interface& iface = ctx_.iface;
    // Current standings handles its own pointer, so it is dispatched before the hourglass is set.
    if (command == kCurrentStandings) {
        ShowCurrentStandings();
        return;
    }
    iface.SetMousePointer(PointerHourglass);
    // View Your Pick Sheet works without reloading the pool copy.
    if (command == kViewYourPickSheet) {
        reports.viewPickSheet();
        iface.SetMousePointer(PointerDefault);
        return;
    }
    if (ReloadPool()) {
        const SetupRecord& setup = ctx_.pool.Setup;
        const bool noPlayers = ctx_.pool.Players.PlayerCount == 0;
        // The order of the checks decides which refusal wins. Round-by-round pools refuse
        // scenarios first, then the organiser's switch refuses every report, and the blank pick
        // sheet needs no players. Example: command 5 with no players shows "There are no players."
        if (command == kPlayerScenarios && setup.EntryStyle.Is("Y")) {
            iface.ShowMessage(
                QStringLiteral("Player Scenarios are not available on Round by Round pools such as this one."));
        } else if (setup.AllowViewReports.Is("N")) {
            ShowReportsDisabled();
        } else if (command == kBlankPickSheet) {
            reports.runReport(QStringLiteral("PS"), {});
        } else if (noPlayers) {
            iface.ShowMessage(QStringLiteral("There are no players."));
        } else if (command == kProjectedStandings) {
            reports.runReport(QStringLiteral("ST"), QStringLiteral("P"));
        } else if (command == kPlayerSummary) {
            reports.runReport(QStringLiteral("PX"), {});
        } else if (ConfirmScenarioReports(ctx_, ctx_.pool, Scenarios(), QStringLiteral("BF"), {}, {},
                                          QStringLiteral("REPORT"))) {
            iface.SetMousePointer(PointerHourglass);
            reports.runReport(QStringLiteral("BF"), {});
        }
    }
    iface.SetMousePointer(PointerDefault);
}

void RemoteCommands::ShowCurrentStandings() {
    if (!reports.Installed()) return;
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    if (ReloadPool()) {
        if (ctx_.pool.Setup.AllowViewReports.Is("N"))
            ShowReportsDisabled();
        else if (ctx_.pool.Players.PlayerCount != 0)
            reports.runReport(QStringLiteral("ST"), QStringLiteral("C"));
        else
            iface.ShowMessage(QStringLiteral("There are no players."));
    }
    iface.SetMousePointer(PointerDefault);
}

void RemoteCommands::StartPickWizard() {
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    if (ReloadPool()) {
        // The organiser's switch is read from the freshly reloaded setup, so a change since the
        // last load takes effect.
        if (ctx_.pool.Setup.AllowSubmitEntries.Is("N"))
            iface.ShowMessage(QStringLiteral("Sorry, but the administrator has shut off the Pick Sheet Wizard."));
        else if (showPickWizard)
            showPickWizard();
    }
    iface.SetMousePointer(PointerDefault);
}

void RemoteCommands::OpenRemotePoolFile() {
    const QString chosen =
        ctx_.iface.ShowOpenDialog(dialogOwner, OpenPoolFilter(), QStringLiteral("Open Pool File"), state_.ProgramFolder);
    // A cancelled dialog changes nothing and calls no hook.
    if (chosen.isEmpty()) return;
    const QString previousPath = state_.PoolPath;
    const QString previousMode = state_.RemoteMode;
    const bool hadPool = state_.PoolLoaded;
    state_.PoolPath = chosen;
    state_.PoolLoaded = LoadRemotePool(ctx_, state_);
    // LoadRemotePool replaces ctx_.pool only on success, so the previous pool is still in memory.
    // Restoring its path and mode and clearing FileError makes it current again. With no earlier
    // pool, the failed path stays and PoolLoaded stays false.
    if (!state_.PoolLoaded && hadPool) {
        // A copy that cannot be opened leaves the pool loaded before it in place, with its mode.
        state_.PoolPath = previousPath;
        state_.RemoteMode = previousMode;
        state_.PoolLoaded = true;
        ctx_.pool.FileError = false;
    }
    // Both hooks run after a success and after a failure alike.
    if (afterLoad) afterLoad();
    if (afterOpen) afterOpen();
}

void RemoteCommands::AdminButton() {
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    switch (ReadAdminMessage(ctx_, state_)) {
        case AdminMessageRead::Absent:
            iface.ShowMessage(QStringLiteral("There are no messages from the administrator."));
            break;
        case AdminMessageRead::Present:
            if (ReloadPool() && showAdminMessage) showAdminMessage();
            break;
        case AdminMessageRead::Failed:
            // ReadAdminMessage has already shown its error or refusal for Failed.
            break;
    }
    iface.SetMousePointer(PointerDefault);
}

// Replaces the whole player table with one row filled from the entry through LoadedPlayer. The
// table is replaced even when no report runner is installed.
void RemoteCommands::ShowEnteredPickSheet(const PlayerRecord& entry) {
    PlayerTable& players = ctx_.pool.Players;
    players.PlayerCount = 1;
    players.ResetPlayerArrays();
    players.LoadedPlayer = entry;
    players.PlayerRow = 1;
    players.MoveRecordToPlayer();
    if (reports.Installed()) reports.runReport(QStringLiteral("PP"), {});
}

}  // namespace kv::remote
