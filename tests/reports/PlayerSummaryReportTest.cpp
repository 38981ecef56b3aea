/*
 * Tests the player summary writer, registered under code "PX", by running it through a
 * ReportEngine over a fake user interface and a fresh pool. The fixture names and abbreviates all
 * 64 team slots, fixes the page date and collects export lines. AddPlayer fills a bracket toward
 * one champion, Run sets up the report run and calls CreateReport, and Rows parses the written
 * HTML back into label and cell lists. Each test shapes the pool and layout first, then runs the
 * report. It then checks golden pages, row labels and colours, player-column page splits, paper
 * pages, PDF text, export tags and records, and the message each failing write step leaves.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/HtmlFrame.h"
#include "reports/PlayerSummaryReport.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

class PlayerSummaryReportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    // Members are built in declaration order, so ui must come before ctx, and ctx and scoring must
    // come before engine, which takes both.
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;
    // Both are references into ctx, so tests change the live report run and the pool's report
    // record.
    ReportRun& run = ctx.report;
    ReportRecord& report = ctx.pool.Report;
    // Collects each export line the engine would write; the export tests compare against it.
    QStringList exported;

    void SetUp() override {
        // Starts each test from a new pool; the settings below then apply to it.
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        // With "N" CreateReport runs straight away; ReportCommandsTest sets "Y" to get the Report
        // Selection window.
        ctx.settings.DisplayReportSelection = "N";
        engine.RegisterWriter("PX", WritePlayerSummaryReport);
        // A fixed date keeps the golden pages the same from day to day.
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        engine.writeExportLine = [this](const QString& line) { exported << line; };
        for (int slot = 1; slot <= 64; ++slot) {
            // Slot n is named "Team n" and abbreviated "Tn"; the matrix cells show the
            // abbreviation, so slot 17 reads "T17".
            ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
            ctx.pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
        }
    }
    // A player whose bracket sends the team of `champion` to the title, every other game undecided.
    int AddPlayer(const QString& id, int champion, int tieBreaker = 0) {
        PlayerTable& t = ctx.pool.Players;
        EXPECT_TRUE(t.AddPlayerRow());
        // After AddPlayerRow the new row is numbered PlayerCount, so p addresses it in every
        // player array.
        const int p = t.PlayerCount;
        t.PlayerID[p].Set(id);
        auto& picks = t.Picks[p];
        // Regional games and the side-based games from the first semifinal to the final use
        // different undecided markers; indices are game numbers less one.
        picks.fill(kRegionalUndecided);
        for (int g = kSemifinal1; g <= kFinalGame; ++g) picks[static_cast<std::size_t>(g - 1)] = kSideUndecided;
        // A champion of 0 leaves the whole bracket undecided.
        if (champion > 0) test::WinThrough(picks, champion, kFinalGame);
        // The tie-breaker guess is stored in the picks array at kTieBreakerEntry - 1.
        picks[kTieBreakerEntry - 1] = static_cast<int16_t>(tieBreaker);
        return p;
    }
    // An eight-team pool with the tie-breaker row: zoe sends team 17 to the title and guesses 145
    // points, Al team 1 and 99.
    void EightTeamsWithTieRow() {
        // An eight-team pool's rows are games 57 to 63.
        SetPoolSize(8);
        ctx.pool.Setup.TieBreakers = {1, 0, 0};
        // Entry 63 of this layout switches the tie-breaker row on; SixteenTeamRowLabels clears it
        // and no "Tie" label appears.
        report.ColumnLayout[11].Include[63] = 1;
        AddPlayer("zoe", 17, 145);
        AddPlayer("Al", 1, 99);
    }
    void SetPoolSize(int size) {
        ctx.pool.Setup.PoolSize = static_cast<int16_t>(size);
        // Both the pool size and its setup copy are set, keeping the two in step.
        ctx.pool.Setup.SetupPoolSize = static_cast<int16_t>(size);
    }
    // The defaults write the web page; paper mode -1 wraps the run in a paper document that is
    // closed afterwards. In the tests below, output 6 is paper and 2 is an export.
    void Run(int paperMode = 0, int output = 1) {
        run.ReportCode = "PX";
        run.PaperMode = paperMode;
        run.OutputChoice = output;
        run.ReportTitle = "Player Summary";
        if (paperMode == -1) engine.Paper().StartPaperReport();
        engine.CreateReport();
        if (paperMode == -1) engine.Paper().InitPaperReport("CLOSE");
        // "W" is the finished status; on failure the message boxes shown are printed to explain
        // why.
        ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    }
    QString Page(const QString& name) const { return folder.Path("web/" + name); }
    // Page bytes are decoded from Windows-1252 before matching.
    QString PageText(const QString& name) const { return FromCp1252(test::ReadAll(Page(name))); }
    // Each matrix row of a page: its label and cells.
    static QList<QStringList> Rows(const QString& page) {
        QList<QStringList> rows;
        // Matching starts at the heading row's end, so only body rows are collected.
        const qsizetype body = page.indexOf("  </tr>");  // after the heading row
        // A body row is a "<tr>" line, then one or more CRLF-ended "<td" lines, then a closing "
        // </tr>" line.
        QRegularExpression row("<tr>\\r\\n((?:<td[^\\r]*\\r\\n)+)  </tr>");
        QRegularExpression cell("<td class=\"(\\w+)\"[^>]*>([^<]*)</td>");
        for (auto it = row.globalMatch(page, body); it.hasNext();) {
            const QString cells = it.next().captured(1);
            QStringList r;
            for (auto c = cell.globalMatch(cells); c.hasNext();) {
                const auto m = c.next();
                r << m.captured(2);
                // The first cell's class is put in front, giving class, label, then one cell per
                // player, e.g. {"oddrow", "R1G1", "T1", "&nbsp;"}.
                if (r.size() == 1) r.prepend(m.captured(1));
            }
            rows << r;
        }
        return rows;
    }
};

TEST_F(PlayerSummaryReportTest, SmallPoolPage) {
    EightTeamsWithTieRow();
    Run();
    EXPECT_TRUE(test::MatchesGolden("px_eight.html", test::ReadAll(Page("playersummary.html"))));
    EXPECT_EQ(test::XmllintComplaints(Page("playersummary.html")), "");
    const QList<QStringList> rows = Rows(PageText("playersummary.html"));
    // Games 57-63 and the tie breaker; players in report order (Al, zoe).
    ASSERT_EQ(rows.size(), 8);
    // Al's column holds T1 and zoe's holds T17; a blank pick is written as &nbsp;, and row classes
    // alternate starting with oddrow.
    EXPECT_EQ(rows[0], QStringList({"oddrow", "R1G1", "T1", "&nbsp;"}));
    EXPECT_EQ(rows[1], QStringList({"evenrow", "R1G2", "&nbsp;", "T17"}));
    EXPECT_EQ(rows[4], QStringList({"oddrow", "R2G1", "T1", "T17"}));
    EXPECT_EQ(rows[6], QStringList({"oddrow", "R3G1", "T1", "T17"}));
    // The tie row shows each player's guess, 99 for Al and 145 for zoe.
    EXPECT_EQ(rows[7], QStringList({"evenrow", "Tie", "99", "145"}));
}

// A failure no step foresaw ends the report with the message of the step it happened in: the row's
// start, a pick cell, the row's end, or the body's own tie-breaker cells.
TEST_F(PlayerSummaryReportTest, UnforeseenFailuresShowTheStepsMessage) {
    EightTeamsWithTieRow();
    // Each case names the text whose first body line throws, and the step message the report must
    // then show.
    const struct {
        const char* line;  // the first body line that contains it fails
        const char* message;
    } cases[] = {
        {">R1G2</td>", "An error occurred printing the player summary start."},
        {">T17</td>", "An error occurred printing the player summary pick."},
        {"  </tr>", "An error occurred in the wrapup process."},
        {">145</td>", "An error occurred printing the player summary data."},
        {"</html>", "An error occurred trying to print the player summary."},
    };
    HtmlFrame& frame = engine.Frame();
    // The real writer is kept to pass other lines through, and it is restored once all cases have
    // run.
    const auto write = frame.writeLine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool inBody = false;
        frame.writeLine = [&](const QString& line) {
            // The body starts at the first row label. Heading lines such as the heading row's own
            // "  </tr>" must not throw, or the "  </tr>" case would fail in the heading.
            inBody = inBody || line.contains(">R1G1</td>");
            if (inBody && line.contains(c.line)) throw std::runtime_error("disk on fire");
            write(line);
        };
        run.ReportCode = "PX";
        run.PaperMode = 0;
        run.OutputChoice = 1;
        // Only the boxes shown by this case are compared.
        const qsizetype boxes = ui.Boxes().size();
        engine.CreateReport();
        // "Y" marks the failed run, against "W" for a finished one.
        EXPECT_EQ(run.ReportStatus, "Y");
        EXPECT_EQ(ui.BoxTexts().mid(boxes),
                  QStringList({c.message + ErrorTail(5, "disk on fire"), "The report was not printed."}));
    }
    frame.writeLine = write;
}

// The semifinal sides carry into the final; an undecided side or pick leaves the cell empty; a
// switched-off row writes nothing and leaves the row colours alone.
TEST_F(PlayerSummaryReportTest, FinalThroughTheSemifinalSides) {
    SetPoolSize(4);
    // a: region 1's fourth team to the title, region 3's first team in the other semifinal.
    const int pa = AddPlayer("a", 4);
    // These two picks give player a the T33 cell of the R1G2 row in both cases.
    ctx.pool.Players.Picks[pa][59 - 1] = 0;
    ctx.pool.Players.Picks[pa][kSemifinal2 - 1] = 0;
    // b: the first semifinal undecided, the final on its side.
    const int pb = AddPlayer("b", 1);
    // With its side undecided, b's first semifinal cell stays empty, and so does its final, which
    // names that side.
    ctx.pool.Players.Picks[pb][kSemifinal1 - 1] = kSideUndecided;
    // c: the final undecided.
    const int pc = AddPlayer("c", 49);
    // c still shows T49 for the second semifinal, but its final cell is empty.
    ctx.pool.Players.Picks[pc][kFinalGame - 1] = kSideUndecided;
    // The tie-breaker row is off, so the four-team page has only rows R1G1, R1G2 and R2G1.
    report.ColumnLayout[11].Include[63] = 0;
    const struct {
        const char* name;
        bool firstSemifinalShown;
        QList<QStringList> rows;
    } cases[] = {
        {"every row",
         true,
         {{"oddrow", "R1G1", "T4", "&nbsp;", "&nbsp;"},
          {"evenrow", "R1G2", "T33", "&nbsp;", "T49"},
          {"oddrow", "R2G1", "T4", "&nbsp;", "&nbsp;"}}},
        // The final still follows the first semifinal's side.
        {"first semifinal off",
         false,
         {{"oddrow", "R1G2", "T33", "&nbsp;", "T49"}, {"evenrow", "R2G1", "T4", "&nbsp;", "&nbsp;"}}},
    };
    for (const auto& c : cases) {
        // With the first semifinal row off, R1G2 becomes the first row and so takes oddrow. The
        // final still shows T4 for a, read through the hidden semifinal's side.
        report.ColumnLayout[11].Include[kSemifinal1 - 1] = c.firstSemifinalShown ? 1 : 0;
        Run();
        EXPECT_EQ(Rows(PageText("playersummary.html")), c.rows) << c.name;
    }
}

TEST_F(PlayerSummaryReportTest, SixteenTeamRowLabels) {
    // Sixteen teams play 15 games, from R1G1 to the fourth-round final R4G1.
    SetPoolSize(16);
    AddPlayer("a", 1);
    report.ColumnLayout[11].Include[63] = 0;
    Run();
    const QList<QStringList> rows = Rows(PageText("playersummary.html"));
    QStringList labels;
    for (const QStringList& r : rows) labels << r[1];
    EXPECT_EQ(labels.first(), "R1G1");
    EXPECT_EQ(labels.last(), "R4G1");
    EXPECT_EQ(labels.size(), 15);
    EXPECT_FALSE(labels.contains("Tie"));
}

TEST_F(PlayerSummaryReportTest, FortyFivePlayersAtTwentyAPage) {
    SetPoolSize(2);
    // Zero-padded IDs P01 to P45 keep the column order and the stacked headings predictable.
    for (int i = 1; i <= 45; ++i) AddPlayer(QString("P%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    report.PageBreak[12].Set("Y");
    // Columns break every 20 players, so 45 players make pages of 20, 20 and 5 columns.
    report.BreakEvery[12] = 20;
    report.ColumnLayout[11].Include[63] = 0;
    Run();
    const struct {
        const char* file;
        int columns;
        const char* firstLetters;
    } pages[] = {{"playersummary.html", 20, "P<br>0<br>1<br>"},
                 {"playersummary2.html", 20, "P<br>2<br>1<br>"},
                 {"playersummary3.html", 5, "P<br>4<br>1<br>"}};
    for (const auto& p : pages) {
        const QString page = PageText(p.file);
        // One 3%-wide heading is not a player's, hence the minus one.
        EXPECT_EQ(page.count("<th width=\"3%\">") - 1, p.columns) << p.file;
        // Player IDs are stacked one character per line, so P21 starts page two as
        // "P<br>2<br>1<br>".
        EXPECT_TRUE(page.contains(QString("<th width=\"3%\">") + p.firstLetters)) << p.file;
        const QList<QStringList> rows = Rows(page);
        ASSERT_EQ(rows.size(), 1) << p.file;
        // A two-team pool has one game row: its class, its label and one cell per player on the
        // page.
        EXPECT_EQ(rows[0].size(), p.columns + 2) << p.file;
        EXPECT_EQ(test::XmllintComplaints(Page(p.file)), "") << p.file;
    }
    // A fourth page file would mean columns beyond the 45th player.
    EXPECT_FALSE(QFileInfo::exists(Page("playersummary4.html")));
}

TEST_F(PlayerSummaryReportTest, PaperPagesRepeatThePlayerHeadings) {
    SetPoolSize(2);
    for (int i = 1; i <= 45; ++i) AddPlayer(QString("P%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    report.PageBreak[12].Set("Y");
    report.BreakEvery[12] = 20;
    // Paper mode with output 6 builds a paper document instead of web files.
    Run(-1, 6);
    const PaperDocument& doc = engine.Paper().Document();
    ASSERT_EQ(doc.PageCount(), 3);
    // On paper the stacked heading uses newlines, and each page repeats the R1G1 label.
    const char* firstOnPage[] = {"P\n0\n1\n", "P\n2\n1\n", "P\n4\n1\n"};
    for (int page = 0; page < 3; ++page) {
        const QStringList texts = doc.PageTexts(page);
        EXPECT_TRUE(texts.contains(firstOnPage[page])) << page;
        EXPECT_TRUE(texts.contains("R1G1")) << page;
    }
}

// A 64-team pool on paper: the rows run past one page, and the next page repeats the headings
// for the same players.
TEST_F(PlayerSummaryReportTest, PaperRowsBreakUnderRepeatedHeadings) {
    // The default pool plays 63 games; champions 17, 33 and 49 give each player a different path.
    for (int i = 1; i <= 3; ++i) AddPlayer(QString("P%1").arg(i), 1 + 16 * i);
    Run(-1, 6);
    const PaperDocument& doc = engine.Paper().Document();
    // Sixty-three rows do not fit on one paper page.
    ASSERT_GE(doc.PageCount(), 2);
    QStringList labels;
    for (int page = 0; page < doc.PageCount(); ++page) {
        const QStringList texts = doc.PageTexts(page);
        // Every page repeats P1's heading, so the columns stay the same players.
        EXPECT_TRUE(texts.contains("P\n1\n")) << page;
        for (const QString& t : texts)
            if (QRegularExpression("^R\\dG\\d+$").match(t).hasMatch()) labels << t;
    }
    // Each game label appears once across the pages, none repeated or lost at a break.
    EXPECT_EQ(labels.size(), 63);
    EXPECT_EQ(labels.last(), "R6G1");
}

TEST_F(PlayerSummaryReportTest, PdfText) {
    SetPoolSize(8);
    AddPlayer("zoe", 17);
    AddPlayer("Al", 1);
    // Report default "5", together with a queued file path, sends RunReport's output to that PDF.
    ctx.settings.ReportDefault = "5";
    ui.QueuePath(folder.Path("summary.pdf"));
    run.ReportCode = "PX";
    engine.RunReport();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    // pdftotext in layout mode turns the PDF into text for the golden comparison.
    const QString text = test::RunTool("pdftotext", {"-layout", folder.Path("summary.pdf"), "-"});
    EXPECT_TRUE(test::MatchesGolden("px_paper.txt", text.toUtf8()));
}

TEST_F(PlayerSummaryReportTest, ExportTagsByPoolSize) {
    const struct {
        int size;
        int game;
        const char* tag;
    } cases[] = {
        {64, 11, "REGION2_ROUND1_GAME3_PICK"},
        {64, 61, "REGION1_REGION2_PICK"},
        {64, 63, "ROUND6_PICK"},
        {32, 61, "REGION1_REGION2_ROUND4_PICK"},
        {32, 50, "REGION1_ROUND2_GAME2_PICK"},
        // Other programs read the 16-team pool's first semifinal under this tag.
        {16, 61, "REGION1_REGION3_ROUND3_PICK"},
        {16, 62, "REGION3_REGION4_ROUND3_PICK"},
        {8, 60, "REGION4_ROUND1_GAME1_PICK"},
        {4, 63, "ROUND2_PICK"},
        {2, 63, "ROUND1_PICK"},
    };
    for (const auto& c : cases) {
        SetPoolSize(c.size);
        QString tag;
        // Scans every field the pool size yields; each case expects one tag per game and size.
        for (const SummaryGameField& f : PlayerSummaryGameFields(ctx.pool))
            if (f.game == c.game) tag = f.tag;
        EXPECT_EQ(tag, c.tag) << c.size << " game " << c.game;
    }
}

TEST_F(PlayerSummaryReportTest, ExportRecordsInPlayerTableOrder) {
    SetPoolSize(32);
    ctx.pool.Setup.TieBreakers = {1, 0, 0};
    AddPlayer("zoe", 5, 140);
    AddPlayer("Al", 21, 150);
    QString game61;
    for (const SummaryGameField& f : PlayerSummaryGameFields(ctx.pool))
        if (f.game == kSemifinal1) game61 = f.caption;
    // Before any result the caption names the game by its number in the pool.
    EXPECT_EQ(game61, "Result29");
    engine.exportSettings.Type = "X";
    // Fields are chosen by caption: the player ID caption, the tie breaker and the first
    // semifinal.
    engine.exportSettings.Fields = {ctx.pool.Setup.PlayerIDCaption.Trimmed(), "Tie Breaker", game61};
    // Records follow the player table, so zoe comes before Al, unlike the page order.
    Run(-1, 2);
    // Type "X" writes one tag line per player between PLAYER lines, using the game's export tag.
    EXPECT_EQ(exported, QStringList({"<PLAYER>",
                                     "<PLAYERID>zoe</PLAYERID><TIE_BREAKER>140</TIE_BREAKER>"
                                     "<REGION1_REGION2_ROUND4_PICK>T5</REGION1_REGION2_ROUND4_PICK>",
                                     "</PLAYER>", "<PLAYER>",
                                     "<PLAYERID>Al</PLAYERID><TIE_BREAKER>150</TIE_BREAKER>"
                                     "<REGION1_REGION2_ROUND4_PICK>T21</REGION1_REGION2_ROUND4_PICK>",
                                     "</PLAYER>"}));
    exported.clear();
    engine.exportSettings.Type = "D";
    engine.exportSettings.Fields = {ctx.pool.Setup.PlayerIDCaption.Trimmed(), "Nothing", "Tie Breaker"};
    Run(-1, 2);
    // Type "D" quotes the ID, leaves the unknown "Nothing" field empty and writes the tie breaker
    // bare.
    EXPECT_EQ(exported, QStringList({"\"zoe\",,140", "\"Al\",,150"}));
}

TEST_F(PlayerSummaryReportTest, FourTeamFinalCaptionIsFoundByTheExport) {
    SetPoolSize(4);
    AddPlayer("a", 1);
    const std::vector<SummaryGameField> fields = PlayerSummaryGameFields(ctx.pool);
    // Four teams play games 61, 62 and 63, so there are three fields.
    ASSERT_EQ(fields.size(), 3u);
    // Caption numbers count from the pool's first game: 63 less the 60 games before a four-team
    // pool gives Result3.
    EXPECT_EQ(fields[2].caption, "Result3");
    engine.exportSettings.Type = "D";
    engine.exportSettings.Fields = {"Result3"};
    Run(-1, 2);
    // The final picked for team 1 exports as its abbreviation, quoted.
    EXPECT_EQ(exported, QStringList{"\"T1\""});
}

}  // namespace
}  // namespace kv
