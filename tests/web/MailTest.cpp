/*
 * Tests of MailSender that check what it hands to the mail program or the desktop for each mode,
 * and what it refuses. SetUp builds a three-player pool whose players all have route-mail flags of
 * "Y". The second player's address carries a query and is expected to be left out, and the tourney
 * name has trailing spaces. The tools folder found through KV_REMOTE_DIR holds a script, and the
 * FakeComposer records the composer's arguments. Each test changes the pool or settings, calls
 * SendMail or DeployByEmail, then reads the composer's arguments, LastAttachments, MailFailed and
 * the boxes, warnings and opened targets that FakeUserInterface kept. The hooks member replaces
 * PDF writing, the entry address, running the composer and the deploy-method window where a test
 * needs that.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FakeComposer.h"
#include "FakeUserInterface.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/EntryPage.h"
#include "core/PoolImage.h"
#include "core/ReportLayoutEdits.h"
#include "platform/ProgramRun.h"
#include "web/Mail.h"

namespace kv {
namespace {

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob", "Cy"});
        // The NORMAL mode attaches a copy named after this path's file name, "office.kv".
        ctx.pool.PoolPath = folder.Path("office.kv");
        ctx.pool.Setup.RouteUsing = 1;
        // The second address holds '?' and '=', which could change a link; the tests expect it to
        // be refused and named in a message box.
        const char* addresses[] = {"ann@example.com", "bob?cc=x@example.com", "cy@example.org"};
        for (int row = 1; row <= 3; ++row) {
            ctx.pool.Players.PlayerInfo1[row].Set(addresses[row - 1]);
            ctx.pool.Players.RouteMail[row].Set("Y");
        }
        // The trailing spaces are expected to be trimmed from every subject built from this name.
        ctx.pool.Setup.TourneyName.Set("Spring Pool   ");
        ctx.settings.MailType = "2";
        ctx.settings.AttachWarning = "Y";
        QDir().mkpath(folder.Path("tools"));
        // DeploymentByMailRefusals removes this file to get the "setup file could not be found"
        // refusal.
        test::WriteAll(folder.Path("tools/kvremote"), "#!/bin/sh\necho remote\n");
        // The environment is shared by the whole test process, so TearDown removes the variable
        // again.
        qputenv("KV_REMOTE_DIR", folder.Path("tools").toLocal8Bit());
    }
    void TearDown() override { qunsetenv("KV_REMOTE_DIR"); }

    // Lists the names of the last send's attachments in their order, for comparison with a whole
    // expected list.
    QStringList AttachedNames() const {
        QStringList names;
        for (const MailAttachment& a : mail.LastAttachments()) names << a.name;
        return names;
    }

    // Members are initialised in declaration order, so folder and ui must come before the composer
    // and context that use them.
    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    test::FakeComposer composer{folder.Path("composer")};
    MailSender mail{ctx};
};

// The first send with mail type "0" shows the NOMAIL warning. With MailWarning "N" the second send
// shows none, so the count stays 1, and neither send runs the composer or opens a target.
TEST_F(MailTest, MailTypeNoneComposesNothing) {
    ctx.settings.MailType = "0";
    mail.SendMail("NORMAL", {});
    EXPECT_EQ(ui.warningsShown, QStringList({"NOMAIL"}));
    ctx.settings.MailWarning = "N";
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(ui.warningsShown.size(), 1);
    EXPECT_TRUE(composer.Arguments().isEmpty());
    EXPECT_TRUE(ui.openedTargets.isEmpty());
}

// What each mode hands to the mail program: the arguments after --utf8 and the attached names.
TEST_F(MailTest, ComposerArgumentsByMode) {
    const QString recipients = "ann@example.com|cy@example.org";
    struct Case {
        const char* mode;
        const char* address;
        QString expected;  // arguments joined with "|"; <F> stands for the message folder
        QStringList attached;
    } cases[] = {
        {"GENERAL", "", "--utf8|--subject|Spring Pool|" + recipients, {}},
        {"PLAYER", " dee@example.net ", "--utf8|dee@example.net", {}},
        {"NORMAL", "", "--utf8|--attach|<F>/office.kv", {"office.kv"}},
    };
    for (const Case& c : cases) {
        composer.Clear();
        mail.SendMail(c.mode, c.address);
        EXPECT_EQ(mail.MailFailed, "N") << c.mode;
        // The copy's folder is only known after the send, so <F> is replaced with the folder of
        // the first attachment.
        QString expected = c.expected;
        if (!mail.LastAttachments().isEmpty())
            expected.replace("<F>", QFileInfo(mail.LastAttachments().first().path).absolutePath());
        EXPECT_EQ(composer.Arguments().join('|'), expected) << c.mode;
        EXPECT_EQ(AttachedNames(), c.attached) << c.mode;
    }
    // The address that would change a link was left out, with a message each time it came up.
    EXPECT_EQ(ui.BoxTexts().count(
                  "The following E-mail addresses are not valid and were left out of the message:\n\nbob?cc=x@example.com"),
              1);
}

// RouteUsing 4 gives no recipients: the composer gets only the subject, and mail type "1" opens a
// bare "mailto:" link.
TEST_F(MailTest, RouteUsingFourHasNoRecipients) {
    ctx.pool.Setup.RouteUsing = 4;
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(composer.Arguments(), QStringList({"--utf8", "--subject", "Spring Pool"}));
    ctx.settings.MailType = "1";
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(ui.openedTargets, QStringList({"mailto:"}));
}

// With mail type "1" nothing goes to the composer and the desktop opens mailto links. The '+' in
// the third address must be percent-encoded as %2B in the link.
TEST_F(MailTest, MailtoLinkCarriesCheckedAddressesOnly) {
    ctx.settings.MailType = "1";
    ctx.pool.Players.PlayerInfo1[3].Set("c+y@example.org");
    // NORMAL opens a bare link and shows the NORMALATTACH warning, because the pool copy cannot
    // ride in a link.
    mail.SendMail("NORMAL", {});  // no recipients; the pool copy to attach by hand
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(ui.openedTargets, QStringList({"mailto:", "mailto:ann@example.com,c%2By@example.org"}));
    EXPECT_EQ(ui.warningsShown, QStringList({"NORMALATTACH"}));
    EXPECT_TRUE(ui.BoxTexts().last().endsWith("bob?cc=x@example.com"));
    EXPECT_TRUE(composer.Arguments().isEmpty());
    // A player's address that is not plain sends nothing.
    mail.SendMail("PLAYER", "ann@example.com&bcc=eve@example.com");
    EXPECT_EQ(ui.BoxTexts().last(),
              "The E-mail address ann@example.com&bcc=eve@example.com is not valid, so no message was sent.");
    EXPECT_EQ(ui.openedTargets.size(), 2);
    // The attach warning follows its preference.
    ctx.settings.AttachWarning = "N";
    mail.SendMail("NORMAL", {});
    // With AttachWarning "N" the second NORMAL send adds no warning.
    EXPECT_EQ(ui.warningsShown.size(), 1);
}

// The attached copy must read back as a pool without either password but with the players'
// addresses. Writing it must leave the open pool's password and path untouched, and the private
// folder must carry owner-only permissions.
TEST_F(MailTest, ThePoolCopyCarriesNoPassword) {
    ctx.pool.Setup.FtpSettings.Password.Set("ftp-secret");
    ctx.pool.Setup.ServicePassword.Set("svc-secret");
    mail.SendMail("NORMAL", {});
    ASSERT_EQ(mail.LastAttachments().size(), 1);
    const QByteArray copy = test::ReadAll(mail.LastAttachments().first().path);
    EXPECT_FALSE(copy.contains("ftp-secret"));
    EXPECT_FALSE(copy.contains("svc-secret"));
    Pool read;
    ASSERT_TRUE(ReadPoolImage(copy, read).Ok());
    EXPECT_TRUE(read.Setup.FtpSettings.Password.Trimmed().isEmpty());
    EXPECT_EQ(read.Players.PlayerCount, 3);
    // The pool mailed as a pool file is the organiser's, players' addresses and all.
    EXPECT_EQ(read.Players.PlayerInfo1[1].Trimmed(), "ann@example.com");
    // The open pool keeps its passwords and its path.
    EXPECT_EQ(ctx.pool.Setup.FtpSettings.Password.Trimmed(), "ftp-secret");
    EXPECT_EQ(ctx.pool.PoolPath, folder.Path("office.kv"));
    // The private folder is the owner's alone.
    EXPECT_EQ(QFileInfo(mail.PrivateFolder()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Row 2's route flag is "N", so only rows 1 and 3 are expected as the last two arguments. Method
// "A" attaches the installer script and the pool copy, "L" the copy plus a download link in the
// body, and "W" the entry page from the web folder. The download address ends in '/' and the
// expected link shows no doubled slash.
TEST_F(MailTest, DeploymentByMailAttachesByMethod) {
    ctx.pool.Players.RouteMail[2].Set("N");
    ctx.settings.DownloadServerAddress = "https://dl.example.com/";
    QDir().mkpath(folder.Path("web"));
    test::WriteAll(folder.Path("web/tournamententry.html"), "<html>entry</html>");
    ctx.pool.Setup.WebFolder.Set(folder.Path("web"));
    ctx.pool.Report.HtmlExtension.Set(".html");
    ctx.pool.Setup.WebDeployMethod.Set("A");
    struct Case {
        const char* method;
        QStringList attached;
        const char* bodyHas;
    } cases[] = {
        {"A", {"kvremote", "tourney.kvr"}, ""},
        {"L", {"tourney.kvr"}, "download the remote software:\r\n\r\nhttps://dl.example.com/download/kv2002/kvrsetup.exe"},
        {"W", {"tournamententry.html"}, ""},
    };
    // No report of the players' program shows the players' addresses.
    for (const auto& [report, column] : PlayerFieldColumns(1))
        ctx.pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)]
            .Position[static_cast<std::size_t>(column - 1)] = 0;
    for (const Case& c : cases) {
        composer.Clear();
        ctx.pool.Setup.EmailDeployMethod.Set(c.method);
        mail.SendMail("WIZARD", {});
        EXPECT_EQ(mail.MailFailed, "N") << c.method;
        EXPECT_EQ(AttachedNames(), c.attached) << c.method;
        for (const MailAttachment& a : mail.LastAttachments()) {
            if (a.name != "tourney.kvr") continue;
            const QByteArray copy = test::ReadAll(a.path);
            EXPECT_TRUE(copy.contains("Bob")) << c.method;
            EXPECT_FALSE(copy.contains("ann@example.com")) << c.method;
        }
        // Arguments [1] and [2] are the subject pair and [4] is the body, and every attachment's
        // path must appear among the arguments.
        const QStringList args = composer.Arguments();
        EXPECT_EQ(args.mid(1, 2), QStringList({"--subject", "Korvalt Pro Remote"})) << c.method;
        ASSERT_GE(args.size(), 5);
        EXPECT_TRUE(args[4].startsWith("Enter your message here.\r\n\r\n")) << c.method;
        EXPECT_TRUE(args[4].contains(c.bodyHas)) << c.method;
        EXPECT_EQ(args.mid(args.size() - 2), QStringList({"ann@example.com", "cy@example.org"})) << c.method;
        for (const MailAttachment& a : mail.LastAttachments()) EXPECT_TRUE(args.contains(a.path)) << c.method;
    }
    // After the loop the last case, "W", ran, so the first attachment is the entry page, copied
    // byte for byte.
    EXPECT_EQ(test::ReadAll(mail.LastAttachments().first().path), "<html>entry</html>");
}

// The simple web method mails the hosted entry page's address, nothing attached.
TEST_F(MailTest, DeploymentByTheHostedEntryPageSendsItsAddress) {
    // Only rows 1 and 3 receive the message.
    ctx.pool.Players.RouteMail[2].Set("N");
    ctx.pool.Setup.EmailDeployMethod.Set("W");
    ctx.pool.Setup.WebDeployMethod.Set("S");
    ctx.pool.Setup.SendToEmail.Set("pat@example.com");
    ctx.pool.Setup.PoolID = 42;
    ctx.pool.Setup.PlayerCopy.Set("Y");
    ctx.pool.Setup.ReceiptMode.Set("F");
    ctx.pool.Template.EntryPageWhole = "https://entry.example.com/enter.asp";
    const EntryServiceSettings service;
    // The address comes from PoolEntryUrl. In the expected body the '@' of the Send-To address is
    // encoded as %40, and the pool's ID and flags follow as query fields.
    mail.hooks.entryAddress = [&] { return PoolEntryUrl(ctx.pool, service); };
    mail.SendMail("WIZARD", {});
    EXPECT_EQ(mail.MailFailed, "N");
    EXPECT_TRUE(mail.LastAttachments().isEmpty());
    const QStringList args = composer.Arguments();
    ASSERT_GE(args.size(), 5);
    EXPECT_EQ(args[4], "Enter your message here.\r\n\r\nClick on the link below to make your picks:\r\n\r\n"
                       "https://entry.example.com/enter.asp?AdminEmail=pat%40example.com&PoolID=42&PlayerCopy=Y&"
                       "ReceiptMode=F\r\n\r\n");
    EXPECT_EQ(args.count("--attach"), 0);
}

// Each refusal sets MailFailed to "Y" with its own message. The composer is never cleared here, so
// its empty arguments at the end show that none of the three sends reached it.
TEST_F(MailTest, DeploymentByMailRefusals) {
    // No installer: the pool copy is not even attached.
    ctx.pool.Setup.EmailDeployMethod.Set("A");
    QFile::remove(folder.Path("tools/kvremote"));
    mail.SendMail("WIZARD", {});
    EXPECT_EQ(mail.MailFailed, "Y");
    EXPECT_EQ(ui.BoxTexts().last(),
              "The Korvalt Pro Remote setup file could not be found.  Please re-install Korvalt and try again.");
    // No download server for the link.
    ctx.pool.Setup.EmailDeployMethod.Set("L");
    mail.SendMail("WIZARD", {});
    EXPECT_EQ(mail.MailFailed, "Y");
    EXPECT_TRUE(ui.BoxTexts().last().startsWith("The download address of the remote program is not known."));
    // No entry page.
    ctx.pool.Setup.EmailDeployMethod.Set("W");
    ctx.pool.Setup.WebDeployMethod.Set("B");
    ctx.pool.Setup.WebFolder.Set(folder.Path("nowhere"));
    mail.SendMail("WIZARD", {});
    EXPECT_EQ(ui.BoxTexts().last(),
              "The Tournament Entry file was not found.  Use the Deploy via Web option to create this page and try "
              "again.");
    EXPECT_TRUE(composer.Arguments().isEmpty());
}

// The report run's spec names a wildcard pattern and then a second name in the same folder. Only
// those files are expected, in name order ('.' sorts before '2'), and never the playerlisting
// files.
TEST_F(MailTest, EveryPageOfAReportIsAttached) {
    QDir().mkpath(folder.Path("reports"));
    for (const char* name : {"playerpicks.htm", "playerpicks2.htm", "playerpicks3.htm", "playerpickspages.htm",
                             "playerpicksjump.js", "playerlisting.htm", "playerlistingjump.js"})
        test::WriteAll(folder.Path(QString("reports/") + name), QByteArray("page ") + name);
    ctx.report.ReportCode = "PP";
    ctx.report.ReportTitle = "Player Picks  ";
    // The pages and the Jump To script they load, as the report run names them.
    ctx.report.UploadFileSpec = folder.Path("reports/playerpicks*.htm;playerpicksjump.js");
    // Only the players the report printed get it.
    ctx.report.PrintPlayerFlags = {'N', 'N', 'Y', 'Y'};
    ctx.pool.Players.PlayerInfo1[2].Set("bob@example.com");
    mail.SendMail("REPORT", {});
    EXPECT_EQ(AttachedNames(), QStringList({"playerpicks.htm", "playerpicks2.htm", "playerpicks3.htm",
                                            "playerpicksjump.js", "playerpickspages.htm"}));
    const QStringList args = composer.Arguments();
    EXPECT_EQ(args.mid(0, 3), QStringList({"--utf8", "--subject", "Player Picks"}));
    EXPECT_EQ(args.mid(args.size() - 2), QStringList({"bob@example.com", "cy@example.org"}));
    // Index 1 is the second page in name order, and the test checks that its bytes are copied
    // unchanged.
    EXPECT_EQ(test::ReadAll(mail.LastAttachments()[1].path), "page playerpicks2.htm");
}

// Only row 1 is routed here. With attach type "1" the report is written through the createPdf hook
// to a file named report.pdf, and that file is the only attachment.
TEST_F(MailTest, AReportAsPdfComesFromTheDocument) {
    ctx.pool.Players.RouteMail[2].Set("N");
    ctx.settings.AttachType = "1";
    ctx.report.ReportTitle = "Standings";
    QString asked;
    mail.hooks.createPdf = [&](const QString& path) {
        asked = path;
        return test::WriteAll(path, "%PDF-1.4 stand-in");
    };
    mail.SendMail("REPORT", {});
    EXPECT_EQ(QFileInfo(asked).fileName(), "report.pdf");
    EXPECT_EQ(AttachedNames(), QStringList({"report.pdf"}));
    // A document that could not be written (its message shown by the writer) is not attached.
    mail.hooks.createPdf = [](const QString&) { return false; };
    mail.SendMail("REPORT", {});
    EXPECT_TRUE(AttachedNames().isEmpty());
    EXPECT_EQ(composer.Arguments().count("--attach"), 1);
}

// The box is expected to join the composer's exit code and error text as "4/no mail client
// answered".
TEST_F(MailTest, AFailedComposerIsShown) {
    qputenv("KV_TEST_MAIL_EXIT", "4");
    qputenv("KV_TEST_MAIL_ERROR", "no mail client answered");
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(mail.MailFailed, "Y");
    EXPECT_EQ(ui.BoxTexts().last(), "Your mail program could not compose the message.\n\nError: 4/no mail client answered");
    // No mail program set up on the desktop (the composer's code 3), or no composer at all.
    qputenv("KV_TEST_MAIL_EXIT", "3");
    mail.SendMail("GENERAL", {});
    const QString missing =
        "It appears that you do not have a MAPI compliant client on your computer or it is not configured properly.";
    EXPECT_EQ(ui.BoxTexts().last(), missing);
    // A composer program that cannot be started gives the same missing-client message as exit code
    // 3, and the status line still returns to " Ready".
    mail.hooks.runComposer = [](const QStringList& args) {
        return RunProgramAndWait("kv-no-such-composer", args, 1000);
    };
    mail.SendMail("GENERAL", {});
    EXPECT_EQ(ui.BoxTexts().last(), missing);
    EXPECT_EQ(ui.statusTexts.last().second, " Ready");
}

// DeployByEmail asks before anything else when a team name is empty. Answering No ends it before
// the method window opens, so the counter stays 0.
TEST_F(MailTest, DeployByEmailSteps) {
    ctx.pool.Players.RouteMail[2].Set("N");
    // Teams missing: No ends before the window.
    ctx.pool.Pairings.TeamNames[5].Set("");
    int windows = 0;
    mail.hooks.chooseDeployMethod = [&] {
        ++windows;
        return true;
    };
    ui.QueueAnswer(MsgNo);
    mail.DeployByEmail();
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(ui.BoxTexts().last().endsWith("Continue anyway?"));
    ctx.pool.Pairings.TeamNames[5].Set("Team 6");
    // The web method without its Send-To address.
    ctx.pool.Setup.EmailDeployMethod.Set("W");
    ctx.pool.Setup.WebDeployMethod.Set("S");
    // Method W with web method S but no Send-To address is refused after the window, which is why
    // the counter reaches 1, and nothing is composed.
    mail.DeployByEmail();
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(ui.BoxTexts().last().startsWith("It appears you have not yet used the 'Deploy via Web' option"));
    EXPECT_TRUE(composer.Arguments().isEmpty());
    // Cancel in the window ends it; Ok mails.
    ctx.pool.Setup.EmailDeployMethod.Set("L");
    ctx.settings.DownloadServerAddress = "https://dl.example.com";
    // A window that returns false ends the deploy unmailed. After one that returns true,
    // DeployEmailConfirmed is set and the composer gets the remote subject.
    mail.hooks.chooseDeployMethod = [] { return false; };
    mail.DeployByEmail();
    EXPECT_TRUE(composer.Arguments().isEmpty());
    mail.hooks.chooseDeployMethod = [] { return true; };
    mail.DeployByEmail();
    EXPECT_TRUE(mail.DeployEmailConfirmed);
    EXPECT_TRUE(composer.Arguments().contains("Korvalt Pro Remote"));
}

}  // namespace
}  // namespace kv
