#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kv {

struct AppContext;
struct ScoringContext;

// Opens the scoring windows for the commands that show them: the standings (through the Progress
// window or directly), the Champions Summary graph and the game summary. The program installs
// the hooks; every window is shown modally over `owner`.
class ScoringWindows {
public:
    ScoringWindows(AppContext& ctx, ScoringContext& scoring, QWidget* owner);

    // Shows a modal window; tests replace it so that nothing blocks.
    std::function<int(QDialog*)> showModal;
    // Runs a report ("ST" with the standings kind); the Standings window's Print is enabled
    // only while one is installed.
    std::function<void(const QString& reportCode, char standingsType)> runReport;

    // The calculation of the standings command, with the Progress window or without it. A
    // failure is reported; false then, and the Standings window is not to open.
    bool RunProgress(char standingsType);
    bool Calculate(char standingsType);
    // The Standings window of the last calculation; Print closes it and then runs the report.
    void ShowStandingsWindow(char standingsType);

    // ShowChampionsSummary: refuses round-by-round pools and pools without players, else the
    // Summary window.
    void ShowChampionsSummary();

    // The GameInfo window of game `index` of board round `round` (1-6).
    void ShowGameInfo(int round, int index);

private:
    int RunModal(QDialog* dialog);
    void ReportFailure(const QString& reason);

    AppContext& ctx_;
    ScoringContext& scoring_;
    QWidget* owner_;
};

}  // namespace kv
