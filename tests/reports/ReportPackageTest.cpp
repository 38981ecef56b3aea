/*
 * Tests the Report Package command end to end over a small pool. The fixture registers every real
 * report writer, builds a pool with named teams, short names, texts and players, and points the
 * report folder at a temporary directory. Each test sets the pool's package flags, runs
 * PrintReportPackage and reads back what the fake interface collected (message boxes, working and
 * status texts, opened targets) along with the run's ReportStatus and the files in the package
 * folder. The tests expect status "W" together with an opened index, and "Y" when nothing is
 * opened. The paper tests read the printed or saved PDF back with external tools to check page
 * sizes, orientations and page counts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "FakeUserInterface.h"
#include "FinalFourPool.h"
#include "Golden.h"
#include "PrivatePrintSystem.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportCommands.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPackage.h"
#include "scoring/ScoringContext.h"
#include "shell/ui/ProgramReports.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::PdfFacts;
using test::TempFolder;

// Appended to each per-report skip message, so an expected box is the report's own sentence plus
// this suffix and can be compared exactly.
const QString kSkipped = "\n\nThis report will be skipped.";
// Shown when no flag is on, and also after every selected report has been skipped. In both cases
// no index is written, as the "every flag off" and "everything skipped" cases expect.
const QString kNoReports = "There are no reports available to be printed in the Report Package.";
// One box covers every report that needs players. It comes before any per-report message in the
// same run.
const QString kNoPlayers =
    "There are no players.\n\nAny reports that require players to be entered will be skipped.";

// Report n's flag on, every other off.
QString Only(std::initializer_list<int> reports) {
    // Sixteen flags, one per report in the order of the index's links, where position n - 1 holds
    // report n. For example, Only({2, 5}) gives "NYNNYNNNNNNNNNNN", and report 14 is Tournament
    // Rules.
    QString flags(16, 'N');
    for (int n : reports) flags[n - 1] = 'Y';
    return flags;
}

// Every game up to `lastGame` (32, 48, 56 or 60: the end of round 1 to 4) decided; the team of
// the lowest slot of each game wins it.
void DecideRounds(Pool& pool, int lastGame) {
    // Each row is a round's last game and the slot stride between the lowest slots of its
    // consecutive games. Round 1 games cover 2 slots each, round 2 games 4, and so on.
    const struct {
        int last;
        int step;
    } rounds[] = {{32, 2}, {48, 4}, {56, 8}, {60, 16}};
    for (const auto& r : rounds) {
        // Rows are in ascending order, so the loop stops at the first round past lastGame. With
        // 48, rounds 1 and 2 are decided; with 40, only round 1.
        if (r.last > lastGame) break;
        // One call per game of the round. Round 1 calls slots 1, 3, ..., 63 (32 calls) through
        // game 32, and round 2 calls slots 1, 5, ..., 61 (16 calls) through game 48.
        for (int slot = 1; slot <= 64; slot += r.step) test::WinThrough(pool.Pairings.GameResults, slot, r.last);
    }
}

// The package over a small pool, through the Report Package command with every real writer.
class ReportPackageTest : public ::testing::Test {
protected:
    // The tests read boxes, working texts, status texts and opened targets from this fake, and
    // queue answers, save paths and paper choices into it.
    FakeUserInterface ui;
    // Members are built in declaration order: ctx needs ui, engine needs ctx and scoring, and
    // commands needs engine, so this order must be kept.
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    ReportCommands commands{engine};
    // Each test gets its own directory. The pool's report folder is its "web" subfolder, and the
    // package lands in web/reportpackage.
    TempFolder folder;
    // References into ctx, declared after it so they bind to built objects. They show whatever
    // state the command leaves behind.
    ReportRun& run = ctx.report;
    Pool& pool = ctx.pool;

    void SetUp() override {
        // The package runs the real writers, so the pages checked below are the ones users would
        // get.
        RegisterReportWriters(engine);
        // The package command reaches generation through this hook, so it must be set before any
        // RunPackage.
        engine.hooks.generateReportPackage = GenerateReportPackage;
        // A fixed day keeps any page that prints today's date the same on every run.
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        // No selection dialog appears. ReportDefault "0" sends the package to the web folder, as
        // the first test shows; the paper tests switch to "3" (print) or "5" (PDF).
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "0";
        ctx.settings.WebDisplay = "0";
        // Every test starts from three players with the first four rounds decided. Cases needing
        // another shape call MakePool again.
        MakePool(3, true);
    }
    // A new pool with every team named, short names, typed rules, prizes and news, and `players`
    // players; with finalFour the first four rounds are decided (so scenarios exist).
    void MakePool(int players, bool finalFour) {
        // Starts a new pool, so calling MakePool again inside a case loop does not add to the
        // previous case's players or results.
        NewPool(ctx);
        pool.Setup.ReportFolder.Set(folder.Path("web"));
        pool.Setup.TourneyName.Set("Office Pool");
        // Off by default, so the index has no Tournament Entry row except where a test turns it
        // on.
        pool.Setup.EntryPageInPackage.Set("N");
        for (int slot = 1; slot <= 64; ++slot) {
            // Tables are indexed by slot - 1. Every slot gets a name and a short name, so
            // Tournament Summary's pairings check and Player Summary's short-name check pass
            // unless a case clears them.
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
            pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
        }
        TournamentTextsFields& t = pool.Setup.TournamentTexts;
        t.RulesText.Set("Picks close at noon.");
        t.PrizesText.Set("Winner takes the cup.");
        t.NewsText.Set("Round one is over.");
        if (finalFour) {
            // 56 is the last game of round 4, the third entry of DecideRounds' table.
            DecideRounds(pool, 56);
            test::DecideFinalFour(pool, 0, players, "Player ");
        } else {
            for (int p = 1; p <= players; ++p) {
                // A fatal assertion here returns only from MakePool, not from the test. The new
                // row sits at index PlayerCount, since player tables are 1-based.
                ASSERT_TRUE(pool.Players.AddPlayerRow());
                pool.Players.PlayerID[pool.Players.PlayerCount].Set(QString("Player %1").arg(p));
                pool.Players.Picks[pool.Players.PlayerCount].fill(kRegionalUndecided);
            }
        }
    }
    // The package reads its selection from the pool's stored flags. Most tests check afterwards
    // that the run left them as they were set.
    void Flags(const QString& flags) { pool.Report.ReportPackageFlags.Set(flags); }
    // With no name this is the package folder itself, used for mkpath and listing.
    QString Package(const QString& name = {}) const { return folder.Path("web/reportpackage/" + name); }
    // The index is read as bytes and decoded from CP1252, so QString contains checks see the text
    // as written.
    QString Index() const { return FromCp1252(test::ReadAll(Package("reportpackage.html"))); }
    // The index page's links: href and text.
    QList<QPair<QString, QString>> Links() const {
        QList<QPair<QString, QString>> links;
        // Captures the href and the text of anchors whose text has no nested tags. It is static,
        // so it is compiled once.
        static const QRegularExpression link("<a href=\"([^\"]*)\">([^<]*)</a>");
        for (auto m = link.globalMatch(Index()); m.hasNext();) {
            const auto match = m.next();
            links.append({match.captured(1), match.captured(2)});
        }
        return links;
    }
    // The boxes shown since `from`.
    QStringList BoxesSince(qsizetype from) const { return ui.BoxTexts().mid(from); }
    // The same entry point the menu uses, so flags, dialogs and status go through the normal
    // command path.
    void RunPackage() { commands.PrintReportPackage(); }
};

// Every report of the pool's package, the index last, linking page 1 of each; old report pages
// are cleared, other files stay.
TEST_F(ReportPackageTest, WebPackageWritesEveryReportAndItsIndex) {
    // The package folder is pre-filled with stale report pages and unrelated files, to show that
    // clearing removes only report pages.
    QDir().mkpath(Package());
    // "playerlisting7.html" is a later page of a paged report and must be deleted. The other two
    // are report pages that must be overwritten.
    for (const char* stale : {"playerlisting7.html", "tournamentnews.html", "reportpackage.html"})
        ASSERT_TRUE(test::WriteAll(Package(stale), "old"));
    // A file that is not an HTML page must survive the run untouched.
    ASSERT_TRUE(test::WriteAll(Package("notes.txt"), "mine"));
    // The entry page is not a report page, so it must stay. With EntryPageInPackage "N" it is not
    // replaced either.
    ASSERT_TRUE(test::WriteAll(Package("tournamententry.html"), "<html></html>"));
    const QString stored = pool.Report.ReportPackageFlags.Text();

    RunPackage();

    // ASSERT stops the test before the file checks if the run failed. The joined boxes show why.
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join("|").toStdString();
    EXPECT_EQ(ui.workingTexts.value(0), "Building Report Package");
    // Only the index is opened, as a fully encoded file URL.
    EXPECT_EQ(ui.openedTargets,
              QStringList{QUrl::fromLocalFile(Package("reportpackage.html")).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(pool.Report.ReportPackageFlags.Text(), stored);

    // Links are in report-number order 1 to 16, the same numbering Only uses.
    const QList<QPair<QString, QString>> expected = {
        {"tournamentpicksheet.html", "Tournament Pick Sheet"},
        {"currentstandings.html", "Current Standings"},
        {"projectedstandings.html", "Projected Standings"},
        {"configurablestandings.html", "Configurable Standings"},
        {"playerlisting.html", "Player Listing"},
        {"playerpicks.html", "Player Picks"},
        {"tournamentresults.html", "Tournament Results"},
        {"championssummary.html", "Champions Summary"},
        {"tournamentscenarios.html", "Tournament Scenarios"},
        {"tournamenthistory.html", "Tournament History"},
        {"tournamentsummary.html", "Tournament Summary"},
        {"playersummary.html", "Player Summary"},
        {"playerscenarios.html", "Player Scenarios"},
        {"tournamentrules.html", "Tournament Rules"},
        {"tournamentprizes.html", "Tournament Prizes"},
        {"tournamentnews.html", "Tournament News"},
    };
    EXPECT_EQ(Links(), expected);
    // Every page in the folder is a report's page (page 1 linked, later pages named after it),
    // the index, or a file that is not a report page.
    QStringList pages = test::FolderEntries(Package());
    // Files that are neither .html nor a jump.js script, such as notes.txt, are passed over.
    for (const QString& page : pages) {
        // A paged report's page list is a script its pages load and a page of its own, both named
        // after the report.
        const bool script = page.endsWith("jump.js");
        if (!page.endsWith(".html") && !script) continue;
        if (!script) {
            // Every HTML page must pass xmllint with no complaints. The jump.js scripts are not
            // HTML and are not checked.
            EXPECT_EQ(test::XmllintComplaints(Package(page)), "") << page.toStdString();
        }
        // Strips a page number, "pages" or "jump.js" to get the report's base name.
        // "playerlisting2.html", "playerlistingpages.html" and "playerlistingjump.js" all give
        // "playerlisting". Since [0-9]* may match nothing, "playerlisting.html" does too.
        const QString base = QString(page).remove(QRegularExpression("(?:(?:[0-9]*|pages)\\.html|jump\\.js)$"));
        const bool linked = std::any_of(expected.begin(), expected.end(), [&](const auto& l) {
            return l.first == base + ".html";
        });
        // The entry page is exempt because it was placed there before the run.
        EXPECT_TRUE(linked || page == "reportpackage.html" || page == "tournamententry.html") << page.toStdString();
    }
    for (const auto& l : expected) EXPECT_TRUE(pages.contains(l.first)) << l.first.toStdString();
    // The stale later page is gone: old pages are cleared, not just overwritten.
    EXPECT_FALSE(pages.contains("playerlisting7.html"));
    EXPECT_TRUE(pages.contains("notes.txt"));
    EXPECT_EQ(test::ReadAll(Package("tournamententry.html")), "<html></html>");
    // The stale "old" news page was replaced with the pool's news text.
    EXPECT_TRUE(FromCp1252(test::ReadAll(Package("tournamentnews.html"))).contains("Round one is over."));
    // The index's heading and its rows' classes.
    EXPECT_TRUE(Index().contains("<th width=\"100%\">Report Name</th>"));
}

// Each reason a report is left out: its message, in report order, and what is still written.
TEST_F(ReportPackageTest, SkippedReportsGiveTheirMessages) {
    // The message for a template with no history file, which the "everything skipped" case gets by
    // clearing HistoryFile.
    const QString history = "Tourament History - There is no history file associated with this type of tournament "
                            "so the history report will not be available." +
                            kSkipped;
    // A pool made without the final four has no decided games, so Tournament Results gives this
    // message.
    const QString results = "Tournament Results - No game results have been recorded." + kSkipped;
    // players and finalFour feed MakePool. change runs after the flags are set, to alter the pool.
    // boxes is every message of the run in order.
    const struct {
        const char* name;
        int players;
        bool finalFour;
        QString flags;
        std::function<void(Pool&)> change;
        QStringList boxes;
        QStringList pages;  // the index's links, in order; empty: no index
    } cases[] = {
        {"no players, with rules, prizes and news", 0, false, QString(16, 'Y'), {},
         {kNoPlayers, results},
         {"tournamentpicksheet.html", "tournamenthistory.html", "tournamentrules.html", "tournamentprizes.html",
          "tournamentnews.html"}},
        {"every flag off", 3, true, QString(16, 'N'), {}, {kNoReports}, {}},
        {"everything skipped", 0, false, Only({2, 5, 7, 10, 14, 15, 16}),
         [](Pool& p) {
             // With the history file cleared and blank texts, each of the seven selected reports
             // is skipped, so kNoReports comes last and no index is written.
             p.Template.HistoryFile = "";
             TournamentTextsFields& t = p.Setup.TournamentTexts;
             t.RulesText.Set("");
             // Whitespace-only text counts as no text: Prizes gives the same "not found" message
             // as the empty Rules and News.
             t.PrizesText.Set("   ");
             t.NewsText.Set("");
         },
         {kNoPlayers, results, history, "Tournament Rules - No Tournament Rules were found." + kSkipped,
          "Tournament Prizes - No Tournament Prizes were found." + kSkipped,
          "Tournament News - No Tournament News were found." + kSkipped, kNoReports},
         {}},
        {"round by round", 3, true, Only({8, 9, 13, 14}), [](Pool& p) { p.Setup.EntryStyle.Set("Y"); },
         {"The Champions Summary report is not available for Round-by-Round tournaments." + kSkipped,
          "The Tourament Scenarios report is not available for Round-by-Round tournaments." + kSkipped,
          "The Player Scenarios report is not available for Round-by-Round tournaments." + kSkipped},
         {"tournamentrules.html"}},
        {"finals not known", 3, false, Only({9, 14}), {},
         {"Tourament Scenarios - The teams in the Finals have not been determined yet.  This must be done before the "
          "tournament scenarios can be calculated." +
          kSkipped},
         {"tournamentrules.html"}},
        {"impossible final", 3, true, Only({9, 14}),
         [](Pool& p) { p.Pairings.GameResults[kFinalGame - 1] = 0; },
         {"Tourament Scenarios - An impossible Finals situation exists in your pool.  You have a champion selected "
          "but do not have two teams playing in the final.  Please correct this before proceeding." +
          kSkipped},
         {"tournamentrules.html"}},
        {"champion chosen", 3, true, Only({9, 14}),
         [](Pool& p) {
             // Game 1's winner goes through the final and slot 33's winner through semifinal 2, so
             // both finalists and the champion are set.
             test::WinThrough(p.Pairings.GameResults, 1, kFinalGame);
             test::WinThrough(p.Pairings.GameResults, 33, kSemifinal2);
         },
         {"Tourament Scenarios - A tournament champion has already been selected.  No scenarios exist anymore!" +
          kSkipped},
         {"tournamentrules.html"}},
        {"pairings missing", 3, true, Only({11, 14}), [](Pool& p) { p.Pairings.TeamNames[5].Set(""); },
         {"Tournament Summary - Not all of the pairings have been entered yet.  You cannot print the Tournament "
          "Summary until all the pairings have been entered." +
          kSkipped},
         {"tournamentrules.html"}},
        {"no short names", 3, true, Only({12, 14}),
         [](Pool& p) {
             // Short names of blanks only count as none, giving the Player Summary message.
             for (auto& a : p.Pairings.TeamAbbreviations) a.Set("  ");
         },
         {"Player Summary - The Player Summary report requires that you enter team short names in the Pairings.  No "
          "short names were found so the report cannot be printed." +
          kSkipped},
         {"tournamentrules.html"}},
        {"rules file gone", 3, true, Only({1, 14}),
         [this](Pool& p) {
             // Rules read from a file that does not exist. Two boxes result, the missing-file
             // message and then the Rules skip, while the pick sheet is still written.
             p.Setup.TournamentTexts.RulesSource.Set("F");
             p.Setup.TournamentTexts.RulesFile.Set(folder.Path("gone.txt"));
         },
         {"Your Tournament Rules file could not be found.\n\n" + folder.Path("gone.txt") +
              "\n\nThe report will not be displayed.",
          "Tournament Rules - No Tournament Rules were found." + kSkipped},
         {"tournamentpicksheet.html"}},
    };
    // Each case removes the web folder and builds a new pool, so no page or result carries over.
    // Boxes do carry over, hence `before`.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.Path("web")).removeRecursively();
        MakePool(c.players, c.finalFour);
        Flags(c.flags);
        if (c.change) c.change(pool);
        const QString stored = pool.Report.ReportPackageFlags.Text();
        const qsizetype before = ui.BoxTexts().size();
        ui.openedTargets.clear();
        RunPackage();
        EXPECT_EQ(BoxesSince(before), c.boxes);
        EXPECT_EQ(pool.Report.ReportPackageFlags.Text(), stored);
        // With nothing written the run ends as "Y", opens nothing and leaves no index file.
        if (c.pages.isEmpty()) {
            EXPECT_EQ(run.ReportStatus, "Y");
            EXPECT_TRUE(ui.openedTargets.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(Package("reportpackage.html")));
            continue;
        }
        EXPECT_EQ(run.ReportStatus, "W");
        QStringList linked;
        for (const auto& l : Links()) linked << l.first;
        EXPECT_EQ(linked, c.pages);
        // Each linked page must exist in the package folder.
        for (const QString& page : c.pages) EXPECT_TRUE(QFileInfo::exists(Package(page))) << page.toStdString();
    }
}

// Declining the scenario warning leaves out the reports that need the calculation; the others run.
TEST_F(ReportPackageTest, DeclinedScenarioWarningLeavesThoseReportsOut) {
    // Without the final four no games are decided, so the next line can decide just rounds 1 and
    // 2.
    MakePool(3, false);
    // Rounds 1 and 2 decided: the calculation has 32,768 scenarios and asks first.
    DecideRounds(pool, 48);
    // Current Standings, Projected Standings, Player Scenarios and Tournament Rules.
    Flags(Only({2, 3, 13, 14}));
    // The current standings show a scenario field (row 21); the projected ones do not.
    pool.Report.ColumnLayout[1].Position[20] = 9;
    // A position of 0 hides rows 21 to 25 in the projected layout, so that report does not need
    // the calculation.
    for (int row = 21; row <= 25; ++row) pool.Report.ColumnLayout[2].Position[static_cast<std::size_t>(row - 1)] = 0;
    // The queued No answers the Scenario Warning.
    ui.QueueAnswer(MsgNo);

    RunPackage();

    // One warning covers both reports that need the calculation. No further box follows for the
    // reports left out.
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Scenario Warning");
    EXPECT_TRUE(ui.LastBox().text.contains("following reports:\n\nCurrent Standings\nPlayer Scenarios\n"))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(run.ReportStatus, "W");
    QStringList linked;
    for (const auto& l : Links()) linked << l.first;
    // Projected Standings and Rules are still written and linked. Current Standings and Player
    // Scenarios leave no page.
    EXPECT_EQ(linked, QStringList({"projectedstandings.html", "tournamentrules.html"}));
    EXPECT_FALSE(QFileInfo::exists(Package("currentstandings.html")));
    EXPECT_FALSE(QFileInfo::exists(Package("playerscenarios.html")));
}

// Cancel while the third report runs: the first two are written, nothing after, no index.
TEST_F(ReportPackageTest, CancelInTheThirdReportStopsThePackage) {
    // Pick Sheet, Current Standings, Projected Standings, Player Listing and Rules. The third,
    // Projected Standings, is where cancel is pressed.
    Flags(Only({1, 2, 3, 5, 14}));
    const QString stored = pool.Report.ReportPackageFlags.Text();
    // Runs whenever the fake pumps events. Current and projected standings share ReportCode "ST",
    // and StandingsType "P" picks out the third report.
    ui.onEventPump = [this] {
        if (run.ReportCode == "ST" && run.StandingsType == "P") ui.PressWorkingCancel();
    };
    RunPackage();
    // A cancel ends the run as "Y" with no box and nothing opened.
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join("|").toStdString();
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    // Exactly the two earlier pages remain, with no partial projected page and no index. The list
    // is compared in name order, not in the order written.
    EXPECT_EQ(test::FolderEntries(Package()), QStringList({"currentstandings.html", "tournamentpicksheet.html"}));
    EXPECT_EQ(pool.Report.ReportPackageFlags.Text(), stored);
}

// The index's Tournament Entry row, by web method; Basic and Advanced copy the deployed page in.
TEST_F(ReportPackageTest, EntryPageRowByWebMethod) {
    // The base address of the "S" row. It is set again in the loop after MakePool starts a new
    // pool.
    pool.Template.EntryPageWhole = "https://entries.example.net/whole.asp";
    const QString deployed = folder.Path("deploy");
    QDir().mkpath(deployed);
    ASSERT_TRUE(test::WriteAll(deployed + "/tournamententry.html", "<html>entry</html>"));
    const QString notFound =
        "You have selected to include the Tournament Entry page on the Report Package, however, the Tournament Entry "
        "file was not found.  Use the Deploy via Web option to create this page and then run the Report Package "
        "again.";
    // href "" means no entry row is expected. copied says whether tournamententry.html must appear
    // in the package.
    const struct {
        const char* method;
        QString webFolder;
        QString href;  // "" no entry row
        QStringList boxes;
        bool copied;
    } cases[] = {
        {"S", deployed,
         "https://entries.example.net/whole.asp?AdminEmail=boss%40example.org&amp;PoolID=12&amp;PlayerCopy=Y&amp;"
         "ReceiptMode=F",
         {}, false},
        {"B", deployed, "tournamententry.html", {}, true},
        {"A", deployed, "tournamententry.html", {}, true},
        {"B", folder.Path("nowhere"), "tournamententry.html", {notFound}, false},
        {" ", deployed, "", {}, false},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the method and web folder of its case.
        SCOPED_TRACE(c.method + c.webFolder.toStdString());
        QDir(folder.Path("web")).removeRecursively();
        MakePool(3, true);
        pool.Template.EntryPageWhole = "https://entries.example.net/whole.asp";
        Flags(Only({14}));
        SetupRecord& s = pool.Setup;
        // These settings feed the "S" row's query string and the copy source for "B" and "A".
        s.EntryPageInPackage.Set("Y");
        s.WebDeployMethod.Set(c.method);
        s.WebFolder.Set(c.webFolder);
        s.SendToEmail.Set("boss@example.org");
        s.PoolID = 12;
        s.PlayerCopy.Set("Y");
        s.ReceiptMode.Set("F");
        const qsizetype before = ui.BoxTexts().size();
        RunPackage();
        EXPECT_EQ(BoxesSince(before), c.boxes);
        ASSERT_EQ(run.ReportStatus, "W");
        QList<QPair<QString, QString>> expected;
        if (!c.href.isEmpty()) expected.append(qMakePair(c.href, QString("Tournament Entry")));
        expected.append(qMakePair(QString("tournamentrules.html"), QString("Tournament Rules")));
        EXPECT_EQ(Links(), expected);
        // The copied page exists exactly when the case expects a copy.
        EXPECT_EQ(QFileInfo::exists(Package("tournamententry.html")), c.copied);
        if (c.copied) {
            EXPECT_EQ(test::ReadAll(Package("tournamententry.html")), "<html>entry</html>");
        }
        // The index must stay well-formed with each kind of entry row.
        EXPECT_EQ(test::XmllintComplaints(Package("reportpackage.html")), "");
    }
}

// Failures: the first message, and the package ends with nothing handed over.
TEST_F(ReportPackageTest, FailuresEndThePackage) {
    // boxes is the exact number of messages expected from the run.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString firstBox;  // the start of the first message
        int boxes;
    } cases[] = {
        {"folder cannot be made", [this] { pool.Setup.ReportFolder.Set(folder.Path("missing/web")); },
         "An error occurred initializing the directory at " + folder.Path("missing/web/reportpackage"), 1},
        {"entry page cannot be copied",
         [this] {
             QDir().mkpath(folder.Path("deploy"));
             ASSERT_TRUE(test::WriteAll(folder.Path("deploy/tournamententry.html"), "x"));
             // A folder where the copy must go.
             QDir().mkpath(Package("tournamententry.html"));
             pool.Setup.EntryPageInPackage.Set("Y");
             pool.Setup.WebDeployMethod.Set("B");
             pool.Setup.WebFolder.Set(folder.Path("deploy"));
         },
         "Error trying to generate the Report Package.\n\nError: 75/Path/File access error: not a file but a folder",
         1},
        {"entry page cannot be copied into the site",
         [this] {
             QDir().mkpath(folder.Path("deploy"));
             ASSERT_TRUE(test::WriteAll(folder.Path("deploy/tournamententry.html"), "x"));
             // A directory in web/website blocks the copy for method "A". The message is then the
             // web site's, not the package's.
             QDir().mkpath(folder.Path("web/website/tournamententry.html"));
             pool.Setup.EntryPageInPackage.Set("Y");
             pool.Setup.WebDeployMethod.Set("A");
             pool.Setup.WebFolder.Set(folder.Path("deploy"));
             // Set only here, and reset to 0 after every run, so later cases start from 0.
             run.SiteRun = -1;
         },
         "Error trying to generate the web site.\n\nError: 75/Path/File access error: not a file but a folder", 1},
        {"index page cannot be written", [this] { QDir().mkpath(Package("reportpackage.html")); },
         "An error occurred opening the HTML file at " + Package("reportpackage.html") + ".", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.Path("web")).removeRecursively();
        MakePool(3, true);
        Flags(Only({1, 14}));
        c.arrange();
        const qsizetype before = ui.BoxTexts().size();
        ui.openedTargets.clear();
        RunPackage();
        // Reset after every case, since only one case sets it.
        run.SiteRun = 0;
        const QStringList boxes = BoxesSince(before);
        ASSERT_EQ(boxes.size(), c.boxes) << boxes.join("|").toStdString();
        EXPECT_TRUE(boxes[0].startsWith(c.firstBox)) << boxes[0].toStdString();
        if (c.boxes == 2) {
            EXPECT_EQ(boxes[1], "The report was not printed.");
        }
        EXPECT_EQ(run.ReportStatus, "Y");
        EXPECT_TRUE(ui.openedTargets.isEmpty());
        // After a failure the stored flags read back as the sixteen selected flags followed by
        // nine spaces, 25 characters in all, unlike the unchanged flags of successful runs.
        EXPECT_EQ(pool.Report.ReportPackageFlags.Text(), Only({1, 14}) + QString(9, ' '));
    }
}

// On paper: one document, the cover page first, each report from a page of its own orientation.
TEST_F(ReportPackageTest, PaperPackageTurnsEachReportToItsOrientation) {
    ReportRecord& r = pool.Report;
    // Mode "R" makes each report use its own orientation entry: cover P, listing L, rules P,
    // prizes P, news L.
    r.PageOrientationsMode.Set("R");
    r.PageOrientations[kOrientReportPackage].Set("P");
    r.PageOrientations[kOrientPlayerListing].Set("L");
    r.PageOrientations[kOrientRules].Set("P");
    r.PageOrientations[kOrientPrizes].Set("P");
    r.PageOrientations[kOrientNews].Set("L");
    Flags(Only({5, 14, 15, 16}));
    // "5" writes a PDF. The queued path answers the save dialog.
    ctx.settings.ReportDefault = "5";
    ui.QueuePath(folder.Path("package.pdf"));

    RunPackage();

    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    ASSERT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join("|").toStdString();
    // Consecutive pages of one orientation counted as one: cover P, listing L, rules and prizes
    // P, news L.
    const QString info = test::RunTool("pdfinfo", {"-f", "1", "-l", "99", folder.Path("package.pdf")});
    static const QRegularExpression size("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts");
    QString turns;
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        // Width greater than height is landscape. A page in points, such as 792 x 612, reads as
        // 'L'.
        const QChar o = match.captured(1).toDouble() > match.captured(2).toDouble() ? 'L' : 'P';
        // Runs of one orientation are collapsed, so the rules and prizes pages, both portrait, add
        // a single 'P'.
        if (turns.isEmpty() || turns.back() != o) turns += o;
    }
    EXPECT_EQ(turns, "PLPL") << info.toStdString();
    // The cover lists the reports in order, before any of them.
    const QString text = test::RunTool("pdftotext", {"-f", "1", "-l", "1", folder.Path("package.pdf"), "-"});
    const qsizetype listing = text.indexOf("Player Listing");
    const qsizetype rules = text.indexOf("Tournament Rules");
    const qsizetype prizes = text.indexOf("Tournament Prizes");
    const qsizetype news = text.indexOf("Tournament News");
    EXPECT_TRUE(listing >= 0 && listing < rules && rules < prizes && prizes < news) << text.toStdString();
    // The cover lists report names only, not the body text of the rules.
    EXPECT_FALSE(text.contains("Picks close at noon.")) << text.toStdString();
}

// On paper the package is one run to the end: a paper chosen in the print dialog lays it out again
// without its messages and questions coming back, and the status bar names the package, not its
// last report. A single report asks its title question once too.
TEST_F(ReportPackageTest, PaperPackageAsksOnceAndNamesThePackage) {
    // Starts a private print system named cups for this test. Printed jobs are read back from it
    // with WaitForPrintedFile.
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    // No results are decided and, below, the history file is cleared, so two of the four selected
    // reports are skipped.
    MakePool(3, false);
    // No results and no history file: two reports are skipped with a message each.
    pool.Template.HistoryFile.clear();
    Flags(Only({1, 7, 10, 14}));
    // Shows the print dialog, answered by the queued MsgOk and the fake's paper choice.
    ctx.settings.DisplayPrinterSetup = "Y";
    const QString titleQuestion =
        "It appears that your current title font size is too large to fit in the heading area.\r\n\r\nWould you "
        "like Korvalt Pro to automatically adjust the title font size in order to fit correctly?";
    // Two skip messages, then one title question for the whole package, even though the chosen
    // paper lays it out again.
    const QStringList packageBoxes = {
        "Tournament Results - No game results have been recorded." + kSkipped,
        "Tourament History - There is no history file associated with this type of tournament so the history "
        "report will not be available." +
            kSkipped,
        titleQuestion};
    const struct {
        const char* name;
        bool package;
        const char* reportDefault;  // "3" print, "5" PDF
        QStringList boxes;
        QString status;  // "<pdf>": the PDF file
        int pages;       // the cover, the pick sheet and the rules of the package
    } cases[] = {
        {"package printed on another paper", true, "3", packageBoxes, " Report Package sent to the printer kvtest", 3},
        {"package as PDF", true, "5", packageBoxes, " Report Package written to <pdf>", 3},
        {"pick sheet printed on another paper",
         false,
         "3",
         {titleQuestion},
         " Tournament Pick Sheet sent to the printer kvtest",
         1},
    };
    for (const auto& c : cases) {
        ui.statusTexts.clear();
        const qsizetype boxes = ui.Boxes().size();
        // A title too large for the pick sheet's heading: the title question.
        pool.Report.ReportStyle.Title.Size = 60;
        ctx.settings.ReportDefault = c.reportDefault;
        // Legal paper, whose 612 x 1008 points (8.5 by 14 inches) is the sheet size checked below.
        ui.printPaperAnswer = QPageSize::Legal;
        // One PDF per case, named from the case with hyphens for spaces: "package as PDF" gives
        // "package-as-PDF.pdf".
        const QString pdf = folder.Path(QString("%1.pdf").arg(c.name).replace(' ', '-'));
        if (QString(c.reportDefault) == "5") ui.QueuePath(pdf);
        // Answers are used in order: No to the title question first, then Ok to the print dialog
        // when printing.
        ui.QueueAnswer(MsgNo);                                       // the title keeps its size
        if (QString(c.reportDefault) == "3") ui.QueueAnswer(MsgOk);  // the print dialog
        if (c.package)
            RunPackage();
        else
            commands.Run("MNU_Tourney_Pick_Sheet");
        EXPECT_EQ(BoxesSince(boxes), c.boxes) << c.name;
        ASSERT_FALSE(ui.statusTexts.isEmpty()) << c.name;
        // The last status text names the package or the single report. "<pdf>" stands for this
        // case's file path.
        EXPECT_EQ(ui.statusTexts.last().second, QString(c.status).replace("<pdf>", pdf)) << c.name;
        if (QString(c.reportDefault) == "3") {
            const QString file = cups.WaitForPrintedFile();
            const PdfFacts printed = test::ReadPdfFacts(file);
            // Page size in points: 612 x 1008 is the Legal paper chosen in the dialog.
            EXPECT_EQ(printed.sheet, QSize(612, 1008)) << c.name;
            EXPECT_EQ(printed.pages, c.pages) << c.name;
            // Only the paper was chosen: the package's pick sheet stays landscape between the
            // portrait cover and rules.
            if (c.package) {
                EXPECT_FALSE(printed.turned) << c.name;
                EXPECT_TRUE(test::ReadPdfFacts(file, 2).turned) << c.name;
                EXPECT_FALSE(test::ReadPdfFacts(file, 3).turned) << c.name;
            }
        } else {
            // A PDF run has no printed file, so the page count is read from the saved file.
            EXPECT_EQ(test::ReadPdfFacts(pdf).pages, c.pages) << c.name;
        }
        // The title kept its size: the answer was No, once.
        EXPECT_EQ(pool.Report.ReportStyle.Title.Size, 60) << c.name;
    }
}

}  // namespace
}  // namespace kv
