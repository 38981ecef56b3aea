/*
 * Tests Transfer's HTTP and FTP uploads against local servers run through LoopbackServer. A test
 * writes routes that say what the server answers, makes Transfer calls, and checks each
 * TransferResult's outcome, status, libcurl code and body against what the server logged. Where a
 * test cancels, a TransferControl is shared with a worker thread, and the main thread polls Done
 * and CurrentStage before calling Cancel. Proxy tests check that credentials reach only the proxy
 * and that a refusing proxy ends the call after a bounded number of requests. HTTPS tests check
 * verification against caFile.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "platform/Transfer.h"

namespace kv {
namespace {

using test::LoopbackServer;
using test::TempFolder;
using Outcome = TransferResult::Outcome;

// These settings use no proxy. The timeout is in seconds, and the stall test passes 1 to keep its
// wait short.
TransferSettings Direct(int timeout = 10) {
    TransferSettings s;
    s.access = TransferSettings::Access::Direct;
    s.timeoutSeconds = timeout;
    return s;
}

// Bytes of every value, so a transfer that changes one shows.
QByteArray AllBytes(int repeat) {
    // AllBytes(200) gives 51200 bytes, every value from 0 to 255 repeated 200 times, so any byte
    // that is dropped or converted changes the body.
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int i = 0; i < 256; ++i) b.append(static_cast<char>(i));
    return b;
}

// The length is "auto" by default; "none" sends no Content-Length, and a number declares that
// length whatever the body holds.
QJsonObject Route(int status, const QString& body, const QJsonValue& length = "auto") {
    return QJsonObject{{"status", status}, {"body", body}, {"length", length}};
}

class TransferTest : public ::testing::Test {
protected:
    TempFolder folder;
    LoopbackServer origin;

    // The root folder is created first because the server is started with --root pointing at it;
    // extra arguments, such as a certificate and key, are appended.
    void StartOrigin(const QJsonObject& routes, const QStringList& extra = {}) {
        ASSERT_TRUE(test::WriteRoutes(folder.Path("routes.json"), routes));
        QDir().mkpath(folder.Path("root"));
        ASSERT_TRUE(
            origin.Start("http_stand_in.py", QStringList{"origin", "--routes", folder.Path("routes.json"), "--root",
                                                         folder.Path("root"), "--log", folder.Path("origin.log")} +
                                                 extra))
            << origin.Error().toStdString();
    }
};

TEST_F(TransferTest, GetReturnsTheFileUnchanged) {
    StartOrigin({});
    const QByteArray bytes = AllBytes(200);
    ASSERT_TRUE(test::WriteAll(folder.Path("root/ncaam_2002.kvb"), bytes));
    TransferControl control;
    Transfer t(Direct(), &control);
    // A request is the URL, whether to POST, the body and the header lines; false and two empty
    // parts make a plain GET.
    const TransferResult r = t.Http({origin.Url("/ncaam_2002.kvb"), false, {}, {}});
    EXPECT_EQ(r.outcome, Outcome::Ok) << r.detail.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, bytes);
    // Done counts the bytes received, so at the end it equals the body size.
    EXPECT_EQ(control.Done(), bytes.size());
    EXPECT_EQ(control.CurrentStage(), TransferControl::Stage::Finished);
}

TEST_F(TransferTest, RepliesAreFramedByLibcurl) {
    StartOrigin({
        {"/nolength", Route(200, "whole reply", "none")},
        {"/short", Route(200, "only ten b", 1000)},
        {"/empty", Route(200, "")},
        {"/missing", Route(404, "<html>gone</html>")},
        {"/broken", Route(500, "server trouble")},
    });
    struct Case {
        const char* path;
        Outcome outcome;
        long status;
        QByteArray body;
    };
    const Case cases[] = {
        {"/nolength", Outcome::Ok, 200, "whole reply"},  // no Content-Length: read to the close
        {"/short", Outcome::Failed, 200, "only ten b"},  // shorter than its Content-Length
        {"/empty", Outcome::Ok, 200, ""},
        {"/missing", Outcome::HttpError, 404, "<html>gone</html>"},
        {"/broken", Outcome::HttpError, 500, "server trouble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case gets a new Transfer with no TransferControl.
        Transfer t(Direct());
        const TransferResult r = t.Http({origin.Url(c.path), false, {}, {}});
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        if (c.outcome == Outcome::Failed) {
            EXPECT_EQ(r.code, 18);  // a partial file
            EXPECT_FALSE(r.detail.isEmpty());
        }
        // An HTTP error still carries the server's body and status, together with a reason text.
        if (c.outcome == Outcome::HttpError) {
            EXPECT_FALSE(r.reason.isEmpty());
        }
    }
}

TEST_F(TransferTest, PostSendsBodyAndHeaders) {
    StartOrigin({{"/cgi-bin/servlet2002.asp", Route(200, "a^{^{^^^^<KVRC=0>")}});
    Transfer t(Direct());
    const TransferResult r = t.Http({origin.Url("/cgi-bin/servlet2002.asp"),
                                     true,
                                     "Valid=TRUE&Version=2002&A=%20",
                                     {"Accept-Language: en", "Content-Type: application/x-www-form-urlencoded"}});
    ASSERT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.body, "a^{^{^^^^<KVRC=0>");
    // The origin's log holds one JSON object for each request it received.
    const QJsonArray log = test::LoggedRequests(folder.Path("origin.log"));
    ASSERT_EQ(log.size(), 1);
    const QJsonObject req = log[0].toObject();
    EXPECT_EQ(req["method"].toString(), "POST");
    EXPECT_EQ(req["body"].toString(), "Valid=TRUE&Version=2002&A=%20");
    EXPECT_EQ(req["headers"].toObject()["Accept-Language"].toString(), "en");
    EXPECT_EQ(req["headers"].toObject()["Content-Type"].toString(), "application/x-www-form-urlencoded");
}

TEST_F(TransferTest, ServerAskingForCredentialsGetsNone) {
    QJsonObject route = Route(401, "login first");
    route["headers"] = QJsonObject{{"WWW-Authenticate", "Basic realm=\"x\""}};
    StartOrigin({{"/private", route}});
    // Proxy credentials are set but no proxy is used, and the origin's 401 must not make Transfer
    // send them.
    TransferSettings s = Direct();
    s.proxyUserName = "proxyuser";
    s.proxyPassword = "proxy-secret";
    Transfer t(s);
    const TransferResult r = t.Http({origin.Url("/private"), false, {}, {}});
    EXPECT_EQ(r.outcome, Outcome::AuthRequired);
    const QJsonArray log = test::LoggedRequests(folder.Path("origin.log"));
    ASSERT_EQ(log.size(), 1);  // asked once, not again with anything of ours
    EXPECT_FALSE(log[0].toObject()["headers"].toObject().contains("Authorization"));
}

TEST_F(TransferTest, StalledReplyTimesOut) {
    QJsonObject route = Route(200, QString(100, 'x'));
    // stall_after makes the server hold the reply after its first bytes, so only the one-second
    // timeout can end the transfer.
    route["stall_after"] = 10;
    StartOrigin({{"/slow", route}});
    Transfer t(Direct(1));
    const TransferResult r = t.Http({origin.Url("/slow"), false, {}, {}});
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.code, 28);  // operation timed out
}

TEST_F(TransferTest, CancelFromAnotherThreadEndsTheTransfer) {
    QJsonObject route = Route(200, QString(100, 'x'));
    route["stall_after"] = 10;
    StartOrigin({{"/slow", route}});
    TransferControl control;
    TransferResult r;
    std::thread worker([&] {
        // The 30-second timeout is far longer than the test waits, so it is Cancel from the main
        // thread that ends the transfer.
        Transfer t(Direct(30), &control);
        r = t.Http({origin.Url("/slow"), false, {}, {}});
    });
    // The window's Cancel comes once the first bytes are in.
    while (control.Done() < 10 && control.CurrentStage() != TransferControl::Stage::Finished) QThread::msleep(5);
    control.Cancel();
    worker.join();
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
}

TEST_F(TransferTest, ProxyGetsItsCredentialsAfter407AndTheOriginNever) {
    StartOrigin({{"/version2002pro.dat", Route(200, "<VERSION>a</VERSION>")}});
    LoopbackServer proxy;
    ASSERT_TRUE(proxy.Start("http_stand_in.py",
                            {"proxy", "--proxy-auth", "proxyuser:proxy-secret", "--log", folder.Path("proxy.log")}));
    TransferSettings s = Direct();
    s.access = TransferSettings::Access::NamedProxy;
    s.proxy = "127.0.0.1:" + QString::number(proxy.Port());
    s.proxyUserName = " proxyuser ";  // used trimmed
    // The server expects "proxy-secret", so the trailing blank in the password is dropped as well.
    s.proxyPassword = "proxy-secret ";
    Transfer t(s);
    const TransferResult r = t.Http({origin.Url("/version2002pro.dat"), false, {}, {}});
    ASSERT_EQ(r.outcome, Outcome::Ok) << r.detail.toStdString();
    EXPECT_EQ(r.body, "<VERSION>a</VERSION>");

    const QJsonArray proxied = test::LoggedRequests(folder.Path("proxy.log"));
    // The first request to the proxy carries no Proxy-Authorization and the last one does, so the
    // credentials go out only after the proxy's 407.
    ASSERT_GE(proxied.size(), 2);
    EXPECT_FALSE(proxied.first().toObject()["headers"].toObject().contains("Proxy-Authorization"));
    EXPECT_TRUE(proxied.last().toObject()["headers"].toObject().contains("Proxy-Authorization"));
    const QByteArray originLog = test::ReadAll(folder.Path("origin.log"));
    // The origin receives exactly one request, the one the proxy passed on.
    EXPECT_EQ(test::LoggedRequests(folder.Path("origin.log")).size(), 1);
    EXPECT_FALSE(originLog.contains("Proxy-Authorization"));
    EXPECT_FALSE(originLog.contains("cHBuaRa9v7YwRlUcd7m0RVJaJ2MzeP=="));  // base64 of user:password
    EXPECT_FALSE(originLog.contains("proxy-secret"));
}

TEST_F(TransferTest, ProxyThatKeepsRefusingFailsAfterOneResend) {
    StartOrigin({{"/x", Route(200, "x")}});
    LoopbackServer proxy;
    ASSERT_TRUE(proxy.Start("http_stand_in.py",
                            {"proxy", "--proxy-auth", "proxyuser:right", "--log", folder.Path("proxy.log")}));
    struct Case {
        const char* user;
        const char* password;
    };
    // One case has no credentials at all and the other has the wrong password; both must end in
    // ProxyRefused.
    for (const Case& c : {Case{"", ""}, Case{"proxyuser", "wrong"}}) {
        SCOPED_TRACE(c.user);
        // The proxy log is removed so that each case counts only its own requests.
        QFile::remove(folder.Path("proxy.log"));
        TransferSettings s = Direct();
        s.access = TransferSettings::Access::NamedProxy;
        s.proxy = "http://127.0.0.1:" + QString::number(proxy.Port());
        s.proxyUserName = c.user;
        s.proxyPassword = c.password;
        Transfer t(s);
        EXPECT_EQ(t.Http({origin.Url("/x"), false, {}, {}}).outcome, Outcome::ProxyRefused);
        const qsizetype asked = test::LoggedRequests(folder.Path("proxy.log")).size();
        EXPECT_GE(asked, 1);
        EXPECT_LE(asked, 3);  // bounded: no endless resending
    }
    // A refused request never reaches the origin.
    EXPECT_EQ(test::LoggedRequests(folder.Path("origin.log")).size(), 0);
}

TEST_F(TransferTest, HttpsIsVerifiedAgainstTheTrustedAuthorities) {
    QString error;
    ASSERT_TRUE(test::MakeTestCertificates(folder.Path(), &error)) << error.toStdString();
    ASSERT_TRUE(test::MakeSelfSignedCertificate(folder.Path(), &error)) << error.toStdString();
    // The origin serves server.pem, which the test authority in ca.pem signed; the other server
    // uses other.pem.
    StartOrigin({{"/f", Route(200, "secure body")}},
                {"--cert", folder.Path("server.pem"), "--key", folder.Path("server.key")});
    LoopbackServer other;
    ASSERT_TRUE(test::WriteRoutes(folder.Path("other.json"), {{"/f", Route(200, "untrusted")}}));
    ASSERT_TRUE(other.Start("http_stand_in.py", {"origin", "--routes", folder.Path("other.json"), "--cert",
                                                 folder.Path("other.pem"), "--key", folder.Path("other.key")}));
    TransferSettings trusted = Direct();
    trusted.caFile = folder.Path("ca.pem");

    // The second argument to Url makes an https URL; with trusted.caFile set, verification
    // succeeds.
    const TransferResult ok = Transfer(trusted).Http({origin.Url("/f", true), false, {}, {}});
    EXPECT_EQ(ok.outcome, Outcome::Ok) << ok.detail.toStdString();
    EXPECT_EQ(ok.body, "secure body");

    // The system's authorities do not know the test authority; the test authority did not sign
    // the other certificate.
    const TransferResult unknownCa = Transfer(Direct()).Http({origin.Url("/f", true), false, {}, {}});
    EXPECT_EQ(unknownCa.outcome, Outcome::Failed);
    // A failed verification returns no body at all.
    EXPECT_TRUE(unknownCa.body.isEmpty());
    const TransferResult selfSigned = Transfer(trusted).Http({other.Url("/f", true), false, {}, {}});
    EXPECT_EQ(selfSigned.outcome, Outcome::Failed);
    EXPECT_TRUE(selfSigned.body.isEmpty());
}

TEST_F(TransferTest, OnlyWebSchemesAreFetched) {
    ASSERT_TRUE(test::WriteAll(folder.Path("local.txt"), "local"));
    const TransferResult r = Transfer(Direct()).Http({"file://" + folder.Path("local.txt"), false, {}, {}});
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.body.isEmpty());
}

class FtpTransferTest : public ::testing::Test {
protected:
    TempFolder folder;
    LoopbackServer ftp;
    void SetUp() override {
        // home/reports must exist before the server starts, because the uploads target it.
        QDir().mkpath(folder.Path("home/reports"));
        ASSERT_TRUE(ftp.Start("ftp_stand_in.py",
                              {"--home", folder.Path("home"), "--user", "organiser", "--password", "ftp-secret"}))
            << ftp.Error().toStdString();
    }
    FtpTarget Target(const QString& remoteFolder) const {
        // An FtpTarget is the host:port, the remote folder, the user name and the password.
        return {"127.0.0.1:" + QString::number(ftp.Port()), remoteFolder, "organiser", "ftp-secret"};
    }
};

TEST_F(FtpTransferTest, FilesArriveByteForByte) {
    const QByteArray page = "<html>\r\n<body>standings</body>\r\n</html>\r\n";
    // The mixed CR and LF endings would change if the upload converted line endings.
    const QByteArray pdf = AllBytes(10) + "\r\n\n\r";
    const QByteArray chunked = AllBytes(10).left(2500);
    Transfer t(Direct());
    // Several files over one handle, as one upload of many files does.
    EXPECT_EQ(t.FtpUpload(Target("reports"), {page, "standings.html"}).outcome, Outcome::Ok);
    EXPECT_EQ(t.FtpUpload(Target("reports"), {pdf, "report.pdf"}).outcome, Outcome::Ok);
    // With 1024 as the piece size, the 2500 bytes go out as 1024, 1024 and 452. "/reports" still
    // lands in home/reports.
    EXPECT_EQ(t.FtpUpload(Target("/reports"), {chunked, "chunked.dat"}, 1024).outcome, Outcome::Ok);
    // An empty folder means the login folder, and an empty body still creates a zero-length file.
    EXPECT_EQ(t.FtpUpload(Target(""), {QByteArray(), "empty.txt"}).outcome, Outcome::Ok);
    EXPECT_EQ(test::ReadAll(folder.Path("home/reports/standings.html")), page);
    EXPECT_EQ(test::ReadAll(folder.Path("home/reports/report.pdf")), pdf);
    EXPECT_EQ(test::ReadAll(folder.Path("home/reports/chunked.dat")), chunked);
    EXPECT_TRUE(QFileInfo::exists(folder.Path("home/empty.txt")));
    EXPECT_EQ(QFileInfo(folder.Path("home/empty.txt")).size(), 0);
}

TEST_F(FtpTransferTest, CancelEndsAnUpload) {
    TransferControl control;
    TransferResult r;
    const QByteArray big(64 * 1024 * 1024, 'x');
    std::thread worker([&] {
        Transfer t(Direct(), &control);
        // Small pieces: the cancel is seen long before the file is through.
        r = t.FtpUpload(Target("reports"), {big, "big.dat"}, 1024);
    });
    while (control.Done() == 0 && control.CurrentStage() != TransferControl::Stage::Finished) QThread::msleep(2);
    control.Cancel();
    worker.join();
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    // The cancelled upload leaves at most a partial file behind.
    EXPECT_LT(QFileInfo(folder.Path("home/reports/big.dat")).size(), big.size());
}

TEST_F(FtpTransferTest, FailuresAreReported) {
    FtpTarget badLogin = Target("reports");
    badLogin.password = "wrong";
    // A wrong password fails the login, and the detail text says why.
    const TransferResult login = Transfer(Direct()).FtpUpload(badLogin, {"x", "x.txt"});
    EXPECT_EQ(login.outcome, Outcome::Failed);
    EXPECT_FALSE(login.detail.isEmpty());
    const TransferResult folderMissing = Transfer(Direct()).FtpUpload(Target("no/such/folder"), {"x", "x.txt"});
    EXPECT_EQ(folderMissing.outcome, Outcome::Failed);
    // A missing remote folder makes the upload fail without creating that folder.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("home/no")));
}

}  // namespace
}  // namespace kv
