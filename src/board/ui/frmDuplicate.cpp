/*
 * Builds the modal dialog that the duplicate-player check shows for one incoming ID: a message, a
 * combo of three standing actions, a new-name box and four buttons. Add/Update, Skip and Try Again
 * all go through Finish. Finish stores the answer kind and the combo index, plus the trimmed typed
 * name for Try Again only, then accepts. MakeDuplicateDialog wraps this in a callable that builds
 * a fresh dialog on the stack for each question, shows it through showModal or exec, and returns
 * its answer.
 */
#include "board/ui/frmDuplicate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"

namespace kv {

frmDuplicate::frmDuplicate(AppContext& ctx, bool found, const QString& incomingId, int currentAction, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName("frmDuplicate");
    SetWindowHelpTopic(this, ctx.iface, help::DuplicatePlayer);
    setWindowTitle(DuplicateDialogCaption(found));
    auto* message = new QLabel(DuplicateDialogMessage(found, ctx.pool.Setup.PlayerIDCaption.Trimmed(), incomingId), this);
    message->setObjectName("LAB_Message");
    message->setWordWrap(true);
    message->setMinimumWidth(380);

    auto* actionLabel = new QLabel(found ? "Duplicate Action:" : "No Duplicate Action:", this);
    actionLabel->setObjectName("LAB_Action");
    action_ = new QComboBox(this);
    action_->setObjectName("lstAction");
    // The third item depends on found. Indexes 0..2 are what the caller gets back as
    // actionSetting.
    action_->addItems({"Always Warn", "Always Skip", found ? "Always Update" : "Always Add New"});
    // A currentAction outside 0..2 falls back to index 0, Always Warn.
    action_->setCurrentIndex(currentAction >= 0 && currentAction <= 2 ? currentAction : 0);

    // The box starts with the answer the dialog was given: the incoming ID when it was found, blank
    // when it was not (so Try Again without a new name asks whether to skip).
    newId_ = new QLineEdit(found ? incomingId.trimmed() : QString(), this);
    newId_->setObjectName("txt_NewPlayerID");
    RestrictToField(newId_, 50, ctx.iface);
    // The select-all is deferred with a zero timer until the event loop runs, so the user's typing
    // replaces the prefilled ID.
    QTimer::singleShot(0, newId_, [this] { SelectAllText(newId_); });

    auto* form = new QFormLayout;
    form->addRow(actionLabel, action_);
    form->addRow("New Name:", newId_);

    auto* addUpdate = new QPushButton(found ? "&Update" : "&Add New", this);
    addUpdate->setObjectName("BUT_AddUpdate");
    auto* skip = new QPushButton("&Skip", this);
    skip->setObjectName("BUT_Skip");
    auto* tryAgain = new QPushButton("Try Again", this);
    tryAgain->setObjectName("BUT_TryAgain");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {addUpdate, skip, tryAgain, help}) buttons->addWidget(b);
    // Enter must not overwrite or add a player: it is Skip's, which asks before it skips.
    skip->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(addUpdate, &QPushButton::clicked, this, [this] { Finish(DuplicateAnswer::AddUpdate); });
    connect(skip, &QPushButton::clicked, this, [this] { Finish(DuplicateAnswer::Skip); });
    connect(tryAgain, &QPushButton::clicked, this, [this] { Finish(DuplicateAnswer::TryAgain); });
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void frmDuplicate::Finish(DuplicateAnswer::Kind kind) {
    // Closing by the title bar never reaches Finish, so answer_ keeps its default kind.
    answer_.kind = kind;
    answer_.actionSetting = action_->currentIndex();
    QString text = newId_->text();
    while (text.endsWith(' ')) text.chop(1);
    // The other answers carry an empty newPlayerId, so a name typed before Skip or Add/Update is
    // discarded.
    answer_.newPlayerId = kind == DuplicateAnswer::TryAgain ? text : QString();
    accept();
}

DuplicateDialog MakeDuplicateDialog(AppContext& ctx, QWidget* parent, std::function<int(QDialog*)> showModal) {
    // ctx is captured by reference and parent by pointer, so both must outlive the returned
    // function. showModal is copied in.
    return [&ctx, parent, showModal](bool found, const QString& incomingId, int currentAction) {
        frmDuplicate dialog(ctx, found, incomingId, currentAction, parent);
        // showModal's return value is ignored. The answer is read from the dialog after it closes.
        if (showModal) showModal(&dialog);
        else dialog.exec();
        return dialog.Answer();
    };
}

}  // namespace kv
