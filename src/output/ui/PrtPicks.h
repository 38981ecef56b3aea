#pragma once

#include <QDialog>

#include "output/PlayerPicksChoice.h"

class QLineEdit;
class QListWidget;

namespace kv {

struct AppContext;

// "Select Players To Print": the organiser chooses whose picks the Player Picks report prints.
// Ok stores the choice in the run's PrintPlayerFlags and confirms it (PlayerPicksChosen "Y");
// Cancel, Esc and the close box leave both as they were.
class PrtPicks : public QDialog {
    Q_OBJECT
public:
    explicit PrtPicks(AppContext& ctx, QWidget* parent = nullptr);

private:
    void Search(const QString& text);
    void SelectAll(bool on);
    void Ok();

    AppContext& ctx_;
    PlayerPicksEntries entries_;
    QLineEdit* SearchFor;
    QListWidget* PrintPicks;
};

}  // namespace kv
