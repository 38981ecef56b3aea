#pragma once

#include <QDialog>

#include "board/EntryStyle.h"

class QRadioButton;
class QCheckBox;
class QComboBox;

namespace kv {

// The Entry Style dialog: whole bracket or round-by-round repick, rounds at a time, reseeding and
// the two duplicate-player settings.
class frmEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmEntry(AppContext& ctx, QWidget* parent = nullptr);

private:
    void Ok();
    void StyleChosen();
    EntryStyleForm ReadForm() const;

    AppContext& ctx_;
    bool loading_ = true;
    bool changed_ = false;
    QRadioButton* standard_;
    QRadioButton* roundByRound_;
    QCheckBox* reseed_;
    QComboBox* roundsAtATime_;
    QComboBox* duplicate_;
    QComboBox* noDuplicate_;
};

}  // namespace kv
