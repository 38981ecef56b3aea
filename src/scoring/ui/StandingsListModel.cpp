/*
 * Exposes the standings rows as a flat, read-only table whose cells are formatted on demand, and
 * sets up the tree view that shows it.
 */
#include "scoring/ui/StandingsListModel.h"

#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace kv {

StandingsListModel::StandingsListModel(const std::vector<StandingsRow>& rows, int rowCount,
                                       std::vector<StandingsColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      rows_(rows),
      rowCount_(std::clamp(rowCount, 0, static_cast<int>(rows.size()))),
      columns_(std::move(columns)) {}

int StandingsListModel::rowCount(const QModelIndex& parent) const {
    // Only the root has children, which keeps the table flat.
    return parent.isValid() ? 0 : rowCount_;
}

int StandingsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant StandingsListModel::data(const QModelIndex& index, int role) const {
    // Only display text is given; other roles get an empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount_) return {};
    return StandingsCellText(rows_[static_cast<size_t>(index.row())], index.column());
}

QVariant StandingsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    return columns_[static_cast<size_t>(section)].Caption;
}

void FillStandingsList(QTreeView& list, StandingsListModel& model) {
    list.setObjectName("Standings_List");
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setAllColumnsShowFocus(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setModel(&model);
    list.header()->setStretchLastSection(false);
    // Widths in twips, at 96 dots per inch.
    for (int c = 0; c < model.columnCount(); ++c)
        list.setColumnWidth(c, model.Columns()[static_cast<size_t>(c)].Width / 15);
    // 8000 by 3945 twips is 533 by 263 pixels.
    list.setFixedSize(8000 / 15, 3945 / 15);
    // An empty list has no current index, so Summary has nothing to open.
    if (model.rowCount() > 0) list.setCurrentIndex(model.index(0, 0));
}

}  // namespace kv
