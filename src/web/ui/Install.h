#pragma once

#include <QDialog>
#include <QTimer>

#include "web/Deployment.h"

class QLabel;
class QProgressBar;

namespace kv {

// "Installing Korvalt Pro Remote": copies the files of a deployment once it is shown, the
// label naming each file, then closes itself. It has no close box and Escape does nothing.
// Accepted when the deployment went through, rejected when a step failed or was refused.
class Install : public QDialog {
    Q_OBJECT
public:
    Install(AppContext& ctx, InstallMode mode, const QString& destination, QWidget* parent = nullptr);

    QProgressBar* Anim;
    QLabel* FileName;
    QLabel* ToName;
    QTimer InstallTimer;

    // True after a failed or refused step (and before the copy ran).
    bool DeployFailed() const { return failed_; }
    bool Done() const { return done_; }
    // Runs the copy now (the timer's work) unless it has started already; tests call it when they
    // show the window themselves.
    void CopyNow();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    AppContext& ctx_;
    InstallMode mode_;
    QString destination_;
    bool failed_ = true;
    bool started_ = false;  // the copy runs once, however often the window is shown
    bool done_ = false;
};

// Shows the Install window modal through showModal (exec when empty); true when the copy went
// through.
bool RunInstallWindow(AppContext& ctx, InstallMode mode, const QString& destination, QWidget* parent,
                      const std::function<int(QDialog*)>& showModal);

}  // namespace kv
