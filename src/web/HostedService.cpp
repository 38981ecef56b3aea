/*
 * Talks to the hosted entry service for a pool: it builds each request's form body, posts it to
 * the service page through Internet, and reads the replies for status figures or entry text.
 * HostedAccountOf collects the address, e-mail and pool identifiers once. HostedEntries keeps that
 * account and sends every action through Send, which refuses when no address is set.
 * ServiceFtpLogin derives the service's FTP login from the settings and the secret store.
 * LoadWebPicksFromSite is the menu path: it checks the pool's web deployment setup, runs the
 * window the caller supplies, and acts on the code that window returns.
 */
#include "web/HostedService.h"

#include <QFile>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"
#include "web/Downloads.h"
#include "web/Internet.h"
#include "web/WebPicksLoad.h"

namespace kv {

namespace {

// A figure of the status record: a whole number, a sign allowed, blanks around it ignored.
std::optional<int> Figure(const QByteArray& field) {
    // After trimming, an optional leading minus is followed by one to six digits, so toInt cannot
    // overflow. Examples: " -42 " gives -42; "-", "+5" and "1234567" give nothing.
    const QByteArray text = field.trimmed();
    qsizetype i = text.startsWith('-') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 6) return std::nullopt;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return text.toInt();
}

}  // namespace

HostedAccount HostedAccountOf(const Pool& pool, const QString& serviceAddress) {
    HostedAccount a;
    a.address = serviceAddress;
    a.email = RightTrimmed(pool.Setup.SendToEmail.Text());
    a.templateId = pool.Setup.TemplateID;
    a.poolId = pool.Setup.PoolID;
    return a;
}

FtpTarget ServiceFtpLogin(const EntryServiceSettings& settings, const SecretStore& secrets) {
    FtpTarget login;
    login.host = settings.FtpHost.trimmed();
    if (login.host.isEmpty()) {
        if (const std::optional<QString> address = EntryServiceAddress(settings)) {
            // QUrl gives an IPv6 host without brackets, so they are put back for use as a host
            // name.
            login.host = QUrl(*address).host();
            if (login.host.contains(':')) login.host = "[" + login.host + "]";
        }
    }
    login.userName = settings.FtpUser.trimmed();
    // Without both a host and a user, every field is left empty.
    if (login.host.isEmpty() || login.userName.isEmpty()) return {};
    // The store is asked by host and user together, so a changed user name finds no stored
    // password and gets the default.
    login.password = secrets.Get(kFtpSecret, {login.host, login.userName}).value_or(kServiceFtpDefaultPassword);
    return login;
}

QByteArray HostedRequestBody(HostedAction action, const HostedAccount& account, const QString& password) {
    // Indexed by the enumerator's value, so this list must keep the order of HostedAction.
    static const char* const kActions[] = {"RequestPassword", "CheckStatus", "DownloadEntries", "MailEntries", "Reset"};
    RequestBody body;
    body.AddFormField("Action", QByteArrayView(kActions[static_cast<int>(action)]));
    body.AddFormField("Email", account.email);
    body.AddFormField("TemplateID", QByteArrayView(QByteArray::number(account.templateId)));
    body.AddFormField("PoolID", QByteArrayView(QByteArray::number(account.poolId)));
    if (action != HostedAction::RequestPassword) body.AddFormField("Password", password.trimmed());
    return body.Bytes();
}

std::optional<HostedStatus> ParseHostedStatus(QByteArrayView reply) {
    // The tag may stand before the records, after blanks or line breaks too; it is no part of them.
    if (const qsizetype tag = LeadingTagAt(reply); tag >= 0) {
        const qsizetype close = reply.indexOf('>', tag);
        reply = close < 0 ? QByteArrayView() : reply.sliced(close + 1);
    }
    HostedStatus status;
    const QList<QByteArray> records = SplitReplyRecords(reply);
    // A lone EOF record means the service has nothing on file: the defaults, including 500
    // remaining.
    if (records.size() == 1 && records.first() == "EOF") return status;
    // Each record overwrites the figures, so the last one stands. One record with an unreadable
    // figure makes the whole reply unreadable.
    for (const QByteArray& record : records) {
        const std::optional<int> count = Figure(GetReplyField(record, 1));
        const std::optional<int> used = Figure(GetReplyField(record, 3));
        const std::optional<int> remaining = Figure(GetReplyField(record, 4));
        if (!count || !used || !remaining) return std::nullopt;
        status.count = *count;
        // With a count of 0, the date field is ignored and lastDate stays empty.
        status.lastDate = *count != 0 ? FromCp1252(GetReplyField(record, 2)) : QString();
        status.used = *used;
        status.remaining = *remaining;
    }
    return status;
}

QByteArray HostedEntriesText(QByteArrayView reply) {
    // The upper-cased copy matches any letter case and keeps the same length, so its index cuts
    // the reply at the same place. Without the tag, the whole reply is returned.
    const qsizetype at = reply.toByteArray().toUpper().lastIndexOf("<KVRC=0>");
    return (at < 0 ? reply : reply.first(at)).toByteArray();
}

HostedEntries::HostedEntries(AppContext& ctx, Internet& net, HostedAccount account)
    : ctx_(ctx), net_(net), account_(std::move(account)) {}

QByteArray HostedEntries::Send(HostedAction action, const QString& password, const QString& caption) {
    // Only the service's own address: the request never falls back to another server.
    if (account_.address.trimmed().isEmpty())
        return Internet::LocalErrorReply("The address of the hosted entry service has not been set, so it cannot be "
                                         "reached.");
    InternetRequestParams request;
    request.kind = RequestKind::ServicePost;
    request.caption = caption;
    request.page = kHostedServicePage;
    request.serverAddress = account_.address;
    request.body = HostedRequestBody(action, account_, password);
    return net_.InternetRequest(request);
}

bool HostedEntries::RequestPassword() {
    const QByteArray reply = Send(HostedAction::RequestPassword, {}, "Requesting Password");
    // A failed reply code returns false without a message from this method.
    if (net_.CheckReplyCode(reply, false) != kReplyOk) return false;
    ctx_.iface.ShowMessage("Your password has been mailed to you at " + account_.email + " and should arrive shortly.");
    return true;
}

std::optional<HostedStatus> HostedEntries::CheckStatus(const QString& password) {
    const QByteArray reply = Send(HostedAction::CheckStatus, password, "Checking Entry Status");
    if (net_.CheckReplyCode(reply, false) != kReplyOk) return std::nullopt;
    std::optional<HostedStatus> status = ParseHostedStatus(reply);
    // The error is shown here, and nothing is returned, just as for a failed reply code.
    if (!status)
        ctx_.iface.ShowError("The entry service's reply could not be read: its entry figures are not numbers." + LF +
                             LF + "Please try again later.");
    return status;
}

HostedEntries::Download HostedEntries::DownloadEntries(const QString& password, const QString& target) {
    Interface& iface = ctx_.iface;
    const QByteArray reply = Send(HostedAction::DownloadEntries, password, "Downloading Entries");
    if (net_.CheckReplyCode(reply, false) != kReplyOk) return Download::Failed;
    const QByteArray text = HostedEntriesText(reply);
    const QString failed = QStringLiteral("An error has occurred trying to download the entry file.");
    const QString temp = DownloadFilePath();
    QString error;
    // The reply is written to the download file before any check, so that file always holds the
    // last reply text.
    if (!WriteFileTelling(temp, text, &error)) {
        iface.ShowMessage(failed + error);
        return Download::Failed;
    }
    iface.SetMousePointer(PointerDefault);
    // Text that is empty after cutting, for example a reply of just <KVRC=0>, is a failure.
    if (text.isEmpty()) {
        iface.ShowMessage(failed + "  Make sure your computer is connected to the internet and try again.");
        return Download::Failed;
    }
    // Only a text beginning exactly with <HTML> or <html> counts as a page; any other text is
    // saved as entries.
    if (text.startsWith("<HTML>") || text.startsWith("<html>")) {
        // The service's page is kept for the user to look at; nothing it sent is opened.
        const QString page = temp + ".html";
        if (!WriteFileTelling(page, text, &error)) {
            iface.ShowMessage(failed + error);
            return Download::Failed;
        }
        iface.ShowMessage("The entry service sent a web page instead of your entries.  The page has been saved as:" +
                          LF + LF + page);
        return Download::Failed;
    }
    // The target is written last, after every check, so a failed download leaves it as it was.
    if (!WriteFileTelling(target, text, &error)) {
        iface.ShowMessage(failed + error);
        return Download::Failed;
    }
    return Download::Saved;
}

bool HostedEntries::MailEntries(const QString& password) {
    // Success depends on the reply code only; the rest of the reply is not read.
    return net_.CheckReplyCode(Send(HostedAction::MailEntries, password, "Mailing Entries"), false) == kReplyOk;
}

bool HostedEntries::ResetEntries(const QString& password) {
    return net_.CheckReplyCode(Send(HostedAction::Reset, password, "Resetting Entries"), false) == kReplyOk;
}

void LoadWebPicksFromSite(AppContext& ctx, const std::function<HostedResult()>& showWindow,
                          const std::function<void(const QString& path)>& loadFile) {
    Interface& iface = ctx.iface;
    const auto& setup = ctx.pool.Setup;
    const QString CRLF = QStringLiteral("\r\n");
    // The Advanced method is refused before anything else is checked.
    if (setup.WebDeployMethod.Is("A")) {
        iface.ShowMessage("Your 'Deploy via Web' deployment method is configured for Advanced web deployment." + CRLF +
                          CRLF + "This feature will only work if you have set your deployment method to Simple or Basic.");
        return;
    }
    const QString sendTo = RightTrimmed(setup.SendToEmail.Text());
    // An empty Send-To means web deployment was never set up; the same address is named in the
    // later messages.
    if (sendTo.isEmpty()) {
        iface.ShowMessage("It appears you have not yet used the 'Deploy via Web' option to initially setup this feature." +
                          CRLF + CRLF +
                          "You must go back and setup your web deployment options by selecting the Remote...Deploy via "
                          "Web menu item.");
        return;
    }
    // A receipt mode other than "F" only warns; the window is still shown.
    if (!setup.ReceiptMode.Is("F")) {
        iface.ShowMessage(
            "Your 'Deploy via Web' receipt mode is configured to individually e-mail each player's picks to you instead "
            "of having all the picks saved in one file." +
            CRLF + CRLF +
            "This feature will only work if you have set your receipt mode to 'All Entries In One File'.  It is "
            "suggested that you go back to the 'Deploy via Web' settings and change your receipt mode.");
    }
    WarnPairingsIncomplete(ctx);
    iface.SetMousePointer(PointerHourglass);
    const HostedResult result = showWindow();
    // Codes are compared exactly; an empty or unknown code shows no message, and the pointer is
    // still reset.
    if (result.code == "L") {
        loadFile(result.path);
    } else if (result.code == "M") {
        iface.ShowMessage("Your entry file has been mailed to you at " + sendTo + " and should arrive shortly.");
    } else if (result.code == "R") {
        iface.ShowMessage("Your entry file has been reset and a backup copy of the entries has been mailed to you at " +
                          sendTo + ".");
    }
    iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
