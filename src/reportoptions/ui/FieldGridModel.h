#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace kv {

class Interface;
class ReportsTab;

// A report's field grid as a table: Field, the Include check box and, on position grids, Align
// (chosen from a list), Pos and Width. Every edit asks the tab first; a refused one leaves the cell.
class FieldGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    FieldGridModel(ReportsTab& tab, int grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The cells shown again after the tab changed them.
    void Refresh();

private:
    ReportsTab& tab_;
    int grid_;
};

// The Align column's list "Left|Center|Right".
class AlignmentDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // A cell's editor refuses aloud what it cannot take, through iface's message box.
    AlignmentDelegate(Interface& iface, QObject* parent) : QStyledItemDelegate(parent), iface_(iface) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Interface& iface_;
};

}  // namespace kv
