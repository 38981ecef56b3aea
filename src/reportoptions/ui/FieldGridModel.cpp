/*
 * Shows one of a ReportsTab's field grids in a view, reading and writing the tab's FieldRow text
 * in place through tab_.grids[grid_] rather than through a copy. data and flags answer from those
 * rows. setData turns a check or typed text into the row's string: it asks BeforeFieldEdit first,
 * then stores the text and tells FieldEdited, both with a 1-based row. Refresh makes views re-read
 * everything after the tab changes rows itself. AlignmentDelegate edits the Align column with a
 * combo box of AlignmentChoices and the other columns with the default editor.
 */
#include "reportoptions/ui/FieldGridModel.h"

#include <QComboBox>

#include "core/ui/TextBoxes.h"
#include "reportoptions/ReportsTab.h"

namespace kv {

namespace {

// One heading per column, in column order; headerData answers only sections 0 to 4.
const char* const kHeadings[] = {"Field", "Include", "     Align", "Pos", "Width"};

}  // namespace

FieldGridModel::FieldGridModel(ReportsTab& tab, int grid, QObject* parent)
    : QAbstractTableModel(parent), tab_(tab), grid_(grid) {}

int FieldGridModel::rowCount(const QModelIndex& parent) const {
    // Flat table: an item never has children, and the rows come straight from the grid's row
    // vector.
    return parent.isValid() ? 0 : static_cast<int>(tab_.grids[grid_].rows.size());
}

int FieldGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tab_.grids[grid_].ColumnCount();
}

QVariant FieldGridModel::data(const QModelIndex& index, int role) const {
    // A row past the end of the grid gives an empty value instead of reading outside the vector.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FieldRow& row = tab_.grids[grid_].rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Answered before the column checks, so every column, Include too, gets an alignment: Field
    // and Align to the left, the rest centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column == ColField || column == ColAlign ? Qt::AlignLeft | Qt::AlignVCenter
                                                                            : Qt::AlignCenter);
    if (column == ColInclude) {
        // Include is held as text; any value that IncludeValue turns into non-zero shows as
        // checked.
        if (role == Qt::CheckStateRole) return IncludeValue(row.include) != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (column) {
        case ColField: return row.caption;
        case ColAlign: return row.align;
        case ColPos: return row.pos;
        case ColWidth: return row.width;
        default: return {};
    }
}

QVariant FieldGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= 5) return {};
    if (role == Qt::DisplayRole) return QString(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == ColField || section == ColAlign ? Qt::AlignLeft | Qt::AlignVCenter
                                                                              : Qt::AlignCenter);
    return {};
}

Qt::ItemFlags FieldGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
        case ColField: return base;
        case ColInclude: return base | Qt::ItemIsUserCheckable;
        default: {
            // Pos and Width of a row that is not included cannot be typed into.
            const FieldRow& row = tab_.grids[grid_].rows[static_cast<std::size_t>(index.row())];
            // Align stays editable whatever Include holds.
            if (index.column() != ColAlign && IncludeValue(row.include) == 0) return base;
            return base | Qt::ItemIsEditable;
        }
    }
}

bool FieldGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() == ColField) return false;
    // The tab numbers rows from 1: the view's row 0 is row 1 for BeforeFieldEdit and FieldEdited.
    const int row = index.row() + 1;
    const int column = index.column();
    FieldRow& cells = tab_.grids[grid_].rows[static_cast<std::size_t>(index.row())];
    QString text;
    if (column == ColInclude) {
        if (role != Qt::CheckStateRole) return false;
        // The check becomes "1" or "0". When that matches what the row already counts as, nothing
        // is asked or stored.
        text = value.value<Qt::CheckState>() == Qt::Checked ? "1" : "0";
        if ((IncludeValue(cells.include) != 0) == (text == "1")) return false;
    } else {
        if (role != Qt::EditRole) return false;
        text = value.toString();
        const QString& old = column == ColAlign ? cells.align : column == ColPos ? cells.pos : cells.width;
        // Unchanged text returns false before the tab is asked, so closing an editor without a
        // change triggers no edit.
        if (old == text) return false;
    }
    // A refusal returns false and the cell keeps its text.
    if (!tab_.BeforeFieldEdit(grid_, row, column)) return false;
    // The grid may have been refilled while the tab asked.
    FieldRow& target = tab_.grids[grid_].rows[static_cast<std::size_t>(index.row())];
    (column == ColInclude ? target.include : column == ColAlign ? target.align : column == ColPos ? target.pos
                                                                                                  : target.width) = text;
    tab_.FieldEdited(grid_, row, column);
    // The whole row is announced because a change to Include alters which of the row's cells can
    // be edited.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// A reset with nothing in between makes attached views drop their state and re-read rows and
// columns.
void FieldGridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

QWidget* AlignmentDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    // Columns other than Align get the standard editor, which is handed to GiveBoxVoice with the
    // delegate's Interface.
    if (index.column() != ColAlign) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        GiveBoxVoice(editor, iface_);
        return editor;
    }
    auto* list = new QComboBox(parent);
    list->setObjectName("AlignList");
    list->addItems(AlignmentChoices());
    return list;
}

void AlignmentDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // indexOf gives -1 for text that is not in the list, which leaves the combo box with no
        // current entry.
        list->setCurrentIndex(static_cast<int>(AlignmentChoices().indexOf(index.data(Qt::EditRole).toString())));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void AlignmentDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // With no entry chosen nothing is written. Otherwise the text goes through the model's
        // setData, so the tab can still refuse it.
        if (list->currentIndex() >= 0) model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace kv
