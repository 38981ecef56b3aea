#pragma once

#include <QString>
#include <functional>

namespace kv {

struct AppContext;
class BoardCommands;

// The small launchers through which menu items and toolbar buttons open the windows of other
// parts of the program. Each sets what its window reads, turns the pointer to the hourglass
// where the window takes time to load, and opens the window through `open` (modal); an empty
// `open` means that window is not part of the program yet and nothing happens.
struct LauncherState {
    QString SetupStartTab;          // "A": the options window opens on its General tab
    QString ReportOptionsStartTab;  // "A" likewise for the report options
    int ReportIndex = 0;            // the report the report options show; 99 after Cancel
    QString TournamentTextKind;     // "R" rules, "P" prizes, "N" news
    QString StandingsType = "C";    // "C" current, "P" projected
    int GameInfoRound = 0;          // the game summary's game: board round 1-6
    int GameInfoIndex = 0;          // and 0-based index within the round
    bool PairingsIncomplete = false;
};

void LaunchWithHourglass(AppContext& ctx, const std::function<void()>& open);

// Rules, prizes and news: kind "R", "P" or "N".
void EditTournamentText(AppContext& ctx, LauncherState& state, const QString& kind, const std::function<void()>& open);

// "There are no players." without players; else the hourglass, then the calculation (through the
// progress window when StandingsCalculationStatus is not "N" and there is more than one player),
// then the standings window.
void ShowStandings(AppContext& ctx, LauncherState& state, bool projected, const std::function<void()>& progress,
                   const std::function<void()>& calculate, const std::function<void()>& open);

// The game summary of game `index` of round GameInfoRound, only while the results are shown.
void ShowGameInfo(AppContext& ctx, LauncherState& state, int index, const std::function<void()>& open);

// Reports > Report Options and its toolbar button: the hourglass, the report options on their
// General tab, then the normal pointer.
void ShowReportOptions(AppContext& ctx, LauncherState& state, const std::function<void()>& open);

// File > Page Orientation and the report options' "Page Orientation..." button: the hourglass,
// the page orientation window, then the normal pointer.
void ShowPageSetup(AppContext& ctx, const std::function<void()>& open);

// The deploy-via-web wizard learns whether every team of the pairings is entered.
void ShowDeployWeb(AppContext& ctx, LauncherState& state, const std::function<void()>& open);

// The keyed warning "VERIFYTEMPLATE" unless switched off or the pairings came from the template.
void WarnPairingsNotFromTemplate(AppContext& ctx);

// History items of the menus visible exactly when the current template names a history file;
// the history report joins the report package then (character 10 of ReportPackageFlags).
void ShowHistoryMenus(AppContext& ctx, BoardCommands& commands, bool templateNamesHistoryFile);
// Only the items' visibility: every pool laid into the window shows them for its own template,
// while its stored report package is left as it was saved.
void ShowHistoryItems(BoardCommands& commands, bool templateNamesHistoryFile);

}  // namespace kv
