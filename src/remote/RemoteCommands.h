#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "remote/RemoteState.h"
#include "scoring/ScenarioState.h"

class QObject;

namespace kv {
struct AppContext;
struct PlayerRecord;
}  // namespace kv

namespace kv::remote {

// The main commands, by the number the quick-launch items and the Tools menu pass.
enum MainCommand : int {
    kTournamentInformation = 0,
    kBlankPickSheet = 1,
    kEnterYourPicks = 2,
    kViewYourPickSheet = 3,
    kCurrentStandings = 4,
    kProjectedStandings = 5,
    kPlayerSummary = 6,
    kPlayerScenarios = 7,
    kOpenPoolFile = 8,
    kExit = 9,
};

// The command of Tools menu item `index`: items 0 to 7 are the command of the same number, 9
// Open Pool File, 11 Exit; -1 for the separators and anything else.
int CommandOfMenuItem(int index);

// Where a window of `form` size goes over the main window: centred on it, but pulled back to
// end at the screen's right and bottom edges; no lower bound.
QPointF CenterOnMainForm(const QRectF& mainWindow, const QSizeF& form, const QSizeF& screen);

// How the report commands reach the report code. Until a runner is installed the report
// commands are not offered.
struct RemoteReportRunner {
    // Runs the report of a code ("PS", "ST", "PX", "BF", "PP"); standingsType for "ST".
    std::function<void(const QString& reportCode, const QString& standingsType)> runReport;
    // The View Your Pick Sheet command.
    std::function<void()> viewPickSheet;
    // The scenario state the reports calculate with (the scenario confirmation fixes its count).
    ScenarioState* scenarios = nullptr;
    bool Installed() const { return runReport && viewPickSheet; }
};

// The main window's commands as logic: each reloads the pool copy where it must, checks the
// organiser's switches and opens its window through the hooks the main window installs.
class RemoteCommands {
public:
    RemoteCommands(AppContext& ctx, RemoteState& state) : ctx_(ctx), state_(state) {}

    // Windows, installed by the main window; each is shown modal and returns when closed.
    std::function<void()> showInformation;
    std::function<void()> showPickWizard;
    std::function<void()> showAdminMessage;
    std::function<void()> closeMainWindow;
    // Called after every load of the pool copy, and after Open Pool File has loaded or failed.
    std::function<void()> afterLoad;
    std::function<void()> afterOpen;
    QObject* dialogOwner = nullptr;
    RemoteReportRunner reports;

    // LoadRemotePool, then afterLoad.
    bool ReloadPool();
    void RunMainCommand(int command);
    // False for the report commands while no report runner is installed.
    bool CommandEnabled(int command) const;

    void StartPickWizard();
    void ShowCurrentStandings();
    void OpenRemotePoolFile();
    // "From the Administrator...".
    void AdminButton();
    // After a saved entry: the program's players are that entry alone until the pool copy is
    // loaded again, and the entry's pick sheet is shown.
    void ShowEnteredPickSheet(const PlayerRecord& entry);

    // The refusal of every report command while the organiser allows no reports.
    void ShowReportsDisabled();

    ScenarioState& Scenarios() { return reports.scenarios ? *reports.scenarios : scenarios_; }

private:
    void RunReportCommand(int command);

    AppContext& ctx_;
    RemoteState& state_;
    ScenarioState scenarios_;
};

}  // namespace kv::remote
