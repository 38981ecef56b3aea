#include "scoring/ui/StandingsListModel.h"

#include <algorithm>

namespace kv {

StandingsListModel::StandingsListModel(const std::vector<StandingsRow>& rows, int rowCount,
                                       std::vector<StandingsColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      rows_(rows),
      rowCount_(std::clamp(rowCount, 0, static_cast<int>(rows.size()))),
      columns_(std::move(columns)) {}

int StandingsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_;
}

int StandingsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant StandingsListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount_) return {};
    return StandingsCellText(rows_[static_cast<size_t>(index.row())], index.column());
}

QVariant StandingsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    return columns_[static_cast<size_t>(section)].Caption;
}

}  // namespace kv
