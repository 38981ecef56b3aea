#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Transfer.h"
#include "web/ServiceReply.h"

namespace kv {

struct AppContext;
struct ProgramSettings;

// The kinds of InternetRequest.
enum class RequestKind : int {
    ServicePost = 1,     // HTTP POST of the body to a page of the service's host
    ServiceUpload = 2,   // HTTP upload of one file through the service
    ServiceGet = 3,      // HTTP GET of a page of the service's host
    FtpUploadFile = 4,   // FTP upload of one file
    FtpUploadMany = 5,   // FTP upload of every file that matches a pattern
    HttpUploadMany = 6,  // HTTP upload of every file that matches a pattern
    ServicePostFile = 7  // post a file to the service
};

// One request as InternetRequest receives it. Kinds use what they need of it.
struct InternetRequestParams {
    RequestKind kind = RequestKind::ServicePost;
    bool quiet = false;    // no window and no boxes (kinds 1 and 3)
    QString caption;       // the status window's caption
    QString page;          // the page ("/cgi-bin/..."), or the remote folder of an upload
    QByteArray body;       // form fields of a POST
    QString transferMode;  // "C" in chunks, else whole
    QString localPath;     // file or pattern of an upload
    QString remoteName;
    qint32 chunkSize = 1;
    qint32 poolId = 1;
    QString userName;
    QString password;
    QString host;  // FTP host of an upload
    // The server of kinds 1 and 3 (a server address setting); the download server when empty.
    // Kinds 2, 6 and 7 go to the hosted entry service only: its address setting, never a default.
    QString serverAddress;
    // Kind 7: the service's own FTP login (settings; the password from the secret store).
    FtpTarget serviceFtp;
};

// What the status window shows besides the transfer's own stage and bytes: a status text set by
// a multi-step job, and the overall line of many-file uploads. Shared with the worker thread.
class InternetStatus {
public:
    TransferControl control;
    void SetStatusText(const QString& text);
    QString StatusText() const;
    void SetOverall(const QString& text, qint64 done, qint64 total);
    QString OverallText() const;
    qint64 OverallDone() const;
    qint64 OverallTotal() const;

private:
    mutable QMutex mutex_;
    QString status_;
    QString overall_;
    qint64 overallDone_ = 0;
    qint64 overallTotal_ = 0;
};

// The status window of one request: its caption and whether the overall line shows.
struct InternetWindowParams {
    QString caption;
    bool overallLine = false;  // kinds 5 and 6
};

// The files an upload pattern names: a path with "*" or "?" in its file name part matches the
// regular files of its folder, in name order, and that part may hold several patterns separated
// by ";" (a report's pages and the script they load); a plain path is that file when it exists.
QStringList FilesMatchingPattern(const QString& pattern);

// The status line for a transfer stage (while data is being sent the request reads "Sending...").
QString InternetStatusText(TransferControl::Stage stage, bool sendingData);

// The base address ("https://host[:port][/path]", no trailing "/") of a server address setting,
// or nothing with the reason in *problem. Only https is taken, and http for this machine's own
// loopback addresses; an address may not carry a user name, password, query or fragment.
std::optional<QString> ServerBaseAddress(const QString& setting, QString* problem = nullptr);

// The connection preferences as the transfer layer takes them.
TransferSettings TransferSettingsFrom(const ProgramSettings& settings);

// The program's one road to the internet: requests run on a worker thread under the status
// window, and every outcome comes back as a reply carrying a result tag. Failures are shown
// here (unless quiet); callers go on only when CheckReplyCode gives 0.
class Internet {
public:
    explicit Internet(AppContext& ctx);

    // Runs the request and returns its reply. Kinds 1 and 3 go to the request's server address,
    // or to the download server address setting; kinds 4 and 5 upload by FTP (binary, TLS when
    // the server offers it) to request.host, into the remote folder request.page; kinds 2 and 6
    // post files to the hosted service (request.serverAddress), whole or in chunks; kind 7 puts a
    // file on the service's FTP host (request.serviceFtp) and has the service take it.
    QByteArray InternetRequest(const InternetRequestParams& request);

    // The reply's code; shows the failure it stands for (9999: logs the reply first).
    int CheckReplyCode(QByteArrayView reply, bool missingTagAllowed);
    void ShowServerError(QByteArrayView reply, int code);
    void LogUnknownReply(QByteArrayView reply);
    // number: libcurl's code (0: message alone); systemText: libcurl's text for it; extended:
    // the server's own text, shown in the extended error window after the box.
    void ShowInternetError(int number, const QString& message, const QString& systemText = {},
                           const QString& extended = {});
    static QByteArray LocalErrorReply(const QString& message);

    // kv_error.txt, the file LogUnknownReply writes, in the per-user data folder.
    static QString ErrorLogPath();

    // Shows the status window while job runs on a worker thread; the desktop installs it. Without
    // it the job runs at once on this thread (tests of the logic).
    std::function<void(const InternetWindowParams& window, InternetStatus& status, const std::function<void()>& job)>
        runWindow;
    // Shows a server's extended error text (the extended error window).
    std::function<void(const QString& text)> showExtendedError;
    // Tests only: the certificate authorities their loopback servers use.
    QString testCaFile;

    // True while a quiet request runs: nothing is shown.
    bool QuietTransfer() const { return quiet_; }

private:
    struct Outcome;
    Outcome Execute(const InternetRequestParams& request, const TransferSettings& settings, const QString& base,
                    InternetStatus& status) const;
    // Kinds 4 and 5: the files of the request over one FTP connection.
    Outcome ExecuteFtp(const InternetRequestParams& request, const TransferSettings& settings,
                       InternetStatus& status) const;
    // Kinds 2 and 6: the files of the request posted to the service over one connection.
    Outcome ExecuteHttpUpload(const InternetRequestParams& request, const TransferSettings& settings,
                              const QString& base, InternetStatus& status) const;
    // Kind 7: a file ID from the service, the file by FTP under that ID, then the file posted.
    Outcome PostFileToService(const InternetRequestParams& request, const TransferSettings& settings,
                              const QString& base, InternetStatus& status) const;
    // The file of a one-file request, or every file of the pattern, each sent by send(path, remote
    // name) until one fails; the overall line counts the files of a pattern.
    static Outcome UploadFiles(const InternetRequestParams& request, InternetStatus& status,
                               const std::function<Outcome(const QString& path, const QString& remoteName)>& send);
    // One HTTP request on the transfer's connection: the service's fields first on a POST.
    static Outcome SendServiceRequest(Transfer& transfer, const QString& url, bool post, const QByteArray& fields,
                                      InternetStatus& status);
    // One file posted to the service, whole (one request) or in chunks (a request a chunk).
    static Outcome HttpUploadFile(Transfer& transfer, const QString& url, const InternetRequestParams& request,
                                  const QString& path, const QString& remoteName, InternetStatus& status);
    // One file put by FTP on the transfer's connection (chunk 0: whole).
    static Outcome FtpSendFile(Transfer& transfer, const FtpTarget& target, const QString& path,
                               const QString& remoteName, qint64 chunk, InternetStatus& status);

    AppContext& ctx_;
    bool quiet_ = false;
};

}  // namespace kv
