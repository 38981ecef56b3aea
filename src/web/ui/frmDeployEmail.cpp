/*
 * Dialog for choosing how e-mail deployment reaches players: three exclusive radio buttons, each
 * followed by indented notes, plus Ok, Cancel, Help and Details buttons. The constructor checks
 * the button that matches the pool's stored EmailDeployMethod code. Ok writes the chosen code
 * back, flags the pool as changed and accepts; Cancel rejects without touching the pool. Help and
 * Details both go through the interface's help calls, and Details also answers the Escape key.
 */
#include "web/ui/frmDeployEmail.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"

namespace kv {

namespace {

// Builds the note shown under a radio button. It word-wraps so long notes fit the dialog width,
// and it is indented 20 pixels so it reads as part of the option above it.
QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

}  // namespace

frmDeployEmail::frmDeployEmail(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmDeployEmail");
    SetWindowHelpTopic(this, ctx.iface, help::DeployEmail);
    setWindowTitle("Deploy via Email");
    auto* frame = new QGroupBox("Deployment Method", this);
    RB_AttachRemote =
        new QRadioButton("Use the remote software and attach the installation program to the message", frame);
    RB_AttachRemote->setObjectName("RB_AttachRemote");
    RB_AttachLink =
        new QRadioButton("Use the remote software and attach a link to download the installation program", frame);
    RB_AttachLink->setObjectName("RB_AttachLink");
    RB_UseWebDeploy = new QRadioButton("Integrated with the Deploy via Web", frame);
    RB_UseWebDeploy->setObjectName("RB_UseWebDeploy");
    // The three radio buttons share the group box as parent, so Qt's auto-exclusivity makes them
    // one exclusive group; the note labels placed between them do not affect that.
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(RB_AttachRemote);
    inner->addWidget(Note("* Players do not need Internet access.", frame));
    inner->addWidget(Note("* Some mail filters refuse messages that carry a program as an attachment; such a "
                          "message may never reach the player.",
                          frame));
    inner->addWidget(RB_AttachLink);
    inner->addWidget(Note("* Players do need Internet access.", frame));
    inner->addWidget(Note("* This option will eliminate the problems mentioned above associated with email filters "
                          "not allowing a file attachment with .exe extensions.",
                          frame));
    inner->addWidget(RB_UseWebDeploy);
    inner->addWidget(Note("* Players do not need to install any software.", frame));

    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    // As the default button, Ok is also triggered by Enter.
    BUT_Ok->setDefault(true);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");
    BUT_Help = new QPushButton("&Help", this);
    BUT_Help->setObjectName("BUT_Help");
    BUT_Details = new QPushButton("Details...", this);
    BUT_Details->setObjectName("BUT_Details");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BUT_Details);
    buttons->addStretch();
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(BUT_Cancel);
    buttons->addWidget(BUT_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // The stored code is trimmed and upper-cased before matching, so " w " selects the web option.
    // "L" selects the link option, and any other value, including an empty one, falls back to
    // attaching the installation program.
    const QString method = ctx_.pool.Setup.EmailDeployMethod.Trimmed().toUpper();
    (method == "W" ? RB_UseWebDeploy : method == "L" ? RB_AttachLink : RB_AttachRemote)->setChecked(true);

    connect(BUT_Ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(BUT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    const auto details = [this] {
        ctx_.iface.HelpContextID = help::DeployEmailDetails;
        ctx_.iface.ShowHelp("Sensative");
    };
    connect(BUT_Details, &QPushButton::clicked, this, details);
    // Details is also the window's Escape key (the Part's cancel button); Cancel still closes.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, details);
}

void frmDeployEmail::OkClicked() {
    // Maps the checked button back to its one-letter code, the reverse of the constructor's
    // mapping: W, L, or A when neither of the other two is checked. PoolChanged is set on every
    // Ok, even when the chosen method equals the stored one.
    const char* method = RB_UseWebDeploy->isChecked() ? "W" : RB_AttachLink->isChecked() ? "L" : "A";
    ctx_.pool.Setup.EmailDeployMethod.Set(QString::fromLatin1(method));
    ctx_.pool.PoolChanged = true;
    confirmed_ = true;
    accept();
}

}  // namespace kv
