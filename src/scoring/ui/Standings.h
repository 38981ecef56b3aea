#pragma once

#include <functional>

#include "scoring/ui/ScoringDialog.h"

class QPushButton;
class QTreeView;

namespace kv {

struct ScoringContext;
class StandingsListModel;

// The ordered standings of the last calculation: one row per player with place, player, the two
// totals, pick percentage and predicted champion. A row's details open in the Player Summary;
// Print hands the standings report to the report runner.
class Standings : public ScoringDialog {
    Q_OBJECT
public:
    // `printAvailable`: a report runner is installed, so Print_Standings is enabled.
    Standings(AppContext& ctx, ScoringContext& scoring, char standingsType, bool printAvailable,
              QWidget* parent = nullptr);

    // Shows a modal window (the Player Summary); tests replace it so that nothing blocks.
    std::function<int(QDialog*)> showModal;

    // After the window has closed: Print passed its checks and the report is to run.
    bool PrintRequested() const { return printRequested_; }

    QTreeView* List() const { return list_; }

    void ShowSummary();
    void Print();

private:
    ScoringContext& scoring_;
    char standingsType_;
    StandingsListModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    QPushButton* summary_ = nullptr;
    bool printRequested_ = false;
};

}  // namespace kv
