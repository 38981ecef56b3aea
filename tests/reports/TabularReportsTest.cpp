/*
 * Runs the player listing, player scenarios, champions summary, tournament summary and tournament
 * history writers directly through a ReportEngine, with no program window. The fixture builds a
 * fresh pool with captions, contact details and 64 team names, fixes the page date, and registers
 * each writer under its two-letter code. Run sets the ReportRun fields the dispatcher would set
 * and calls CreateReport, starting and closing the paper document around paper runs. Export
 * collects export lines in `exported` and picks the delimiter and quoting by export type. Pages
 * are checked against golden files, xmllint, cell text and the order of row classes.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/History.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/HtmlFrame.h"
#include "reports/PlayerReports.h"
#include "reports/ReportEngine.h"
#include "reports/SummaryReports.h"
#include "reports/TabularReport.h"
#include "scoring/ChampionPicks.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// The player listing, player scenarios and the one-page summaries through the engine: pages,
// paper and export records.
class TabularReportsTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;
    // These three are references into ctx, so edits made by a test change what the engine reads on
    // its next run.
    ReportRun& run = ctx.report;
    ReportRecord& report = ctx.pool.Report;
    SetupRecord& setup = ctx.pool.Setup;
    QStringList exported;

    void SetUp() override {
        NewPool(ctx);
        setup.ReportFolder.Set(folder.Path("web"));
        setup.TourneyName.Set("Office Pool");
        setup.ContactName.Set("Pat Doe");
        setup.ContactEmail.Set("pat@example.org");
        // Caption index n - 1 belongs to information field n, as the "Info2: Dept" and "Info4:
        // Paid" export names show; index 2 stays blank.
        setup.PlayerInfoCaptions[0].Set("Email");
        setup.PlayerInfoCaptions[1].Set("Dept");
        setup.PlayerInfoCaptions[3].Set("Paid");
        setup.PlayerInfoCaptions[4].Set("Late");
        // Mail links go to information field 1; one test switches this to 2.
        setup.RouteUsing = 1;
        ctx.settings.DisplayReportSelection = "N";
        engine.RegisterWriter("PL", WritePlayerListingReport);
        engine.RegisterWriter("BF", WritePlayerScenariosReport);
        engine.RegisterWriter("SU", WriteChampionsSummaryReport);
        // The Tournament Summary is the one writer here registered with a second callable,
        // CountPickDistributionStep.
        engine.RegisterWriter("TS", WriteTournamentSummaryReport, CountPickDistributionStep);
        engine.RegisterWriter("TH", WriteTournamentHistoryReport);
        // A fixed date keeps the frame text of the golden pages stable.
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        // Export lines are captured in memory rather than written, so tests compare them directly.
        engine.writeExportLine = [this](const QString& line) { exported << line; };
        for (int slot = 1; slot <= 64; ++slot)
            ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
    }

    // AddPlayerRow raises PlayerCount, and the new count is the new player's index, so players are
    // numbered from 1. Every pick starts undecided.
    int AddPlayer(const QString& id, const QString& info1 = "", const QString& info2 = "", const QString& info4 = "",
                  const QString& info5 = "", const QString& route = "N") {
        PlayerTable& t = ctx.pool.Players;
        EXPECT_TRUE(t.AddPlayerRow());
        const int p = t.PlayerCount;
        t.PlayerID[p].Set(id);
        t.PlayerInfo1[p].Set(info1);
        t.PlayerInfo2[p].Set(info2);
        t.PlayerInfo4[p].Set(info4);
        t.PlayerInfo5[p].Set(info5);
        t.RouteMail[p].Set(route);
        t.Picks[p].fill(kRegionalUndecided);
        return p;
    }
    // The player's bracket sends the team of `slot` to the title.
    void PickChampion(int player, int slot) {
        auto& picks = ctx.pool.Players.Picks[player];
        // The picks are reset first, so calling this twice leaves only the later champion.
        picks.fill(kRegionalUndecided);
        test::WinThrough(picks, slot, kFinalGame);
    }

    // A run of the code's writer as the dispatcher makes it (paper runs on a started document).
    void Run(const QString& code, int paperMode = 0, int output = 1) {
        run.ReportCode = code;
        run.PaperMode = paperMode;
        run.OutputChoice = output;
        run.ReportTitle = "Report " + code;
        // PaperMode -1 is a paper run: the document is started before CreateReport and closed
        // after it.
        if (paperMode == -1) engine.Paper().StartPaperReport();
        engine.CreateReport();
        if (paperMode == -1) engine.Paper().InitPaperReport("CLOSE");
        // On failure, the message boxes are printed to show why the status is not "W".
        ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    }
    void Export(const QString& code, const QString& type, const QStringList& fields) {
        exported.clear();
        engine.exportSettings.Type = type;
        // "E" gives tab-separated, unquoted fields; every other type gives commas with double
        // quotes, as in "\"bob\"" for "D".
        engine.exportSettings.Delimiter = type == "E" ? "\t" : ",";
        engine.exportSettings.TextSeparator = type == "E" ? "" : "\"";
        engine.exportSettings.Fields = fields;
        // Exports always run as paper mode -1 with output choice 2.
        Run(code, -1, 2);
    }
    QString Page(const QString& name) const { return folder.Path("web/" + name); }
    QString PageText(const QString& name) const { return FromCp1252(test::ReadAll(Page(name))); }
    void ExpectGoldenPage(const QString& name, const QString& golden) {
        EXPECT_TRUE(test::MatchesGolden(golden, test::ReadAll(Page(name))));
        EXPECT_EQ(test::XmllintComplaints(Page(name)), "") << name.toStdString();
    }
    // The row classes of the data rows, in page order.
    static QStringList RowClasses(const QString& page) {
        QStringList classes;
        // Heading rows use <th>, so they are not matched; the count of matches is the number of
        // data rows.
        QRegularExpression cell("<tr>\\r\\n\\s*<td class=\"(\\w+)\"");
        for (auto it = cell.globalMatch(page); it.hasNext();) classes << it.next().captured(1);
        return classes;
    }
};

// --- Player Listing

TEST_F(TabularReportsTest, PlayerListingOrderAndFilter) {
    // The three players cover Info5 set to "Y", set to "N" and left blank, for the filter cases
    // below.
    AddPlayer("bob", "", "", "", "Y");
    AddPlayer("Adam", "", "", "", "N");
    AddPlayer("carl");
    const struct {
        const char* filter;
        int wanted;  // 0 Yes, 1 No
        QStringList listed;
    } cases[] = {
        {"A", 0, {"Adam", "bob", "carl"}},
        // A blank field passes either way.
        {"5", 0, {"bob", "carl"}},
        {"5", 1, {"Adam", "carl"}},
    };
    for (const auto& c : cases) {
        report.PlayerFilter.Set(c.filter);
        report.PlayerFilterInfo5 = static_cast<int16_t>(c.wanted);
        Run("PL");
        const QString page = PageText("playerlisting.html");
        QStringList listed;
        QRegularExpression id(">(Adam|bob|carl)</td>");
        for (auto it = id.globalMatch(page); it.hasNext();) listed << it.next().captured(1);
        EXPECT_EQ(listed, c.listed) << c.filter << c.wanted;
    }
}

TEST_F(TabularReportsTest, PlayerListingPage) {
    AddPlayer("bob", "bob@example.org", "Sales", "Y", "", "Y");
    AddPlayer("Adam & Eve", "", "", "N", "Y");
    // Every column: the flags and the mail flag after the three information fields.
    auto& layout = report.ColumnLayout[4];
    // Fields 1 to 7 are placed in order. The first is 22 wide and the rest 13, with fields 5 to 7
    // centred.
    for (int f = 1; f <= 7; ++f) {
        layout.Position[static_cast<std::size_t>(f - 1)] = static_cast<int16_t>(f);
        layout.Width[static_cast<std::size_t>(f - 1)] = f == 1 ? 22 : 13;
        layout.Alignment[static_cast<std::size_t>(f - 1)].Set(f >= 5 ? "Center" : "Left");
    }
    Run("PL");
    ExpectGoldenPage("playerlisting.html", "pl_listing.html");
    const QString page = PageText("playerlisting.html");
    // Mail goes to information field 1: its cell is a link; an empty one is a blank cell.
    EXPECT_TRUE(page.contains("<a href=\"mailto:bob@example.org\">bob@example.org</a></td>"));
    EXPECT_TRUE(page.contains(">&nbsp;</td>"));
    // A flag of "N" is shown as "NO" with no trailing pad.
    EXPECT_TRUE(page.contains(">NO</td>"));
    EXPECT_FALSE(page.contains(">NO </td>"));
}

TEST_F(TabularReportsTest, PlayerListingMailToTheSecondInformationField) {
    AddPlayer("bob", "", "bob@example.org");
    // Switching to field 2 moves the mailto link there, but the export still carries the plain
    // address.
    setup.RouteUsing = 2;
    Run("PL");
    EXPECT_TRUE(PageText("playerlisting.html").contains("<a href=\"mailto:bob@example.org\">"));
    Export("PL", "D", {"Info2: Dept"});
    EXPECT_EQ(exported, QStringList{"\"bob@example.org\""});
}

TEST_F(TabularReportsTest, PlayerListingWithoutMatchingPlayers) {
    AddPlayer("bob", "", "", "", "N");
    // The filter asks for Info5 = Yes and bob has "N", so the page shows a "No players found" row
    // and must still be valid; the export writes nothing.
    report.PlayerFilter.Set("5");
    report.PlayerFilterInfo5 = 0;
    Run("PL");
    const QString page = PageText("playerlisting.html");
    EXPECT_TRUE(page.contains("width=\"26%\">No players found</td>"));
    EXPECT_EQ(test::XmllintComplaints(Page("playerlisting.html")), "");
    Export("PL", "D", {"Player ID"});
    EXPECT_TRUE(exported.isEmpty());
}

TEST_F(TabularReportsTest, PlayerListingExportRecords) {
    AddPlayer("bob", "", "", "Y", "N", "N");
    // "Unknown" matches no column. It leaves a trailing empty field under "D" and "E", nothing
    // under "F", and no element under "X".
    const QStringList fields = {setup.PlayerIDCaption.Trimmed(), "Info4: Paid", "Info5: Late", "Route Mail?",
                                "Unknown"};
    const struct {
        const char* type;
        QStringList records;
    } cases[] = {
        {"D", {"\"bob\",\"YES\",\"NO\",\"NO\","}},
        {"F", {"bob" + QString(47, ' ') + "YESNO NO "}},
        {"E", {"bob\tYES\tNO\tNO\t"}},
        {"X",
         {"<PLAYER>", "<PLAYERID>bob</PLAYERID><PLAYERINFO4>YES</PLAYERINFO4><PLAYERINFO5>NO</PLAYERINFO5>"
                      "<ROUTE_MAIL>NO</ROUTE_MAIL>",
          "</PLAYER>"}},
    };
    for (const auto& c : cases) {
        Export("PL", c.type, fields);
        EXPECT_EQ(exported, c.records) << c.type;
    }
}

TEST_F(TabularReportsTest, PlayerListingPagesOfTwenty) {
    // With breaks every 20 rows, 45 players fill pages of 20, 20 and 5, named playerlisting,
    // playerlisting2 and playerlisting3.
    for (int i = 1; i <= 45; ++i) AddPlayer(QString("P%1").arg(i, 2, 10, QLatin1Char('0')));
    report.PageBreak[5].Set("Y");
    report.BreakEvery[5] = 20;
    Run("PL");
    const struct {
        const char* file;
        int rows;
        const char* first;
    } pages[] = {{"playerlisting.html", 20, "P01"}, {"playerlisting2.html", 20, "P21"}, {"playerlisting3.html", 5, "P41"}};
    for (const auto& p : pages) {
        const QString page = PageText(p.file);
        EXPECT_EQ(RowClasses(page).size(), p.rows) << p.file;
        EXPECT_TRUE(page.contains(QString(">%1</td>").arg(p.first))) << p.file;
        EXPECT_EQ(test::XmllintComplaints(Page(p.file)), "") << p.file;
    }
    EXPECT_FALSE(QFileInfo::exists(Page("playerlisting4.html")));
}

// A page body that fails stops at its first failure: one message with the writer's sentence.
TEST_F(TabularReportsTest, FailingBodyStopsAtItsFirstFailure) {
    AddPlayer("bob");
    AddPlayer("amy");
    run.ReportCode = "PL";
    run.ReportStatus = "N";
    run.PaperMode = 0;
    run.PageBreakOn = "N";
    // Built directly on the engine so that writeBody can be swapped for a throwing body. The run
    // fields above stand in for what CreateReport would set.
    TabularReport t(engine);
    t.rowFailure = "An error occurred printing the player data.";
    int calls = 0;
    t.writeBody = [&](int, int) {
        ++calls;
        throw std::runtime_error("cell failed");
    };
    // Two rows are asked for, but the first exception must end the run, set status "Y" and raise
    // one message box.
    t.WritePages("playerlisting", 2, ReportRun::kSingleFilePage, false, {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(run.ReportStatus, "Y");
    ASSERT_EQ(ui.BoxTexts().size(), 1);
    EXPECT_TRUE(ui.BoxTexts()[0].startsWith("An error occurred printing the player data.")) << ui.BoxTexts()[0].toStdString();
}

// --- Player Scenarios (over best-finish results set by hand: the writer alone)

class PlayerScenariosTest : public TabularReportsTest {
protected:
    void SetUp() override {
        TabularReportsTest::SetUp();
        AddPlayer("Zed", "", "", "Y");     // best 4th
        AddPlayer("amy", "", "Sales");     // best 2nd, now 12th
        AddPlayer("Max");                  // best 1st
        // The best-finish results are written by hand for three players, so no scenarios are
        // computed.
        ScenarioState& s = scoring.Scenarios;
        s.ScenarioCount = 2;
        s.Results.Reset(3);
        Result(1, " 4    ", 4, 80, "12t   ", 50, " 3    ", 60, "Team 17");
        Result(2, " 2    ", 2, 90, "12    ", 40, "12    ", 41, "Team 1");
        Result(3, " 1t   ", 1, 99, " 5    ", 70, " 1    ", 75, "Team 33");
    }
    void Result(int player, const char* best, int bestNumber, int bestPoints, const char* worst, int worstPoints,
                const char* current, int currentPoints, const char* root) {
        // Place strings keep their six-character padded form, and the numeric place is given
        // separately.
        BestFinish& b = scoring.Scenarios.Results[player];
        b.BestPlace = best;
        b.BestPlaceNumber = bestNumber;
        b.BestPoints = bestPoints;
        b.WorstPlace = worst;
        b.WorstPoints = worstPoints;
        b.CurrentPlace = current;
        b.CurrentPoints = currentPoints;
        b.RootForChampion.Set(root);
    }
    void Write(int paperMode = 0, int output = 1) {
        run.ReportCode = "BF";
        run.ReportStatus = "N";
        run.PaperMode = paperMode;
        run.OutputChoice = output;
        run.ReportTitle = "Player Scenarios";
        if (paperMode == -1) engine.Paper().StartPaperReport();
        // The writer is called without CreateReport, so a clean run leaves ReportStatus at the "N"
        // set above.
        WritePlayerScenariosReport(engine);
        if (paperMode == -1) engine.Paper().InitPaperReport("CLOSE");
    }
};

TEST_F(PlayerScenariosTest, ShowOnlyTheFirstThreePlaces) {
    // Rows limited to the first three places drop Zed, whose best place number is 4.
    report.PlayerRows[13].Set("P");
    report.PlaceCount[13] = 3;
    // The second information field after the root-for text.
    report.ColumnLayout[12].Position[9] = 9;
    report.ColumnLayout[12].Width[9] = 10;
    // Column 8 is widened to 40 for the root-for text.
    report.ColumnLayout[12].Width[7] = 40;
    Write();
    ASSERT_EQ(run.ReportStatus, "N") << ui.BoxTexts().join("|").toStdString();
    ExpectGoldenPage("playerscenarios.html", "bf_first3.html");
    const QString page = PageText("playerscenarios.html");
    EXPECT_TRUE(page.contains(">amy</td>"));
    EXPECT_TRUE(page.contains(">Max</td>"));
    EXPECT_FALSE(page.contains(">Zed</td>"));
    EXPECT_TRUE(page.contains(">Sales</td>"));
    EXPECT_TRUE(page.contains(">&nbsp;</td>"));
    // The root-for text stayed with its player through the sort.
    EXPECT_LT(page.indexOf(">amy</td>"), page.indexOf(">Team 1</td>"));
    EXPECT_LT(page.indexOf(">Team 1</td>"), page.indexOf(">Max</td>"));
}

TEST_F(PlayerScenariosTest, ListingFilterIsPutBackOnEveryWayOut) {
    const struct {
        const char* name;
        bool cancel;
    } cases[] = {{"normal end", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        report.PlayerFilter.Set("4");
        // Setting both working-window flags to -1 stands for a run the user cancelled.
        ctx.iface.WorkingWindowOpen = c.cancel ? -1 : 0;
        ctx.iface.WorkingCancelled = c.cancel ? -1 : 0;
        Write();
        // Whether the run ends or is cancelled, the listing filter must read "4" again afterwards.
        EXPECT_EQ(report.PlayerFilter.Text(), "4") << c.name;
        // Every player is covered, whatever the filter said.
        if (!c.cancel) {
            EXPECT_EQ(run.ReportPlayerCount, 3);
        }
    }
}

TEST_F(PlayerScenariosTest, ExportCaptionsCarryTheInfoPrefix) {
    engine.exportSettings.Type = "D";
    // Only the prefixed "Info2: Dept" finds the field; the bare "Dept" gives an empty, unquoted
    // field.
    engine.exportSettings.Fields = {setup.PlayerIDCaption.Trimmed(), "Info2: Dept", "Dept", "Best Finish Place",
                                    "Current Points", "Info4: Paid", "Root For"};
    Write(-1, 2);
    // Places are trimmed ("2"), points go out unquoted, and rows follow ID order.
    EXPECT_EQ(exported, QStringList({"\"amy\",\"Sales\",,\"2\",41,\"NO\",\"Team 1\"",
                                     "\"Max\",\"\",,\"1t\",75,\"NO\",\"Team 33\"",
                                     "\"Zed\",\"\",,\"4\",60,\"YES\",\"Team 17\""}));
}

// --- Champions Summary

TEST_F(TabularReportsTest, ChampionsMostPickedFirstLowerSlotOnTies) {
    // Three players pick slot 17, three pick slot 5, one picks slot 40 and one has no champion.
    // The tie at three goes to the lower slot, Team 5.
    for (int i = 0; i < 3; ++i) PickChampion(AddPlayer(QString("A%1").arg(i)), 17);
    for (int i = 0; i < 3; ++i) PickChampion(AddPlayer(QString("B%1").arg(i)), 5);
    PickChampion(AddPlayer("C"), 40);
    AddPlayer("No final");
    engine.championPicks = CountChampionPicks(ctx.pool);
    Run("SU");
    ExpectGoldenPage("championssummary.html", "su_champions.html");
    const QString page = PageText("championssummary.html");
    EXPECT_LT(page.indexOf(">Team 5</td>"), page.indexOf(">Team 17</td>"));
    EXPECT_LT(page.indexOf(">Team 17</td>"), page.indexOf(">Team 40</td>"));
    // The count goes out as text: quoted when delimited, right-aligned in five under fixed width.
    Export("SU", "D", {"Team Name", "# Times Picked"});
    EXPECT_EQ(exported.first(), "\"Team 5\",\"3\"");
    Export("SU", "F", {"# Times Picked"});
    EXPECT_EQ(exported.first(), "    3");
}

TEST_F(TabularReportsTest, ChampionsNoneRowIsClosed) {
    AddPlayer("No final");
    const struct {
        const char* name;
        bool bothColumns;
        int cells;
    } cases[] = {{"both columns", true, 2}, {"team name only", false, 1}};
    for (const auto& c : cases) {
        // Position 0 drops the count column, so the "(None)" row must hold one cell instead of
        // two.
        report.ColumnLayout[7].Position[1] = c.bothColumns ? 2 : 0;
        engine.championPicks = CountChampionPicks(ctx.pool);
        Run("SU");
        const QString page = PageText("championssummary.html");
        const qsizetype none = page.indexOf("(None)</td>");
        ASSERT_GE(none, 0) << c.name;
        const qsizetype rowStart = page.lastIndexOf("<tr>", none);
        const qsizetype rowEnd = page.indexOf("</tr>", none);
        ASSERT_GT(rowEnd, none) << c.name;
        EXPECT_LT(rowEnd, page.indexOf("</table>", none)) << c.name;
        EXPECT_EQ(page.mid(rowStart, rowEnd - rowStart).count("<td"), c.cells) << c.name;
        EXPECT_EQ(test::XmllintComplaints(Page("championssummary.html")), "") << c.name;
    }
    // No champion picks means no export records, even though the page shows a "(None)" row.
    Export("SU", "D", {"Team Name"});
    EXPECT_TRUE(exported.isEmpty());
}

// --- Tournament Summary

TEST_F(TabularReportsTest, TournamentSummaryOrder) {
    PickDistribution d;
    // All names start as "Z", so the four named slots (indexes 2, 9, 20 and 30) sort apart from
    // the rest.
    for (int slot = 1; slot <= 64; ++slot) d.DistributionTeams[static_cast<std::size_t>(slot - 1)] = "Z";
    d.DistributionTeams[2] = "beta";
    d.DistributionTeams[9] = "Alpha";
    d.DistributionTeams[20] = "BETA";
    d.DistributionTeams[30] = "gamma";
    d.RoundPickCounts[0][2] = 7;   // beta
    d.RoundPickCounts[0][9] = 7;   // Alpha
    d.RoundPickCounts[0][30] = 9;  // gamma
    d.RoundPickCounts[0][20] = 1;  // BETA
    const auto first = [&](int code, int n) {
        const std::vector<int> order = TournamentSummaryOrder(d, code);
        return std::vector<int>(order.begin(), order.begin() + n);
    };
    const struct {
        int code;
        std::vector<int> expected;
    } cases[] = {
        {0, {0, 1, 2, 3}},
        // Names without regard to case; "beta" and "BETA" compare equal and keep their order.
        {1, {9, 2, 20, 30}},
        // Round 1 descending: equal counts in name order.
        {4, {30, 9, 2, 20}},
        // Ascending: the zero counts first, in name order (all "Z", slot order), the 7s by name.
        {3, {0, 1, 3, 4}},
        {99, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(first(c.code, 4), c.expected) << c.code;
    // Code 2 puts Alpha, at index 9, last.
    EXPECT_EQ(TournamentSummaryOrder(d, 2).back(), 9);
}

TEST_F(TabularReportsTest, TournamentSummaryPage) {
    // Two "BYE" names in either case and one empty name are left out, so 64 - 3 = 61 rows remain,
    // alternating oddrow and evenrow.
    ctx.pool.Pairings.TeamNames[1].Set("BYE");
    ctx.pool.Pairings.TeamNames[40].Set("bye");
    ctx.pool.Pairings.TeamNames[50].Set("");
    PickChampion(AddPlayer("A"), 1);
    PickChampion(AddPlayer("B"), 5);
    report.SummarySortCode = 4;
    Run("TS");
    ExpectGoldenPage("tournamentsummary.html", "ts_summary.html");
    const QString page = PageText("tournamentsummary.html");
    EXPECT_FALSE(page.contains(">BYE<", Qt::CaseInsensitive));
    const QStringList classes = RowClasses(page);
    ASSERT_EQ(classes.size(), 61);
    for (int i = 0; i < classes.size(); ++i)
        EXPECT_EQ(classes[i], i % 2 == 0 ? "oddrow" : "evenrow") << "row " << i + 1;
    // Round 1 descending: the two teams with a pick first, in name order ("Team 1" < "Team 2").
    EXPECT_LT(page.indexOf(">Team 1</td>"), page.indexOf(">Team 5</td>"));
    EXPECT_LT(page.indexOf(">Team 5</td>"), page.indexOf(">Team 10</td>"));
    // Fixed width: the team name fills 20 characters and the round 1 count is right-aligned in 5.
    Export("TS", "F", {"Team Name", RightTrimmed(setup.RoundNames[0].Text())});
    ASSERT_EQ(exported.size(), 61);
    EXPECT_EQ(exported.first(), "Team 1" + QString(14, ' ') + "    1");
}

// --- Tournament History

TEST_F(TabularReportsTest, TournamentHistoryNewestFirst) {
    // The entries are held oldest first, and the page must list 1999 ahead of 1998.
    ctx.history.entries = {
        MakeHistoryEntry("1998", "Old U", "Coach A", "Rival", "None Selected", "", "78", "65"),
        MakeHistoryEntry("1999", "Mid & Co", "Coach B", "Other", "J. Star", "Mid & Co", "101", "99"),
    };
    Run("TH");
    ExpectGoldenPage("tournamenthistory.html", "th_history.html");
    const QString page = PageText("tournamenthistory.html");
    EXPECT_LT(page.indexOf(">1999</td>"), page.indexOf(">1998</td>"));
    EXPECT_TRUE(page.contains(">78-65</td>"));
    EXPECT_TRUE(page.contains(">None Selected</td>"));
    // The MVP and team share one cell, joined by ", " and escaped. When the team is empty, only
    // "None Selected" appears.
    EXPECT_TRUE(page.contains(">J. Star, Mid &amp; Co</td>"));
    Export("TH", "F", {"Year", "Score", "MVP, Team"});
    // Fixed width: the year takes 4 characters and the score 7, so "101-99 " and "78-65  ".
    EXPECT_EQ(exported, QStringList({"1999101-99 J. Star, Mid & Co" + QString(30, ' '), "199878-65  None Selected"}));
    Export("TH", "X", {"RunnerUp"});
    EXPECT_EQ(exported.mid(0, 3), QStringList({"<HISTORY>", "<RUNNERUP>Other</RUNNERUP>", "</HISTORY>"}));
}

TEST_F(TabularReportsTest, TournamentHistoryWithoutEntries) {
    // With no history entries, the page keeps its heading row, has no data rows and no "No players
    // found" row, and must still be valid.
    Run("TH");
    const QString page = PageText("tournamenthistory.html");
    EXPECT_TRUE(page.contains("<th width="));
    EXPECT_TRUE(RowClasses(page).isEmpty());
    EXPECT_FALSE(page.contains("No players found"));
    EXPECT_EQ(test::XmllintComplaints(Page("tournamenthistory.html")), "");
    Export("TH", "D", {"Year"});
    EXPECT_TRUE(exported.isEmpty());
}

// Paper: each summary lays its rows out on the page, headings first.
TEST_F(TabularReportsTest, SummariesOnPaper) {
    PickChampion(AddPlayer("A"), 5);
    ctx.history.entries = {MakeHistoryEntry("1998", "Old U", "Coach A", "Rival", "None Selected", "", "78", "65")};
    engine.championPicks = CountChampionPicks(ctx.pool);
    const struct {
        const char* code;
        QStringList texts;
    } cases[] = {
        {"PL", {setup.PlayerIDCaption.Trimmed(), "A"}},
        {"SU", {"Team Name", "# Times Picked", "Team 5", "1"}},
        {"TS", {"Team Name", "Team 1"}},
        {"TH", {"Year", "MVP, Team", "1998", "78-65", "None Selected"}},
    };
    for (const auto& c : cases) {
        // Output choice 6 with paper mode -1 lays the report out on paper; page 0 must hold the
        // headings and the first rows.
        Run(c.code, -1, 6);
        const QStringList texts = engine.Paper().Document().PageTexts(0);
        for (const QString& t : c.texts) EXPECT_TRUE(texts.contains(t)) << c.code << " " << t.toStdString();
    }
}

}  // namespace
}  // namespace kv
