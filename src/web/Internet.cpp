/*
 * Carries every network request of the program. InternetRequest checks the request and its server
 * address, builds the transfer settings from the preferences, then runs Execute as a job: at once
 * for quiet HTTP requests, under the status window when runWindow is installed, and otherwise on
 * the calling thread. Execute picks a path by request kind (a plain service GET or POST, FTP
 * uploads, HTTP uploads to the hosted service, or the three-step file post), and each path reports
 * progress through one shared InternetStatus. Each path ends in an Outcome whose reply is the
 * server's body or a tag built here. Failures are shown only after the job returns, and
 * CheckReplyCode later turns a reply into a code and shows or logs what it means.
 */
#include "web/Internet.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/LineEnds.h"
#include "platform/DataFolders.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"
#include "web/HostedService.h"

namespace kv {

namespace {

constexpr const char* kServiceVersion = "2002";
// Caps, in characters, on libcurl's text in the error box and on the server's text passed to the
// extended error window; the error body is also cut to kExtendedTextMax bytes before it is
// decoded.
constexpr qsizetype kSystemTextMax = 256;
constexpr qsizetype kExtendedTextMax = 2048;

const char* const kCouldNotConnect = "Could not connect to server.  Please try again later.";

// This machine's own loopback addresses: localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const QString& host) {
    if (host.compare("localhost", Qt::CaseInsensitive) == 0 || host == "::1") return true;
    const QStringList parts = host.split('.');
    if (parts.size() != 4 || parts[0] != "127") return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 0 || n > 255 || p.size() > 3) return false;
    }
    return true;
}

// The largest file an upload takes (it is read whole, as the transfer sends it from memory).
constexpr qint64 kLargestUpload = qint64(1) << 30;

// The chunk size of an upload: at least 1024 bytes. FTP sends whole files unless in chunks.
qint64 ChunkSize(const InternetRequestParams& request) {
    // A chunk size of 0, 1 or any negative value becomes 1024, so the slicing loops always
    // advance.
    return std::max<qint64>(request.chunkSize, 1024);
}
qint64 FtpChunk(const InternetRequestParams& request) {
    // Only a mode of exactly "C" (after trimming) selects chunks; any other value returns 0, which
    // FtpSendFile passes on as "send the file whole".
    return request.transferMode.trimmed() == "C" ? ChunkSize(request) : 0;
}

QString OverallText(qsizetype index, qsizetype count) {
    // The index is zero-based: index 0 of 3 files reads "Uploading file 1 of 3".
    return "Overall Progress (Uploading file " + QString::number(index + 1) + " of " + QString::number(count) + ")";
}

// The first fields of every file request to the hosted service: the action and the account.
RequestBody AccountFields(const char* action, const InternetRequestParams& request) {
    // The fields are added in this order (Action, UserName, Password, PoolID), and callers append
    // their own fields after them.
    RequestBody body;
    body.AddFormField("Action", QByteArrayView(action));
    body.AddFormField("UserName", request.userName);
    body.AddFormField("Password", request.password);
    body.AddFormField("PoolID", QByteArrayView(QByteArray::number(request.poolId)));
    return body;
}

// The step of an FTP upload that failed, by libcurl's code.
QString FtpFailureText(int code) {
    switch (code) {
        case 6:   // host not resolved
        case 7:   // no connection
        case 28:  // time-out
            return QString::fromLatin1(kCouldNotConnect);
        case 67:  // login refused
            return QStringLiteral("The FTP server refused the user name or password.");
        case 9:  // the remote folder could not be entered
            return QStringLiteral("Remote location (FTP Site) not found.  Check the spelling of the remote location.");
        // Every libcurl code not listed above falls back to this generic FTP failure text.
        default:
            return QStringLiteral("Error encountered trying to FTP put file on the server.");
    }
}

// A host name or address, optionally with ":port": nothing that could change the address.
bool IsPlainHostName(const QString& host) {
    // Each dotted label starts and ends with a letter or digit (hyphens only inside), or the host
    // is a bracketed IPv6 literal, with an optional port of one to five digits.
    // "ftp.host-1.net:21" and "[::1]" match; "user@host", "a/b" and "host-" do not.
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*|"
                       "\\[[0-9A-Fa-f:.]+\\])(:[0-9]{1,5})?$"));
    return pattern.match(host).hasMatch();
}

}  // namespace

QStringList FilesMatchingPattern(const QString& pattern) {
    QString path = pattern.trimmed();
    // Backslashes become slashes first, so a path typed in Windows form still splits into a folder
    // and a file-name part.
    path.replace('\\', '/');
    const QFileInfo info(path);
    // Without a wildcard, the result is one absolute path when that regular file exists, and an
    // empty list otherwise.
    if (!path.contains('*') && !path.contains('?')) return info.isFile() ? QStringList{info.absoluteFilePath()} : QStringList{};
    const QDir dir(info.absolutePath());
    QStringList out;
    // "*.htm;*.js" becomes the two name filters "*.htm" and "*.js". QDir::Files keeps only files,
    // and QDir::Name sorts them by name.
    for (const QFileInfo& f :
         dir.entryInfoList(info.fileName().split(';', Qt::SkipEmptyParts), QDir::Files, QDir::Name))
        // Listed by decoding: a name that is not UTF-8 text reads as its lookalike would.
        if (PathTextOf(f.fileName()).Ok()) out << f.absoluteFilePath();
    return out;
}

void InternetStatus::SetStatusText(const QString& text) {
    // Every accessor locks the same mutex because the worker thread writes these values while the
    // window thread reads them.
    QMutexLocker lock(&mutex_);
    status_ = text;
}
QString InternetStatus::StatusText() const {
    QMutexLocker lock(&mutex_);
    return status_;
}
void InternetStatus::SetOverall(const QString& text, qint64 done, qint64 total) {
    // The text and both counts are stored under one lock, so no single setter leaves them half
    // updated.
    QMutexLocker lock(&mutex_);
    overall_ = text;
    overallDone_ = done;
    overallTotal_ = total;
}
QString InternetStatus::OverallText() const {
    QMutexLocker lock(&mutex_);
    return overall_;
}
qint64 InternetStatus::OverallDone() const {
    QMutexLocker lock(&mutex_);
    return overallDone_;
}
qint64 InternetStatus::OverallTotal() const {
    QMutexLocker lock(&mutex_);
    return overallTotal_;
}

QString InternetStatusText(TransferControl::Stage stage, bool sendingData) {
    switch (stage) {
        case TransferControl::Stage::Idle:
            return QStringLiteral("Contacting server...");
        case TransferControl::Stage::Connecting:
            return QStringLiteral("Connecting to server...");
        case TransferControl::Stage::Requesting:
            // The Requesting stage reads "Sending..." once the request body is being sent, and
            // "Requesting page..." otherwise.
            return sendingData ? QStringLiteral("Sending...") : QStringLiteral("Requesting page...");
        case TransferControl::Stage::Sending:
            return QStringLiteral("Sending...");
        case TransferControl::Stage::Retrieving:
            return QStringLiteral("Retrieving...");
        case TransferControl::Stage::Finished:
            return QStringLiteral("Ready");
    }
    // Reached only for a stage value outside the named enumerators; it yields an empty text.
    return {};
}

std::optional<QString> ServerBaseAddress(const QString& setting, QString* problem) {
    const QString text = setting.trimmed();
    // Each refusal stores its reason in *problem when a pointer was given, and returns no address.
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (text.isEmpty()) return refuse(QStringLiteral("No server address has been set."));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // StrictMode rejects malformed text. A valid URL with no host, or with a scheme other than
    // http or https, is refused here.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "https" && scheme != "http"))
        return refuse("The server address " + text + " is not a web address.");
    if (scheme == "http" && !IsLoopbackHost(url.host()))
        return refuse("The server address " + text + " must begin with https://.");
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse("The server address " + text + " may not hold a user name, password, query or fragment.");
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith('/')) base.chop(1);
    return base;
}

TransferSettings TransferSettingsFrom(const ProgramSettings& settings) {
    TransferSettings t;
    // Only the first character counts: "1" selects Direct, "2" selects NamedProxy, and anything
    // else, including an empty value, selects Environment.
    const QString access = settings.AccessType.trimmed().left(1);
    t.access = access == "1"   ? TransferSettings::Access::Direct
               : access == "2" ? TransferSettings::Access::NamedProxy
                               : TransferSettings::Access::Environment;
    t.proxy = settings.Proxy.trimmed();
    t.proxyUserName = settings.ProxyUserName.trimmed();
    t.proxyPassword = settings.ProxyPassword.trimmed();
    bool ok = false;
    const int seconds = settings.Timeout.trimmed().toInt(&ok);
    // A timeout that does not parse, or lies outside 1 to 999 seconds ("0", "1000", "abc"),
    // becomes 60.
    t.timeoutSeconds = ok && seconds >= 1 && seconds <= 999 ? seconds : 60;
    return t;
}

// What a request's work produced: the reply, and the failure to show once the window is gone.
struct Internet::Outcome {
    QByteArray reply;
    // failed marks an outcome that InternetRequest must show. number is libcurl's code, and 0
    // means the message is shown alone.
    bool failed = false;
    int number = 0;
    QString message;
    QString systemText;
    QString extended;

    static Outcome Reply(QByteArray reply) {
        Outcome o;
        o.reply = std::move(reply);
        return o;
    }
    static Outcome Failure(int number, const QString& message, const QString& systemText = {},
                           const QString& extended = {}) {
        Outcome o;
        // A failure still carries a reply, the failed tag, so the caller of InternetRequest sees
        // the failure through ParseReplyCode as well.
        o.reply = ReplyTag(kReplyFailed);
        o.failed = true;
        o.number = number;
        o.message = message;
        o.systemText = systemText;
        o.extended = extended;
        return o;
    }
};

Internet::Internet(AppContext& ctx) : ctx_(ctx) {}

QString Internet::ErrorLogPath() {
    return UserDataDir() + QStringLiteral("kv_error.txt");
}

QByteArray Internet::LocalErrorReply(const QString& message) {
    // The message may quote a host name as typed; a character the code page lacks stays readable.
    return ReplyTag(kReplyLocalError) + ToCp1252WithReferences(message);
}

Internet::Outcome Internet::FtpSendFile(Transfer& transfer, const FtpTarget& target, const QString& path,
                                        const QString& remoteName, qint64 chunk, InternetStatus& status) {
    // The file is read whole, up to kLargestUpload bytes; a missing file, a non-regular file or a
    // larger one all give the same "does not exist" failure.
    const FileRead read = ReadRegularFile(path, kLargestUpload);
    if (!read.Ok()) return Outcome::Failure(0, "Local file or folder does not exist." + CRLF + CRLF + path);
    const TransferResult r = transfer.FtpUpload(target, {read.bytes, remoteName}, chunk);
    // A cancel during the transfer becomes a cancelled reply, not a failure, so no error box is
    // shown for it.
    if (r.outcome == TransferResult::Outcome::Cancelled) return Outcome::Reply(ReplyTag(kReplyCancelled));
    if (!r.Ok()) return Outcome::Failure(0, FtpFailureText(r.code) + CRLF + CRLF + r.detail);
    // A cancel that arrives after the last byte is sent still reports the upload as cancelled.
    if (status.control.Cancelled()) return Outcome::Reply(ReplyTag(kReplyCancelled));
    return Outcome::Reply(ReplyTag(kReplyOk));
}

Internet::Outcome Internet::UploadFiles(const InternetRequestParams& request, InternetStatus& status,
                                        const std::function<Outcome(const QString&, const QString&)>& send) {
    const bool many = request.kind == RequestKind::FtpUploadMany || request.kind == RequestKind::HttpUploadMany;
    QStringList files;
    if (many) {
        // The pattern is expanded before any file is sent so that the total byte count for the
        // overall line is known up front.
        status.SetStatusText(QStringLiteral("Calculating upload size..."));
        status.SetOverall(QStringLiteral("Overall Progress"), 0, 0);
        files = FilesMatchingPattern(request.localPath);
    } else {
        files << request.localPath.trimmed();
    }
    qint64 total = 0;
    // Sizes are read once here; the files are read again when sent, so the total only approximates
    // what goes out if a file changes meanwhile.
    for (const QString& f : files) total += QFileInfo(f).size();
    qint64 done = 0;
    // If a pattern matches no file, the loop never runs, and the result is this OK reply with the
    // status set to "Ready".
    Outcome last = Outcome::Reply(ReplyTag(kReplyOk));
    for (qsizetype j = 0; j < files.size(); ++j) {
        const QString& path = files[j];
        QString remote = request.remoteName.trimmed();
        // Files of a pattern always keep their own names; a single file uses remoteName, or its
        // own name when remoteName is blank.
        if (many || remote.isEmpty()) remote = FileNameFromPath(path);
        if (many) status.SetOverall(OverallText(j, files.size()), done, total);
        last = send(path, remote);
        // The first file whose outcome failed, or whose reply code is not OK (a cancel included),
        // stops the loop, and its outcome is returned as is.
        if (last.failed || ParseReplyCode(last.reply, false) != kReplyOk) return last;
        // The done count advances only after a file succeeds, so the overall line never counts a
        // file that failed.
        done += QFileInfo(path).size();
        if (many) status.SetOverall(status.OverallText(), done, total);
    }
    status.SetStatusText(QStringLiteral("Ready"));
    return last;
}

Internet::Outcome Internet::ExecuteFtp(const InternetRequestParams& request, const TransferSettings& settings,
                                       InternetStatus& status) const {
    const qint64 chunk = FtpChunk(request);
    const FtpTarget target{request.host.trimmed(), request.page.trimmed(), request.userName.trimmed(),
                           request.password.trimmed()};
    // One object for every file: they share one connection.
    Transfer transfer(settings, &status.control);
    return UploadFiles(request, status, [&](const QString& path, const QString& remote) {
        status.SetStatusText("Uploading " + remote);
        return FtpSendFile(transfer, target, path, remote, chunk, status);
    });
}

Internet::Outcome Internet::SendServiceRequest(Transfer& transfer, const QString& url, bool post,
                                               const QByteArray& fields, InternetStatus& status) {
    HttpRequest http;
    http.url = url;
    http.post = post;
    // The service's own fields come first in every POST, and the caller's fields bytes are
    // appended directly after the version value.
    if (post) http.body = QByteArray("Valid=TRUE&Version=") + kServiceVersion + fields;
    http.headers = {"Accept-Language: en", "Content-Type: application/x-www-form-urlencoded"};
    const TransferResult r = transfer.Http(http);
    using O = TransferResult::Outcome;
    switch (r.outcome) {
        case O::Cancelled:
            return Outcome::Reply(ReplyTag(kReplyCancelled));
        case O::Failed:
            // Only a transport failure passes on libcurl's code and text; the error box then shows
            // the number and that text rather than the message.
            return Outcome::Failure(r.code, kCouldNotConnect, r.detail);
        case O::ProxyRefused:
        case O::AuthRequired:
            return Outcome::Failure(0, kCouldNotConnect);
        case O::HttpError:
            // For a status of 404 with reason "Not Found", the message is "The server answered 404
            // Not Found."; the body goes to the extended error window.
            return Outcome::Failure(0,
                                    "The server answered " + QString::number(r.status) +
                                        (r.reason.isEmpty() ? QString() : " " + QString::fromLatin1(r.reason)) + ".",
                                    {}, FromCp1252(r.body.left(kExtendedTextMax)));
        case O::TooLarge:
            return Outcome::Failure(0, QStringLiteral("The reply from the server is larger than this program takes."));
        case O::Ok:
            break;
    }
    // An empty file is the download's to report, in its own words; a service request must be answered.
    if (r.body.isEmpty() && post)
        return Outcome::Failure(0, "Nothing was returned from the server.  Please try again later.");
    if (status.control.Cancelled()) return Outcome::Reply(ReplyTag(kReplyCancelled));
    return Outcome::Reply(r.body);
}

Internet::Outcome Internet::HttpUploadFile(Transfer& transfer, const QString& url, const InternetRequestParams& request,
                                           const QString& path, const QString& remoteName, InternetStatus& status) {
    const FileRead read = ReadRegularFile(path, kLargestUpload);
    if (!read.Ok()) return Outcome::Failure(0, "Local file or folder does not exist." + CRLF + CRLF + path);
    const QByteArray& data = read.bytes;
    const qint64 chunk = ChunkSize(request);
    const bool chunked = request.transferMode.trimmed() == "C";
    auto account = [&](const char* action) {
        RequestBody body = AccountFields(action, request);
        body.AddFormField("FileName", remoteName);
        return body;
    };
    if (!chunked) {
        status.SetStatusText(QStringLiteral("Preparing upload..."));
        RequestBody body = account("httpUploadFileAll");
        qint64 pieces = 0;
        // Whole mode splits the file into numbered fields in one request: 2500 bytes with a
        // 1024-byte chunk give FileLine1 (1024), FileLine2 (1024), FileLine3 (452) and LineCount
        // 3. An empty file gives LineCount 0.
        for (qint64 at = 0; at < data.size(); at += chunk) {
            ++pieces;
            body.AddFormField(QByteArrayView(QByteArray("FileLine") + QByteArray::number(pieces)),
                              QByteArrayView(data.sliced(at, std::min(chunk, data.size() - at))));
            // Building a large body can take a while, so a cancel is checked after each piece,
            // before anything is sent.
            if (status.control.Cancelled()) return Outcome::Reply(ReplyTag(kReplyCancelled));
        }
        status.SetStatusText(QStringLiteral("Starting upload..."));
        body.AddFormField("LineCount", QByteArrayView(QByteArray::number(pieces)));
        return SendServiceRequest(transfer, url, true, body.Bytes(), status);
    }
    status.SetStatusText(QStringLiteral("Starting upload..."));
    // The first chunk request is marked "Start" and every later one "In-progress"; a separate
    // "Done" request without file data closes the upload. An empty file sends only that "Done"
    // request.
    const char* phase = "Start";
    for (qint64 at = 0; at < data.size(); at += chunk) {
        RequestBody body = account("httpUploadFileInChunks");
        body.AddFormField("UploadPhase", QByteArrayView(phase));
        body.AddFormField("FileLine", QByteArrayView(data.sliced(at, std::min(chunk, data.size() - at))));
        Outcome sent = SendServiceRequest(transfer, url, true, body.Bytes(), status);
        // Each chunk must be answered OK before the next is sent; the first bad reply ends the
        // upload and is returned.
        if (sent.failed || ParseReplyCode(sent.reply, false) != kReplyOk) return sent;
        phase = "In-progress";
    }
    status.SetStatusText(QStringLiteral("Completing upload..."));
    RequestBody body = account("httpUploadFileInChunks");
    body.AddFormField("UploadPhase", QByteArrayView("Done"));
    return SendServiceRequest(transfer, url, true, body.Bytes(), status);
}

Internet::Outcome Internet::ExecuteHttpUpload(const InternetRequestParams& request, const TransferSettings& settings,
                                              const QString& base, InternetStatus& status) const {
    const QString url = base + kHostedServicePage;
    // One object for every request: the chunks and files share one connection.
    Transfer transfer(settings, &status.control);
    return UploadFiles(request, status, [&](const QString& path, const QString& remote) {
        status.SetStatusText(QStringLiteral("Preparing file..."));
        return HttpUploadFile(transfer, url, request, path, remote, status);
    });
}

Internet::Outcome Internet::PostFileToService(const InternetRequestParams& request, const TransferSettings& settings,
                                              const QString& base, InternetStatus& status) const {
    status.SetStatusText(QStringLiteral("Getting File ID..."));
    const QString url = base + kHostedServicePage;
    // This Transfer serves both service requests, GetFileID and PostFileID; the FTP step uses its
    // own.
    Transfer http(settings, &status.control);
    Outcome got = SendServiceRequest(http, url, true, AccountFields("GetFileID", request).Bytes(), status);
    if (got.failed || ParseReplyCode(got.reply, false) != kReplyOk) return got;
    const QList<QByteArray> records = SplitReplyRecords(got.reply);
    // A reply whose only record is "EOF" means the service gave no ID; this becomes a local error
    // reply, not a failure, so it reaches the user through CheckReplyCode.
    if (records.size() == 1 && records.first() == "EOF")
        return Outcome::Reply(
            LocalErrorReply(QStringLiteral("Unable to retrieve a file ID.  Please try again later.")));
    // The ID becomes a remote file name: nothing in it may name another folder.
    const QString fileId = FromCp1252(GetReplyField(records.first(), 1));
    // The ID must start with a letter, digit, "_" or "-", hold only those characters and dots, and
    // be at most 100 characters long, so it has no "/" and cannot begin with "." (which rules out
    // "..").
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    if (!plainName.match(fileId).hasMatch())
        return Outcome::Reply(
            LocalErrorReply(QStringLiteral("The entry service sent a file ID that is not a plain file name.")));

    // Into the starting folder of the service's FTP account.
    const FtpTarget target{
        request.serviceFtp.host.trimmed(), {}, request.serviceFtp.userName.trimmed(), request.serviceFtp.password};
    Transfer ftp(settings, &status.control);
    status.SetStatusText(QStringLiteral("Uploading file..."));
    // The file is put under the ID as its remote name; the name the user chose is sent only in the
    // final PostFileID request.
    Outcome put = FtpSendFile(ftp, target, request.localPath.trimmed(), fileId, FtpChunk(request), status);
    if (put.failed || ParseReplyCode(put.reply, false) != kReplyOk) return put;

    RequestBody body = AccountFields("PostFileID", request);
    QString remote = request.remoteName.trimmed();
    if (remote.isEmpty()) remote = FileNameFromPath(request.localPath.trimmed());
    body.AddFormField("FileName", remote);
    body.AddFormField("TempFileName", fileId);
    // The service is told to take the uploaded file: FileName is the user's name for it,
    // TempFileName is the ID used on the FTP host.
    return SendServiceRequest(http, url, true, body.Bytes(), status);
}

Internet::Outcome Internet::Execute(const InternetRequestParams& request, const TransferSettings& settings,
                                    const QString& base, InternetStatus& status) const {
    switch (request.kind) {
        case RequestKind::FtpUploadFile:
        case RequestKind::FtpUploadMany:
            return ExecuteFtp(request, settings, status);
        case RequestKind::ServiceUpload:
        case RequestKind::HttpUploadMany:
            return ExecuteHttpUpload(request, settings, base, status);
        case RequestKind::ServicePostFile:
            return PostFileToService(request, settings, base, status);
        case RequestKind::ServicePost:
        case RequestKind::ServiceGet:
            // Plain GET and POST fall through to the shared code below; every upload kind has
            // returned above.
            break;
    }
    QString page = request.page.trimmed();
    // A page given without a leading slash gets one: "cgi-bin/x" becomes "/cgi-bin/x", joined to a
    // base that has no trailing slash.
    if (!page.startsWith('/')) page.prepend('/');
    Transfer transfer(settings, &status.control);
    return SendServiceRequest(transfer, base + page, request.kind == RequestKind::ServicePost, request.body, status);
}

QByteArray Internet::InternetRequest(const InternetRequestParams& request) {
    QString problem;
    const bool http = request.kind == RequestKind::ServicePost || request.kind == RequestKind::ServiceGet;
    const bool service = request.kind == RequestKind::ServiceUpload || request.kind == RequestKind::HttpUploadMany ||
                         request.kind == RequestKind::ServicePostFile;
    // Files go to the hosted service alone: no other server stands in for its missing address.
    if (service && request.serverAddress.trimmed().isEmpty())
        return LocalErrorReply(
            QStringLiteral("The address of the hosted entry service has not been set (the "
                           "preference \"Entry Service Address\"), so nothing was uploaded."));
    const std::optional<QString> base = ServerBaseAddress(
        request.serverAddress.isEmpty() ? ctx_.settings.DownloadServerAddress : request.serverAddress, &problem);
    // FTP kinds do not need a base address: a bad one is ignored for them, and Execute receives an
    // empty string.
    if ((http || service) && !base) return LocalErrorReply(problem);
    if (request.kind == RequestKind::ServicePostFile) {
        const FtpTarget& login = request.serviceFtp;
        // The password is checked for emptiness without trimming, as it is also passed on
        // untrimmed.
        if (login.host.trimmed().isEmpty() || login.userName.trimmed().isEmpty() || login.password.isEmpty())
            return LocalErrorReply(QStringLiteral(
                "The FTP login of the hosted entry service has not been set (the preferences \"Entry Service FTP "
                "Host\" and \"Entry Service FTP User\", and the password kept for them), so nothing was uploaded."));
        if (!IsPlainHostName(login.host.trimmed()))
            return LocalErrorReply("The host name " + login.host.trimmed() + " is not valid.");
    }

    TransferSettings settings = TransferSettingsFrom(ctx_.settings);
    settings.caFile = testCaFile;
    InternetStatus status;
    // The status object is new for each request, and its control is reset so that no earlier
    // cancel carries over.
    status.control.Reset();
    Outcome outcome;
    // The job runs on the window's worker thread: it touches nothing but its own copies.
    const auto job = [&] { outcome = Execute(request, settings, base.value_or(QString()), status); };
    // Any non-blank host of a non-HTTP kind is checked, and is refused before anything is sent.
    if (!http && !request.host.trimmed().isEmpty() && !IsPlainHostName(request.host.trimmed()))
        return LocalErrorReply("The host name " + request.host.trimmed() + " is not valid.");
    // Quiet applies to kinds 1 and 3 alone: these run on the calling thread with no window, and
    // quiet_ keeps ShowInternetError silent.
    if (request.quiet && http) {
        quiet_ = true;
        job();
    } else if (runWindow) {
        const bool overall = request.kind == RequestKind::FtpUploadMany || request.kind == RequestKind::HttpUploadMany;
        runWindow({request.caption, overall}, status, job);
    } else {
        job();
    }
    // Failures are shown here, after the job, on the thread that called InternetRequest rather
    // than on the worker.
    if (outcome.failed) ShowInternetError(outcome.number, outcome.message, outcome.systemText, outcome.extended);
    // quiet_ is cleared on every path that reaches this point, so the next request shows its
    // errors again.
    quiet_ = false;
    return outcome.reply;
}

int Internet::CheckReplyCode(QByteArrayView reply, bool missingTagAllowed) {
    const int code = ParseReplyCode(reply, missingTagAllowed);
    if (code == kReplyNoTag)
        LogUnknownReply(reply);
    else if (code != kReplyOk && code != kReplyCancelled && code != kReplyFailed)
        ShowServerError(reply, code);
    return code;
}

void Internet::ShowServerError(QByteArrayView reply, int code) {
    const qsizetype close = reply.indexOf('>');
    // Everything after the first ">" (the end of the tag) is the message; a reply with no ">"
    // shows an empty text.
    const QString text = close < 0 ? QString() : FromCp1252(reply.sliced(close + 1));
    ctx_.iface.ShowError("Error Code: " + QString(" ") + QString::number(code) + CRLF + CRLF + text);
}

void Internet::LogUnknownReply(QByteArrayView reply) {
    static constexpr QByteArrayView kMarker = "<!--Problem-->";
    QString detail = QStringLiteral("Unknown Error");
    // The detail shown is the text between the marker and the next "<"; with no marker it stays
    // "Unknown Error", and with no "<" after the marker it runs to the end.
    const qsizetype marker = reply.indexOf(kMarker);
    if (marker >= 0) {
        const QByteArrayView rest = reply.sliced(marker + kMarker.size());
        const qsizetype end = rest.indexOf('<');
        detail = FromCp1252(end < 0 ? rest : rest.first(end));
    }
    const QString path = ErrorLogPath();
    QString writeError;
    // The whole raw reply is written, not just the detail, and the box names the file or explains
    // why it could not be written.
    const bool written = WriteFileSafely(path, reply, &writeError);
    QString text = "A serious error has occured." + CRLF + CRLF + detail + CRLF + CRLF;
    if (written) {
        text += "A detailed error message has been written to:" + CRLF + CRLF + path + CRLF + CRLF +
                "Please send this file to technical support for assistance.";
    } else {
        text += "The detailed error message could not be written to:" + CRLF + CRLF + path + CRLF + CRLF +
                writeError;
    }
    ctx_.iface.ShowError(text);
}

void Internet::ShowInternetError(int number, const QString& message, const QString& systemText,
                                 const QString& extended) {
    // A quiet request shows nothing at all, neither the box nor the extended text.
    if (quiet_) return;
    if (number == 0)
        ctx_.iface.ShowError("Error: " + message);
    else
        ctx_.iface.ShowError("Error: " + QString::number(number) + CRLF + CRLF + systemText.left(kSystemTextMax));
    // The extended window opens only when the text is not blank and a handler is installed; it
    // gets at most kExtendedTextMax characters.
    if (!extended.trimmed().isEmpty() && showExtendedError) showExtendedError(extended.left(kExtendedTextMax));
}

}  // namespace kv
