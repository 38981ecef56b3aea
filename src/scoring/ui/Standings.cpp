/*
 * Shows the standings of the last calculation in a list backed by StandingsListModel over the
 * shared rows, with Summary, Ok, Print and Help buttons. Summary and a double click open PlyrSumm
 * for the current row through the showModal hook. Print checks the report setup, then marks the
 * request and closes, and the caller runs the report once the window is gone.
 */
#include "scoring/ui/Standings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "scoring/ScenarioReports.h"
#include "scoring/ScoringContext.h"
#include "scoring/ui/PlyrSumm.h"
#include "scoring/ui/StandingsListModel.h"

namespace kv {

Standings::Standings(AppContext& ctx, ScoringContext& scoring, char standingsType, bool printAvailable, QWidget* parent)
    : ScoringDialog(ctx, "Standings", parent), scoring_(scoring), standingsType_(standingsType) {
    // Default hook; ScoringWindows replaces it with its own after construction.
    showModal = [](QDialog* dialog) { return dialog->exec(); };
    setWindowTitle(StandingsCaption(standingsType));
    SetHelpTopic(StandingsHelpTopic(standingsType));

    // The model keeps a reference to the rows, so they must outlive the window, and it shows at
    // most PlayerCount of them.
    model_ = new StandingsListModel(scoring_.Standings.StandingsRows, ctx.pool.Players.PlayerCount,
                                    StandingsColumns(ctx.pool.Setup, standingsType), this);
    list_ = new QTreeView(this);
    FillStandingsList(*list_, *model_);

    summary_ = AddButton("BUT_Summary", "&Summary...");
    // Summary stays disabled until the first click in the list.
    summary_->setEnabled(false);
    QPushButton* ok = AddButton("BUT_Ok", "&Ok", true);
    QPushButton* print = AddButton("Print_Standings", "&Print...");
    print->setEnabled(printAvailable);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {summary_, ok, print, AddHelpButton()}) {
        b->setFixedSize(Twips(1400), Twips(375));
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(list_, &QTreeView::clicked, this, [this] {
        if (!summary_->isEnabled()) summary_->setEnabled(true);
    });
    connect(list_, &QTreeView::doubleClicked, this, &Standings::ShowSummary);
    connect(summary_, &QPushButton::clicked, this, &Standings::ShowSummary);
    connect(print, &QPushButton::clicked, this, &Standings::Print);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ctx_.iface.SetMousePointer(PointerDefault);
}

void Standings::ShowSummary() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The model's row number is used directly as the index into StandingsRows, because the model
    // shows the rows in that order.
    PlyrSumm summary(ctx_, scoring_.Standings.StandingsRows[static_cast<size_t>(current.row())], standingsType_, this);
    showModal(&summary);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Standings::Print() {
    const int report = standingsType_ == 'C' ? kCurrentStandingsReport : kProjectedStandingsReport;
    // The scenario confirmation is asked for only when the report has standings fields selected;
    // declining it leaves the window open.
    if (StandingsFieldsSelected(ctx_.pool.Report, report) &&
        !ConfirmScenarioReports(ctx_, ctx_.pool, scoring_.Scenarios, "ST", QString(QLatin1Char(standingsType_)), {},
                                "REPORT")) {
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    printRequested_ = true;
    accept();
}

}  // namespace kv
