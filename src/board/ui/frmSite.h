#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kv {

struct AppContext;
class PlayerView;

// The New Web Site / Update Web Site window: a name of at most 25 characters and an address of
// at most 200, for the mode the tree set in SiteEditMode ("A" add, "U" update).
class frmSite : public QDialog {
    Q_OBJECT
public:
    frmSite(AppContext& ctx, PlayerView& tree, QWidget* parent = nullptr);

    // OK: checks the two boxes, then adds or updates the site and closes.
    void Ok();

private:
    AppContext& ctx_;
    PlayerView& tree_;
    QLineEdit* name_ = nullptr;
    QLineEdit* url_ = nullptr;
    int index_ = 0;  // the site being updated
};

}  // namespace kv
