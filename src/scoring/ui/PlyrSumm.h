#pragma once

#include "scoring/StandingsRows.h"
#include "scoring/ui/ScoringDialog.h"

namespace kv {

// One standings row in detail: the player's totals, predicted champion, pick percentage and
// tie-breaker points, the teams picked correctly by round and the points by kind of scoring.
class PlyrSumm : public ScoringDialog {
    Q_OBJECT
public:
    PlyrSumm(AppContext& ctx, const StandingsRow& row, char standingsType, QWidget* parent = nullptr);

    // The value label of a control name ("TotalPoints", "LAB_32", ...).
    QString Shown(const QString& name) const;
};

}  // namespace kv
