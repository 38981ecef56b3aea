/*
 * Two small dialogs: a warning notice keyed by the interface's WarningKey, and the administrator
 * message editor. The warning takes its caption and text from the key, and OK writes "N" to that
 * key's preference when Always display is unticked, which turns the notice off. The message editor
 * loads the current message, and OK writes the edited text to the network folder; the window
 * closes only when that write succeeds.
 */
#include "shell/ui/Warning.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

Warning::Warning(AppContext& ctx, const WarningFacts& facts, QWidget* parent)
    : QDialog(parent), ctx_(ctx), key_(ctx.iface.WarningKey.trimmed()) {
    setObjectName("Warning");
    setWindowTitle(WarningCaption(key_, ctx.iface.ProgramName()));
    auto* icon = new QLabel(this);
    icon->setObjectName("Image1");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    LAB_Message = new QLabel(WarningNotice(key_, facts), this);
    LAB_Message->setObjectName("LAB_Message");
    LAB_Message->setWordWrap(true);
    LAB_Message->setTextFormat(Qt::PlainText);
    LAB_Message->setMinimumWidth(380);
    C_AlwaysDisplay = new QCheckBox("Always display this message", this);
    C_AlwaysDisplay->setObjectName("C_AlwaysDisplay");
    // Ticked by default, so leaving the box alone keeps the notice on.
    C_AlwaysDisplay->setChecked(true);
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("But_Ok");
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(LAB_Message, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(C_AlwaysDisplay);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &Warning::OkClicked);
}

void Warning::OkClicked() {
    if (!C_AlwaysDisplay->isChecked()) {
        // A key with no matching preference gives a null pointer and nothing is saved. Escape and
        // the close box bypass this slot, so only OK can switch the notice off.
        if (QString* pref = WarningPreference(ctx_.settings, key_)) *pref = "N";
    }
    accept();
}

Message::Message(AppContext& ctx, const QString& networkFolder, const QString& adminMessage, QWidget* parent)
    : QDialog(parent), ctx_(ctx), networkFolder_(networkFolder), adminMessage_(adminMessage) {
    setObjectName("Message");
    SetWindowHelpTopic(this, ctx.iface, help::AdministratorMessage);
    setWindowTitle("From the Administrator...");
    auto* text = new Cp1252TextEdit(ctx.iface, this);
    // Each line break takes two bytes (CR LF) in the file.
    text->SetMaxLength(kAdminMessageLength);
    MsgText = text;
    MsgText->setObjectName("MsgText");
    MsgText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the next control, as in every other box; the text takes no tab characters.
    MsgText->setTabChangesFocus(true);
    // The stored message is shown with its surrounding whitespace trimmed.
    MsgText->setPlainText(adminMessage.trimmed());
    // The whole message is selected when the box takes the focus, as every text box does.
    SelectTextOnFocus(MsgText);
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MsgText);
    layout->addLayout(buttons);
    resize(460, 320);
    connect(ok, &QPushButton::clicked, this, &Message::OkClicked);
    // Escape already rejects a dialog; Cancel closes without writing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void Message::OkClicked() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    QString error;
    const QString text = BoxText(MsgText);
    if (!WriteAdminMessage(networkFolder_, text, &error)) {
        // The pointer is reset before the error box so that the box does not appear under an
        // hourglass.
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowError(error);
        return;  // the window stays open: save again or cancel
    }
    // The kept copy changes only after a successful write, so a failed write leaves the previous
    // message in place.
    adminMessage_ = text;
    ctx_.iface.SetMousePointer(PointerDefault);
    accept();
}

}  // namespace kv
