/*
 * Runs HTTP GET and POST requests and FTP uploads through one libcurl easy handle, reporting stage
 * and byte counts to a TransferControl that another thread reads and may cancel. Each request
 * first calls Impl::Prepare, which resets the handle and the per-request fields and installs the
 * static callbacks with the Impl as their data. The callbacks fill the body and reason phrase,
 * feed upload bytes, and abort on cancel, an oversized reply or a stall. Impl::Finish then turns
 * libcurl's code and those flags into a TransferResult. Http may retry once with proxy
 * credentials; FtpUpload drives the easy handle through a multi handle it keeps.
 */
#include "platform/Transfer.h"

#include <curl/curl.h>

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace kv {

namespace {

// curl_global_init runs once per process, from the first constructor; call_once keeps two threads
// that build Transfers at the same time from running it twice.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sent as the User-Agent of every request, set again in each Prepare.
constexpr const char* kUserAgent = "KorvaltPro/2002";

// A path for an FTP URL: each segment percent-encoded; a folder given from the root keeps its
// root ("%2F"), since a plain first "/" only separates the host.
QByteArray FtpPath(const QString& folder, const QString& name) {
    QByteArray path;
    QString f = folder.trimmed();
    f.replace('\\', '/');
    // Example: folder "\pub\a b" and name "x.txt" give "/%2F/pub/a%20b/x.txt". An empty folder
    // gives "/x.txt", which is relative to the account's starting folder.
    if (f.startsWith('/')) path += "/%2F";
    // SkipEmptyParts drops doubled or trailing slashes, so "pub//in/" yields the segments "pub"
    // and "in".
    for (const QString& part : f.split('/', Qt::SkipEmptyParts)) path += '/' + QUrl::toPercentEncoding(part);
    path += '/' + QUrl::toPercentEncoding(name);
    return path;
}

// The longest wait for socket activity of an FTP upload (the cancel flag is read in between).
constexpr int kPollMs = 10;

}  // namespace

// This also clears the cancel flag. If a cancelled control is reused without it, every later
// request ends as Cancelled at once, because Progress, Write and Read all test the flag.
void TransferControl::Reset() {
    cancel_.store(false);
    stage_.store(static_cast<int>(Stage::Idle));
    done_.store(0);
    total_.store(0);
}

// Per-object state that libcurl callbacks reach through their user-data pointer; one request at a
// time uses the fields below.
struct Transfer::Impl {
    TransferSettings settings;
    TransferControl ownControl;
    // Never null after construction: it points at ownControl when the caller passed none, so the
    // callbacks never test it.
    TransferControl* control = nullptr;
    CURL* easy = nullptr;
    // FTP uploads run on a multi handle of their own: its connection cache keeps the control
    // connection between files, and polling it ourselves in short steps avoids the full second
    // that libcurl's blocking call may sit out before each reused connection's data channel.
    CURLM* multi = nullptr;
    // Filled by libcurl through CURLOPT_ERRORBUFFER. Prepare empties it so that Finish can tell
    // whether libcurl wrote a text this time.
    char error[CURL_ERROR_SIZE] = {};

    QByteArray body;
    bool tooLarge = false;
    // stalled and tooLarge record why a callback aborted; Finish reads them to choose the outcome.
    bool stalled = false;
    long seconds = 60;
    // The last summed byte count and the time it last changed, used by Progress to measure a
    // stall.
    curl_off_t lastMoved = 0;
    std::chrono::steady_clock::time_point lastMove;
    bool uploading = false;
    QByteArray reason;
    // Upload source.
    const QByteArray* source = nullptr;
    qint64 sent = 0;
    // The most bytes handed to libcurl per Read call; 0 means no limit.
    qint64 chunk = 0;

    // A transfer that moves no byte for the time-out ends (libcurl's own low-speed check
    // averages over several seconds, far longer than a short time-out).
    static int Progress(void* p, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
        auto* d = static_cast<Impl*>(p);
        if (d->uploading)
            d->control->SetProgress(ulNow, ulTotal);
        else
            d->control->SetProgress(dlNow, dlTotal);
        if (d->control->Cancelled()) return 1;
        const auto now = std::chrono::steady_clock::now();
        // Both directions are summed, so movement either way restarts the clock. Example: with
        // seconds 5 and the count stuck at 1000 for 5 s, stalled is set and returning 1 aborts the
        // transfer.
        const curl_off_t moved = dlNow + ulNow;
        if (moved != d->lastMoved) {
            d->lastMoved = moved;
            d->lastMove = now;
        } else if (now - d->lastMove >= std::chrono::seconds(d->seconds)) {
            d->stalled = true;
            return 1;
        }
        return 0;
    }

    static size_t Write(char* data, size_t size, size_t count, void* p) {
        auto* d = static_cast<Impl*>(p);
        const size_t n = size * count;
        // Returning less than n makes libcurl stop with CURLE_WRITE_ERROR; Finish tells a cancel
        // and an oversized reply apart by the tooLarge flag.
        if (d->control->Cancelled()) return 0;
        if (d->body.size() + static_cast<qint64>(n) > kMaxReplyBytes) {
            d->tooLarge = true;
            return 0;
        }
        // The stage becomes Retrieving only when the first body byte arrives.
        d->control->SetStage(TransferControl::Stage::Retrieving);
        d->body.append(data, static_cast<qsizetype>(n));
        return n;
    }

    static size_t Header(char* data, size_t size, size_t count, void* p) {
        auto* d = static_cast<Impl*>(p);
        const size_t n = size * count;
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
        // "HTTP/1.1 404 Not Found": the last status line is the one that counts.
        if (line.startsWith("HTTP/")) {
            const QList<QByteArray> parts = line.split(' ');
            // "HTTP/1.1 404 Not Found": 8 + 3 + 2 spaces gives mid(13), "Not Found", so reasons of
            // several words stay whole. "HTTP/2 200" has two parts and gives an empty reason.
            d->reason = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
        }
        return n;
    }

    static size_t Read(char* buffer, size_t size, size_t count, void* p) {
        auto* d = static_cast<Impl*>(p);
        // Example: 100 bytes with chunk 30 return 30, 30, 30 and 10, then 0, which tells libcurl
        // the file has ended.
        if (d->control->Cancelled()) return CURL_READFUNC_ABORT;
        qint64 n = static_cast<qint64>(size * count);
        if (d->chunk > 0) n = std::min(n, d->chunk);
        n = std::min(n, d->source->size() - d->sent);
        if (n > 0) std::memcpy(buffer, d->source->constData() + d->sent, static_cast<size_t>(n));
        d->sent += n;
        return static_cast<size_t>(n);
    }

    static int Prereq(void* p, char*, char*, int, int) {
        auto* d = static_cast<Impl*>(p);
        // Runs once the connection is ready and just before the request goes out.
        d->control->SetStage(d->uploading ? TransferControl::Stage::Sending : TransferControl::Stage::Requesting);
        return CURL_PREREQFUNC_OK;
    }

    // What every request starts from; the handle keeps its connections across resets.
    void Prepare(const char* protocols) {
        // curl_easy_reset drops every option but keeps the open connections. All options are set
        // again below, so nothing from an earlier request carries over, such as proxy credentials
        // or upload mode.
        curl_easy_reset(easy);
        body.clear();
        reason.clear();
        tooLarge = false;
        stalled = false;
        lastMoved = 0;
        lastMove = std::chrono::steady_clock::now();
        error[0] = '\0';
        control->SetProgress(0, 0);
        control->SetStage(TransferControl::Stage::Connecting);
        // Keeps libcurl from using signals, which a worker thread must not receive.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
        // Example: 0 becomes 1 and 5000 becomes 999. The same value limits connecting and sets the
        // stall window in Progress.
        seconds = std::clamp(settings.timeoutSeconds, 1, 999);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // libcurl copies string options, so the temporary byte arrays may go at the end of each
        // statement.
        if (!settings.caFile.isEmpty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.toLocal8Bit().constData());
        switch (settings.access) {
            case TransferSettings::Access::Environment:
                break;  // libcurl reads the proxy variables of the environment
            case TransferSettings::Access::Direct:
                // An empty proxy turns proxies off even when the environment names one.
                curl_easy_setopt(easy, CURLOPT_PROXY, "");
                break;
            case TransferSettings::Access::NamedProxy:
                curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy.trimmed().toUtf8().constData());
                // An empty no-proxy list sends every host through the named proxy, whatever
                // no_proxy says.
                curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
                break;
        }
        // The transfer-info callback is called only while progress is switched on.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::Header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::Prereq);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    }

    // The order of the checks matters. A cancel comes first because it also surfaces as a write or
    // abort error. A stall comes before the code because its abort code is rewritten as a
    // time-out. status is read even on failure; for FTP it is the server's last reply code.
    TransferResult Finish(CURLcode code) {
        TransferResult r;
        r.code = code;
        r.body = body;
        r.reason = reason;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        control->SetStage(TransferControl::Stage::Finished);
        if (control->Cancelled()) {
            r.outcome = TransferResult::Outcome::Cancelled;
        } else if (code == CURLE_WRITE_ERROR && tooLarge) {
            r.outcome = TransferResult::Outcome::TooLarge;
        } else if (stalled) {
            r.outcome = TransferResult::Outcome::Failed;
            r.code = CURLE_OPERATION_TIMEDOUT;
            r.detail = "Nothing was received or sent for " + QString::number(seconds) + " seconds";
        } else if (code != CURLE_OK) {
            r.outcome = TransferResult::Outcome::Failed;
            r.detail = error[0] ? QString::fromUtf8(error) : CodeText(code);
        } else {
            r.outcome = TransferResult::Outcome::Ok;
        }
        return r;
    }
};

// easy may stay null if curl_easy_init fails; every request then ends Failed with
// CURLE_FAILED_INIT. The multi handle is made only by the first FTP upload.
Transfer::Transfer(TransferSettings settings, TransferControl* control) : d_(new Impl) {
    GlobalInit();
    d_->settings = std::move(settings);
    d_->control = control ? control : &d_->ownControl;
    d_->easy = curl_easy_init();
}

// By this time the easy handle is no longer in the multi handle, since each FtpUpload removes it
// before returning.
Transfer::~Transfer() {
    if (d_->easy) curl_easy_cleanup(d_->easy);
    if (d_->multi) curl_multi_cleanup(d_->multi);
    delete d_;
}

QString Transfer::CodeText(int code) {
    return QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
}

TransferResult Transfer::Http(const HttpRequest& request) {
    if (!d_->easy) return d_->Finish(CURLE_FAILED_INIT);
    // One header list serves both attempts. libcurl keeps the pointer, so the list is freed only
    // after the last perform.
    curl_slist* headers = nullptr;
    for (const QByteArray& h : request.headers) headers = curl_slist_append(headers, h.constData());
    const QByteArray url = request.url.toUtf8();

    auto perform = [&](bool withProxyCredentials) {
        // Each attempt runs Prepare again, so the body, reason and flags of a 407 reply are
        // dropped before the retry.
        d_->Prepare("http,https");
        d_->uploading = false;
        curl_easy_setopt(d_->easy, CURLOPT_URL, url.constData());
        if (headers) curl_easy_setopt(d_->easy, CURLOPT_HTTPHEADER, headers);
        if (request.post) {
            curl_easy_setopt(d_->easy, CURLOPT_POST, 1L);
            curl_easy_setopt(d_->easy, CURLOPT_POSTFIELDS, request.body.constData());
            curl_easy_setopt(d_->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        } else {
            curl_easy_setopt(d_->easy, CURLOPT_HTTPGET, 1L);
            // Only a GET follows redirects, at most 5 and only to https, so a POST is never resent
            // elsewhere and a redirect cannot drop to plain http.
            curl_easy_setopt(d_->easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(d_->easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(d_->easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        }
        if (withProxyCredentials) {
            curl_easy_setopt(d_->easy, CURLOPT_PROXYUSERNAME,
                             d_->settings.proxyUserName.trimmed().toUtf8().constData());
            curl_easy_setopt(d_->easy, CURLOPT_PROXYPASSWORD,
                             d_->settings.proxyPassword.trimmed().toUtf8().constData());
            // CURLAUTH_ANY lets libcurl pick whichever method the proxy offers.
            curl_easy_setopt(d_->easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        }
        return curl_easy_perform(d_->easy);
    };
    auto proxyAsked = [&] {
        long status = 0, connect = 0;
        curl_easy_getinfo(d_->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(d_->easy, CURLINFO_HTTP_CONNECTCODE, &connect);
        // A 407 arrives as the reply status for plain http through a proxy, or as the CONNECT
        // reply for an https tunnel.
        return status == 407 || connect == 407;
    };

    CURLcode code = perform(false);
    bool proxyRefused = false;
    // On a first 407 with a blank user name there is no retry: the result is ProxyRefused at once.
    // Otherwise there is one retry, and a second 407 also refuses.
    if (!d_->control->Cancelled() && proxyAsked()) {
        if (d_->settings.proxyUserName.trimmed().isEmpty()) {
            proxyRefused = true;
        } else {
            code = perform(true);
            proxyRefused = !d_->control->Cancelled() && proxyAsked();
        }
    }
    TransferResult r = d_->Finish(code);
    curl_slist_free_all(headers);
    // A cancelled or oversized reply keeps its outcome; no proxy or status outcome replaces it.
    if (r.outcome == TransferResult::Outcome::Cancelled || r.outcome == TransferResult::Outcome::TooLarge) return r;
    if (proxyRefused) {
        r.outcome = TransferResult::Outcome::ProxyRefused;
    } else if (r.outcome == TransferResult::Outcome::Ok && r.status == 401) {
        r.outcome = TransferResult::Outcome::AuthRequired;
    } else if (r.outcome == TransferResult::Outcome::Ok && r.status >= 400) {
        r.outcome = TransferResult::Outcome::HttpError;
    }
    return r;
}

TransferResult Transfer::FtpUpload(const FtpTarget& target, const FtpFile& file, qint64 chunkSize) {
    if (!d_->easy) return d_->Finish(CURLE_FAILED_INIT);
    d_->Prepare("ftp");
    d_->uploading = true;
    // Read copies from file.data. The reference stays valid because the caller's file outlives
    // this call.
    d_->source = &file.data;
    d_->sent = 0;
    d_->chunk = chunkSize;
    const QByteArray url = "ftp://" + target.host.trimmed().toUtf8() + FtpPath(target.remoteFolder, file.remoteName);
    curl_easy_setopt(d_->easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(d_->easy, CURLOPT_USERNAME, target.userName.toUtf8().constData());
    curl_easy_setopt(d_->easy, CURLOPT_PASSWORD, target.password.toUtf8().constData());
    curl_easy_setopt(d_->easy, CURLOPT_UPLOAD, 1L);
    // TLS whenever the server offers it (its certificate checked as always); plain otherwise.
    curl_easy_setopt(d_->easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(d_->easy, CURLOPT_READFUNCTION, &Impl::Read);
    curl_easy_setopt(d_->easy, CURLOPT_READDATA, d_);
    // The size given here lets Progress report a known total while uploading.
    curl_easy_setopt(d_->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.data.size()));
    // The multi handle lives as long as the object, so its connection cache carries the control
    // connection from one file to the next.
    if (!d_->multi) d_->multi = curl_multi_init();
    CURLcode code = CURLE_FAILED_INIT;
    // If the multi handle cannot be made or the easy handle not added, code stays
    // CURLE_FAILED_INIT and the result is Failed.
    if (d_->multi && curl_multi_add_handle(d_->multi, d_->easy) == CURLM_OK) {
        // Between two steps (a passive-mode reply read, its data connection not yet opened)
        // libcurl may return holding no socket and no timer, wanting to be called again at once:
        // a full wait there would be lost on every such file. So the wait starts at nothing and
        // grows to kPollMs only while nothing happens.
        int running = 1;
        int waitMs = 0;
        while (running) {
            if (curl_multi_perform(d_->multi, &running) != CURLM_OK) break;
            if (!running) break;
            int ready = 0;
            if (curl_multi_poll(d_->multi, nullptr, 0, waitMs, &ready) != CURLM_OK) break;
            // Example: idle polls wait 0, 1, 2, 4, 8, 10, 10 ms, and any ready socket resets the
            // wait to 0. Read and Progress check the cancel flag between waits.
            waitMs = ready > 0 ? 0 : std::min(std::max(waitMs * 2, 1), kPollMs);
        }
        int left = 0;
        // Every message is drained, but only our handle's DONE message sets code. An early break
        // can therefore leave CURLE_FAILED_INIT in place.
        while (CURLMsg* message = curl_multi_info_read(d_->multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == d_->easy) code = message->data.result;
        }
        // Removing the handle lets the next upload add it again; the connection stays in the multi
        // handle's cache.
        curl_multi_remove_handle(d_->multi, d_->easy);
    }
    // Cleared so that no later Read can reach the bytes of a file whose call has returned.
    d_->source = nullptr;
    return d_->Finish(code);
}

}  // namespace kv
