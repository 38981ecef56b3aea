#include "web/ui/Install.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "platform/PathNames.h"

namespace kv {

Install::Install(AppContext& ctx, InstallMode mode, const QString& destination, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      mode_(mode),
      destination_(destination) {
    setObjectName("Install");
    setWindowTitle("Installing " + ctx.iface.ProgramName() + " Remote");
    // No minimum and maximum: the bar runs as an animation while the files are copied.
    Anim = new QProgressBar(this);
    Anim->setObjectName("Anim");
    Anim->setRange(0, 0);
    Anim->setTextVisible(false);
    FileName = new QLabel(this);
    FileName->setObjectName("FileName");
    ToName = new QLabel(this);
    ToName->setObjectName("ToName");
    ToName->setTextFormat(Qt::PlainText);
    FileName->setTextFormat(Qt::PlainText);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Copying:", this), 0, 0);
    grid->addWidget(FileName, 0, 1);
    grid->addWidget(new QLabel("To:", this), 1, 0);
    grid->addWidget(ToName, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Anim);
    layout->addLayout(grid);
    setMinimumWidth(380);

    InstallTimer.setObjectName("InstallTimer");
    InstallTimer.setInterval(1);
    InstallTimer.setSingleShot(true);
    connect(&InstallTimer, &QTimer::timeout, this, &Install::CopyNow);
}

void Install::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing starts the copy: the window is shown again after each Yes to a
    // question while the copy goes on.
    if (!started_ && !InstallTimer.isActive()) InstallTimer.start();
}

void Install::reject() {
    // Only the copy closes the window.
    if (done_) QDialog::reject();
}

void Install::CopyNow() {
    InstallTimer.stop();
    if (started_) return;
    started_ = true;
    const QString to = destination_.trimmed();
    ToName->setText(FolderWithoutSeparator(to));
    CopyHooks hooks;
    hooks.showFile = [this](const QString& label) {
        FileName->setText(label);
        repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.hideWindow = [this] { hide(); };
    hooks.showWindow = [this] { show(); };
    failed_ = !CopyDeployFiles(ctx_, mode_, to, hooks);
    done_ = true;
    if (failed_) QDialog::reject();
    else accept();
}

bool RunInstallWindow(AppContext& ctx, InstallMode mode, const QString& destination, QWidget* parent,
                      const std::function<int(QDialog*)>& showModal) {
    Install window(ctx, mode, destination, parent);
    if (showModal) showModal(&window);
    else window.exec();
    // A window shown without an event loop of its own (tests) copies now.
    if (!window.Done()) window.CopyNow();
    return !window.DeployFailed();
}

}  // namespace kv
