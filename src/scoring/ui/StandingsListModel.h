#pragma once

#include <QAbstractTableModel>

class QTreeView;
#include <vector>

#include "scoring/StandingsDisplay.h"

namespace kv {

// The standings list over the rows of the last calculation: each cell's text is made when the
// view asks for it, so filling the list costs nothing per row.
class StandingsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StandingsListModel(const std::vector<StandingsRow>& rows, int rowCount, std::vector<StandingsColumn> columns,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<StandingsColumn>& Columns() const { return columns_; }

private:
    const std::vector<StandingsRow>& rows_;
    int rowCount_;
    std::vector<StandingsColumn> columns_;
};

// Sets the Standings window's list up over the model: a report view with the columns' widths,
// whole rows selected one at a time, the first row selected.
void FillStandingsList(QTreeView& list, StandingsListModel& model);

}  // namespace kv
