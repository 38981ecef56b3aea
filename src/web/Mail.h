#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ProgramRun.h"

class QTemporaryDir;

namespace kv {

struct AppContext;

// One file of a message: where it lies (in the private mail folder) and the name the recipient
// sees, which is also its file name there.
struct MailAttachment {
    QString path;
    QString name;
};

// A message as the user's mail program receives it.
struct MailMessage {
    QString subject;
    QString body;
    QStringList to;
    QList<MailAttachment> attachments;
};

// The desktop mail composer's arguments: subject, body, one --attach per file, then the
// recipients (each already checked to be a plain address).
QStringList ComposerArguments(const MailMessage& message);
// "mailto:" and the addresses, each percent-encoded, joined with ",".
QString MailtoRecipientsLink(const QStringList& addresses);

// The recipients of a mode: for "PLAYER" the given address, for "NORMAL" none, otherwise the
// route-mail players' addresses in the field RouteUsing names (none with RouteUsing 4), for
// "REPORT" of "PP" only the players the report printed. Trimmed; empty ones left out.
QStringList MailRecipients(const AppContext& ctx, const QString& mode, const QString& address);

// The download address of the remote program for deployment by link ("" when the download
// server setting is empty or not a web address).
QString RemoteDownloadAddress(const AppContext& ctx);

// The parts of the program the sender reaches through the program.
struct MailHooks {
    // Writes the running report's document as a PDF at path without opening it; false after its
    // own message.
    std::function<bool(const QString& path)> createPdf;
    // frmDeployEmail, modal; true after its Ok.
    std::function<bool()> chooseDeployMethod;
    // Runs the mail composer with an argument list (xdg-email unless a test sets another).
    std::function<ProgramRun(const QStringList& arguments)> runComposer;
    // The pool's hosted entry page address (the entry service settings live with the program).
    std::function<QString()> entryAddress;
};

// The one sender of the program's mail. It composes a message in the user's mail program, by
// the preference "Mail Type": "1" a mailto link (recipients only), "2" the desktop mail program
// with subject, text, recipients and attachments; anything else sends nothing. The user checks
// and sends the message there.
//
// Files to attach are written into a private folder (owner-only, one subfolder a message) that
// lives as long as the sender: the mail program reads them after the composer has returned.
class MailSender {
public:
    explicit MailSender(AppContext& ctx);
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // mode: "NORMAL", "GENERAL", "REPORT", "PLAYER" (address used) or "WIZARD".
    void SendMail(const QString& mode, const QString& address);
    void SendGeneralMail();
    void DeployByEmail();

    MailHooks hooks;
    // "Y" after a failure that ended the mail.
    QString MailFailed = "N";
    // True after Ok in frmDeployEmail.
    bool DeployEmailConfirmed = false;

    // The files of the last message.
    const QList<MailAttachment>& LastAttachments() const { return lastAttachments_; }
    // The private folder, or "" when it could not be made.
    QString PrivateFolder();

private:
    bool PrepareFiles(const QString& mode, QList<MailAttachment>& files);
    QString NewMessageFolder();
    std::optional<QStringList> CheckedRecipients(const QString& mode, const QString& address);
    MailMessage Compose(const QString& mode, const QStringList& to, const QList<MailAttachment>& files) const;
    void Fail(const QString& text);

    AppContext& ctx_;
    std::unique_ptr<QTemporaryDir> folder_;
    int messages_ = 0;
    QList<MailAttachment> lastAttachments_;
};

}  // namespace kv
