#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "FakeComposer.h"
#include "LoopbackServer.h"
#include "RemotePicksFixture.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "web/ui/frmDeployEmail.h"
#include "web/ui/frmFTP.h"
#include "web/ui/frmWebSite.h"

namespace kv {
namespace {

// The running program over a saved pool of two mail players: mail, the FTP Manager and the web
// site through the main window's items and their windows; the desktop composer is a recording
// stand-in on PATH and the FTP server a pyftpdlib on 127.0.0.1.
class ProgramMailTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        QDir().mkpath(folder.Path("tools"));
        ASSERT_TRUE(test::WriteAll(folder.Path("tools/kvremote"), "#!/bin/sh\n"));
        qputenv("KV_REMOTE_DIR", folder.Path("tools").toLocal8Bit());
    }
    void TearDown() override { qunsetenv("KV_REMOTE_DIR"); }

    QString WritePool() {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"ann@example.com", "bob@example.com"});
        for (int row = 1; row <= 2; ++row) ctx.pool.Players.RouteMail[row].Set("Y");
        ctx.pool.Setup.RouteUsing = 0;
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ctx.pool.Setup.ReportFolder.Set(folder.Path("reports"));
        ctx.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(ctx));
        return ctx.pool.PoolPath;
    }

    test::FakeComposer composer{folder.Path("composer")};
};

TEST_F(ProgramMailTest, MailItemsComposeThroughTheDesktop) {
    Start(WritePool());
    Ctx().settings.MailType = "2";
    Trigger("MN_File_Send");
    QStringList args = composer.Arguments();
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[1], "--attach");
    EXPECT_EQ(QFileInfo(args[2]).fileName(), "office.kv");
    Pool copy;
    EXPECT_TRUE(ReadPoolImage(test::ReadAll(args[2]), copy).Ok());
    EXPECT_EQ(copy.Players.PlayerCount, 2);

    composer.Clear();
    Trigger("MNU_Mail_General");
    EXPECT_EQ(composer.Arguments(),
              QStringList({"--utf8", "--subject", "Office Pool", "ann@example.com", "bob@example.com"}));

    // Deploy via E-Mail: the window's choice is stored and the mail follows it.
    composer.Clear();
    drive["frmDeployEmail"] = [](QDialog* d) {
        auto* w = qobject_cast<frmDeployEmail*>(d);
        w->RB_AttachRemote->click();
        w->BUT_Ok->click();
        return d->result();
    };
    Trigger("MNU_DeployEmail");
    EXPECT_EQ(Ctx().pool.Setup.EmailDeployMethod.Trimmed(), "A");
    args = composer.Arguments();
    EXPECT_TRUE(args.contains("Korvalt Pro Remote"));
    EXPECT_EQ(args.count("--attach"), 2);

    // The player's Send E-Mail... with the mailto way.
    Ctx().settings.MailType = "1";
    PlayerView& tree = *Main().findChild<BoardPane*>()->Tree();
    tree.SelectPlayerNode(2);
    Trigger("MNU_Players_EMail");
    EXPECT_EQ(ui.openedTargets, QStringList({"mailto:bob@example.com"}));
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

// A report whose output is mail: as a PDF of the document, then as its pages.
TEST_F(ProgramMailTest, AReportGoesOutAsPdfOrPages) {
    Start(WritePool());
    Ctx().settings.MailType = "2";
    Ctx().settings.DisplayReportSelection = "N";
    Ctx().settings.ReportDefault = "2";
    Ctx().settings.AttachType = "1";
    Trigger("MNU_Print_Players");
    QStringList args = composer.Arguments();
    const qsizetype attach = args.indexOf("--attach");
    ASSERT_GE(attach, 0);
    const QString pdf = args[attach + 1];
    EXPECT_EQ(QFileInfo(pdf).fileName(), "report.pdf");
    const QString text = test::RunTool("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("ann@example.com")) << text.toStdString();
    EXPECT_TRUE(text.contains("bob@example.com"));
    EXPECT_EQ(args.mid(args.size() - 2), QStringList({"ann@example.com", "bob@example.com"}));

    composer.Clear();
    Ctx().settings.AttachType = "0";
    Trigger("MNU_Print_Players");
    args = composer.Arguments();
    ASSERT_EQ(args.count("--attach"), 1);
    const QString page = args[args.indexOf("--attach") + 1];
    EXPECT_EQ(QFileInfo(page).fileName(), "playerlisting.html");
    EXPECT_EQ(test::ReadAll(page), test::ReadAll(folder.Path("reports/playerlisting.html")));
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

TEST_F(ProgramMailTest, FtpManagerStoresTheSettings) {
    Start(WritePool());
    drive["frmFTP"] = [](QDialog* d) {
        auto* w = qobject_cast<frmFTP*>(d);
        w->txtHostName->setText("ftp.example.com");
        w->txtUserName->setText("pat");
        w->txtPassword->setText("pw");
        w->lbFTPAction->setCurrentIndex(2);
        w->BUT_Ok->click();
        return d->result();
    };
    Trigger("MNU_Tools_FTP_Manager");
    EXPECT_EQ(shown.count("frmFTP"), 1);
    EXPECT_EQ(Ctx().pool.Setup.FtpSettings.Host.Trimmed(), "ftp.example.com");
    EXPECT_EQ(Ctx().pool.Setup.FtpSettings.Action, 2);
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    // The saved pool file does not hold the password.
    Trigger("MNU_Game_Save");
    EXPECT_FALSE(Ctx().pool.PoolChanged);
    EXPECT_EQ(test::ReadAll(folder.Path("office.kv")).mid(2644, 50), QByteArray(50, ' '));
    EXPECT_EQ(Ctx().pool.Setup.FtpSettings.Password.Trimmed(), "pw");
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

// Build Web Site with "Always Prompt FTP": the site is written, the upload asked and made; the
// files on the server are the site's.
TEST_F(ProgramMailTest, BuildWebSiteAndUploadIt) {
    test::LoopbackServer ftp;
    QDir().mkpath(folder.Path("home/site"));
    ASSERT_TRUE(ftp.Start("ftp_stand_in.py", {"--home", folder.Path("home"), "--user", "organiser", "--password",
                                               "ftp-secret"}))
        << ftp.Error().toStdString();
    Start(WritePool());
    FtpSettingsFields& f = Ctx().pool.Setup.FtpSettings;
    f.Host.Set("127.0.0.1:" + QString::number(ftp.Port()));
    f.User.Set("organiser");
    f.Password.Set("ftp-secret");
    f.RemoteDirectory.Set("site");
    f.Action = 1;
    f.ApplyWebSite.Set("Y");
    Ctx().settings.AccessType = "1";
    drive["frmWebSite"] = [](QDialog* d) {
        auto* w = qobject_cast<frmWebSite*>(d);
        w->lstWebSiteHome->setCurrentIndex(1);
        w->BUT_Ok->click();
        return d->result();
    };
    // The site's report package: the pick sheet and the player listing, which this pool can give
    // without a skip message.
    Ctx().pool.Report.ReportPackageFlags.Set("YNNNY" + QString(11, 'N'));
    ui.QueueAnswer(MsgYes);
    Trigger("MNU_Tools_WebSite");
    const QString local = folder.Path("reports/website/index.html");
    ASSERT_TRUE(QFileInfo::exists(local));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("reports/website/tournamentpicksheet.html")));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("reports/website/playerlisting.html")));
    EXPECT_TRUE(QFileInfo::exists(folder.Path("reports/website/reportpackage.html")));
    ASSERT_GE(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.Boxes().first().title, "FTP Upload");
    EXPECT_EQ(ui.Boxes().first().text,
              "The web site has been created.  Would you like to FTP upload the Office Pool web site?");
    const QStringList files = QDir(folder.Path("reports/website")).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files)
        EXPECT_EQ(test::ReadAll(folder.Path("home/site/" + name)), test::ReadAll(folder.Path("reports/website/" + name)))
            << name.toStdString();
    // The home page is shown afterwards; the status bar says where the site is.
    EXPECT_EQ(ui.openedTargets.size(), 1);
    EXPECT_TRUE(ui.openedTargets.first().endsWith("index.html"));
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, " Web site written to " + local));
    EXPECT_EQ(Ctx().report.SiteRun, 0);
    EXPECT_EQ(Ctx().pool.Setup.WebSiteHome, 1);
    ui.ExpectQueuesEmpty();
}

// The home page links only the pages the build wrote: the package's Tournament Scenarios, Rules,
// Prizes and News are skipped in a pool without results or texts, and no link leads to them.
TEST_F(ProgramMailTest, BuildWebSiteLinksOnlyThePagesItWrote) {
    Start(WritePool());
    drive["frmWebSite"] = [](QDialog* d) {
        qobject_cast<frmWebSite*>(d)->BUT_Ok->click();
        return d->result();
    };
    Ctx().pool.Report.ReportPackageFlags.Set("YNNNYNNNYNNNNYYY");
    Trigger("MNU_Tools_WebSite");
    const QStringList skipped = ui.BoxTexts();
    ASSERT_EQ(skipped.size(), 4) << skipped.join(" | ").toStdString();
    for (const QString& box : skipped) EXPECT_TRUE(box.endsWith("This report will be skipped.")) << box.toStdString();
    const QString site = folder.Path("reports/website/");
    const QString home = QString::fromLatin1(test::ReadAll(site + "default.html"));
    ASSERT_FALSE(home.isEmpty());
    QStringList links;
    static const QRegularExpression href("href=\"([^\"]*)\"");
    for (auto m = href.globalMatch(home); m.hasNext();) links << m.next().captured(1);
    ASSERT_FALSE(links.isEmpty());
    for (const QString& link : links) {
        if (link.startsWith("mailto:") || link.startsWith("http")) continue;
        EXPECT_TRUE(QFileInfo::exists(site + link)) << link.toStdString();
    }
    const qsizetype reports = home.indexOf(">Report Links</th>");
    ASSERT_GE(reports, 0);
    const QString section = home.mid(reports, home.indexOf("</table>", reports) - reports);
    EXPECT_TRUE(section.contains("href=\"tournamentpicksheet.html\""));
    EXPECT_TRUE(section.contains("href=\"playerlisting.html\""));
    for (const char* skipped : {"tournamentscenarios", "tournamentrules", "tournamentprizes", "tournamentnews"})
        EXPECT_FALSE(section.contains(skipped)) << skipped;
}

// The page usage takes a number with decimals, rounded to a whole one, halves to the even one.
TEST_F(ProgramMailTest, BuildWebSitePageUsageTakesDecimals) {
    Start(WritePool());
    const struct {
        const char* typed;
        int16_t stored;
    } cases[] = {{"5.5", 6}, {"2.5", 2}, {"1.5", 2}};
    for (const auto& c : cases) {
        drive["frmWebSite"] = [&c](QDialog* d) {
            auto* w = qobject_cast<frmWebSite*>(d);
            w->TXT_WebSiteUsage->setText(c.typed);
            w->BUT_Ok->click();
            return d->result();
        };
        Ctx().pool.Report.ReportPackageFlags.Set("YNNNNNNNNNNNNNNN");
        Trigger("MNU_Tools_WebSite");
        EXPECT_EQ(Ctx().pool.Setup.WebSiteUsage, c.stored) << c.typed;
    }
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join(" | ").toStdString();
}

}  // namespace
}  // namespace kv
