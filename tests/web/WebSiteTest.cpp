#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "LighttpdServer.h"
#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "bracketreports/ReportWriters.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPackage.h"
#include "scoring/ScoringContext.h"
#include "web/Internet.h"
#include "web/WebSite.h"

namespace kv {
namespace {

// The site through the report engine with the program's report writers and package builder:
// pages in the "website" folder of the report folder, the home page last.
class WebSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann", "Bob", "Cy"});
        ctx.pool.Setup.ReportFolder.Set(folder.Path("reports"));
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ctx.pool.Setup.ContactEmail.Set("pat@example.com");
        TournamentTextsFields& t = ctx.pool.Setup.TournamentTexts;
        t.RulesSource.Set("T");
        t.RulesText.Set("Pick every game.\r\n\r\nNo late entries.");
        t.PrizesSource.Set("T");
        t.PrizesText.Set("A cup & a <b>shirt</b>.");
        t.NewsSource.Set("T");
        t.NewsText.Set("   ");
        ctx.pool.Report.HtmlExtension.Set(".htm");
        // The package: current standings, player picks, rules and prizes.
        ctx.pool.Report.ReportPackageFlags.Set("NYNNNYNNNNNNNYYN");
        ctx.pool.Report.ReportTitles[2].Set("Current Standings");
        ctx.pool.Report.ReportTitles[6].Set("Player Picks");
        ctx.pool.Report.ReportTitles[14].Set("Tournament Rules");
        ctx.pool.Report.ReportTitles[15].Set("Tournament Prizes");
        ctx.settings.DisplayReportSelection = "N";
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        RegisterReportWriters(engine);
        engine.hooks.generateReportPackage = GenerateReportPackage;
        engine.RegisterWriter("WS", [this](ReportEngine& e) { site.WriteHomePage(e); });
        site.customSites = [this] { return sites; };
    }
    QString SitePage(const QString& name) const { return folder.Path("reports/website/" + name); }
    // The page's lines from the first section to the last (the frame's head and foot left out).
    QStringList Sections(const QString& name) const {
        const QStringList lines = FromCp1252(test::ReadAll(SitePage(name))).split("\r\n");
        const qsizetype first = lines.indexOf(QRegularExpression("^    <p><table .*"));
        qsizetype last = -1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i] == "    </table>" || lines[i] == "      </table>") last = i;
        return first < 0 || last < first ? QStringList{} : lines.mid(first, last - first + 1);
    }
    void Build() {
        ctx.report.SiteRun = -1;
        site.GenerateWebSite();
        ctx.report.SiteRun = 0;
    }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    Internet net{ctx};
    WebSite site{ctx, engine, net};
    std::vector<CustomSite> sites;
};

TEST_F(WebSiteTest, MenuByPackageTextsAndContact) {
    const auto read = [this](const QString& code) {
        if (code == "RU") return QString("rules");
        if (code == "PZ") return QString("prizes");
        return QString("  ");
    };
    using Menu = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(BuildSiteMenu(ctx.pool, "default", read),
              (Menu{{"default.htm", "Home"},
                    {"tournamentrules.htm", "Rules"},
                    {"tournamentprizes.htm", "Prizes"},
                    {"reportpackage.htm", "Reports"},
                    {"mailto:pat@example.com", "Contact Us"}}));
    // No contact address; rules out of the package; news in it with a text.
    ctx.pool.Setup.ContactEmail.Set(" ");
    ctx.pool.Report.ReportPackageFlags.Set("NNNNNNNNNNNNNNNY");
    const auto news = [](const QString& code) { return code == "NW" ? QString("news") : QString("rules"); };
    EXPECT_EQ(BuildSiteMenu(ctx.pool, "index", news),
              (Menu{{"index.htm", "Home"}, {"tournamentnews.htm", "News"}, {"reportpackage.htm", "Reports"}}));
    EXPECT_EQ(HomePageName(0), "default");
    EXPECT_EQ(HomePageName(1), "index");
    EXPECT_EQ(HomePageName(2), "home");
    EXPECT_EQ(HomePageName(7), "default");
}

TEST_F(WebSiteTest, PageUsageChecks) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"0", "Page usage % must be between 1 and 100."},
                 {"101", "Page usage % must be between 1 and 100."},
                 {"x", "Page usage % must be numeric."},
                 {"", "Page usage % must be numeric."},
                 {"1", ""},
                 {"100", ""},
                 // A number with decimals is a number; the range decides.
                 {"5.5", ""},
                 {"0.5", "Page usage % must be between 1 and 100."},
                 {"100.4", "Page usage % must be between 1 and 100."}};
    for (const auto& c : cases) EXPECT_EQ(SiteUsageProblem(c.text), c.message) << c.text;
}

// Top players from the package's current standings, the menu with its contact link, rules and
// prizes, report links, custom links; empty news left out.
TEST_F(WebSiteTest, HomePageWithEverySection) {
    sites = {{"League <site>", "https://league.example.com/a?b=1&c=2"}, {"Bad", "javascript:alert(1)"}};
    ctx.pool.Setup.WebSiteUsage = 100;
    Build();
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    EXPECT_EQ(ctx.report.ReportFilePath, SitePage("default.htm"));
    const QByteArray page = test::ReadAll(SitePage("default.htm"));
    EXPECT_TRUE(test::MatchesGolden("site_home_full.htm", page));
    EXPECT_TRUE(page.contains("<a href=\"mailto:pat@example.com\">Contact Us</a>"));
    EXPECT_FALSE(page.contains("Tournament News"));
    EXPECT_FALSE(page.contains("javascript:"));
    EXPECT_EQ(test::XmllintComplaints(SitePage("default.htm")), "");
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

// index.htm, no players, no contact, the menu switched off, no custom sites: the links section
// still appears with an empty cell. The package skips the reports of players, and the report
// links leave out the pages it did not write.
TEST_F(WebSiteTest, HomePageOfAnEmptyPool) {
    ctx.pool.Players.PlayerCount = 0;
    ctx.pool.Players.ResizePlayerArrays();
    ctx.pool.Setup.ContactEmail.Set("");
    ctx.pool.Setup.WebSiteHome = 1;
    ctx.pool.Setup.WebSiteParts[6].Set("N");
    Build();
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    EXPECT_EQ(ui.BoxTexts(), QStringList{"There are no players.\n\nAny reports that require players to be entered will "
                                         "be skipped."});
    for (const char* skipped : {"currentstandings.htm", "playerpicks.htm"}) {
        EXPECT_FALSE(QFileInfo::exists(SitePage(skipped))) << skipped;
        EXPECT_FALSE(test::ReadAll(SitePage("index.htm")).contains(skipped)) << skipped;
    }
    ASSERT_TRUE(QFileInfo::exists(SitePage("index.htm")));
    EXPECT_TRUE(test::MatchesGolden("site_home_empty.htm", test::ReadAll(SitePage("index.htm"))));
    const QStringList sections = Sections("index.htm");
    EXPECT_FALSE(sections.join('\n').contains("Top Players"));
    EXPECT_EQ(sections.mid(sections.size() - 4),
              QStringList({"    <p><table border=\"1\" align=\"center\" width=\"75%\" cellspacing=\"0\" cellpadding=\"0\">",
                           "      <tr><th width=\"100%\">Tournament Links</th></tr>",
                           "      <tr><td class=\"evenrow\" width=\"100%\" align=\"Left\"></td></tr>", "    </table>"}));
    EXPECT_FALSE(test::ReadAll(SitePage("index.htm")).contains("&nbsp;&nbsp;|&nbsp;&nbsp;"));
    // The menu was built all the same.
    EXPECT_EQ(engine.siteMenu.front().first, "index.htm");
    EXPECT_EQ(test::XmllintComplaints(SitePage("index.htm")), "");
}

// Rules out of the package but on for the home page: the section shows, the menu and the report
// links leave them out. The package has no current standings: they are calculated for the top
// players alone.
TEST_F(WebSiteTest, RulesOutOfThePackageStayOnTheHomePage) {
    ctx.pool.Report.ReportPackageFlags.Set("NNNNYNNNNNNNNNNN");
    Build();
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    const QString page = FromCp1252(test::ReadAll(SitePage("default.htm")));
    EXPECT_TRUE(page.contains("<tr><th width=\"100%\">Tournament Rules</th></tr>"));
    EXPECT_FALSE(page.contains(">Rules</a>"));
    EXPECT_FALSE(page.contains("tournamentrules.htm"));
    // Player Picks is out too: the top players are plain text.
    EXPECT_TRUE(page.contains("<td class=\"evenrow\">Ann</td>"));
}

// The entry page in the package: the hosted page's address for the simple web method, the copied
// page for the others.
TEST_F(WebSiteTest, ReportLinksStartWithTheEntryPage) {
    QDir().mkpath(folder.Path("deploy"));
    ASSERT_TRUE(test::WriteAll(folder.Path("deploy/tournamententry.htm"), "<html>entry</html>"));
    ctx.pool.Setup.WebFolder.Set(folder.Path("deploy"));
    ctx.pool.Setup.EntryPageInPackage.Set("Y");
    ctx.pool.Setup.SendToEmail.Set("pat@example.com");
    ctx.pool.Setup.PoolID = 7;
    ctx.pool.Template.EntryPageWhole = "https://entry.example.com/enter.asp";
    const struct {
        const char* method;
        const char* link;
    } cases[] = {
        {"S", "<td class=\"evenrow\" width=\"100%\" align=\"Left\"><a href=\"https://entry.example.com/enter.asp?"
              "AdminEmail=pat%40example.com&amp;PoolID=7&amp;PlayerCopy=N&amp;ReceiptMode=F\">Tournament Entry</a><br>"
              "<a href=\"currentstandings.htm\">"},
        {"B", "<td class=\"evenrow\" width=\"100%\" align=\"Left\"><a href=\"tournamententry.htm\">Tournament "
              "Entry</a><br><a href=\"currentstandings.htm\">"},
    };
    for (const auto& c : cases) {
        ctx.pool.Setup.WebDeployMethod.Set(c.method);
        Build();
        ASSERT_EQ(ctx.report.ReportStatus, "W");
        EXPECT_TRUE(FromCp1252(test::ReadAll(SitePage("default.htm"))).contains(c.link)) << c.method;
    }
    // The copied page is there to follow.
    EXPECT_EQ(test::ReadAll(SitePage("tournamententry.htm")), "<html>entry</html>");
}

// What players and the organiser type never becomes markup or a script link on the page.
TEST_F(WebSiteTest, EnteredTextIsEscaped) {
    const struct {
        const char* id;
        const char* shown;
    } players[] = {{"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
                   {"Tom & Jerry", "Tom &amp; Jerry"},
                   {"\"quoted\"", "&quot;quoted&quot;"}};
    for (int i = 0; i < 3; ++i) ctx.pool.Players.PlayerID[i + 1].Set(players[i].id);
    ctx.pool.Setup.ContactEmail.Set("pat@example.com\"><script>");
    sites = {{"Evil \"name\"", "https://x.example.com/\"onmouseover=\"alert(1)"},
             {"Script", "javascript:alert(1)"},
             {"Data", "data:text/html,<b>x</b>"},
             {"Mail", "mailto:pat@example.com"}};
    Build();
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    const QString page = FromCp1252(test::ReadAll(SitePage("default.htm")));
    for (const auto& p : players) {
        EXPECT_TRUE(page.contains(QString(">") + p.shown + "</a></td>")) << p.id;
        EXPECT_FALSE(page.contains(p.id)) << p.id;
    }
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_FALSE(page.contains("\"onmouseover"));
    EXPECT_FALSE(page.contains("href=\"javascript:"));
    EXPECT_FALSE(page.contains("href=\"data:"));
    EXPECT_TRUE(page.contains("Script<br>"));
    EXPECT_TRUE(page.contains("<a href=\"mailto:pat@example.com\">Mail</a><br>"));
    EXPECT_TRUE(page.contains("A cup &amp; a &lt;b&gt;shirt&lt;/b&gt;."));
    EXPECT_EQ(test::XmllintComplaints(SitePage("default.htm")), "");
}

// Every file of the site is ASCII, its accented names written as character references, so that a
// server that calls every page UTF-8 (as Debian's lighttpd does, whose header outweighs a page's
// own meta tag) shows them right in chromium: the home page, the reports, the plain list of the
// player pages and the Jump To script.
TEST_F(WebSiteTest, PagesShowAccentedNamesRightWhateverCharacterSetTheServerAnnounces) {
    const QString zoe = QString::fromUtf8("Zo\u00eb \u00d1\u00fa\u00f1ez");
    const QString cafe = QString::fromUtf8("CAF\u00c9\u2019S POOL");
    const QString andre = QString::fromUtf8("ANDR\u00c9\u00a0SMITH");
    const QString team = QString::fromUtf8("S\u00e3o Paulo");
    const QString prizes = QString::fromUtf8("A cup and 50 \u20ac for the winner.");
    const QString tourney = QString::fromUtf8("Coupe d'\u00c9t\u00e9");
    ctx.pool.Players.PlayerID[1].Set(zoe);
    ctx.pool.Players.PlayerID[2].Set(cafe);
    ctx.pool.Players.PlayerID[3].Set(andre);
    for (int slot = 1; slot <= 64; ++slot)
        ctx.pool.Pairings.TeamNames[slot - 1].Set(team + " " + QString::number(slot));
    ctx.pool.Setup.TourneyName.Set(tourney);
    ctx.pool.Setup.TournamentTexts.PrizesText.Set(prizes);
    Build();
    ASSERT_EQ(ctx.report.ReportStatus, "W");

    test::LighttpdServer server;
    server.htmlType = "text/html; charset=utf-8";
    ASSERT_TRUE(server.Start(folder.Path("server"))) << server.ErrorLog().toStdString();
    const QDir site(SitePage(""));
    QStringList pages;
    for (const QString& name : site.entryList(QDir::Files)) {
        const QByteArray bytes = test::ReadAll(site.filePath(name));
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << name.toStdString();
        ASSERT_TRUE(test::WriteAll(folder.Path("server/www/" + name), bytes));
        if (name.endsWith(".htm") && name != "tournamententry.htm") pages << name;
    }
    // What each page must show (every page shows the tournament's name).
    const QList<QPair<QString, QStringList>> shown = {
        {"default.htm", {zoe, cafe, andre, prizes}},  {"currentstandings.htm", {zoe, cafe, andre}},
        {"tournamentprizes.htm", {prizes}},           {"playerpicks.htm", {team + " 1", zoe, cafe, andre}},
        {"playerpickspages.htm", {zoe, cafe, andre}},
    };
    for (const auto& [page, texts] : shown) ASSERT_TRUE(pages.contains(page)) << page.toStdString();
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString dom = test::BrowserDomAt(QUrl(server.Url("/" + page)), folder.Path("profile"));
        ASSERT_FALSE(dom.isEmpty());
        EXPECT_FALSE(dom.contains(QChar::ReplacementCharacter));
        for (const auto& [name, texts] : shown) {
            if (name != page) continue;
            for (const QString& text : texts)
                EXPECT_TRUE(dom.contains(QString(text).replace(QChar(0xA0), "&nbsp;")) || dom.contains(text))
                    << text.toStdString();
        }
        if (page != "playerpickspages.htm") {
            EXPECT_TRUE(dom.contains(tourney));
        }
    }
}

}  // namespace
}  // namespace kv
