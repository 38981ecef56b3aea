#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "web/Internet.h"
#include "web/Upload.h"

namespace kv {
namespace {

// Bytes that an ASCII transfer would change: every byte value, and line ends of every kind.
QByteArray BinaryBytes(int size) {
    // The fixed opening already holds CR LF pairs and bytes above 127, before any counting bytes
    // follow.
    QByteArray bytes = "%PDF-1.4\r\n%\xe2\xe3\xcf\xd3\r\n";
    // One byte is added per pass, so the loop stops exactly at size. For 2500 the 17-byte opening
    // is followed by 2483 counting bytes, so every value from 0 to 255 appears at least nine
    // times.
    for (int i = 0; bytes.size() < size; ++i) bytes += static_cast<char>(i % 256);
    // This only trims when size is smaller than the opening, since the loop never overshoots.
    bytes.resize(size);
    // Bytes 100 to 102 become CR LF LF, so a lone LF sits beside a CR LF pair. Any line-end
    // conversion would change the file's length or content.
    bytes.replace(100, 3, "\r\n\n");
    return bytes;
}

// The pool's FTP settings pointing at a pyftpdlib server on 127.0.0.1, with a log of its
// connections and stored files.
class UploadTest : public ::testing::Test {
protected:
    // The remote folders "site" and "scripts" set below must already exist on the server;
    // ServerFailuresAreShown shows that a missing remote folder makes the upload fail.
    void SetUp() override {
        QDir().mkpath(folder.Path("home/site"));
        QDir().mkpath(folder.Path("home/scripts"));
        QDir().mkpath(folder.Path("out"));
        // The user and password given to the server must match f.User and f.Password below, and
        // ServerLog reads ftp.log.
        ASSERT_TRUE(server.Start("ftp_stand_in.py", {"--home", folder.Path("home"), "--user", "organiser",
                                                     "--password", "ftp-secret", "--log", folder.Path("ftp.log")}))
            << server.Error().toStdString();
        FtpSettingsFields& f = ctx.pool.Setup.FtpSettings;
        // The host carries the port after a colon because the server's port is only known once it
        // has started.
        f.Host.Set("127.0.0.1:" + QString::number(server.Port()));
        f.User.Set("organiser");
        f.Password.Set("ftp-secret");
        f.RemoteDirectory.Set("site");
        f.RemoteScriptDirectory.Set("scripts");
        f.UploadMode.Set("C");
        // 1024 is smaller than the 2500-byte file of FilesArriveByteForByteInEveryMode, so that
        // file does not fit in one chunk of this size.
        f.ChunkSize = 1024;
        f.Action = 2;
        // Every flag starts at Y, so each case of AppliesToFlagsAndTheQuestion changes one flag
        // and restores it afterwards.
        for (FixedText<1>* flag : {&f.ApplyWebReports, &f.ApplyPdf, &f.ApplyExport, &f.ApplyDeployViaWeb, &f.ApplyWebSite})
            flag->Set("Y");
        ctx.settings.AccessType = "1";
        ctx.settings.Timeout = "10";
        // The trailing blanks are absent from the question text checked later, so the title is
        // trimmed before it is shown.
        ctx.report.ReportTitle = "Current Standings   ";
    }
    QString Out(const QString& name) const { return folder.Path("out/" + name); }
    QStringList ServerLog() const {
        // The home folder prefix is cut from each line, so entries read "STOR site/a.htm" whatever
        // the temporary folder's path.
        QStringList lines = QString::fromUtf8(test::ReadAll(folder.Path("ftp.log"))).split('\n', Qt::SkipEmptyParts);
        for (QString& l : lines) l.replace(folder.Path("home") + "/", "");
        return lines;
    }

    // Members are destroyed in reverse order, so the server stops before the folder holding its
    // home and log is removed. ctx is built after ui, and net after ctx, which they take.
    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    Internet net{ctx};
    test::LoopbackServer server;
};

TEST_F(UploadTest, AppliesToFlagsAndTheQuestion) {
    // The spec is a wildcard matched in the out folder, and this file is its only match.
    ASSERT_TRUE(test::WriteAll(Out("currentstandings.htm"), "<html></html>"));
    ctx.report.UploadFileSpec = Out("currentstandings*.htm");
    FtpSettingsFields& f = ctx.pool.Setup.FtpSettings;
    // Fields: action sets FtpSettings.Action, choice sets OutputChoice and siteRun sets SiteRun.
    // The case's flag is set to flagValue, and answer is queued for the question.
    struct Case {
        int action;
        int choice;
        int siteRun;
        FixedText<1>* flag;
        const char* flagValue;
        int answer;  // 0: no question expected
        bool uploaded;
    } cases[] = {
        {0, 1, 0, &f.ApplyWebReports, "Y", 0, false},
        {2, 1, 0, &f.ApplyWebReports, "N", 0, false},  // the caller shows the local page
        {2, 4, 0, &f.ApplyWebReports, "Y", 0, true},
        {2, 2, 0, &f.ApplyExport, "N", 0, false},
        {2, 7, 0, &f.ApplyPdf, "N", 0, false},
        {2, 3, 0, &f.ApplyWebReports, "Y", 0, false},  // mail output is never uploaded
        {1, 1, 0, &f.ApplyWebReports, "Y", MsgNo, false},
        {1, 1, 0, &f.ApplyWebReports, "Y", MsgYes, true},
        {1, 2, -1, &f.ApplyWebSite, "N", 0, false},  // while the site is built its flag counts
    };
    // Reading the table: action 0 never asks or uploads. Action 2 uploads without asking only for
    // choice 4 with its flag Y, and does nothing for choices 1, 2 and 7 with their flags N, or for
    // choice 3. Action 1 asks, and only Yes uploads. With SiteRun -1, choice 2 follows
    // ApplyWebSite.
    for (const Case& c : cases) {
        f.Action = static_cast<int16_t>(c.action);
        c.flag->Set(c.flagValue);
        ctx.report.OutputChoice = c.choice;
        ctx.report.SiteRun = c.siteRun;
        if (c.answer) ui.QueueAnswer(c.answer);
        // The count is taken before the call, so a question shows up as exactly one new box.
        const qsizetype boxes = ui.Boxes().size();
        EXPECT_EQ(OfferFtpUpload(ctx, net), c.uploaded) << c.action << " " << c.choice;
        if (c.answer) {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1);
            EXPECT_EQ(ui.LastBox().title, "FTP Upload");
            EXPECT_EQ(ui.LastBox().text,
                      "The report has been created.  Would you like to FTP upload the Current Standings report?");
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes) << c.action << " " << c.choice;
        }
        // The flag is restored to Y so the next case starts with every flag on again.
        c.flag->Set("Y");
    }
    // Both uploading cases stored the same file; the later one overwrote the earlier one with
    // identical bytes.
    EXPECT_EQ(test::ReadAll(folder.Path("home/site/currentstandings.htm")), "<html></html>");
}

TEST_F(UploadTest, TheServerScriptGoesWithoutAQuestionToItsFolder) {
    ASSERT_TRUE(test::WriteAll(Out("kventry.pl"), "#!/usr/bin/perl\r\nprint 1;\r\n"));
    ASSERT_TRUE(test::WriteAll(Out("tournamententry.htm"), "<html>entry</html>"));
    // Action 1 would ask for an ordinary report, but choice 100 uploads with no box at all.
    ctx.pool.Setup.FtpSettings.Action = 1;
    // Choice 100 goes to RemoteScriptDirectory ("scripts") rather than RemoteDirectory.
    ctx.report.OutputChoice = 100;
    ctx.report.UploadFileSpec = Out("kventry.pl");
    EXPECT_TRUE(OfferFtpUpload(ctx, net));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // The script's CR LF line ends arrive unchanged in mode "C".
    EXPECT_EQ(test::ReadAll(folder.Path("home/scripts/kventry.pl")), "#!/usr/bin/perl\r\nprint 1;\r\n");
    // The entry page asks in its own words and goes to the report folder.
    ctx.report.OutputChoice = 99;
    ctx.report.ReportTitle = "Tournament Entry";
    ctx.report.UploadFileSpec = Out("tournamententry.htm");
    ui.QueueAnswer(MsgYes);
    EXPECT_TRUE(OfferFtpUpload(ctx, net));
    EXPECT_EQ(ui.LastBox().text,
              "The entry page has been created.  Would you like to FTP upload the Tournament Entry entry page?");
    EXPECT_TRUE(QFileInfo::exists(folder.Path("home/site/tournamententry.htm")));
}

TEST_F(UploadTest, FilesArriveByteForByteInEveryMode) {
    const QByteArray pdf = BinaryBytes(2500);
    ASSERT_TRUE(test::WriteAll(Out("report.pdf"), pdf));
    ASSERT_TRUE(test::WriteAll(Out("empty.htm"), QByteArray()));
    // Both modes must reproduce BinaryBytes exactly, so neither may alter line ends or high bytes.
    for (const char* mode : {"C", "A"}) {
        ctx.pool.Setup.FtpSettings.UploadMode.Set(mode);
        EXPECT_TRUE(FtpUpload(ctx, net, Out("report.pdf"), "Uploading Standings", "site")) << mode;
        EXPECT_EQ(test::ReadAll(folder.Path("home/site/report.pdf")), pdf) << mode;
        // The stored copy is removed so the second mode cannot pass on the first mode's file.
        QFile::remove(folder.Path("home/site/report.pdf"));
    }
    // An empty remote folder is the account's starting folder; an empty file arrives empty.
    EXPECT_TRUE(FtpUpload(ctx, net, Out("empty.htm"), "Uploading", ""));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("home/empty.htm")));
    EXPECT_EQ(QFileInfo(folder.Path("home/empty.htm")).size(), 0);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// One file under a name of its own (kind 4); without a name it keeps its file's.
TEST_F(UploadTest, OneFileRequest) {
    ASSERT_TRUE(test::WriteAll(Out("entry.htm"), "<html>e</html>"));
    // A request is built by hand without FtpUpload: page carries the remote folder, and remoteName
    // renames the stored file.
    InternetRequestParams r;
    r.kind = RequestKind::FtpUploadFile;
    r.page = "site";
    r.transferMode = "C";
    r.chunkSize = 1024;
    r.localPath = Out("entry.htm");
    r.remoteName = "tournamententry.htm";
    r.userName = "organiser";
    r.password = "ftp-secret";
    r.host = ctx.pool.Setup.FtpSettings.Host.Trimmed();
    EXPECT_EQ(ParseReplyCode(net.InternetRequest(r), false), kReplyOk);
    // With no remote name, the local file's own name is used on the server.
    r.remoteName.clear();
    EXPECT_EQ(ParseReplyCode(net.InternetRequest(r), false), kReplyOk);
    // Each InternetRequest opens its own connection, hence two CONNECT lines; FtpUpload of a
    // wildcard uses one.
    EXPECT_EQ(ServerLog(), QStringList({"CONNECT", "STOR site/tournamententry.htm", "CONNECT", "STOR site/entry.htm"}));
    EXPECT_EQ(test::ReadAll(folder.Path("home/site/tournamententry.htm")), "<html>e</html>");
}

TEST_F(UploadTest, ManyFilesShareOneConnectionAndStopAtTheFirstFailure) {
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) ASSERT_TRUE(test::WriteAll(Out(name), name));
    // The three matches go over one connection, in name order.
    ASSERT_TRUE(FtpUpload(ctx, net, Out("*.htm"), "Uploading Site", "site"));
    EXPECT_EQ(ServerLog(), QStringList({"CONNECT", "STOR site/a.htm", "STOR site/b.htm", "STOR site/c.htm"}));
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        EXPECT_EQ(test::ReadAll(folder.Path("home/site/") + name), name);

    // The second file cannot be stored (a folder holds its name): the third is not sent.
    QFile::remove(folder.Path("ftp.log"));
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) QFile::remove(folder.Path("home/site/") + name);
    // A folder named b.htm makes the server refuse to store that file.
    QDir().mkpath(folder.Path("home/site/b.htm"));
    EXPECT_FALSE(FtpUpload(ctx, net, Out("*.htm"), "Uploading Site", "site"));
    // Only a.htm is logged: the refused b.htm stored nothing, and c.htm was never tried.
    EXPECT_EQ(ServerLog(), QStringList({"CONNECT", "STOR site/a.htm"}));
    EXPECT_FALSE(QFileInfo::exists(folder.Path("home/site/c.htm")));
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error: Error encountered trying to FTP put file on the server."));
}

// A paged report's pages go with the Jump To script they load, and nothing else of the folder.
TEST_F(UploadTest, AReportsPagesGoWithTheScriptTheyLoad) {
    for (const char* name : {"playerlisting.htm", "playerlisting2.htm", "playerlistingjump.js",
                             "playerlistingpages.htm", "currentstandingsjump.js", "notes.js"})
        ASSERT_TRUE(test::WriteAll(Out(name), name));
    // The two patterns are separated by ';'. The uploads come in name order across both patterns,
    // and "playerlisting*.htm" also catches playerlistingpages.htm. currentstandingsjump.js and
    // notes.js match neither pattern.
    ASSERT_TRUE(FtpUpload(ctx, net, Out("playerlisting*.htm;playerlistingjump.js"), "Uploading", "site"));
    EXPECT_EQ(ServerLog(), QStringList({"CONNECT", "STOR site/playerlisting.htm", "STOR site/playerlisting2.htm",
                                        "STOR site/playerlistingjump.js", "STOR site/playerlistingpages.htm"}));
    EXPECT_EQ(test::ReadAll(folder.Path("home/site/playerlistingjump.js")), "playerlistingjump.js");
}

TEST_F(UploadTest, SettingsAndLocalFilesAreCheckedFirst) {
    ASSERT_TRUE(test::WriteAll(Out("p.htm"), "p"));
    FtpSettingsFields& f = ctx.pool.Setup.FtpSettings;
    const QString hint = "\r\n\r\nPlease to to the FTP Manager and enter your FTP connection information.";
    // The field types differ in width, so Host and User/Password need separate pointer types;
    // exactly one pointer is set in each case.
    struct Case {
        FixedText<100>* host;
        FixedText<50>* text;
        QString expected;
    } cases[] = {
        {&f.Host, nullptr, "FTP Host Name has not been configured." + hint},
        {nullptr, &f.User, "FTP User Name has not been configured." + hint},
        {nullptr, &f.Password, "FTP Password has not been configured." + hint},
    };
    ctx.report.OutputChoice = 1;
    ctx.report.UploadFileSpec = Out("p.htm");
    for (const Case& c : cases) {
        // The current values are saved so the field blanked in this case can be restored before
        // the next case.
        const QString host = f.Host.Trimmed(), user = f.User.Trimmed(), password = f.Password.Trimmed();
        // Blanks alone count as not configured, because the fields are checked trimmed.
        if (c.host) c.host->Set("  ");
        if (c.text) c.text->Set(" ");
        EXPECT_FALSE(OfferFtpUpload(ctx, net));
        ASSERT_GE(ui.BoxTexts().size(), 2);
        // Each failure shows two boxes: the specific reason, then the general notice.
        EXPECT_EQ(ui.BoxTexts().mid(ui.BoxTexts().size() - 2),
                  QStringList({c.expected, "Your FTP file upload did not complete successfully."}));
        f.Host.Set(host);
        f.User.Set(user);
        f.Password.Set(password);
    }
    // A wildcard with no local match fails before any connection is made.
    EXPECT_FALSE(FtpUpload(ctx, net, Out("none*.htm"), "Uploading", "site"));
    EXPECT_EQ(ui.BoxTexts().last(), "Local file or folder does not exist.\r\n\r\n" + Out("none*.htm"));
    // An empty log means no case above reached the server, so settings and local files are checked
    // before connecting.
    EXPECT_TRUE(ServerLog().isEmpty());
}

TEST_F(UploadTest, ServerFailuresAreShown) {
    ASSERT_TRUE(test::WriteAll(Out("p.htm"), "p"));
    struct Case {
        const char* folder;
        const char* password;
        const char* host;
        const char* starts;
    } cases[] = {
        {"no/such", "ftp-secret", nullptr,
         "Error: Remote location (FTP Site) not found.  Check the spelling of the remote location."},
        {"site", "wrong", nullptr, "Error: The FTP server refused the user name or password."},
        {"site", "ftp-secret", "127.0.0.1/evil?x", "Error Code:  9996"},
    };
    // The host is saved so that cases with a null host use the fixture's working server.
    const QString host = ctx.pool.Setup.FtpSettings.Host.Trimmed();
    for (const Case& c : cases) {
        ctx.pool.Setup.FtpSettings.Password.Set(c.password);
        // The third case's host holds '/' and '?', and the shown text must begin with that error
        // code.
        ctx.pool.Setup.FtpSettings.Host.Set(c.host ? QString(c.host) : host);
        EXPECT_FALSE(FtpUpload(ctx, net, Out("p.htm"), "Uploading", c.folder)) << c.folder;
        EXPECT_TRUE(ui.LastBox().text.startsWith(c.starts)) << ui.LastBox().text.toStdString();
        // The password is never part of what is shown.
        EXPECT_FALSE(ui.LastBox().text.contains("ftp-secret"));
    }
    // The failed remote folder is not created on the server.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("home/no")));
}

}  // namespace
}  // namespace kv
