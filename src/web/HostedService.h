#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace kv {

struct AppContext;
struct EntryServiceSettings;
struct FtpTarget;
class Internet;
struct Pool;
class SecretStore;

// The page of the hosted entry service that every request is posted to.
inline constexpr const char* kHostedServicePage = "/cgi-bin/servlet2002.asp";
// The entry count the service allows when it has nothing on file.
inline constexpr int kHostedDefaultRemaining = 500;
// Below this many entries still available the figure is shown as low.
inline constexpr int kHostedLowRemaining = 50;

// What every request of the organiser's pool carries.
struct HostedAccount {
    QString address;  // the service's address setting
    QString email;    // the pool's Send-To address, right-trimmed
    int templateId = 0;
    int poolId = 0;
};
HostedAccount HostedAccountOf(const Pool& pool, const QString& serviceAddress);

// The service's own FTP login for the files posted to it (request kind 7): the host setting (the
// host of the service address when empty), the user setting and the password the secret store
// keeps for that host and user (the first-installed one when it keeps none). Empty fields when no
// host can be had.
FtpTarget ServiceFtpLogin(const EntryServiceSettings& settings, const SecretStore& secrets);

enum class HostedAction { RequestPassword, CheckStatus, DownloadEntries, MailEntries, Reset };

// The request's fields after "Valid" and "Version": "&Action=..." then "Email", "TemplateID",
// "PoolID" and, for all but RequestPassword, "Password" (trimmed), each URL-encoded.
QByteArray HostedRequestBody(HostedAction action, const HostedAccount& account, const QString& password);

// The figures of Check Status.
struct HostedStatus {
    int count = 0;
    QString lastDate;
    int used = 0;
    int remaining = kHostedDefaultRemaining;
    bool operator==(const HostedStatus&) const = default;
};

// A successful Check Status reply: each record sets the figures (the last one stands); a reply
// without records gives the defaults. Nothing when a figure is not a whole number.
std::optional<HostedStatus> ParseHostedStatus(QByteArrayView reply);

// The text of a DownloadEntries reply: everything before its last "<KVRC=0>" (any letter case).
QByteArray HostedEntriesText(QByteArrayView reply);

// The hosted entry service's actions as the window runs them. Each request goes through the
// status window; failures are shown there or here, and the result says whether it succeeded.
class HostedEntries {
public:
    HostedEntries(AppContext& ctx, Internet& net, HostedAccount account);

    bool RequestPassword();
    // The figures after a successful check; nothing after a refusal (already shown).
    std::optional<HostedStatus> CheckStatus(const QString& password);

    enum class Download { Saved, Failed };
    // Downloads the entry file into tempftp.dat, then replaces target with it. An empty reply or a
    // web page leaves target untouched (the page is kept as tempftp.dat.html and its path shown).
    Download DownloadEntries(const QString& password, const QString& target);
    bool MailEntries(const QString& password);
    bool ResetEntries(const QString& password);

private:
    QByteArray Send(HostedAction action, const QString& password, const QString& caption);

    AppContext& ctx_;
    Internet& net_;
    HostedAccount account_;
};

// What the hosted-service window left: "" nothing, "L" load path now, "M" mailed, "R" reset.
struct HostedResult {
    QString code;
    QString path;
};

// Remote > Load Web Picks > From the service: refuses the Advanced web method and an unfinished
// web deployment, warns about a receipt mode of single e-mails and about unentered pairings, then
// shows the service's window (showWindow) and loads the downloaded file (loadFile) or says what
// the service did.
void LoadWebPicksFromSite(AppContext& ctx, const std::function<HostedResult()>& showWindow,
                          const std::function<void(const QString& path)>& loadFile);

}  // namespace kv
