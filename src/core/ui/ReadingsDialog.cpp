// The window of the readings question: one row per entry, each reading a check of its own that
// works as a pair of option buttons, and buttons that choose one reading for every entry.
#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/ui/QtUserInterface.h"

namespace kv {

namespace {

constexpr int kWhereColumn = 0;
constexpr int kNoReading = -1;
// A reading's text alone, and whether the pool can keep it.
constexpr int kReadingRole = Qt::UserRole;
constexpr int kKeptRole = Qt::UserRole + 1;

// The entries with the reading chosen for each (none at first: nothing is read one way until the
// user says so). A large file may bring tens of thousands of entries: the view asks only for the
// rows it shows.
class ReadingsModel : public QAbstractTableModel {
public:
    ReadingsModel(const ReadingsQuestion& question, QObject* parent)
        : QAbstractTableModel(parent), question_(question), chosen_(question.entries.size(), kNoReading) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(question_.entries.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == kWhereColumn ? QStringLiteral("Entry") : question_.names[Reading(section)];
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.column() == kWhereColumn) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const ReadingsQuestion::Entry& entry = question_.entries[index.row()];
        if (index.column() == kWhereColumn) return role == Qt::DisplayRole ? QVariant(entry.where) : QVariant();
        const std::size_t reading = Reading(index.column());
        const bool kept = entry.keepable[reading];
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole:
                return kept ? entry.shown[reading] : entry.shown[reading] + "  (" + question_.notKeepable + ")";
            case Qt::CheckStateRole:
                return chosen_[index.row()] == static_cast<int>(reading) ? Qt::Checked : Qt::Unchecked;
            case Qt::ForegroundRole:
                return kept ? QVariant() : QVariant(QBrush(Qt::darkRed));
            case kReadingRole:
                return entry.shown[reading];
            case kKeptRole:
                return kept;
            default:
                return {};
        }
    }

    // Checking a reading chooses it; unchecking the chosen one changes nothing (one of the two
    // stays chosen once one was).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || index.column() == kWhereColumn) return false;
        if (value.value<Qt::CheckState>() != Qt::Checked) return false;
        Choose(index.row(), static_cast<int>(Reading(index.column())));
        return true;
    }

    void Choose(int row, int reading) {
        if (chosen_[row] == reading) return;
        chosen_[row] = reading;
        emit dataChanged(index(row, 1), index(row, 2), {Qt::CheckStateRole});
        if (onChange) onChange();
    }

    void ChooseAll(int reading) {
        std::fill(chosen_.begin(), chosen_.end(), reading);
        if (!chosen_.isEmpty()) emit dataChanged(index(0, 1), index(rowCount({}) - 1, 2), {Qt::CheckStateRole});
        if (onChange) onChange();
    }

    bool Complete() const { return !chosen_.contains(kNoReading); }
    const QList<int>& Chosen() const { return chosen_; }

    std::function<void()> onChange;

private:
    static std::size_t Reading(int column) { return static_cast<std::size_t>(column - 1); }

    const ReadingsQuestion& question_;
    QList<int> chosen_;
};

// Draws a reading the pool cannot keep with the whole of the note that says so: the reading is cut
// to the room left beside the note (the cell's tip holds all of it), never the note.
class ReadingDelegate : public QStyledItemDelegate {
public:
    ReadingDelegate(QString note, QObject* parent) : QStyledItemDelegate(parent), note_(std::move(note)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == kWhereColumn || index.data(kKeptRole).toBool()) return;
        const QWidget* widget = option->widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
        const QString note = "  (" + note_ + ")";
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - margins -
                         option->fontMetrics.horizontalAdvance(note);
        option->text =
            option->fontMetrics.elidedText(index.data(kReadingRole).toString(), Qt::ElideRight, std::max(0, room)) +
            note;
    }

private:
    QString note_;
};

}  // namespace

std::optional<QList<int>> QtUserInterface::ChooseReadings(const ReadingsQuestion& question) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReadingsQuestion"));
    dialog.setWindowTitle(question.title);
    auto* text = new QLabel(question.text, &dialog);
    // What the question quotes came from a file: never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);

    auto* model = new ReadingsModel(question, &dialog);
    auto* view = new QTableView(&dialog);
    view->setObjectName(QStringLiteral("entries"));
    view->setModel(model);
    view->setItemDelegate(new ReadingDelegate(question.notKeepable, view));
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The first column as wide as the places of the first entries (measuring every one of a large
    // file would keep the window from opening).
    int whereWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("Entry"));
    for (qsizetype i = 0; i < std::min<qsizetype>(question.entries.size(), 500); ++i)
        whereWidth = std::max(whereWidth, view->fontMetrics().horizontalAdvance(question.entries[i].where));
    view->setColumnWidth(kWhereColumn, whereWidth + 2 * view->fontMetrics().height());
    // A click anywhere on a reading chooses it, not only on its check.
    QObject::connect(view, &QTableView::clicked, &dialog, [model](const QModelIndex& index) {
        if (index.column() != kWhereColumn) model->Choose(index.row(), index.column() - 1);
    });

    auto* allFirst = new QPushButton("All " + question.names[0], &dialog);
    allFirst->setObjectName(QStringLiteral("allFirst"));
    auto* allSecond = new QPushButton("All " + question.names[1], &dialog);
    allSecond->setObjectName(QStringLiteral("allSecond"));
    for (QPushButton* b : {allFirst, allSecond}) b->setAutoDefault(false);
    QObject::connect(allFirst, &QPushButton::clicked, &dialog, [model] { model->ChooseAll(0); });
    QObject::connect(allSecond, &QPushButton::clicked, &dialog, [model] { model->ChooseAll(1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Until every entry has its reading, Enter decides nothing.
    ok->setEnabled(false);
    ok->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    model->onChange = [model, ok] { ok->setEnabled(model->Complete()); };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* all = new QHBoxLayout;
    all->addWidget(allFirst);
    all->addWidget(allSecond);
    all->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(view, 1);
    layout->addLayout(all);
    layout->addWidget(buttons);

    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    dialog.resize(std::min(room.width() * 9 / 10, 1200), std::min(room.height() * 8 / 10, 600));

    if (dialog.exec() != QDialog::Accepted || !model->Complete()) return std::nullopt;
    return model->Chosen();
}

}  // namespace kv
