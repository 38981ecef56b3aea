/*
 * Window for the pool's hosted entry service: it shows the pool's account details, takes the
 * service password, and drives HostedEntries to request a password, check status, and download,
 * mail or reset entries. Download, Email and Reset stay disabled until a status check reports
 * entries. A successful mail, reset or download sets result_ and accepts. The overridden done
 * saves a changed password into the pool on every close, including Close.
 */
#include "web/ui/frmMyFenmark.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "web/WebPicks.h"
#include "web/WebPicksLoad.h"
#include "web/ui/NamedWidgets.h"

namespace kv {

namespace {

// Style sheet for the Total Available label when the remaining allowance is low or used up.
const QString kRed = QStringLiteral("color: red;");

}  // namespace

frmMyFenmark::frmMyFenmark(AppContext& ctx, Internet& net, const QString& serviceAddress, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx, net, HostedAccountOf(ctx.pool, serviceAddress)) {
    setObjectName("frmMyFenmark");
    setWindowTitle("Load Web Picks");
    SetWindowHelpTopic(this, ctx.iface, help::EntryService);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a caption in column 0 and the value in column 1, then advances row. row is shared by
    // reference with the Get Password row that is added between calls.
    const auto line = [&](const QString& caption, QWidget* value) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(value, row++, 1);
    };
    LAB_TourneyType = NamedLabel("LAB_TourneyType", this);
    LAB_SendTo = NamedLabel("LAB_SendTo", this);
    LAB_PoolID = NamedLabel("LAB_PoolID", this);
    TXT_Password = new QLineEdit(this);
    TXT_Password->setObjectName("TXT_Password");
    TXT_Password->setEchoMode(QLineEdit::Password);
    // Ten characters matches the size of the pool's ServicePassword field, which done writes back.
    RestrictToField(TXT_Password, 10, ctx.iface);
    line("Tourney Type:", LAB_TourneyType);
    line("Picks Sent To:", LAB_SendTo);
    line("Pool ID:", LAB_PoolID);
    line("Password:", TXT_Password);
    cmdRequestPassword = NamedButton("cmdRequestPassword", "Get Password", this);
    grid->addWidget(cmdRequestPassword, row++, 1, Qt::AlignLeft);
    LAB_Used = NamedLabel("LAB_Used", this);
    LAB_Remaining = NamedLabel("LAB_Remaining", this);
    line("Total Submitted:", LAB_Used);
    line("Total Available:", LAB_Remaining);
    layout->addLayout(grid);

    auto* details = new QGroupBox("Entry File Details:", this);
    auto* detailGrid = new QGridLayout(details);
    LAB_Count = NamedLabel("LAB_Count", details);
    LAB_LastEntryDate = NamedLabel("LAB_LastEntryDate", details);
    detailGrid->addWidget(new QLabel("Total Count:", details), 0, 0);
    detailGrid->addWidget(LAB_Count, 0, 1);
    detailGrid->addWidget(new QLabel("Last Entry Date:", details), 1, 0);
    detailGrid->addWidget(LAB_LastEntryDate, 1, 1);
    layout->addWidget(details);

    auto* buttons = new QHBoxLayout;
    cmdCheckStatus = NamedButton("cmdCheckStatus", "Check Status", this);
    cmdDownload = NamedButton("cmdDownload", "Download Entries", this);
    cmdMail = NamedButton("cmdMail", "Email Entries", this);
    cmdReset = NamedButton("cmdReset", "Reset Entries", this);
    cmdClose = NamedButton("cmdClose", "Close", this);
    cmdHelp = NamedButton("cmdHelp", "&Help", this);
    for (QPushButton* b : {cmdCheckStatus, cmdDownload, cmdMail, cmdReset, cmdClose, cmdHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // Opening: the pool's account and the last password typed.
    const auto& s = ctx.pool.Setup;
    LAB_TourneyType->setText(ctx.pool.Template.TemplateName);
    LAB_SendTo->setText(s.SendToEmail.Trimmed());
    // A PoolID of 0 is shown as a blank label rather than "0".
    LAB_PoolID->setText(s.PoolID == 0 ? QString() : QString::number(s.PoolID));
    TXT_Password->setText(RightTrimmed(s.ServicePassword.Text()));
    LAB_Used->setText("??");
    LAB_Remaining->setText("??");
    for (QPushButton* b : {cmdDownload, cmdMail, cmdReset}) b->setEnabled(false);

    connect(cmdRequestPassword, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        service_.RequestPassword();
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    connect(cmdCheckStatus, &QPushButton::clicked, this, [this] { CheckStatus(); });
    connect(cmdDownload, &QPushButton::clicked, this, [this] { Download(); });
    for (const auto& [button, code] : {std::pair{cmdMail, QString("M")}, std::pair{cmdReset, QString("R")}}) {
        // The init-capture copies code, because the pair list is a temporary that ends with the
        // loop.
        connect(button, &QPushButton::clicked, this, [this, code = code] {
            if (!CheckPasswordEntered()) return;
            ctx_.iface.SetMousePointer(PointerHourglass);
            const bool ok = code == "M" ? service_.MailEntries(TXT_Password->text()) : service_.ResetEntries(TXT_Password->text());
            ctx_.iface.SetMousePointer(PointerDefault);
            // On failure the window stays open and result_ keeps its previous value.
            if (!ok) return;
            result_ = code;
            accept();
        });
    }
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    ctx.iface.SetMousePointer(PointerDefault);
}

bool frmMyFenmark::CheckPasswordEntered() {
    if (!RightTrimmed(TXT_Password->text()).isEmpty()) return true;
    ctx_.iface.ShowMessage("You must enter a password.");
    TXT_Password->setFocus();
    TXT_Password->selectAll();
    return false;
}

void frmMyFenmark::ShowStatus(const std::optional<HostedStatus>& answered) {
    const HostedStatus status = answered.value_or(HostedStatus{});
    // A count of 0 reads as "No entries were found." and keeps Download, Email and Reset disabled
    // further down.
    LAB_Count->setText(status.count == 0 ? QStringLiteral("No entries were found.") : QString::number(status.count));
    LAB_LastEntryDate->setText(RightTrimmed(status.lastDate));
    // Styles are cleared first so a red label from an earlier check does not stay red after a
    // better answer.
    LAB_Used->setStyleSheet({});
    LAB_Remaining->setStyleSheet({});
    if (!answered) {
        LAB_Used->setText("??");
        LAB_Remaining->setText("??");
    } else {
        LAB_Used->setText(QString::number(status.used));
        // Remaining at or above kHostedLowRemaining is shown plain. Below it the label turns red,
        // reading "(low)" while any remain, or "0 (exceeded)" with a message box when the value is
        // zero or less.
        if (status.remaining >= kHostedLowRemaining) {
            LAB_Remaining->setText(QString::number(status.remaining));
        } else {
            LAB_Remaining->setStyleSheet(kRed);
            if (status.remaining > 0) {
                LAB_Remaining->setText(QString::number(status.remaining) + " (low)");
            } else {
                LAB_Remaining->setText("0 (exceeded)");
                const QString CRLF = "\r\n";
                ctx_.iface.ShowMessage(
                    "You have exceed the maximum number of entries allowed to be processed on our web site." + CRLF +
                    CRLF +
                    "We will continue to accumulate your entries, however, you will not be able to access them until "
                    "you increase your allowed entries." +
                    CRLF + CRLF +
                    "Please contact us for information on how to obtain additional entries beyond the maximum number "
                    "of allowed.");
            }
        }
    }
    for (QPushButton* b : {cmdDownload, cmdMail, cmdReset}) b->setEnabled(status.count != 0);
    // After the first call the button reads "Check Again", whatever the answer.
    cmdCheckStatus->setText("Check Again");
}

void frmMyFenmark::CheckStatus() {
    if (!CheckPasswordEntered()) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The old count and date are cleared before the request so they are not shown while the
    // hourglass is up.
    LAB_Count->clear();
    LAB_LastEntryDate->clear();
    const std::optional<HostedStatus> status = service_.CheckStatus(TXT_Password->text());
    ShowStatus(status);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void frmMyFenmark::Download() {
    if (!CheckPasswordEntered()) return;
    const QString kvw = kWebPickExtension;
    // The default pointer is set for the save dialog; the hourglass comes back only for the
    // download itself.
    ctx_.iface.SetMousePointer(PointerDefault);
    // The filter is built from "description|pattern" pairs, and the suggested file is entries with
    // the web pick extension in the chooser's start folder.
    const QString target =
        ctx_.iface.ShowSaveDialog(this, "Entry Files (*." + kvw + ")|*." + kvw + "|All Files (*.*)|*", "Save Entries As",
                                  QDir(ctx_.iface.ChooserStartFolder({})).filePath("entries." + kvw), 1);
    if (target.isEmpty()) return;  // cancelled: nothing is sent
    ctx_.iface.SetMousePointer(PointerHourglass);
    const HostedEntries::Download outcome = service_.DownloadEntries(TXT_Password->text(), target);
    ctx_.iface.SetMousePointer(PointerDefault);
    // Any outcome other than Saved leaves the window open with no result.
    if (outcome != HostedEntries::Download::Saved) return;
    entriesPath_ = target;
    const int answer = ctx_.iface.Ask("Your entries have been downloaded.  Would you like to load them now?",
                                      BoxButtons::YesNo, BoxIcon::Question, "Load Entries?");
    // Result "L" asks the caller to load EntriesPath. Answering No still closes the window, with
    // an empty result.
    result_ = answer == MsgYes ? QStringLiteral("L") : QString();
    accept();
}

void frmMyFenmark::done(int r) {
    // Whichever way the window goes, a password typed here is kept with the pool.
    FixedText<10>& stored = ctx_.pool.Setup.ServicePassword;
    // Both sides are right-trimmed, so trailing spaces alone are not a change. A different
    // password is cut to 10 characters before it is stored, and the pool is flagged changed.
    const QString typed = RightTrimmed(TXT_Password->text());
    if (typed != RightTrimmed(stored.Text())) {
        stored.Set(typed.left(10));
        ctx_.pool.PoolChanged = true;
    }
    QDialog::done(r);
}

}  // namespace kv
