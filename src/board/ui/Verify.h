#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <functional>

#include "board/PickVerification.h"
#include "core/AppContext.h"

class QListView;
class QPushButton;

namespace kv {

// The verification's rows as a list model, so that thousands of rows show without a widget item
// each.
class VerifyErrorModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        return rows_.isEmpty() && !emptyText_.isEmpty() ? 1 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    void SetRows(QVector<VerifyError> rows, const QString& emptyText);
    const VerifyError* Row(int i) const { return i >= 0 && i < rows_.size() ? &rows_[i] : nullptr; }

private:
    QVector<VerifyError> rows_;
    QString emptyText_;
};

// Pick Verification: lists every missing pick and tie-breaker guess; Fix shows the player's
// picks with the missing place flashing. The one window that stays open beside the main window.
class Verify : public QDialog {
    Q_OBJECT
public:
    explicit Verify(AppContext& ctx, QWidget* parent = nullptr);
    ~Verify() override;

    // Selects player row's node in the player tree (which shows the picks and starts the flash).
    std::function<void(int row)> selectPlayerNode;

    // The board's flash is over: the window takes input again.
    void FlashFinished();

    void RunVerify();
    void Fix();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& ctx_;
    VerifyErrorModel model_;
    QListView* errors_;
    QPushButton* verify_;
    QPushButton* fix_;
};

// Where the window goes: the stored preference in twips, or nothing when it was never placed.
std::optional<QPoint> StoredVerifyPosition(const ProgramSettings& settings);

}  // namespace kv
