#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;

// "Deploy via Email": the way e-mail deployment reaches the players. Opens on the stored
// EmailDeployMethod; Ok stores the chosen one and marks the pool changed.
class frmDeployEmail : public QDialog {
    Q_OBJECT
public:
    explicit frmDeployEmail(AppContext& ctx, QWidget* parent = nullptr);

    QRadioButton* RB_AttachRemote;
    QRadioButton* RB_AttachLink;
    QRadioButton* RB_UseWebDeploy;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;
    QPushButton* BUT_Help;
    QPushButton* BUT_Details;

    // True after Ok.
    bool Confirmed() const { return confirmed_; }

private:
    void OkClicked();

    AppContext& ctx_;
    bool confirmed_ = false;
};

}  // namespace kv
