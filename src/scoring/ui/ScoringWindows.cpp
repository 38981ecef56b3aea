/*
 * Creates each scoring window on the stack over the owner widget and runs it modally through one
 * hook, so that exec can be replaced. A failed standings calculation is reported through the
 * interface, with the reason when there is one. The Standings window is destroyed before any
 * report it asked for is run. The Champions Summary is refused for round-by-round pools and for
 * pools without players.
 */
#include "scoring/ui/ScoringWindows.h"

#include <exception>

#include "core/AppContext.h"
#include "scoring/ScoringContext.h"
#include "scoring/ui/GameInfo.h"
#include "scoring/ui/Progress.h"
#include "scoring/ui/Standings.h"
#include "scoring/ui/Summary.h"

namespace kv {

ScoringWindows::ScoringWindows(AppContext& ctx, ScoringContext& scoring, QWidget* owner)
    : ctx_(ctx), scoring_(scoring), owner_(owner) {}

int ScoringWindows::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

void ScoringWindows::ReportFailure(const QString& reason) {
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage("The standings could not be calculated." +
                           (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
}

bool ScoringWindows::RunProgress(char standingsType) {
    Progress window(ctx_, scoring_.Standings, standingsType, owner_);
    // The dialog's result is not used; Calculated carries the outcome.
    RunModal(&window);
    if (window.Calculated()) return true;
    ReportFailure(window.Failure());
    return false;
}

bool ScoringWindows::Calculate(char standingsType) {
    QString failure;
    if (CalculateWholeStandings(ctx_, scoring_.Standings, standingsType, &failure)) return true;
    ReportFailure(failure);
    return false;
}

void ScoringWindows::ShowStandingsWindow(char standingsType) {
    bool print = false;
    {
        Standings window(ctx_, scoring_, standingsType, static_cast<bool>(runReport), owner_);
        // The Player Summary opened from this window goes through the same hook.
        window.showModal = [this](QDialog* dialog) { return RunModal(dialog); };
        RunModal(&window);
        // Read inside the block, before the window is destroyed at its closing brace.
        print = window.PrintRequested();
    }
    // The report runs once the window has gone.
    if (print && runReport) runReport("ST", standingsType);
}

void ScoringWindows::ShowChampionsSummary() {
    if (ctx_.pool.Setup.EntryStyle.Is("Y")) {
        ctx_.iface.ShowMessage("The Champions Summary report is not available on Round-By-Round tournaments.");
        return;
    }
    if (ctx_.pool.Players.PlayerCount == 0) {
        ctx_.iface.ShowMessage("There are no players.");
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    try {
        Summary window(ctx_, scoring_, owner_);
        RunModal(&window);
    } catch (const std::exception& e) {
        // The pointer goes back to default before the message, and again after the block on every
        // path.
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage("The Champions Summary graph could not be shown.\n\n" +
                               QString::fromLocal8Bit(e.what()));
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ScoringWindows::ShowGameInfo(int round, int index) {
    GameInfo window(ctx_, round, index, owner_);
    RunModal(&window);
}

}  // namespace kv
