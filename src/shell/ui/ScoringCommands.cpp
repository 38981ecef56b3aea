/*
 * Binds the scoring windows to the main window's menu and to the board pane: both standings
 * commands are made in one loop, then the champions summary and the pane's game-info callback.
 */
#include "shell/ui/ScoringCommands.h"

#include "board/Launchers.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "scoring/ui/ScoringWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {

void InstallScoringCommands(AppContext& ctx, frmMain& main, BoardPane& pane, ScoringWindows& windows) {
    // false gives the current standings (type 'C'); true gives the projected ones (type 'P').
    for (const bool projected : {false, true}) {
        main.SetCommand(projected ? "MNU_Calculate_Projected_Standings" : "MNU_Calculate_Standings",
                        [&ctx, &pane, &windows, projected] {
                            const char type = projected ? 'P' : 'C';
                            // The progress and calculation steps both write this flag, so the
                            // standings window opens only when the last step that ran succeeded.
                            bool calculated = false;
                            ShowStandings(
                                ctx, pane.launchers, projected, [&] { calculated = windows.RunProgress(type); },
                                [&] { calculated = windows.Calculate(type); },
                                [&] {
                                    if (calculated) windows.ShowStandingsWindow(type);
                                });
                        });
    }
    main.SetCommand("MNU_Tournament_Summary", [&windows] { windows.ShowChampionsSummary(); });
    pane.showGameInfo = [&pane, &windows] {
        windows.ShowGameInfo(pane.launchers.GameInfoRound, pane.launchers.GameInfoIndex);
    };
}

}  // namespace kv
