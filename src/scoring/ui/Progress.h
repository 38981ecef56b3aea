#pragma once

#include <QString>
#include <QTimer>
#include <array>

#include "scoring/ui/ScoringDialog.h"

class QLabel;
class QProgressBar;

namespace kv {

struct StandingsState;

// "Please wait...": runs the whole standings calculation once it is shown and moves its four
// bars as the engine reports progress. It has no button and no close box; it closes itself when
// the calculation has ended, after a moment with the bars full.
class Progress : public ScoringDialog {
    Q_OBJECT
public:
    Progress(AppContext& ctx, StandingsState& standings, char standingsType, QWidget* parent = nullptr);
    ~Progress() override;

    // How long the full bars stay visible after the calculation.
    int holdMs = 100;

    // After the window has closed: whether the standings were calculated, and why not.
    bool Calculated() const { return calculated_; }
    const QString& Failure() const { return failure_; }

    QTimer ProgressTimer;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Tick();
    void Finish();

    StandingsState& standings_;
    char standingsType_;
    std::array<QProgressBar*, 4> bars_{};
    bool started_ = false;
    bool finished_ = false;
    bool calculated_ = false;
    QString failure_;
};

// Runs the whole standings calculation (CalcMode "G") of the given kind; false when it failed,
// with the reason in `failure`.
bool CalculateWholeStandings(AppContext& ctx, StandingsState& standings, char standingsType, QString* failure);

}  // namespace kv
