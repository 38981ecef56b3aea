#pragma once

#include "scoring/GameSummary.h"
#include "scoring/ui/ScoringDialog.h"

class QLineEdit;

namespace kv {

// The game summary: one game as the results stand, the players who picked each of its teams
// to win it, and the game's two scores, which Ok stores.
class GameInfo : public ScoringDialog {
    Q_OBJECT
public:
    // `round` 1-6 and `index` within the round (GameInfoRound, GameInfoIndex).
    GameInfo(AppContext& ctx, int round, int index, QWidget* parent = nullptr);

    const GameDescription& Description() const { return game_; }
    bool ScoresChanged() const { return scoresChanged_; }

    void Ok();

private:
    GameDescription game_;
    QLineEdit* team1Score_ = nullptr;
    QLineEdit* team2Score_ = nullptr;
    bool scoresChanged_ = false;
};

}  // namespace kv
