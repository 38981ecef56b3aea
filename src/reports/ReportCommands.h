#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class ReportEngine;
struct Pool;

// The windows and readers the report commands open, filled by the parts of the program that
// own them; a command whose hook is empty is not switched on.
struct ReportCommandHooks {
    // The text of the Tournament Rules ("RU"), Prizes ("PZ") or News ("NW"); it reports its own
    // problems (a missing file) and answers "" then.
    std::function<QString(const QString& code)> readTournamentText;
    // The player selection of the Player Picks report: sets the run's PrintPlayerFlags and its
    // PlayerPicksChosen ("Y" when confirmed).
    std::function<void()> choosePlayerPicks;
    // File > Page Orientation (Reports > Report Options is the program's own command).
    std::function<void()> showPageOrientation;
};

// The Reports menu: each command checks that its report can be produced (in order, showing the
// first reason it cannot), then turns on the hourglass, sets the report code and runs it.
//
// How the program uses it: Install(setCommand) puts a handler on every item whose report has a
// writer (and whose hooks are there), which switches that item on; call it again after more
// writers were registered. Items whose report is not in the program stay off.
class ReportCommands {
public:
    explicit ReportCommands(ReportEngine& engine);

    ReportCommandHooks hooks;

    void Install(const std::function<void(const QString& control, std::function<void()> handler)>& setCommand);
    // Whether the command of a control can run in this program (its report has a writer).
    bool Available(const QString& control) const;
    // The menu controls Install puts handlers on, in menu order.
    static QStringList Controls();
    void Run(const QString& control);

    // The player tree's Print: the Player Listing for the players node (player 0), else the
    // Player Picks of that one player.
    void PrintSelectedNode(int player);
    // Reports > Report Package and the toolbar's button.
    void PrintReportPackage();

private:
    void Start(const QString& code, const QString& standingsType = {});
    bool Refuse(const QString& text);
    void TournamentText(const QString& code, const QString& kind, const QString& what);
    void Standings(const QString& type, int reportNumber);
    void TournamentResults();
    void TournamentScenarios();

    ReportEngine& engine_;
};

// Trims the pool's team short names in place; true when at least one is not empty.
bool TrimTeamAbbreviations(Pool& pool);

// Whether the Tournament Scenarios can be worked out from the results: the Final Four known, and
// no champion yet (a champion without both finalists is an impossible final).
enum class FinalsState { Open, FinalFourUnknown, ImpossibleFinal, ChampionChosen };
FinalsState TournamentFinalsState(const Pool& pool);

}  // namespace kv
