/*
 * Drives ReportEngine directly for the standings (ST) and Tournament Scenarios (F4) reports,
 * without the main window. The fixture starts a new pool whose report folder lies in a temporary
 * folder and registers WriteStandingsReport for both codes. It also pins the frame's date so the
 * as-of line never changes, collects export lines in exported, and names the 64 slots, the first
 * with accented letters. Run fills ReportRun, brackets a paper run (paperMode -1) with
 * StartPaperReport and InitPaperReport("CLOSE") around CreateReport, and requires the status "W".
 * Web pages are compared with golden files and checked with xmllint.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

#include "FakeUserInterface.h"
#include "FinalFourPool.h"
#include "Golden.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/ColorTable.h"
#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "platform/PaperLayoutCheck.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportEngine.h"
#include "reports/StandingsReport.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

class StandingsReportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;
    // run and report are references into ctx, so tests set the run's fields and the report's
    // layout on the context itself.
    ReportRun& run = ctx.report;
    ReportRecord& report = ctx.pool.Report;
    QStringList exported;

    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ctx.pool.Setup.ContactName.Set("Pat Doe");
        ctx.pool.Setup.ContactEmail.Set("pat@example.org");
        ctx.settings.DisplayReportSelection = "N";
        engine.RegisterWriter("ST", WriteStandingsReport);
        engine.RegisterWriter("F4", WriteStandingsReport);
        // A fixed day keeps the as-of line, and so the golden pages, the same on every run.
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        engine.writeExportLine = [this](const QString& line) { exported << line; };
        for (int slot = 1; slot <= 64; ++slot)
            ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        // Slot 1's accented name is how the later tests see CP1252 output and character
        // references.
        ctx.pool.Pairings.TeamNames[0].Set(QString::fromUtf8("Équipe Café"));
    }

    // The first round decided for the odd slots; player i misses every fourth game from a
    // different start and picks the team of slot 1 + 16 (i % 4) to win it all.
    void AddPlayers(int count, const QString& prefix = "Player ") {
        auto& results = ctx.pool.Pairings.GameResults;
        // Slot s wins game (s + 1) / 2, so slot 1 wins game 1 and slot 63 wins game 32.
        for (int s = 1; s <= 63; s += 2) test::WinThrough(results, s, (s + 1) / 2);
        for (int i = 1; i <= count; ++i) {
            PlayerTable& t = ctx.pool.Players;
            ASSERT_TRUE(t.AddPlayerRow());
            const int p = t.PlayerCount;
            t.PlayerID[p].Set(prefix + QString::number(i));
            t.PlayerInfo1[p].Set(i % 2 ? "Sales" : "");
            auto picks = results;
            // Player i misses game g where (g + i) % 4 == 0 by picking the even slot instead.
            // Player 1 misses games 3, 7, ..., 31, eight in all.
            for (int s = 1; s <= 63; s += 2)
                if (((s + 1) / 2 + i) % 4 == 0) test::WinThrough(picks, s + 1, (s + 1) / 2);
            // Player 1 picks slot 17 to win it all, player 4 slot 1.
            test::WinThrough(picks, 1 + 16 * (i % 4), kFinalGame);
            t.Picks[p] = picks;
        }
    }

    void Run(const QString& code, const QString& type, int paperMode = 0, int output = 1) {
        run.ReportCode = code;
        run.StandingsType = type;
        run.PaperMode = paperMode;
        run.OutputChoice = output;
        // The title follows the report code.
        run.ReportTitle = code == "F4" ? "Tournament Scenarios" : "Current Standings";
        if (paperMode == -1) engine.Paper().StartPaperReport();
        engine.CreateReport();
        if (paperMode == -1) engine.Paper().InitPaperReport("CLOSE");
        // On failure, the message boxes' texts explain why.
        ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    }
    QString Page(const QString& name) const { return folder.Path("web/" + name); }
    void ExpectGoldenPage(const QString& name, const QString& golden) {
        EXPECT_TRUE(test::MatchesGolden(golden, test::ReadAll(Page(name))));
        EXPECT_EQ(test::XmllintComplaints(Page(name)), "") << name.toStdString();
    }
};

TEST_F(StandingsReportTest, CurrentStandingsWithPickBreakdown) {
    AddPlayers(6);
    Run("ST", "C");
    ExpectGoldenPage("currentstandings.html", "st_current64.html");
    const QString page = FromCp1252(test::ReadAll(Page("currentstandings.html")));
    // The Final heading spans the five round columns at 16 percent, and each round column takes
    // 3.2 percent.
    EXPECT_TRUE(page.contains("<th width=\"16%\"  colspan=\"5\">Final</th>"));
    EXPECT_TRUE(page.contains("<th width=\"3.2%\">32</th>"));
}

TEST_F(StandingsReportTest, WithoutPickBreakdownTheSecondHeadingRowIsEmpty) {
    AddPlayers(3);
    auto& layout = report.ColumnLayout[1];
    // Zeroing Position[7] drops the Pick Breakdown (field 8).
    layout.Position[7] = 0;
    layout.Width[0] = 22;
    layout.Position[8] = 8;
    Run("ST", "C");
    ExpectGoldenPage("currentstandings.html", "st_current64_nobreakdown.html");
    const QString page = FromCp1252(test::ReadAll(Page("currentstandings.html")));
    // The second heading row is still written, empty, and no heading spans two rows.
    EXPECT_TRUE(page.contains("  </tr>\r\n  <tr>\r\n  </tr>\r\n"));
    EXPECT_FALSE(page.contains("rowspan=\"2\""));
}

// A pool that began with two teams has no round before the final to break down: a layout that
// still holds the Pick Breakdown gives it no column, in the headings and in the rows alike.
TEST_F(StandingsReportTest, ATwoTeamPoolHasNoPickBreakdownColumn) {
    test::UseFixtureBracket(ctx.pool, 2);
    ASSERT_EQ(ctx.pool.Setup.SetupPoolSize, 2);
    // The layout still holds the breakdown, so dropping it is the writer's doing for a two-team
    // pool.
    ASSERT_NE(report.ColumnLayout[1].Position[7], 0);
    test::AddPlayer(ctx.pool, "Ann", test::ResultsGrid(ctx.pool));
    Run("ST", "C");
    const QStringList lines = FromCp1252(test::ReadAll(Page("currentstandings.html"))).split("\r\n");
    const QString page = lines.join('\n');
    EXPECT_FALSE(page.contains("colspan")) << page.toStdString();
    EXPECT_FALSE(page.contains(">Final</th>"));
    EXPECT_FALSE(page.contains("rowspan=\"2\""));
    // The heading row and the player's row have as many cells.
    const qsizetype heading = lines.indexOf("  <tr>");
    const qsizetype row = lines.indexOf("   <tr>");
    ASSERT_GE(heading, 0);
    ASSERT_GT(row, heading);
    int headings = 0;
    for (qsizetype i = heading + 1; i < lines.size() && lines[i] != "  </tr>"; ++i)
        headings += lines[i].startsWith("<th ");
    int cells = 0;
    for (qsizetype i = row + 1; i < lines.size() && lines[i] != "  </tr>"; ++i)
        cells += lines[i].startsWith("     <td ");
    EXPECT_GT(headings, 0);
    EXPECT_EQ(cells, headings);
}

TEST_F(StandingsReportTest, ProjectedLabels) {
    AddPlayers(2);
    Run("ST", "P");
    const QString page = FromCp1252(test::ReadAll(Page("projectedstandings.html")));
    // In Projected Standings, Possible Points comes before Total Points.
    EXPECT_LT(page.indexOf("Possible<br>Points"), page.indexOf("Total<br>Points"));
}

TEST_F(StandingsReportTest, PagedFilesWithNavigation) {
    // 45 players broken every 20 rows give pages of 20, 20 and 5: three files and no fourth.
    AddPlayers(45);
    report.PageBreak[2].Set("Y");
    report.BreakEvery[2] = 20;
    report.HyperlinkLocation = 1;
    report.HyperlinkStyle = 0;
    Run("ST", "C");
    ExpectGoldenPage("currentstandings.html", "st_paged1.html");
    ExpectGoldenPage("currentstandings2.html", "st_paged2.html");
    ExpectGoldenPage("currentstandings3.html", "st_paged3.html");
    // The selector's entries, which every page loads.
    EXPECT_TRUE(test::MatchesGolden("st_paged_jump.js", test::ReadAll(Page("currentstandingsjump.js"))));
    EXPECT_FALSE(QFileInfo::exists(Page("currentstandings4.html")));
}

// The first ten places: players missing 0, 1, 1, 2, 2, 2, then five missing 3 games place 1, 2t,
// 4t and 7t, the 7t tie running past the tenth row; it is shown whole, the 12t players are not.
TEST_F(StandingsReportTest, FirstPlacesKeepEveryTieAtTheLastPlace) {
    auto& results = ctx.pool.Pairings.GameResults;
    for (int s = 1; s <= 63; s += 2) test::WinThrough(results, s, (s + 1) / 2);
    const int misses[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 5, 5, 5};
    PlayerTable& t = ctx.pool.Players;
    for (int p = 0; p < 16; ++p) {
        ASSERT_TRUE(t.AddPlayerRow());
        t.PlayerID[t.PlayerCount].Set(QString("Player %1").arg(p + 1));
        auto picks = results;
        // Miss k picks the even slot 4 + 4k to win game 2 + 2k, so a player's misses fall in games
        // 2, 4, 6 and on.
        for (int k = 0; k < misses[p]; ++k) test::WinThrough(picks, 4 + 4 * k, (4 + 4 * k) / 2);
        t.Picks[t.PlayerCount] = picks;
    }
    // "P" with PlaceCount 10 limits the page to the first ten places.
    report.PlayerRows[2].Set("P");
    report.PlaceCount[2] = 10;
    Run("ST", "C");
    QStringList places;
    // Place is stored as padded Latin-1 bytes and is trimmed here.
    for (const StandingsRow& r : scoring.Standings.StandingsRows) places << QString::fromLatin1(r.Place).trimmed();
    ASSERT_EQ(places.mid(0, 13),
              QStringList({"1", "2t", "2t", "4t", "4t", "4t", "7t", "7t", "7t", "7t", "7t", "12t", "12t"}));
    const QString page = FromCp1252(test::ReadAll(Page("currentstandings.html")));
    // Eleven player rows, because the 7t tie covers rows 7 to 11.
    EXPECT_EQ(page.count("   <tr>"), 11);
    EXPECT_FALSE(page.contains(">12t<"));
    ExpectGoldenPage("currentstandings.html", "st_first10.html");
}

TEST_F(StandingsReportTest, PlayerTextIsEscapedInCellsAndMailto) {
    AddPlayers(1, "<b>\"O'Neil\" & Co</b>");
    ctx.pool.Setup.RouteUsing = 0;
    Run("ST", "C");
    const QString page = FromCp1252(test::ReadAll(Page("currentstandings.html")));
    // The player's number, 1, follows the prefix in both the encoded address and the escaped text.
    EXPECT_TRUE(
        page.contains("<a href=\"mailto:%3Cb%3E%22O%27Neil%22%20%26%20Co%3C%2Fb%3E1\">&lt;b&gt;&quot;O&#39;Neil&quot; "
                      "&amp; Co&lt;/b&gt;1</a>"));
    // No raw tag from the name gets into the page.
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_EQ(test::XmllintComplaints(Page("currentstandings.html")), "");
}

TEST_F(StandingsReportTest, ExportRecordsInEveryType) {
    AddPlayers(2);
    ctx.pool.Setup.PlayerInfoCaptions[0].Set("Total Points");
    struct Case {
        const char* type;
        QStringList expected;
    };
    engine.exportSettings.Fields = {"Place", ctx.pool.Setup.PlayerIDCaption.Trimmed(), "Total Points",
                                    "Possible Points", "Root For"};
    for (const char* type : {"D", "E", "F", "X"}) {
        exported.clear();
        engine.exportSettings.Type = type;
        engine.exportSettings.Delimiter = QString(type) == "E" ? "\t" : ",";
        engine.exportSettings.TextSeparator = QString(type) == "E" ? "" : "\"";
        // Paper mode -1 with output choice 2 sends the records to exported, one line each; X
        // records are framed by <STANDING> lines.
        Run("ST", "C", -1, 2);
        ASSERT_FALSE(exported.isEmpty()) << type;
        // The information caption named "Total Points" takes that name.
        const QString first = QString(type) == "X" ? exported[1] : exported[0];
        if (QString(type) == "X") {
            EXPECT_TRUE(first.contains("<PLAYERINFO1>Sales</PLAYERINFO1>")) << first.toStdString();
            EXPECT_EQ(exported[0], "<STANDING>");
        } else if (QString(type) == "D") {
            // Place, the ID and "Sales" (standing where Total Points was asked for) are quoted.
            // Possible Points 86 is not, and the empty Root For is quoted.
            EXPECT_EQ(first, "\"1t\",\"Player 1\",\"Sales\",86,\"\"");
        } else if (QString(type) == "F") {
            // Fixed width: Place fills 5 columns, then comes the ID padded to its width, then the
            // information text.
            EXPECT_TRUE(first.startsWith("1t   Player 1" + QString(42, ' ') + "Sales")) << first.toStdString();
        } else {
            // Tab-separated with no qualifier, the empty Root For leaves a trailing tab.
            EXPECT_EQ(first, "1t\tPlayer 1\tSales\t86\t");
        }
    }
}

// A failure no step foresaw ends the run with the writer's own message (in a row the row writer's,
// in the page frame the page writer's), not the run's general one.
TEST_F(StandingsReportTest, UnforeseenFailuresShowTheWritersMessage) {
    AddPlayers(2);
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"   <tr>", "An error occurred printing the standings data."},
        {"</html>", "An error occurred trying to print the standings."},
    };
    HtmlFrame& frame = engine.Frame();
    // The original writer, kept to pass other lines through and to be restored at the end.
    const auto write = frame.writeLine;
    for (const auto& c : cases) {
        frame.writeLine = [&](const QString& line) {
            // "   <tr>" starts a player row, so it fails inside the row writer; "</html>" fails in
            // the page frame.
            if (line == c.line) throw std::runtime_error("disk on fire");
            write(line);
        };
        run.ReportCode = "ST";
        run.StandingsType = "C";
        run.PaperMode = 0;
        run.OutputChoice = 1;
        const qsizetype boxes = ui.Boxes().size();
        engine.CreateReport();
        // "Y" marks the failed run. The boxes shown since it began are the writer's message with
        // the error tail, then the not-printed notice.
        EXPECT_EQ(run.ReportStatus, "Y") << c.line;
        EXPECT_EQ(ui.BoxTexts().mid(boxes),
                  QStringList({c.message + ErrorTail(5, "disk on fire"), "The report was not printed."}))
            << c.line;
    }
    frame.writeLine = write;
}

TEST_F(StandingsReportTest, TournamentScenariosOnePagePerScenario) {
    // This setup leaves two scenarios, one page each.
    test::DecideFinalFour(ctx.pool, 2, 3, "Fan ");
    Run("F4", "C");
    ExpectGoldenPage("tournamentscenarios.html", "f4_two1.html");
    ExpectGoldenPage("tournamentscenarios2.html", "f4_two2.html");
    EXPECT_FALSE(QFileInfo::exists(Page("tournamentscenarios3.html")));
}

// Every Tournament Scenarios page names its scenario's teams on paper as its web page does.
TEST_F(StandingsReportTest, EveryScenarioPageNamesItsTeamsOnPaperAsOnTheWeb) {
    test::DecideFinalFour(ctx.pool, 2, 3, "Fan ");
    Run("F4", "C");
    QStringList lines;
    // Captures the as-of line's "If" text from each scenario page.
    static const QRegularExpression asOf("<span class=\"asoftitle\">(If [^<]*)</span>");
    // The web page writes the letters beyond ASCII as references.
    for (const char* name : {"tournamentscenarios.html", "tournamentscenarios2.html"})
        lines << asOf.match(FromCp1252(test::ReadAll(Page(name)))).captured(1);
    ASSERT_EQ(lines, QStringList({"If &#201;quipe Caf&#233; beats Team 33", "If Team 33 beats &#201;quipe Caf&#233;"}));
    // The references become letters again, so the web text can be looked for among the paper
    // texts.
    for (QString& line : lines)
        line.replace("&#201;", QString::fromUtf8("\u00c9")).replace("&#233;", QString::fromUtf8("\u00e9"));
    // Output choice 6 with paper mode -1 draws the report into the paper document, one page per
    // scenario.
    Run("F4", "C", -1, 6);
    const PaperDocument& doc = engine.Paper().Document();
    ASSERT_EQ(doc.PageCount(), 2);
    for (int page = 0; page < 2; ++page)
        EXPECT_TRUE(doc.PageTexts(page).contains(lines[page]))
            << doc.PageTexts(page).filter("If ").join("|").toStdString();
}

TEST_F(StandingsReportTest, TournamentScenariosEightPages) {
    test::DecideFinalFour(ctx.pool, 0, 4, "Fan ");
    const QByteArray results = ctx.pool.Pairings.ToBytes();
    Run("F4", "C");
    ExpectGoldenPage("tournamentscenarios.html", "f4_eight1.html");
    ExpectGoldenPage("tournamentscenarios8.html", "f4_eight8.html");
    EXPECT_TRUE(test::MatchesGolden("f4_eight_jump.js", test::ReadAll(Page("tournamentscenariosjump.js"))));
    // The middle pages exist and pass xmllint too.
    for (int n = 2; n <= 7; ++n) {
        const QString name = QString("tournamentscenarios%1.html").arg(n);
        EXPECT_TRUE(QFileInfo::exists(Page(name))) << n;
        EXPECT_EQ(test::XmllintComplaints(Page(name)), "") << n;
    }
    // The eight scenarios leave the results as they were.
    EXPECT_EQ(ctx.pool.Pairings.ToBytes(), results);
}

// The paper pages as drawn: every player once and in standings order, rows of one height stepping down the
// page and ending above its footer room, the headings again on every page, and the odd and even
// row colours taking turns.
TEST_F(StandingsReportTest, PaperRowsBreakPagesAndAlternateColours) {
    AddPlayers(45);
    report.ReportColors[3] = 16;  // odd rows' back colour: yellow
    report.ReportColors[5] = 13;  // even rows': silver
    Run("ST", "C", -1, 6);
    const PaperDocument& doc = engine.Paper().Document();
    ASSERT_GE(doc.PageCount(), 2);
    const auto& rows = scoring.Standings.StandingsRows;  // in standings order
    ASSERT_EQ(rows.size(), 45u);
    // The colours are resolved through the context's colour tables, as the writer's fills should
    // be.
    const qint32 odd = ColorValue(ctx.colorTables, 16, 0);
    const qint32 even = ColorValue(ctx.colorTables, 13, 0);
    std::size_t next = 1;
    for (int page = 0; page < doc.PageCount(); ++page) {
        const PaperPage& pg = doc.Pages()[static_cast<std::size_t>(page)];
        EXPECT_TRUE(doc.PageTexts(page).contains("Place")) << "page " << page + 1;
        std::vector<const PaperOp*> cells;
        // A text box counts as a player cell only if it names the next player still expected, so
        // every player must appear once and in order.
        for (const PaperOp& op : pg.ops)
            if (op.kind == PaperOp::TextBox && next + cells.size() <= rows.size() &&
                doc.String(op.text) == rows[next - 1 + cells.size()].PlayerID.Trimmed())
                cells.push_back(&op);
        ASSERT_FALSE(cells.empty()) << "page " << page + 1;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const PaperStyle& style = doc.Style(cells[i]->style);
            EXPECT_EQ(style.fillStyle, FillSolid) << "player " << next + i;
            // Row colours restart with the odd colour on each page, since i counts from 0 per
            // page.
            EXPECT_EQ(style.fillColor, i % 2 == 0 ? odd : even) << "player " << next + i;
            // y2 is the box's height, and a row's bottom must stay above the bottom margin.
            EXPECT_LE(cells[i]->y1 + cells[i]->y2, pg.Height() - pg.marginBottom) << "player " << next + i;
            if (i > 0) {
                EXPECT_EQ(cells[i]->y2, cells[0]->y2) << "player " << next + i;
                // Each row sits exactly one row height below the one before.
                EXPECT_EQ(cells[i]->y1 - cells[i - 1]->y1, cells[i]->y2) << "player " << next + i;
            }
        }
        next += cells.size();
    }
    // All 45 players were found.
    EXPECT_EQ(next, 46u);
}

// The as-of line of a pool of any size says the same on paper as on its web page: the rounds are
// counted from the pool's own first round.
TEST_F(StandingsReportTest, TheAsOfLineIsTheSameOnPaperAndOnTheWebForEveryPoolSize) {
    const struct {
        int size;
        int decided;  // games of the pool's first round with a result
    } cases[] = {{64, 0}, {64, 3}, {32, 0}, {32, 3}, {16, 0}, {16, 3}, {8, 1}, {4, 0}, {4, 1}, {2, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 teams, %2 decided").arg(c.size).arg(c.decided).toStdString());
        Pool& pool = ctx.pool;
        // The pool, setup and tourney sizes are set alike before the bracket is reset for that
        // size.
        pool.Setup.PoolSize = pool.Setup.SetupPoolSize = pool.Setup.TourneySize = static_cast<int16_t>(c.size);
        ResetBracketForSize(pool, c.size, 64, 0, c.size);
        const int first = PoolFirstGame(c.size);
        // The first c.decided games of the pool's own first round get chalk winners.
        for (int g = first; g < first + c.decided; ++g)
            pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(test::ChalkCode(g, 1));
        // A single player whose picks equal the results.
        pool.Players.PlayerCount = 0;
        pool.Players.ResizePlayerArrays();
        test::AddPlayer(pool, "Ann", pool.Pairings.GameResults);
        const QString round =
            pool.Setup.RoundNames[static_cast<std::size_t>(PoolFirstBoardRound(c.size) - 1)].Trimmed();
        // No result gives Tournament Not Started, and a two-team pool with its one game decided
        // gives Final Results. Otherwise the line names the first board round: 64 teams with 3
        // decided gives " (<round name> In-Progress)".
        const QString status = c.decided == 0 ? " (Tournament Not Started)"
                               : c.size == 2  ? " (Final Results)"
                                              : " (" + round + " In-Progress)";
        const QString expected = "As of 03/21/2026" + status;

        Run("ST", "C");
        EXPECT_TRUE(FromCp1252(test::ReadAll(Page("currentstandings.html")))
                        .contains("<span class=\"asoftitle\">" + expected + "</span>"));
        // The same run on paper must print the same line on its first page.
        Run("ST", "C", -1, 6);
        EXPECT_TRUE(engine.Paper().Document().PageTexts(0).contains(expected))
            << engine.Paper().Document().PageTexts(0).filter("As of").join("|").toStdString();
    }
}

// A layout whose columns add up to more than the page (155 %) keeps every column on paper: the
// columns share the printable width in their proportions, headings and rows alike.
TEST_F(StandingsReportTest, AWiderLayoutThanThePageKeepsEveryColumnOnPaper) {
    AddPlayers(3);
    ColumnLayoutFields& layout = report.ColumnLayout[1];
    int included = 0;
    int total = 0;
    for (std::size_t f = 0; f < layout.Width.size(); ++f) {
        if (layout.Position[f] <= 0) continue;
        ++included;
        total += layout.Width[f];
    }
    ASSERT_GE(included, 4);
    ASSERT_EQ(total, 100);
    // Widen the first included columns by 55 points.
    int extra = 55;
    // Adds at most 20 to each included column until 55 are added: 20, 20 and 15, for 155 in all.
    for (std::size_t f = 0; f < layout.Width.size() && extra > 0; ++f) {
        if (layout.Position[f] <= 0) continue;
        const int add = std::min(extra, 20);
        layout.Width[f] = static_cast<int16_t>(layout.Width[f] + add);
        extra -= add;
    }
    Run("ST", "C", -1, 6);
    const PaperDocument& doc = engine.Paper().Document();
    const PaperPage& page = doc.Pages()[0];
    const double left = page.marginLeft;
    const double right = page.Width() - page.marginRight;
    // The heading row: one filled cell per column (the pick breakdown's caption over its round
    // cells), side by side within the margins.
    std::vector<const PaperOp*> headings;
    // On page one, only the heading row's Place cell is a filled box reading "Place".
    for (const PaperOp& op : page.ops)
        if (op.kind == PaperOp::TextBox && (op.flags & BoxCellFill) && doc.String(op.text) == "Place")
            headings.push_back(&op);
    ASSERT_EQ(headings.size(), 1u);
    std::vector<const PaperOp*> row;
    // Every filled box on the heading's line is a heading cell.
    for (const PaperOp& op : page.ops)
        if (op.kind == PaperOp::TextBox && (op.flags & BoxCellFill) && op.y1 == headings[0]->y1) row.push_back(&op);
    // There is at least one cell per column, and the breakdown's round cells add more.
    EXPECT_GE(row.size(), static_cast<std::size_t>(included));
    double end = row.front()->x1;
    for (const PaperOp* cell : row) {
        // Each cell starts where the previous one ends, to within one point, so the headings sit
        // side by side with no gap or overlap.
        EXPECT_NEAR(cell->x1, end, 1) << doc.String(cell->text).toStdString();
        end = cell->x1 + cell->x2;
    }
    EXPECT_GE(row.front()->x1, left - 1);
    // Scaled to fit, the row stays within the margins.
    EXPECT_LE(end, right + 1);
    // Every text of the pages stays on them.
    for (const PaperLayoutFault& f : CheckPaperLayout(doc))
        EXPECT_NE(f.kind, PaperLayoutFault::OutsidePage) << f.Describe().toStdString();
}

TEST_F(StandingsReportTest, PaperPdfText) {
    AddPlayers(45);
    // With ReportDefault "5", RunReport writes a PDF to the queued path.
    ctx.settings.ReportDefault = "5";
    ui.QueuePath(folder.Path("standings.pdf"));
    run.ReportCode = "ST";
    run.StandingsType = "C";
    engine.RunReport();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    const QString text = test::RunTool("pdftotext", {"-layout", folder.Path("standings.pdf"), "-"});
    EXPECT_TRUE(test::MatchesGolden("st_paper.txt", text.toUtf8()));
}

TEST_F(StandingsReportTest, OpensInChromiumWithEveryRowAndTheAccentedName) {
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(chromium.isEmpty()) << "chromium is not installed: make test-deps installs it";
    AddPlayers(6);
    // An accented player name tests how the browser decodes the CP1252 page.
    ctx.pool.Players.PlayerID[2].Set(QString::fromUtf8("Zoë Müller"));
    Run("ST", "C");
    QProcess p;
    QStringList args = {"--headless",
                        "--disable-gpu",
                        "--no-first-run",
                        "--user-data-dir=" + folder.Path("profile"),
                        "--proxy-server=127.0.0.1:9",
                        "--dump-dom",
                        QUrl::fromLocalFile(Page("currentstandings.html")).toString()};
    // Chromium does not run its sandbox as root, so root runs need --no-sandbox.
    if (geteuid() == 0) args.prepend("--no-sandbox");
    p.start(chromium, args);
    ASSERT_TRUE(p.waitForFinished(test::kPatienceMs));
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    // The title table's two rows, the two heading rows and every player.
    EXPECT_EQ(dom.count("<tr>"), 2 + 2 + 6);
    // The accented name comes through the browser's decoding intact.
    EXPECT_TRUE(dom.contains(QString::fromUtf8("Zoë Müller")));
}

}  // namespace
}  // namespace kv
