/*
 * Hands a mail message to the user's mail program. MailSender::SendMail reads the Mail Type
 * preference, then PrepareFiles writes any attachments into a fresh numbered subfolder of an
 * owner-only temporary folder, and CheckedRecipients keeps only plain addresses. The message then
 * goes out as a mailto link with recipients only, or Compose builds subject, body and attachments
 * and hooks.runComposer runs the composer. Failures go through Fail, which restores the pointer,
 * shows the text and sets MailFailed to "Y"; SendMail resets it to "N" once the type is accepted.
 * DeployByEmail and SendGeneralMail check their own conditions and then call SendMail with a fixed
 * mode.
 */
#include "web/Mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/Mail.h"
#include "core/PoolFile.h"
#include "web/Deployment.h"
#include "web/Internet.h"

namespace kv {

namespace {

// How long the composer may take before it counts as handed over (it may stay with its window).
constexpr int kComposerWaitMs = 30000;
// xdg-email's exit code when no mail program could be found.
constexpr int kComposerToolMissing = 3;

// Every mode comparison goes through this key, so " report " and "Report" both select "REPORT".
QString ModeKey(const QString& mode) { return mode.trimmed().toUpper(); }

QString EntryPageName(const AppContext& ctx) {
    // The entry page's name is a fixed stem plus the report's HTML extension; with an extension of
    // ".html" it is "tournamententry.html".
    return QStringLiteral("tournamententry") + ctx.pool.Report.HtmlExtension.Trimmed();
}

QString EntryPagePath(const AppContext& ctx) {
    QString folder = ctx.pool.Setup.WebFolder.Trimmed();
    // A folder typed with backslashes, such as "web\pool", becomes "web/pool" so that QDir joins
    // it with the page name as a path.
    folder.replace('\\', '/');
    return QDir(folder).filePath(EntryPageName(ctx));
}

QString DeployMethod(const AppContext& ctx) {
    const QString m = ctx.pool.Setup.EmailDeployMethod.Trimmed().toUpper();
    // Any value other than "L" or "W", an empty one included, falls back to "A", so callers only
    // ever see these three methods.
    return m == "L" || m == "W" ? m : QStringLiteral("A");
}

bool WebMethodIsSimple(const AppContext& ctx) {
    const QString m = ctx.pool.Setup.WebDeployMethod.Trimmed().toUpper();
    // Every web method other than "A" and "B" counts as simple here, an empty or unknown one
    // included.
    return m != "A" && m != "B";
}

// The files of a report run: every file matching the run's pattern (folder + name with "*"),
// in name order.
QStringList ReportPages(const QString& pattern) { return FilesMatchingPattern(pattern); }

// A composer that never started, or one that ended with the tool-missing code 3, gets the
// no-client text. Any other failure shows its exit code and, when there is one, the error output
// after a slash: exit 1 with output "x" reads "Error: 1/x".
QString ComposerFailureText(const ProgramRun& run) {
    if (!run.started || run.exitCode == kComposerToolMissing)
        return QStringLiteral(
            "It appears that you do not have a MAPI compliant client on your computer or it is not configured "
            "properly.");
    QString text = QStringLiteral("Your mail program could not compose the message.") + LF + LF + "Error: " +
                   QString::number(run.exitCode);
    if (!run.errorOutput.isEmpty()) text += "/" + run.errorOutput;
    return text;
}

}  // namespace

// The order is "--utf8", then "--subject" and "--body" only when they are not empty, then one
// "--attach" per file in list order, and the recipients last as plain arguments. For example:
// --utf8 --subject Pool --attach /tmp/d/1/x.kv a@b.
QStringList ComposerArguments(const MailMessage& message) {
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) args << QStringLiteral("--body") << message.body;
    for (const MailAttachment& a : message.attachments) args << QStringLiteral("--attach") << a.path;
    args << message.to;
    return args;
}

QString MailtoRecipientsLink(const QStringList& addresses) {
    QStringList encoded;
    for (const QString& a : addresses) encoded << QString::fromLatin1(QUrl::toPercentEncoding(a, "@"));
    return QStringLiteral("mailto:") + encoded.join(',');
}

QStringList MailRecipients(const AppContext& ctx, const QString& rawMode, const QString& address) {
    const QString mode = ModeKey(rawMode);
    // A blank player address gives no recipients rather than one empty address.
    if (mode == "PLAYER") return address.trimmed().isEmpty() ? QStringList{} : QStringList{address.trimmed()};
    if (mode == "NORMAL") return {};
    const Pool& pool = ctx.pool;
    const int route = pool.Setup.RouteUsing;
    // A RouteUsing outside 0 to 3 gives no recipients for every mode that reaches this line.
    if (route < 0 || route > 3) return {};
    const PlayerTable& p = pool.Players;
    const bool pickedOnly = mode == "REPORT" && ctx.report.ReportCode.trimmed() == "PP";
    const auto& printed = ctx.report.PrintPlayerFlags;
    QStringList out;
    // Player rows are numbered from 1 through PlayerCount inclusive.
    for (int row = 1; row <= p.PlayerCount; ++row) {
        if (!p.RouteMail[row].IsY()) continue;
        // For a "PP" report a row counts only when its print flag is 'Y'. A row past the end of
        // the flag list is left out rather than read out of range.
        if (pickedOnly && (row >= static_cast<int>(printed.size()) || printed[row] != 'Y')) continue;
        // RouteUsing picks the address field: 0 the player ID, and 1 to 3 the three info fields.
        const QString a = route == 0   ? p.PlayerID[row].Trimmed()
                          : route == 1 ? p.PlayerInfo1[row].Trimmed()
                          : route == 2 ? p.PlayerInfo2[row].Trimmed()
                                       : p.PlayerInfo3[row].Trimmed();
        if (!a.isEmpty()) out << a;
    }
    return out;
}

QString RemoteDownloadAddress(const AppContext& ctx) {
    const std::optional<QString> base = ServerBaseAddress(ctx.settings.DownloadServerAddress);
    // The empty string tells callers that no download link can be offered. PrepareFiles refuses
    // the "L" method on it.
    return base ? *base + QStringLiteral("/download/kv2002/kvrsetup.exe") : QString();
}

// The default composer hook waits up to kComposerWaitMs for the desktop composer. A test can
// replace hooks.runComposer after construction.
MailSender::MailSender(AppContext& ctx) : ctx_(ctx) {
    hooks.runComposer = [](const QStringList& arguments) {
        return RunProgramAndWait(QStringLiteral("xdg-email"), arguments, kComposerWaitMs);
    };
}

MailSender::~MailSender() = default;

// The folder is made on first use and then kept. When it cannot be made, folder_ is cleared so
// that a later call tries again, and "" is returned.
QString MailSender::PrivateFolder() {
    if (!folder_) {
        // QTemporaryDir makes the folder for its owner alone and removes it with its files.
        folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kvpool-mail-XXXXXX"));
        if (!folder_->isValid()) {
            folder_.reset();
            return {};
        }
        // Permissions are set to owner read, write and search again after creation.
        QFile::setPermissions(folder_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder_->path();
}

// Each message gets a subfolder numbered 1, 2, 3 and so on. The counter is raised before mkdir, so
// a failed mkdir leaves a gap in the numbers. An earlier message's files stay in their own
// subfolder, since the mail program may still be reading them.
QString MailSender::NewMessageFolder() {
    const QString root = PrivateFolder();
    if (root.isEmpty()) return {};
    const QString folder = root + '/' + QString::number(++messages_);
    if (!QDir().mkdir(folder)) return {};
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Clears the hourglass before showing the message, so the user is not left with a busy pointer.
void MailSender::Fail(const QString& text) {
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage(text);
    MailFailed = "Y";
}

// Returns false only after showing its own message. true can come with an empty list, for the
// modes that attach nothing.
bool MailSender::PrepareFiles(const QString& mode, QList<MailAttachment>& files) {
    const bool wizard = mode == "WIZARD";
    const QString method = DeployMethod(ctx_);
    // A wizard deployment by web with a non-simple web method mails the entry page, so the page
    // must already exist. This refusal shows its message without going through Fail, so MailFailed
    // stays "N".
    if (wizard && method == "W" && !WebMethodIsSimple(ctx_) && !QFileInfo(EntryPagePath(ctx_)).isFile()) {
        ctx_.iface.ShowMessage(
            "The Tournament Entry file was not found.  Use the Deploy via Web option to create this page and try "
            "again.");
        return false;
    }
    QString downloadAddress;
    // The link method needs the download address before any file is written, so nothing is
    // prepared for a message that cannot be sent.
    if (wizard && method == "L") {
        downloadAddress = RemoteDownloadAddress(ctx_);
        if (downloadAddress.isEmpty()) {
            Fail("The download address of the remote program is not known.  Enter the Download Server Address in "
                 "the Preferences and try again.");
            return false;
        }
    }
    // Only NORMAL, REPORT and wizard methods other than simple web get a folder. GENERAL, PLAYER
    // and simple-web wizard mail return here with no attachments.
    const bool needsFolder = mode == "NORMAL" || mode == "REPORT" || (wizard && !(method == "W" && WebMethodIsSimple(ctx_)));
    if (!needsFolder) return true;
    const QString folder = NewMessageFolder();
    if (folder.isEmpty()) {
        Fail("The files for the mail message could not be prepared." + FileErrorTail(FileFailure::AccessDenied));
        return false;
    }
    // The pool itself mailed as a pool file keeps its players whole; a copy for players leaves out
    // what their program does not show.
    auto poolCopy = [&](const QString& name) {
        const QString path = folder + '/' + name;
        QString error;
        // NORMAL mails the organiser's own pool in full; every other mode that reaches here writes
        // the players' copy.
        if (!(mode == "NORMAL" ? WritePoolCopy(ctx_.pool, path, &error) : WritePlayerCopy(ctx_.pool, path, &error))) {
            Fail("Error trying to save " + path + "." + error);
            return false;
        }
        files.append({path, name});
        return true;
    };
    auto copy = [&](const QString& source, const QString& name, bool executable) {
        const QString path = folder + '/' + name;
        // The executable flag is only set for the remote setup file.
        if (const std::optional<CopyError> e = CopyFileReplacing(source, path, executable)) {
            Fail("Error trying to copy " + source + "." + ErrorTail(e->number, e->description));
            return false;
        }
        files.append({path, name});
        return true;
    };

    if (mode == "NORMAL") {
        QString name = PoolFileName(ctx_.pool.PoolPath).trimmed();
        // An unsaved or untitled pool is attached as "mypool.kv", so the attachment always has a
        // name.
        if (name.isEmpty() || name.compare(kUntitledPool, Qt::CaseInsensitive) == 0) name = QStringLiteral("mypool.kv");
        return poolCopy(name);
    }
    // Method "A" sends the remote setup program and the players' pool copy. The && stops after a
    // failed copy, so the pool copy is not written after the installer fails.
    if (wizard && method == "A") {
        const QString installer = QDir(RemoteToolsFolder()).filePath(kRemoteProgramFile);
        if (!QFileInfo(installer).isFile()) {
            Fail("The " + ctx_.iface.ProgramName() + " Remote setup file could not be found.  Please re-install " +
                 "Korvalt and try again.");
            return false;
        }
        return copy(installer, kRemoteProgramFile, true) && poolCopy(QStringLiteral("tourney.kvr"));
    }
    if (wizard && method == "L") return poolCopy(QStringLiteral("tourney.kvr"));
    // The remaining wizard case is web deployment with a non-simple method, which attaches the
    // entry page under its own name.
    if (wizard) return copy(EntryPagePath(ctx_), EntryPageName(ctx_), false);

    // A report: its PDF, or every page the run wrote.
    if (ctx_.settings.AttachType.trimmed() != "0") {
        const QString path = folder + QStringLiteral("/report.pdf");
        // A PDF that the hook does not produce still returns true, so the report is mailed without
        // the attachment rather than not at all.
        if (hooks.createPdf && hooks.createPdf(path) && QFileInfo(path).isFile()) files.append({path, "report.pdf"});
        return true;
    }
    // Each page matched by the upload pattern is copied under its own file name. The first copy
    // error ends the preparation with Fail.
    const QString pattern = ctx_.report.UploadFileSpec.trimmed();
    for (const QString& page : ReportPages(pattern)) {
        const QString name = QFileInfo(page).fileName();
        if (const std::optional<CopyError> e = CopyFileReplacing(page, folder + '/' + name, false)) {
            Fail("An error occurred loading the report files into the mail message from " +
                 QFileInfo(pattern).absolutePath() + "." + ErrorTail(e->number, e->description));
            return false;
        }
        files.append({folder + '/' + name, name});
    }
    return true;
}

// PLAYER mail is cancelled when its one address is refused. Other modes name the refused addresses
// and carry on with the plain ones, which may leave no recipients at all.
std::optional<QStringList> MailSender::CheckedRecipients(const QString& mode, const QString& address) {
    QStringList plain;
    QStringList refused;
    for (const QString& a : MailRecipients(ctx_, mode, address)) (IsPlainMailAddress(a) ? plain : refused) << a;
    if (mode == "PLAYER" && !refused.isEmpty()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage("The E-mail address " + refused.first() + " is not valid, so no message was sent.");
        return std::nullopt;
    }
    if (!refused.isEmpty()) {
        ctx_.iface.ShowMessage("The following E-mail addresses are not valid and were left out of the message:" + LF +
                               LF + refused.join(LF));
    }
    return plain;
}

// NORMAL and PLAYER mail get neither subject nor body; only WIZARD gets a body, with CRLF line
// ends.
MailMessage MailSender::Compose(const QString& mode, const QStringList& to, const QList<MailAttachment>& files) const {
    MailMessage m;
    m.to = to;
    m.attachments = files;
    if (mode == "GENERAL") {
        m.subject = ctx_.pool.Setup.TourneyName.Trimmed();
    } else if (mode == "REPORT") {
        m.subject = ctx_.report.ReportTitle.trimmed();
    } else if (mode == "WIZARD") {
        m.subject = ctx_.iface.ProgramName() + " Remote";
        m.body = "Enter your message here." + CRLF + CRLF;
        // The download link is the same address that PrepareFiles already checked is not empty.
        if (DeployMethod(ctx_) == "L")
            m.body += "Click on the link below to download the remote software:" + CRLF + CRLF +
                      RemoteDownloadAddress(ctx_) + CRLF + CRLF;
        const SetupRecord& s = ctx_.pool.Setup;
        // The pick link is added only for web deployment with method "S", and it is empty when no
        // entryAddress hook is set.
        if (DeployMethod(ctx_) == "W" && s.WebDeployMethod.Trimmed().toUpper() == "S")
            m.body += "Click on the link below to make your picks:" + CRLF + CRLF +
                      (hooks.entryAddress ? hooks.entryAddress() : QString()) + CRLF + CRLF;
    }
    // The attachments stand where the text's closing "*" would put them: the mail program
    // shows them with the message.
    return m;
}

// Order matters: the files are prepared first, then the recipients are checked, then the message
// is handed over. Any Mail Type other than "1" or "2" sends nothing, leaves MailFailed as it was,
// and only warns when MailWarning is "Y".
void MailSender::SendMail(const QString& rawMode, const QString& address) {
    const QString mode = ModeKey(rawMode);
    const QString type = ctx_.settings.MailType.trimmed();
    if (type != "1" && type != "2") {
        if (ctx_.settings.MailWarning == "Y") ctx_.iface.ShowWarning("NOMAIL");
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    MailFailed = "N";
    QList<MailAttachment> files;
    if (!PrepareFiles(mode, files)) {
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    // The prepared files are recorded before the recipients are checked, so a cancelled PLAYER
    // mail still reports them through LastAttachments.
    lastAttachments_ = files;
    const std::optional<QStringList> checked = CheckedRecipients(mode, address);
    if (!checked) {
        ctx_.iface.SetStatusReady();
        return;
    }
    const QStringList& to = *checked;

    // The mailto link carries recipients only. The prepared attachments are not passed on, so the
    // modes that attach files may first warn the user to add them.
    if (type == "1") {
        if ((mode == "NORMAL" || mode == "WIZARD" || mode == "REPORT") && ctx_.settings.AttachWarning == "Y")
            ctx_.iface.ShowWarning(mode + "ATTACH");
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.OpenDocument(MailtoRecipientsLink(to), 1, "MAILTO");
        return;
    }

    ctx_.iface.SetStatusText(1, "Composing mail message...");
    const MailMessage message = Compose(mode, to, files);
    ctx_.iface.SetMousePointer(PointerDefault);
    // Without a composer hook, a default-constructed ProgramRun is judged by the same rule below.
    const ProgramRun run = hooks.runComposer ? hooks.runComposer(ComposerArguments(message)) : ProgramRun{};
    // A composer still open counts as handed over; one that ended reports through its code.
    if (!run.started || (run.finished && run.exitCode != 0)) Fail(ComposerFailureText(run));
    ctx_.iface.SetStatusReady();
}

// GENERAL mail prepares no files. The status and pointer are reset even when SendMail returned
// early.
void MailSender::SendGeneralMail() {
    SendMail(QStringLiteral("GENERAL"), QString());
    ctx_.iface.SetStatusReady();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void MailSender::DeployByEmail() {
    // Only a status of "ALL" passes without asking. Any other answer than Yes ends the deployment.
    if (GetTeamEntryStatus(ctx_.pool) != "ALL") {
        const int answer = ctx_.iface.Ask(
            "Not all of the pairings have been entered yet.  You should go back and enter these first so your "
            "players can enter their picks." +
                LF + LF + "Continue anyway?",
            BoxButtons::YesNo, BoxIcon::Question, ctx_.iface.MessageTitle());
        if (answer != MsgYes) return;
    }
    // Without a chooseDeployMethod hook, the deployment counts as not confirmed.
    DeployEmailConfirmed = hooks.chooseDeployMethod && hooks.chooseDeployMethod();
    if (!DeployEmailConfirmed) return;
    const QString method = DeployMethod(ctx_);
    // The simple and the basic web method need the hosted service's Send-To address.
    const QString webMethod = ctx_.pool.Setup.WebDeployMethod.Trimmed().toUpper();
    // The Send-To address is needed for every web method except "A", so "B" needs it here as well.
    if (method == "W" && webMethod != "A" && ctx_.pool.Setup.SendToEmail.Trimmed().isEmpty()) {
        ctx_.iface.ShowMessage("It appears you have not yet used the 'Deploy via Web' option to initially setup this "
                               "feature." +
                               CRLF + CRLF +
                               "You must go back and setup your web deployment options by selecting the "
                               "Remote...Deploy via Web menu item.");
        return;
    }
    // Method "A" attaches the remote setup file, so the remote tools are checked before any mail
    // is prepared.
    if (method == "A" && !CheckRemoteTools(ctx_)) return;
    SendMail(QStringLiteral("WIZARD"), QString());
    ctx_.iface.SetStatusReady();
    ctx_.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
