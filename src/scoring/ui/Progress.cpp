/*
 * Runs the whole standings calculation, either directly or inside the Progress dialog with its
 * four bars. The dialog starts the run once, from a zero-interval single-shot timer armed on its
 * first show, so the blocking work begins after the show event has returned. During the run the
 * shared StandingsState holds a callback that moves the bar named by each report; that callback is
 * cleared after the run and in the destructor. Finish closes the dialog as Accepted or Rejected
 * from calculated_, and until then Escape and the close box are refused.
 */
#include "scoring/ui/Progress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "core/AppContext.h"
#include "scoring/Standings.h"

namespace kv {

bool CalculateWholeStandings(AppContext& ctx, StandingsState& standings, char standingsType, QString* failure) {
    // Mode, player and kind are written on the shared state before every run, overwriting whatever
    // an earlier run left there.
    standings.CalcMode = 'G';
    standings.CalcPlayer = 0;
    standings.StandingsType = standingsType;
    try {
        if (CalculateStandings(ctx.pool, ctx, standings)) return true;
        // A false return without an exception is reported as a stopped calculation.
        if (failure) *failure = QStringLiteral("The calculation was stopped.");
    } catch (const std::exception& e) {
        if (failure) *failure = QString::fromLocal8Bit(e.what());
    }
    return false;
}

Progress::Progress(AppContext& ctx, StandingsState& standings, char standingsType, QWidget* parent)
    : ScoringDialog(ctx, "Progress", parent), standings_(standings), standingsType_(standingsType) {
    // No control box: the calculation cannot be stopped.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Please wait...");
    const bool current = standingsType == 'C';
    const struct {
        const char* label;
        const char* caption;
        const char* bar;
    } rows[4] = {
        {"Process", current ? "Calculating Player Points..." : "Projecting Player Points...", "Progress_Points"},
        {"Process_Sort", current ? "Sorting by Total Points..." : "Sorting by Projected Points...", "Progress_Sort"},
        {"Label2", "Calculating Tie Breakers...", "Progress_TieBreakCalc"},
        {"Label1", "Sorting by Tie Breakers...", "Progress_TieBreakSort"},
    };
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (size_t i = 0; i < 4; ++i) {
        auto* label = new QLabel(rows[i].caption, this);
        label->setObjectName(rows[i].label);
        auto* bar = new QProgressBar(this);
        bar->setObjectName(rows[i].bar);
        bar->setFixedSize(Twips(3075), Twips(250));
        bar->setTextVisible(false);
        // With no players the range is 1 to 1 rather than empty or reversed.
        bar->setRange(1, std::max(1, ctx.pool.Players.PlayerCount));
        bar->setValue(1);
        // The callback indexes bars_ by the StandingsProgressBar value, so the order of these rows
        // must follow that enum.
        bars_[i] = bar;
        layout->addWidget(label);
        layout->addWidget(bar);
    }
    ProgressTimer.setObjectName("ProgressTimer");
    ProgressTimer.setSingleShot(true);
    ProgressTimer.setInterval(0);
    connect(&ProgressTimer, &QTimer::timeout, this, &Progress::Tick);
}

Progress::~Progress() {
    standings_.Progress = nullptr;
}

void Progress::showEvent(QShowEvent* event) {
    ScoringDialog::showEvent(event);
    // Showing the dialog again does not start a second calculation.
    if (started_) return;
    started_ = true;
    if (QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
    ProgressTimer.start();
}

void Progress::Tick() {
    // The engine moves the bars (at most every 50 ms); a bar repaints itself as its value
    // changes, so no window events run during the calculation.
    standings_.Progress = [this](StandingsProgressBar bar, int value, int maximum) {
        QProgressBar* b = bars_[static_cast<size_t>(bar)];
        b->setRange(1, std::max(1, maximum));
        // Clamping keeps odd reports in range: value 0 with maximum 0 gives a range of 1 to 1 and
        // a value of 1.
        b->setValue(std::clamp(value, 1, std::max(1, maximum)));
    };
    calculated_ = CalculateWholeStandings(ctx_, standings_, standingsType_, &failure_);
    standings_.Progress = nullptr;
    // A failure closes the dialog at once; success leaves the full bars up for holdMs first.
    if (!calculated_) {
        Finish();
        return;
    }
    QTimer::singleShot(holdMs, this, &Progress::Finish);
}

void Progress::Finish() {
    finished_ = true;
    done(calculated_ ? Accepted : Rejected);
}

void Progress::reject() {
    // Escape cannot close it while the calculation runs.
    if (finished_) ScoringDialog::reject();
}

void Progress::closeEvent(QCloseEvent* event) {
    if (!finished_)
        event->ignore();
    else
        ScoringDialog::closeEvent(event);
}

}  // namespace kv
