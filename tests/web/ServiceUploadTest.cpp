#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/EntryPage.h"
#include "platform/SecretStore.h"
#include "web/HostedService.h"
#include "web/Internet.h"

namespace kv {
namespace {

// Every byte value and line ends of every kind: what a text transfer would change.
QByteArray ServiceBinaryBytes(int size) {
    // Byte i is (i * 7 + 3) % 256. Because 7 and 256 share no factor, the first 256 bytes hold
    // every value once: i = 0 gives 3 and i = 1 gives 10.
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i) bytes += static_cast<char>((i * 7 + 3) % 256);
    // Bytes 10 to 12 are overwritten with CR, LF, LF, so the size stays the same. The size > 12
    // guard makes sure those three positions exist.
    if (size > 12) bytes.replace(10, 3, "\r\n\n");
    return bytes;
}

// The hosted service's stand-in on 127.0.0.1 with the organiser's upload accounts, and an FTP
// server as the service's FTP host. Pool 42 takes everything; 43 refuses its second chunk, 44
// answers its second chunk with nothing, 45 refuses its second whole file; 46 to 48 answer
// GetFileID without a record, with an ID naming a folder, with a refusal.
class ServiceUploadTest : public ::testing::Test {
protected:
    // Each fixture gets its own temporary folder, so the logs and uploads start empty for every
    // test. entries.kvw is left empty because each pool only needs a path to name.
    void SetUp() override {
        for (const char* dir : {"out", "uploads", "ftp", "outbox"}) QDir().mkpath(folder.Path(dir));
        ASSERT_TRUE(test::WriteAll(folder.Path("entries.kvw"), QByteArray()));
        QJsonArray pools;
        // refusals[n] belongs to pool 42 + n. Index 0 is empty, so pool 42 accepts every request.
        // Each array pairs the number of the request to that action that should be refused with
        // the reply text it gets, as the class comment describes.
        const QJsonObject refusals[] = {
            {},
            {{"httpUploadFileInChunks", QJsonArray{2, "<KVRC=7>Your upload space is full."}}},
            {{"httpUploadFileInChunks", QJsonArray{2, ""}}},
            {{"httpUploadFileAll", QJsonArray{2, "<KVRC=9>That file is refused."}}},
            {{"GetFileID", QJsonArray{1, "<KVRC=0>"}}},
            {{"GetFileID", QJsonArray{1, "../kv_error.txt^{^{^^^^<KVRC=0>"}}},
            {{"GetFileID", QJsonArray{1, "<KVRC=3>Unknown account."}}},
        };
        for (int n = 0; n < 7; ++n)
            pools.append(QJsonObject{{"email", "org@example.com"},
                                     {"template", 1},
                                     {"pool", 42 + n},
                                     {"password", "pool-pw"},
                                     {"user", "organiser"},
                                     {"refuse", refusals[n]},
                                     {"entries", folder.Path("entries.kvw")}});
        ASSERT_TRUE(test::WriteAll(folder.Path("pools.json"), QJsonDocument(pools).toJson()));
        // The service and the FTP server are both pointed at the same "ftp" folder. A file put
        // there by FTP is therefore visible to the service when it is later posted by ID.
        ASSERT_TRUE(service.Start(
            "entry_service_stand_in.py",
            {"--pools", folder.Path("pools.json"), "--outbox", folder.Path("outbox"), "--log",
             folder.Path("service.log"), "--uploads", folder.Path("uploads"), "--ftp-home", folder.Path("ftp")}))
            << service.Error().toStdString();
        ASSERT_TRUE(ftp.Start("ftp_stand_in.py", {"--home", folder.Path("ftp"), "--user", "svc-upload", "--password",
                                                  "svc-secret", "--log", folder.Path("ftp.log")}))
            << ftp.Error().toStdString();
        // These settings are written into the context that net was built from, before any request
        // is made.
        ctx.settings.AccessType = "1";
        ctx.settings.Timeout = "10";
    }

    InternetRequestParams Request(RequestKind kind, const QString& localPath, const QString& mode, int poolId = 42) {
        InternetRequestParams r;
        r.kind = kind;
        r.caption = "Uploading";
        r.transferMode = mode;
        r.localPath = localPath;
        r.chunkSize = 1024;
        r.poolId = poolId;
        r.userName = "organiser";
        r.password = "pool-pw";
        r.serverAddress = service.Url();
        r.serviceFtp = {"127.0.0.1:" + QString::number(ftp.Port()), {}, "svc-upload", "svc-secret"};
        return r;
    }
    QString Out(const QString& name) const { return folder.Path("out/" + name); }
    QString Uploaded(const QString& name) const { return folder.Path("uploads/" + name); }
    // The fields of every request the service received, in order.
    QList<QJsonObject> Requests() const {
        QList<QJsonObject> out;
        for (const QJsonValue& v : test::LoggedRequests(folder.Path("service.log")))
            out << v.toObject()["fields"].toObject();
        return out;
    }
    QStringList Actions() const {
        QStringList actions;
        for (const QJsonObject& f : Requests()) actions << f["Action"].toString();
        return actions;
    }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    Internet net{ctx};
    test::LoopbackServer service;
    test::LoopbackServer ftp;
};

// Mode "C" sends one httpUploadFileInChunks request per phase, and the closing Done carries no
// FileLine (-1). A 1024-byte file therefore needs only Start and Done, and an empty file sends
// Done alone. Mode "A" sends one httpUploadFileAll request whose LineCount equals the number of
// FileLineN fields, so an empty file has a LineCount of 0 and no FileLine1.
TEST_F(ServiceUploadTest, OneFileWholeOrInChunksWithItsPhases) {
    struct Case {
        const char* mode;
        int size;
        QStringList phases;  // one request each (in chunks); empty: one whole-file request
        QList<int> pieces;   // FileLine length of each chunk (-1: none), or of FileLine1, 2, ...
    };
    const Case cases[] = {
        {"C", 2500, {"Start", "In-progress", "In-progress", "Done"}, {1024, 1024, 452, -1}},
        {"C", 1024, {"Start", "Done"}, {1024, -1}},
        {"C", 0, {"Done"}, {-1}},
        {"A", 2500, {}, {1024, 1024, 452}},
        {"A", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.size));
        // Deleting the log makes Requests() return only this case's requests.
        QFile::remove(folder.Path("service.log"));
        const QByteArray bytes = ServiceBinaryBytes(c.size);
        ASSERT_TRUE(test::WriteAll(Out("report.pdf"), bytes));
        InternetRequestParams r = Request(RequestKind::ServiceUpload, Out("report.pdf"), c.mode);
        // Two blanks as the remote name fall back to the local name, report.pdf. The empty-file
        // cases name standings.pdf outright, which also checks that an explicit name is kept.
        r.remoteName = c.size ? "  " : "standings.pdf";  // blank: the local file's own name
        const QString remote = c.size ? "report.pdf" : "standings.pdf";
        EXPECT_EQ(net.CheckReplyCode(net.InternetRequest(r), false), kReplyOk);
        const QList<QJsonObject> requests = Requests();
        for (const QJsonObject& f : requests) {
            EXPECT_EQ(f["Valid"].toString(), "TRUE");
            EXPECT_EQ(f["Version"].toString(), "2002");
            EXPECT_EQ(f["UserName"].toString(), "organiser");
            EXPECT_EQ(f["Password"].toString(), "pool-pw");
            EXPECT_EQ(f["PoolID"].toString(), "42");
            EXPECT_EQ(f["FileName"].toString(), remote);
        }
        if (!c.phases.isEmpty()) {
            ASSERT_EQ(requests.size(), c.phases.size());
            for (qsizetype i = 0; i < requests.size(); ++i) {
                EXPECT_EQ(requests[i]["Action"].toString(), "httpUploadFileInChunks");
                EXPECT_EQ(requests[i]["UploadPhase"].toString(), c.phases[i]) << i;
                EXPECT_EQ(requests[i].contains("FileLine") ? requests[i]["FileLine"].toString().size() : -1,
                          c.pieces[i])
                    << i;
            }
        } else {
            ASSERT_EQ(requests.size(), 1);
            const QJsonObject& f = requests.first();
            EXPECT_EQ(f["Action"].toString(), "httpUploadFileAll");
            EXPECT_EQ(f["LineCount"].toString(), QString::number(c.pieces.size()));
            for (qsizetype i = 0; i < c.pieces.size(); ++i)
                EXPECT_EQ(f["FileLine" + QString::number(i + 1)].toString().size(), c.pieces[i]) << i;
            // Checks that there is no field beyond the counted lines, so LineCount matches
            // exactly.
            EXPECT_FALSE(f.contains("FileLine" + QString::number(c.pieces.size() + 1)));
        }
        // The stored file must match byte for byte, including the CR LF LF at offsets 10 to 12 and
        // every byte value.
        EXPECT_EQ(test::ReadAll(Uploaded(remote)), bytes);
    }
    // No case in the loop may show a box, successful ones included.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Pool 43 answers the second chunk with code 7, and its message is shown below "Error Code:  7".
// Pool 44 answers it with nothing, which gives kReplyFailed and the fixed "Nothing was returned"
// text.
TEST_F(ServiceUploadTest, AFailureMidwayIsReportedAndEndsTheUpload) {
    const struct {
        int poolId;
        int code;
        const char* shown;
    } cases[] = {
        {43, 7, "Error Code:  7\r\n\r\nYour upload space is full."},
        {44, kReplyFailed, "Error: Nothing was returned from the server.  Please try again later."},
    };
    ASSERT_TRUE(test::WriteAll(Out("report.pdf"), ServiceBinaryBytes(2500)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.poolId);
        QFile::remove(folder.Path("service.log"));
        const QByteArray reply =
            net.InternetRequest(Request(RequestKind::ServiceUpload, Out("report.pdf"), "C", c.poolId));
        EXPECT_EQ(net.CheckReplyCode(reply, false), c.code);
        EXPECT_EQ(ui.LastBox().text, c.shown);
        // The second chunk was the last request: nothing was completed.
        QStringList phases;
        for (const QJsonObject& f : Requests()) phases << f["UploadPhase"].toString();
        EXPECT_EQ(phases, QStringList({"Start", "In-progress"}));
        // Done is never sent, so nothing appears under the uploads folder.
        EXPECT_FALSE(QFileInfo::exists(Uploaded("report.pdf")));
    }
}

// The pattern *.htm picks the three .htm files and leaves notes.txt out. Both modes run against
// the same files, and the uploads are deleted after each mode so that the next mode's reads prove
// its own transfer.
TEST_F(ServiceUploadTest, EveryFileOfAPatternAndTheFirstRefusalStopsTheRest) {
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        ASSERT_TRUE(test::WriteAll(Out(name), QByteArray("<p>") + name + "</p>"));
    ASSERT_TRUE(test::WriteAll(Out("notes.txt"), "not matched"));
    for (const char* mode : {"A", "C"}) {
        EXPECT_EQ(
            net.CheckReplyCode(net.InternetRequest(Request(RequestKind::HttpUploadMany, Out("*.htm"), mode)), false),
            kReplyOk)
            << mode;
        for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
            EXPECT_EQ(test::ReadAll(Uploaded(name)), QByteArray("<p>") + name + "</p>") << mode;
            QFile::remove(Uploaded(name));
        }
        EXPECT_FALSE(QFileInfo::exists(Uploaded("notes.txt")));
    }
    QFile::remove(folder.Path("service.log"));
    // Pool 45 refuses its second whole-file request. The refusal code comes back from the call,
    // and the service's message is shown in the box.
    const QByteArray reply = net.InternetRequest(Request(RequestKind::HttpUploadMany, Out("*.htm"), "A", 45));
    EXPECT_EQ(net.CheckReplyCode(reply, false), 9);
    EXPECT_EQ(ui.LastBox().text, "Error Code:  9\r\n\r\nThat file is refused.");
    QStringList names;
    for (const QJsonObject& f : Requests()) names << f["FileName"].toString();
    // The log holds exactly a.htm and then b.htm: after the refusal, c.htm is never requested.
    EXPECT_EQ(names, QStringList({"a.htm", "b.htm"}));
    EXPECT_TRUE(QFileInfo::exists(Uploaded("a.htm")));  // files already sent stay
    EXPECT_FALSE(QFileInfo::exists(Uploaded("c.htm")));
}

// In both modes the upload is two service requests, GetFileID and then PostFileID, with the file
// itself going over FTP in between. The bytes must arrive under the remote name given, not under
// the local name.
TEST_F(ServiceUploadTest, PostFileToServiceGetsAnIdPutsTheFileByFtpAndPostsIt) {
    const QByteArray bytes = ServiceBinaryBytes(2500);
    ASSERT_TRUE(test::WriteAll(Out("tourney.kvr"), bytes));
    for (const char* mode : {"C", "A"}) {
        SCOPED_TRACE(mode);
        QFile::remove(folder.Path("service.log"));
        InternetRequestParams r = Request(RequestKind::ServicePostFile, Out("tourney.kvr"), mode);
        r.remoteName = "pool.kvr";
        EXPECT_EQ(net.CheckReplyCode(net.InternetRequest(r), false), kReplyOk);
        EXPECT_EQ(Actions(), QStringList({"GetFileID", "PostFileID"}));
        const QJsonObject post = Requests().last();
        EXPECT_EQ(post["FileName"].toString(), "pool.kvr");
        // The post names the FTP temporary file as well as the final name, and only the "kvup"
        // start of that temporary name is checked.
        EXPECT_TRUE(post["TempFileName"].toString().startsWith("kvup"));
        EXPECT_EQ(test::ReadAll(Uploaded("pool.kvr")), bytes);
        QFile::remove(Uploaded("pool.kvr"));
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Every failure below stops after GetFileID and leaves the uploads folder empty. Pool 46 gets a
// reply with no record, 47 gets an ID of "../kv_error.txt", 48 gets refusal code 3, and the last
// case uses pool 42 with a wrong FTP password.
TEST_F(ServiceUploadTest, PostFileToServiceFailures) {
    ASSERT_TRUE(test::WriteAll(Out("tourney.kvr"), "pool"));
    const struct {
        const char* what;
        int poolId;
        const char* ftpPassword;
        int code;
        const char* shownStart;
        QStringList actions;
    } cases[] = {
        {"no record",
         46,
         "svc-secret",
         kReplyLocalError,
         "Error Code:  9996\r\n\r\nUnable to retrieve a file ID.  Please try again later.",
         {"GetFileID"}},
        {"ID naming a folder",
         47,
         "svc-secret",
         kReplyLocalError,
         "Error Code:  9996\r\n\r\nThe entry service sent a file ID that is not a plain file name.",
         {"GetFileID"}},
        {"refused", 48, "svc-secret", 3, "Error Code:  3\r\n\r\nUnknown account.", {"GetFileID"}},
        {"FTP login refused",
         42,
         "wrong",
         kReplyFailed,
         "Error: The FTP server refused the user name or password.",
         {"GetFileID"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.Path("service.log"));
        InternetRequestParams r = Request(RequestKind::ServicePostFile, Out("tourney.kvr"), "A", c.poolId);
        // Only the FTP-login case changes the password. The other cases keep the correct one, so
        // their failure comes from the service's reply alone.
        r.serviceFtp.password = c.ftpPassword;
        EXPECT_EQ(net.CheckReplyCode(net.InternetRequest(r), false), c.code);
        EXPECT_TRUE(ui.LastBox().text.startsWith(c.shownStart)) << ui.LastBox().text.toStdString();
        // No failure text may contain the correct FTP password, not even when the FTP login fails.
        EXPECT_FALSE(ui.LastBox().text.contains("svc-secret"));
        EXPECT_EQ(Actions(), c.actions);
        EXPECT_TRUE(QDir(folder.Path("uploads")).isEmpty());
    }
    // The ID naming a folder put nothing beside the service's FTP folder.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("kv_error.txt")));
}

// Each case must fail with local error 9996 before sending anything. The box text names the
// setting that is missing or wrong.
TEST_F(ServiceUploadTest, MissingSettingsSendNothing) {
    ASSERT_TRUE(test::WriteAll(Out("report.pdf"), "x"));
    // The download address is set to the live service. If a missing service address fell back to
    // it, requests would appear in the log and the check at the end would fail.
    ctx.settings.DownloadServerAddress = service.Url();  // never taken for the service's uploads
    const struct {
        RequestKind kind;
        bool noAddress;
        FtpTarget login;
        const char* shown;
    } cases[] = {
        {RequestKind::ServiceUpload, true, {}, "the preference \"Entry Service Address\""},
        {RequestKind::HttpUploadMany, true, {}, "the preference \"Entry Service Address\""},
        {RequestKind::ServicePostFile, true, {}, "the preference \"Entry Service Address\""},
        {RequestKind::ServicePostFile, false, {"", {}, "svc-upload", "svc-secret"}, "\"Entry Service FTP Host\""},
        {RequestKind::ServicePostFile, false, {"127.0.0.1", {}, "", "svc-secret"}, "\"Entry Service FTP User\""},
        {RequestKind::ServicePostFile, false, {"127.0.0.1", {}, "svc-upload", ""}, "the password kept for them"},
        {RequestKind::ServicePostFile, false, {"127.0.0.1/x", {}, "svc-upload", "pw"}, "is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        InternetRequestParams r = Request(c.kind, Out("*.pdf"), "A");
        if (c.noAddress) r.serverAddress.clear();
        if (c.kind == RequestKind::ServicePostFile && !c.noAddress) r.serviceFtp = c.login;
        EXPECT_EQ(net.CheckReplyCode(net.InternetRequest(r), false), kReplyLocalError);
        EXPECT_TRUE(ui.LastBox().text.startsWith("Error Code:  9996\r\n\r\n"));
        EXPECT_TRUE(ui.LastBox().text.contains(c.shown)) << ui.LastBox().text.toStdString();
    }
    // The log is read only after all cases: none of the seven may reach the service.
    EXPECT_TRUE(Requests().isEmpty());
}

// The secret store holds a password keyed by the host "ftp.example.org:2121" and the user
// "uploader".
TEST(ServiceFtpLogin, FromTheSettingsAndTheSecretStore) {
    test::TempFolder folder;
    SecretStore secrets(folder.Path("secrets.ini"));
    ASSERT_TRUE(secrets.Set(kFtpSecret, {"ftp.example.org:2121", "uploader"}, "kept-pw"));
    const struct {
        const char* address;
        const char* host;
        const char* user;
        FtpTarget login;
    } cases[] = {
        // First installed: the service's host and the first-installed login.
        {"https://entries.example.org/kv",
         "",
         kServiceFtpDefaultUser,
         {"entries.example.org", {}, kServiceFtpDefaultUser, kServiceFtpDefaultPassword}},
        {"http://[::1]:8080", "", "me", {"[::1]", {}, "me", kServiceFtpDefaultPassword}},
        {"https://entries.example.org",
         "ftp.example.org:2121",
         "uploader",
         {"ftp.example.org:2121", {}, "uploader", "kept-pw"}},
        {"", "", kServiceFtpDefaultUser, {}},         // no host to be had
        {"https://entries.example.org", "", "", {}},  // no user
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EntryServiceSettings settings;
        settings.Address = c.address;
        settings.FtpHost = c.host;
        settings.FtpUser = c.user;
        // Only the host, user name and password are compared. The second member of FtpTarget is
        // left out of the check.
        const FtpTarget login = ServiceFtpLogin(settings, secrets);
        EXPECT_EQ(login.host, c.login.host);
        EXPECT_EQ(login.userName, c.login.userName);
        EXPECT_EQ(login.password, c.login.password);
    }
}

}  // namespace
}  // namespace kv
