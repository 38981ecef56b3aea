/*
 * Builds the modal picker for whose picks get printed: a search box above a multi-selection list
 * of players, with Ok, Cancel, All, None and Help buttons. The constructor fills the list once
 * from the pool's players and keeps the same entries in entries_, so a list row and an entries_
 * position always mean the same player. Typing in the search box adds the row that
 * PlayerPicksSearchRow returns to the selection. Ok turns the selected row numbers, together with
 * entries_ and the pool's player count, into the report's PrintPlayerFlags; with nothing selected
 * it only warns and stays open.
 */
#include "output/ui/PrtPicks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

PrtPicks::PrtPicks(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("PrtPicks");
    SetWindowHelpTopic(this, ctx.iface, help::SelectPlayersToPrint);
    setWindowTitle("Select Players To Print");
    // Only a title and a close box; the fixed-size hint keeps the window from being resized on
    // platforms that honour it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    auto* label = new QLabel("Search For:", this);
    label->setObjectName("Label1");
    SearchFor = new QLineEdit(this);
    SearchFor->setObjectName("SearchFor");
    SearchFor->setMaxLength(50);
    GiveBoxVoice(SearchFor, ctx.iface);
    SelectTextOnFocus(SearchFor);
    label->setBuddy(SearchFor);
    search->addWidget(label);
    search->addWidget(SearchFor);
    layout->addLayout(search);

    PrintPicks = new QListWidget(this);
    PrintPicks->setObjectName("PrintPicks");
    PrintPicks->setSelectionMode(QAbstractItemView::MultiSelection);
    PrintPicks->setUniformItemSizes(true);
    layout->addWidget(PrintPicks);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button becomes the default just by taking focus, so Enter anywhere in the window goes
        // to Ok, the one default set below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = button("BUT_Ok", "&Ok");
    QPushButton* cancel = button("BUT_Cancel", "&Cancel");
    QPushButton* all = button("BUT_All", "&All");
    QPushButton* none = button("BUT_None", "&None");
    QPushButton* help = button("BUT_Help", "&Help");
    ok->setDefault(true);
    layout->addLayout(buttons);

    connect(SearchFor, &QLineEdit::textChanged, this, &PrtPicks::Search);
    connect(ok, &QPushButton::clicked, this, &PrtPicks::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Thousands of players: one batch, in the list's order, with each entry's player index.
    entries_ = SortedPlayerPicksEntries(ctx_.pool.Players);
    // Repainting is held off while the rows go in and switched back on after the loop, so the list
    // draws once instead of once per item.
    PrintPicks->setUpdatesEnabled(false);
    for (std::size_t row = 0; row < entries_.players.size(); ++row) {
        // Each row shows the id at the same index in entries_ and carries its player index under
        // Qt::UserRole. Ok hands only row numbers and entries_ to PrintFlagsForRows, so the list
        // must stay in entries_ order and never be sorted.
        auto* item = new QListWidgetItem(entries_.ids[static_cast<qsizetype>(row)]);
        item->setData(Qt::UserRole, entries_.players[row]);
        PrintPicks->addItem(item);
    }
    PrintPicks->setUpdatesEnabled(true);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void PrtPicks::Search(const QString& text) {
    // A negative row means nothing matched; the selection and the scroll position are then left
    // unchanged.
    const int row = PlayerPicksSearchRow(entries_.ids, text);
    if (row < 0) return;
    // The entry found joins the selection (Enter then prints it); the others stay as they were.
    PrintPicks->setCurrentRow(row, QItemSelectionModel::Select);
    PrintPicks->scrollToItem(PrintPicks->item(row), QAbstractItemView::PositionAtTop);
}

void PrtPicks::SelectAll(bool on) {
    // The hourglass covers selecting or clearing every row, which can take a moment on a long
    // list.
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (on)
        PrintPicks->selectAll();
    else
        PrintPicks->clearSelection();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void PrtPicks::Ok() {
    std::vector<int> rows;
    // Only row numbers are collected here; the player each row stands for is looked up through
    // entries_ later.
    for (const QModelIndex& index : PrintPicks->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty()) {
        ctx_.iface.ShowMessage("No players were selected.");
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    // Sets both report fields only after at least one row was chosen; Cancel never reaches this
    // point, so the earlier choice survives it.
    ctx_.report.PlayerPicksChosen = "Y";
    ctx_.report.PrintPlayerFlags = PrintFlagsForRows(entries_, rows, ctx_.pool.Players.PlayerCount);
    accept();
}

}  // namespace kv
