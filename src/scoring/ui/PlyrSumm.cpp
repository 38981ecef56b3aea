/*
 * Builds the read-only player-summary dialog for one standings row. A General frame holds the
 * player's ID, totals, predicted champion, pick percentage and tie-break prediction, and a second
 * frame lists the teams picked correctly in each round. Two Scoring frames split actual and
 * possible points into standard, seed and underdog parts. Totals come from ActualTotal and
 * PossibleTotal for the given standings type. Every value sits in a named label, which Shown reads
 * back by object name.
 */
#include "scoring/ui/PlyrSumm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "scoring/StandingsDisplay.h"

namespace kv {

namespace {

// Adds caption / value rows to a frame's grid.
void AddRow(QGridLayout* grid, QLabel* caption, QLabel* value) {
    // rowCount() gives the row after the last used one, so each call appends its pair below what
    // the grid already holds.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
}

}  // namespace

PlyrSumm::PlyrSumm(AppContext& ctx, const StandingsRow& row, char standingsType, QWidget* parent)
    : ScoringDialog(ctx, "PlyrSumm", parent) {
    setWindowTitle("Player Summary");
    SetHelpTopic(help::PlayerSummary);
    const SetupRecord& setup = ctx.pool.Setup;
    // The seventh round name, right-trimmed, is passed on as the caption for the champion entry of
    // the picked-correctly rows.
    const QString championCaption = RightTrimmed(setup.RoundNames[6].Text());

    auto* general = new QGroupBox("General", this);
    auto* generalGrid = new QGridLayout(general);
    AddRow(generalGrid, PlainLabel("PlayerIDLAB", setup.PlayerIDCaption.Trimmed(), general),
           PlainLabel("PlayerID", RightTrimmed(row.PlayerID.Text()), general));
    AddRow(generalGrid, new QLabel("Total Points:", general),
           PlainLabel("TotalPoints", QString::number(ActualTotal(row, standingsType)), general));
    AddRow(generalGrid, new QLabel("Possible Points:", general),
           PlainLabel("PossiblePoints", QString::number(PossibleTotal(row, standingsType)), general));
    AddRow(generalGrid, new QLabel("Predicted Champ:", general),
           PlainLabel("PredictedChamp", row.PickedChampion.Trimmed(), general));
    AddRow(generalGrid, new QLabel("Pick Percentage:", general),
           PlainLabel("LAB_Pick_Percent", PlainPercentageText(row.PickPercentage), general));
    auto* tieCaption = PlainLabel("LAB_TieBreaker", "Tie Breaker Pts:", general);
    auto* tieValue = PlainLabel("TieBreaker", QString::number(row.Prediction), general);
    AddRow(generalGrid, tieCaption, tieValue);
    // The tie-break row is always built but shown only when the setup uses the final-total
    // tie-breaker, so hiding it does not shift the rows after it.
    const bool tieBreaker = UsesFinalTotalTieBreaker(setup);
    tieCaption->setVisible(tieBreaker);
    tieValue->setVisible(tieBreaker);

    auto* picked = new QGroupBox("Teams Picked Correctly", this);
    auto* pickedGrid = new QGridLayout(picked);
    // The loop reads six entries from these rows. Each gives a caption, a value and whether the
    // pair is shown, so rounds the pool size does not use can be hidden.
    const auto rows = PickedCorrectlyRows(setup.SetupPoolSize, championCaption, row.RoundPicks);
    // Value label names run by round from LAB_32 down to LAB_1. The captions are named Lab_R1 to
    // Lab_R6.
    const char* valueNames[6] = {"LAB_32", "LAB_16", "LAB_8", "LAB_4", "LAB_2", "LAB_1"};
    for (int i = 0; i < 6; ++i) {
        const PickedCorrectlyRow& r = rows[static_cast<size_t>(i)];
        auto* caption = PlainLabel(QString("Lab_R%1").arg(i + 1), r.Caption, picked);
        auto* value = PlainLabel(valueNames[i], r.Value, picked);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AddRow(pickedGrid, caption, value);
        caption->setVisible(r.Visible);
        value->setVisible(r.Visible);
    }

    auto* scoring = new QGroupBox("Scoring", this);
    auto* scoringRow = new QHBoxLayout(scoring);
    // pointsFrame builds one titled frame of standard, seed and underdog points. The prefix keeps
    // object names apart, e.g. StandardPoints in the actual frame and PStandardPoints in the
    // possible one.
    const auto pointsFrame = [&](const QString& title, const QString& prefix, int standard, int seed, int underdog) {
        auto* frame = new QGroupBox(title, scoring);
        auto* grid = new QGridLayout(frame);
        AddRow(grid, new QLabel("Standard Points:", frame),
               PlainLabel(prefix + "StandardPoints", QString::number(standard), frame));
        AddRow(grid, new QLabel("Seed Points:", frame),
               PlainLabel(prefix + "SeedPoints", QString::number(seed), frame));
        AddRow(grid, new QLabel("Underdog Points:", frame),
               PlainLabel(prefix + "UnderdogPoints", QString::number(underdog), frame));
        scoringRow->addWidget(frame);
    };
    pointsFrame("Total Points", "", row.StandardPoints, row.SeedPoints, row.UnderdogPoints);
    pointsFrame("Possible Points", "P", row.PossibleStandardPoints, row.PossibleSeedPoints, row.PossibleUnderdogPoints);

    QPushButton* ok = AddButton("OK_But", "&Ok", true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(AddHelpButton());

    auto* top = new QHBoxLayout;
    top->addWidget(general);
    top->addWidget(picked);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(scoring);
    layout->addLayout(buttons);

    // Ok sets the hourglass pointer and then accepts; the constructor's last step resets the
    // pointer to the default.
    connect(ok, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        accept();
    });
    ctx_.iface.SetMousePointer(PointerDefault);
}

QString PlyrSumm::Shown(const QString& name) const {
    // Reads a value label back by object name, e.g. Shown("TotalPoints"). A name with no matching
    // label gives an empty string.
    const auto* label = findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

}  // namespace kv
