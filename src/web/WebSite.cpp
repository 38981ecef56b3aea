/*
 * Builds the pool's web site and writes its home page. BuildWebSite opens the window, and only
 * when that window sets the run's SiteRun to -1 does it run GenerateWebSite under the working
 * window and then show the result. GenerateWebSite sets the menu bar on the engine and runs the
 * report package, or only report "WS", with the standings' BuildingWebSite flag raised.
 * WriteHomePage then writes the page from the pool's settings, the standings' top players and the
 * tournament texts. The parts share the ReportRun's SiteRun, ReportStatus, PackageRun and
 * PackageFlags, and homePageName_, which GenerateWebSite sets and WriteHomePage uses.
 */
#include "web/WebSite.h"

#include <QUrl>

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/NumericText.h"
#include "output/ReportDocuments.h"
#include "reports/HtmlFrame.h"
#include "reports/HtmlText.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPackage.h"
#include "reports/TabularReport.h"
#include "reports/TournamentTextReport.h"
#include "scoring/ScoringContext.h"
#include "scoring/Standings.h"

namespace kv {

namespace {

// The base names of reports 1 to 16.
const char* const kReportBases[] = {"tournamentpicksheet", "currentstandings", "projectedstandings",
                                    "configurablestandings", "playerlisting", "playerpicks",
                                    "tournamentresults", "championssummary", "tournamentscenarios",
                                    "tournamenthistory", "tournamentsummary", "playersummary",
                                    "playerscenarios", "tournamentrules", "tournamentprizes", "tournamentnews"};

// The error number of a failure the code did not expect.
constexpr int kUnexpectedFailure = 5;
// Report numbers count from 1, so report n is kReportBases[n - 1] and character n - 1 of a flag
// string.
constexpr int kCurrentStandingsReport = 2;
constexpr int kPlayerPicksReport = 6;

// Reads one character of the package flags: report 2 reads index 1. A flag string too short for
// the report gives an empty mid(), which counts as not in the package.
bool InPackage(const Pool& pool, int report) {
    return pool.Report.ReportPackageFlags.Text().mid(report - 1, 1) == QLatin1String("Y");
}

// The site parts in stored order: news, rules, prizes, top players, custom sites, reports, menu.
bool SitePart(const Pool& pool, int part) { return pool.Setup.WebSiteParts[part].Is("Y"); }
// Each value is the index of its part in WebSiteParts, in the stored order listed above.
enum SiteParts { kNews = 0, kRules, kPrizes, kTopPlayers, kCustomSites, kReports, kMenu };

// The trimmed extension is appended to every page name, in the menu and in the home page's links
// alike.
QString Extension(const Pool& pool) { return pool.Report.HtmlExtension.Trimmed(); }

// An organiser's link goes on the page only as a web or mail address.
bool IsPublishableLink(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) return false;
    if (scheme == "mailto") return !url.path().isEmpty();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

}  // namespace

QString HomePageName(int choice) {
    if (choice == 1) return QStringLiteral("index");
    if (choice == 2) return QStringLiteral("home");
    return QStringLiteral("default");
}

std::vector<std::pair<QString, QString>> BuildSiteMenu(const Pool& pool, const QString& homePageName,
                                                       const std::function<QString(const QString& code)>& readText) {
    // Home always comes first and Reports always follows the text pages. Rules, Prizes and News
    // need both their package flag (14, 15 or 16) and non-blank text, so Prizes with text but flag
    // 15 "N" is left out.
    const QString ext = Extension(pool);
    std::vector<std::pair<QString, QString>> menu;
    menu.emplace_back(homePageName + ext, QStringLiteral("Home"));
    const struct {
        int report;
        const char* code;
        const char* caption;
    } texts[] = {{14, "RU", "Rules"}, {15, "PZ", "Prizes"}, {16, "NW", "News"}};
    for (const auto& t : texts) {
        // A readText that holds no function leaves out all three text pages.
        if (InPackage(pool, t.report) && readText && !readText(QLatin1String(t.code)).trimmed().isEmpty())
            menu.emplace_back(QLatin1String(kReportBases[t.report - 1]) + ext, QLatin1String(t.caption));
    }
    menu.emplace_back(QStringLiteral("reportpackage") + ext, QStringLiteral("Reports"));
    const QString contact = pool.Setup.ContactEmail.Trimmed();
    if (!contact.isEmpty()) {
        // The frame escapes the address for the attribute; percent-encoding keeps it one address.
        menu.emplace_back(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(contact, "@")),
                          QStringLiteral("Contact Us"));
    }
    return menu;
}

// Returns an empty string when the text is accepted. The range is inclusive, so "100" and "1"
// pass, while "0.5" or "101" get the range message.
QString SiteUsageProblem(const QString& text) {
    double value = 0;
    if (!ParseNumericText(text, &value)) return QStringLiteral("Page usage % must be numeric.");
    if (value < 1 || value > 100) return QStringLiteral("Page usage % must be between 1 and 100.");
    return {};
}

WebSite::WebSite(AppContext& ctx, ReportEngine& engine, Internet& net) : ctx_(ctx), engine_(engine), net_(net) {}

void WebSite::BuildWebSite(const std::function<void()>& showWindow) {
    ReportRun& run = ctx_.report;
    // SiteRun is reset before the window opens, so only the window's Build can leave -1. A closed
    // or cancelled window returns before the pointer is changed.
    run.SiteRun = 0;
    if (showWindow) showWindow();
    if (run.SiteRun != -1) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // ReportStatus starts at "N", and only "W" after generation leads to refreshing and showing
    // the site. GenerateWebSite's failure path sets "Y", which skips all of that.
    run.ReportStatus = QStringLiteral("N");
    ctx_.iface.ShowWorking(QStringLiteral("Building Web Site"), [this] { GenerateWebSite(); });
    if (run.ReportStatus == QLatin1String("W")) {
        engine_.RefreshReportWindows();
        ctx_.iface.SetStatusWritten(QStringLiteral("Web site"), run.ReportFilePath);
        // When no uploaded copy is opened, WebDisplay "1" opens the report folder, and any other
        // value opens the site's file in the browser.
        if (!OpenUploadedCopy(ctx_, ctx_.paperRun, run.ReportFilePath)) {
            if (ctx_.settings.WebDisplay.trimmed() == QLatin1String("1"))
                engine_.ViewReportFolder();
            else
                ctx_.iface.OpenInBrowser(run.ReportFilePath);
        }
    }
    // These resets run whether or not the site was written, so the next build starts from the same
    // state.
    run.PackageRun = QStringLiteral("N");
    ctx_.iface.SetMousePointer(PointerDefault);
    run.SiteRun = 0;
}

void WebSite::GenerateWebSite() {
    ReportRun& run = ctx_.report;
    StandingsState& standings = engine_.Scoring().Standings;
    try {
        ctx_.iface.SetMousePointer(PointerHourglass);
        // WriteHomePage uses this name when it writes the page, so it must be set here before the
        // package runs.
        homePageName_ = HomePageName(ctx_.pool.Setup.WebSiteHome);
        engine_.siteMenu =
            BuildSiteMenu(ctx_.pool, homePageName_, [this](const QString& code) { return ReadTournamentText(ctx_, code); });
        run.PaperMode = 0;
        run.PackageRun = QStringLiteral("Y");
        // Takes the same WebDisplay setting that BuildWebSite uses to choose between the folder
        // and the browser.
        run.OutputChoice = ctx_.settings.WebDisplay.trimmed() == QLatin1String("1") ? 4 : 1;
        run.ReportStatus = QStringLiteral("N");
        // The current standings written for the package fill the home page's top players.
        standings.BuildingWebSite = true;
        // Clearing the list means no top players from an earlier build can reach this home page. A
        // count of 0 makes WriteHomePage calculate the standings itself.
        standings.TopPlayers.clear();
        standings.TopPlayerCount = 0;
        if (engine_.hooks.generateReportPackage) {
            engine_.hooks.generateReportPackage(engine_);
        } else {
            // Without the package builder the site is its home page, and no report page is written.
            run.PackageFlags.clear();
            run.ReportCode = QStringLiteral("WS");
            run.ReportTitle = RightTrimmed(ctx_.pool.Setup.TourneyName.Text());
            engine_.CreateReport();
        }
        // The flag is lowered on success and again in the handler, so the standings never stay in
        // site mode after this method.
        standings.BuildingWebSite = false;
        // The pointer stays an hourglass here, and BuildWebSite sets it back to the default after
        // showing the site.
        ctx_.iface.SetMousePointer(PointerHourglass);
    } catch (...) {
        standings.BuildingWebSite = false;
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowError("Error trying to generate the web site." + ErrorTail(kUnexpectedFailure,
                                                                                     FailureText(std::current_exception())));
        run.ReportStatus = QStringLiteral("Y");
    }
}

void WebSite::WriteHomePage(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = engine.Run();
    const Pool& pool = ctx.pool;
    const QString ext = Extension(pool);
    // Border, spacing, padding and usage % are converted to attribute text once and shared by
    // every table on the page.
    const QString B = QString::number(pool.Report.TableBorder);
    const QString S = QString::number(pool.Report.CellSpacing);
    const QString P = QString::number(pool.Report.CellPadding);
    const QString U = QString::number(pool.Setup.WebSiteUsage);
    TabularReport t(engine);
    t.pageFailure = t.rowFailure = QStringLiteral("An error occurred trying to create the web site.");
    run.PageNumber = ReportRun::kSingleFilePage;
    run.PageBreakOn = QStringLiteral("N");
    run.PageBreakEvery = 0;

    // Top Players needs the current standings: calculated here when the package did not.
    StandingsState& standings = engine.Scoring().Standings;
    const bool topPlayers = SitePart(pool, kTopPlayers) && pool.Players.PlayerCount > 0;
    // Calculates when Top Players is wanted and either report 2 is not in the package or the
    // package left no top players. For example, package flag 2 "N" forces a calculation.
    if (topPlayers && (!InPackage(pool, kCurrentStandingsReport) || standings.TopPlayerCount == 0)) {
        ctx.iface.ShowProgressText(QStringLiteral("Calculating current standings"));
        standings.CalcMode = 'G';
        standings.StandingsType = 'C';
        // The caller's BuildingWebSite value is kept and restored, so this calculation does not
        // change the flag for GenerateWebSite.
        const bool kept = standings.BuildingWebSite;
        standings.BuildingWebSite = true;
        const bool done = CalculateStandings(ctx.pool, ctx, standings);
        standings.BuildingWebSite = kept;
        // A failed calculation writes no page at all and marks the run failed with "Y".
        if (!done) {
            run.ReportStatus = QStringLiteral("Y");
            return;
        }
    }

    // Links lead only to the report pages this build wrote: the package builder leaves those in
    // the run's flags, without the reports it skipped.
    const auto written = [&run](int report) { return run.PackageFlags.mid(report - 1, 1) == QLatin1String("Y"); };

    // Runs during WritePages at the end, while the locals it captures by reference are still
    // alive. The sections come out in a fixed order: news, top players, rules, prizes, report
    // links, custom links.
    t.writeBody = [&](int, int) {
        HtmlFrame& frame = t.Frame();
        const auto line = [&frame](const QString& text) { frame.writeLine(text); };
        const auto open = [&](const QString& heading) {
            line("    <p><table border=\"" + B + "\" align=\"center\" width=\"" + U + "%\" cellspacing=\"" + S +
                 "\" cellpadding=\"" + P + "\">");
            line("      <tr><th width=\"100%\">" + heading + "</th></tr>");
        };
        const auto section = [&](const QString& heading, const QString& body) {
            open(heading);
            line("      <tr><td class=\"evenrow\" width=\"100%\" align=\"Left\">" + body + "</td></tr>");
            line(QStringLiteral("    </table>"));
        };
        // A typed text's padding is not part of it.
        const auto text = [&](const QString& code) { return RightTrimmed(ReadTournamentText(ctx, code)); };

        if (SitePart(pool, kNews)) {
            const QString news = text(QStringLiteral("NW"));
            // Blank text leaves out the whole section, whereas Report Links and Tournament Links
            // are written even when their body is empty.
            if (!news.trimmed().isEmpty()) section(QStringLiteral("Tournament News"), TextToHtml(news));
        }
        if (topPlayers) {
            open(QStringLiteral("Top Players"));
            line(QStringLiteral("     <tr><td>"));
            line("         <table border=\"" + B + "\" align=\"center\" width=\"100%\" cellspacing=\"" + S +
                 "\" cellpadding=\"" + P + "\">");
            line(QStringLiteral("           <tr>"));
            line(QStringLiteral("           <td class=\"oddrow\" width=20%>Place</td>"));
            line(QStringLiteral("           <td class=\"oddrow\" width=60%>Player</td>"));
            line(QStringLiteral("           <td class=\"oddrow\" width=20%>Points</td>"));
            line(QStringLiteral("          </tr>"));
            const bool linked = written(kPlayerPicksReport);
            // Bounded by both the count and the vector's size, so a count larger than the list
            // cannot index past its end.
            for (int i = 0; i < standings.TopPlayerCount && i < static_cast<int>(standings.TopPlayers.size()); ++i) {
                const TopPlayer& p = standings.TopPlayers[static_cast<std::size_t>(i)];
                const QString name = HtmlText(RightTrimmed(p.PlayerID.Text()));
                line(QStringLiteral("           <tr>"));
                line("           <td class=\"evenrow\">" + HtmlText(RightTrimmed(QString::fromLatin1(p.Place))) +
                     "</td>");
                // Player names link only when the player picks pages were written. A suffix " 3"
                // with ".htm" gives "playerpicks3.htm".
                if (linked) {
                    line("           <td class=\"evenrow\"><a href=\"" +
                         HtmlAttribute("playerpicks" + QString::fromLatin1(p.PageSuffix).trimmed() + ext) + "\">" +
                         name + "</a></td>");
                } else {
                    line("           <td class=\"evenrow\">" + name + "</td>");
                }
                line("           <td class=\"evenrow\">" + QString::number(p.TotalPoints) + "</td>");
                line(QStringLiteral("          </tr>"));
            }
            line(QStringLiteral("      </table></td></tr>"));
            line(QStringLiteral("      </table>"));
        }
        if (SitePart(pool, kRules)) {
            const QString rules = text(QStringLiteral("RU"));
            if (!rules.trimmed().isEmpty()) section(QStringLiteral("Tournament Rules"), TextToHtml(rules));
        }
        if (SitePart(pool, kPrizes)) {
            const QString prizes = text(QStringLiteral("PZ"));
            if (!prizes.trimmed().isEmpty()) section(QStringLiteral("Tournament Prizes"), TextToHtml(prizes));
        }
        const auto link = [](const QString& target, const QString& caption) {
            return "<a href=\"" + HtmlAttribute(target) + "\">" + HtmlText(caption) + "</a><br>";
        };
        if (SitePart(pool, kReports)) {
            QString body;
            // The entry link needs the pool's EntryPageInPackage set to "Y" and a non-empty
            // address.
            if (pool.Setup.EntryPageInPackage.Is("Y")) {
                // The hosted entry page for the simple web method, else the copied page.
                const QString entry = PackageEntryAddress(pool, engine.entryService, ext);
                if (!entry.isEmpty()) body += link(entry, QStringLiteral("Tournament Entry"));
            }
            // Report titles are indexed from 1, like the report numbers, while the base names are
            // indexed from 0.
            for (int n = 1; n <= 16; ++n) {
                if (written(n))
                    body += link(QLatin1String(kReportBases[n - 1]) + ext, pool.Report.ReportTitles[n].Trimmed());
            }
            section(QStringLiteral("Report Links"), body);
        }
        if (SitePart(pool, kCustomSites)) {
            QString body;
            // When no customSites function is set, the list is empty and the section holds only
            // its heading.
            for (const CustomSite& site : customSites ? customSites() : std::vector<CustomSite>{}) {
                const QString address = RightTrimmed(site.url);
                const QString name = RightTrimmed(site.name);
                // A link of another kind is listed by its name alone.
                body += IsPublishableLink(address) ? link(address, name) : HtmlText(name) + "<br>";
                // CRLF separates the entries in the written file, and the <br> added with each one
                // breaks the line in the browser.
                body += CRLF;
            }
            section(QStringLiteral("Tournament Links"), body);
        }
    };
    // Writes the single page under the name GenerateWebSite chose.
    t.WritePages(homePageName_, 1, ReportRun::kSingleFilePage, true, {});
}

}  // namespace kv
