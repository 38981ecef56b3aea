#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>

namespace kv {

// How the internet is reached, from the user's connection preferences.
struct TransferSettings {
    enum class Access { Environment = 0, Direct = 1, NamedProxy = 2 };
    Access access = Access::Environment;
    QString proxy;  // NamedProxy: "host:port" or a proxy URL
    QString proxyUserName;
    QString proxyPassword;  // sent to the proxy only, after it asked (407)
    // Seconds allowed for connecting, and for a transfer to go without receiving or sending.
    int timeoutSeconds = 60;
    // The certificate authorities trusted instead of the system's. Only tests set it, for their
    // own loopback servers; certificates are verified either way.
    QString caFile;
};

// What a running transfer shares with the window that shows it. The transfer runs on a worker
// thread; the window reads the stage and the byte counts and sets the cancel flag, which the
// transfer's progress callback reads.
class TransferControl {
public:
    enum class Stage : int { Idle, Connecting, Requesting, Sending, Retrieving, Finished };

    void Cancel() { cancel_.store(true); }
    bool Cancelled() const { return cancel_.load(); }
    void Reset();

    Stage CurrentStage() const { return static_cast<Stage>(stage_.load()); }
    void SetStage(Stage stage) { stage_.store(static_cast<int>(stage)); }
    // Bytes moved so far and the expected total (0 when not known) of the current transfer.
    qint64 Done() const { return done_.load(); }
    qint64 Total() const { return total_.load(); }
    void SetProgress(qint64 done, qint64 total) {
        done_.store(done);
        total_.store(total);
    }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<int> stage_{0};
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
};

struct TransferResult {
    enum class Outcome {
        Ok,
        Cancelled,
        Failed,        // libcurl gave `code` (connection, TLS, time-out, cut-off reply, FTP step)
        ProxyRefused,  // the proxy still asked for credentials (407) after they were sent, or none are set
        AuthRequired,  // the server asked for credentials (401); none of ours are sent to it
        HttpError,     // the server answered with another status of 400 or more
        TooLarge,      // the reply passed the size a reply may have
    };
    Outcome outcome = Outcome::Failed;
    int code = 0;       // libcurl's result code (0 when libcurl itself succeeded)
    QString detail;     // libcurl's text for the failure, with its own details
    long status = 0;    // HTTP status, or the FTP server's last reply code
    QByteArray reason;  // HTTP reason phrase of the status line
    QByteArray body;    // the reply's body as received
    bool Ok() const { return outcome == Outcome::Ok; }
};

struct HttpRequest {
    QString url;
    bool post = false;  // POST with body, else GET
    QByteArray body;
    QList<QByteArray> headers;  // "Name: value"
};

// One file for an FTP upload: the bytes and the name they get in the remote folder.
struct FtpFile {
    QByteArray data;
    QString remoteName;
};

struct FtpTarget {
    QString host;          // host name or address, optionally ":port"
    QString remoteFolder;  // empty: the account's starting folder
    QString userName;
    QString password;
};

// One libcurl easy handle. Each request made through one object reuses its connection where it
// can (several files of one FTP upload share a connection). Blocking: run it on a worker thread
// and watch the control from the window. Not for use from two threads at once.
class Transfer {
public:
    explicit Transfer(TransferSettings settings, TransferControl* control = nullptr);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The largest reply body taken; a larger one fails as TooLarge.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;

    // HTTP GET or POST. Only http and https; a GET follows redirects to https addresses only.
    // A 407 is answered once with the proxy credentials (sent to the proxy alone).
    TransferResult Http(const HttpRequest& request);

    // Uploads one file into the target's folder as binary data, handing libcurl at most
    // chunkSize bytes at a time (0: as libcurl asks).
    TransferResult FtpUpload(const FtpTarget& target, const FtpFile& file, qint64 chunkSize = 0);

    // The text libcurl gives for one of its result codes.
    static QString CodeText(int code);

private:
    struct Impl;
    Impl* d_;
};

}  // namespace kv
