#pragma once

#include <QDialog>

#include "board/DuplicatePlayers.h"

class QComboBox;
class QLineEdit;

namespace kv {

// Asks what to do with a loaded player whose ID is (or is not) on file: add or update, skip, or
// try again under another ID.
class frmDuplicate : public QDialog {
    Q_OBJECT
public:
    frmDuplicate(AppContext& ctx, bool found, const QString& incomingId, int currentAction, QWidget* parent = nullptr);

    // What the user answered; Closed when the window was closed by its title bar.
    const DuplicateAnswer& Answer() const { return answer_; }

private:
    void Finish(DuplicateAnswer::Kind kind);

    AppContext& ctx_;
    QComboBox* action_;
    QLineEdit* newId_;
    DuplicateAnswer answer_;
};

// The Duplicate dialog as the duplicate check asks it, modal over parent.
// showModal shows the dialog (tests drive it); exec when empty.
DuplicateDialog MakeDuplicateDialog(AppContext& ctx, QWidget* parent, std::function<int(QDialog*)> showModal = {});

}  // namespace kv
