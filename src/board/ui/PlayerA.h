#pragma once

#include <QDialog>

#include "board/PlayerCommands.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace kv {

// The player dialog: adds a player ("New Player") or edits the row it is given ("Update Player").
class PlayerA : public QDialog {
    Q_OBJECT
public:
    PlayerA(AppContext& ctx, bool addMode, int row, QWidget* parent = nullptr);

    // After OK: the row written and whether it was a new one.
    const PlayerOkResult& Result() const { return result_; }

    // Runs the Options button's window (the tournament settings on their player page); until the
    // settings window is part of the program the button stays disabled.
    std::function<void()> openPlayerOptions;
    // Run once when the very first player of a pool was stored (the player commands come on).
    std::function<void()> onFirstPlayerStored;

    void SetPlayerInfoLabels();

private:
    void Ok();
    void MarkChanged();
    PlayerForm ReadForm() const;
    QLineEdit* Box(PlayerField field) const;

    AppContext& ctx_;
    bool addMode_;
    int row_;
    QString openingId_;
    bool loading_ = true;
    bool changed_ = false;
    PlayerOkResult result_;

    QLabel* labId_;
    QLabel* labInfo1_;
    QLabel* labInfo2_;
    QLabel* labInfo3_;
    QLabel* routeUsing_;
    QLineEdit* playerId_;
    QLineEdit* info1_;
    QLineEdit* info2_;
    QLineEdit* info3_;
    QCheckBox* info4_;
    QCheckBox* info5_;
    QCheckBox* route_;
    QLineEdit* standard_;
    QLineEdit* seed_;
    QLineEdit* underdog_;
    QPushButton* ok_;
    QPushButton* options_;
};

}  // namespace kv
