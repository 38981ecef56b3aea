/*
 * Tests the paper report layer by driving it in the order a report run does: StartPaperReport,
 * then WritePaperHeader for each page with NewReportPage between pages, then
 * InitPaperReport("CLOSE") or "NEW" for a package's next report. The fixture's PaperReport shares
 * the AppContext's run, document and pool report record, so each test sets those fields, runs the
 * layer, and then reads the drawing ops on the pages, the run's status flags and the boxes the
 * fake interface recorded. The helpers measure a font's text height on a throwaway document, count
 * ops of one kind on a page, and collect the text boxes that follow a given text.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <QFileInfo>
#include <QRegularExpression>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Members are initialised in declaration order, so ui has to come before ctx, and ctx before the
// references and the PaperReport built from it. Reordering them would hand ctx an interface that
// is not yet constructed.
class PaperReportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    PaperRun& run = ctx.paperRun;
    PaperReport paper{ctx, ctx.paperRun};
    PaperDocument& doc = ctx.paper;
    ReportRecord& report = ctx.pool.Report;

    void SetUp() override {
        // NewPool resets the pool, and PoolChanged is then cleared so that a test can tell whether
        // the run itself marked the pool changed, as the fit-question test checks.
        NewPool(ctx);
        ctx.pool.PoolChanged = false;
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        run.ReportCode = "PL";
        run.ReportTitle = "Player Listing";
        run.ReportStatus = "N";
        // Output choice 6 is the preview; the margin test's cases name 2 as exported, 3 mailed, 5
        // printed and 7 as PDF.
        run.OutputChoice = 6;
        // A fixed date makes the "As of 03/14/2024" lines of the standings headers comparable as
        // plain strings.
        paper.today = [] { return QDate(2024, 3, 14); };
    }
    // The height of "X" in a font, measured the way the paper layer measures.
    double HeightOf(const QString& font, int size) {
        // A separate document is used so that setting its font and size leaves the fixture
        // document's current font unchanged.
        PaperDocument probe;
        probe.SetFontName(font);
        probe.SetFontSize(size);
        return probe.TextHeight("X");
    }
    void Start(const QString& code, const QString& title) {
        run.ReportCode = code;
        run.ReportTitle = title;
        paper.StartPaperReport();
        // This fails the test if the start marked the run failed ("Y"), so later steps only check
        // layouts of an accepted start.
        ASSERT_EQ(run.ReportStatus, "N");
    }
    int Count(int page, PaperOp::Kind kind) {
        int n = 0;
        // The comparison adds 1 for each op of the kind and 0 for any other.
        for (const PaperOp& op : doc.Pages()[static_cast<std::size_t>(page)].ops) n += op.kind == kind;
        return n;
    }
    // The texts and boxes of a page's text boxes after the one with the given text.
    std::vector<const PaperOp*> BoxesAfter(int page, const QString& text) {
        std::vector<const PaperOp*> out;
        bool seen = false;
        for (const PaperOp& op : doc.Pages()[static_cast<std::size_t>(page)].ops) {
            if (op.kind != PaperOp::TextBox) continue;
            if (seen) out.push_back(&op);
            // seen is set only after the check, so the matching box itself is left out. If the
            // text occurs twice, every box after the first match is collected, including the
            // second match.
            if (doc.String(op.text) == text) seen = true;
        }
        return out;
    }
};

TEST_F(PaperReportTest, FooterRoomIsTheFooterLineWithItsRuleAndTheFixedGap) {
    const struct {
        const char* line;
        int footerSize;
        double extra;  // beyond the height of "X"
    } cases[] = {{"N", 10, 250}, {"Y", 10, 265}, {"N", 24, 250}};
    for (const auto& c : cases) {
        report.LineOn.Set(c.line);
        report.ReportStyle.Footer.Font.Set("Times New Roman");
        report.ReportStyle.Footer.Italic.Set("N");
        report.ReportStyle.Footer.Bold.Set("N");
        report.ReportStyle.Footer.Size = static_cast<int16_t>(c.footerSize);
        paper.CalculateFooterHeight();
        EXPECT_DOUBLE_EQ(paper.PaperFooterHeight, c.extra + HeightOf("Times New Roman", c.footerSize)) << c.line;
    }
    // A size of 0 is rejected by the font layer: the height falls back to 720 and the error is
    // shown with its number and text.
    report.ReportStyle.Footer.Size = 0;
    paper.CalculateFooterHeight();
    EXPECT_EQ(paper.PaperFooterHeight, 720);
    EXPECT_EQ(ui.LastBox().text,
              "An error occurred trying to calculate the paper footer height.\n\nError: 380/Invalid property value");
}

TEST_F(PaperReportTest, OrientationFollowsTheReportOrThePageSetupAndComesBack) {
    const struct {
        const char* mode;
        int before;
        const char* report;
        int drawn;
    } cases[] = {{"R", 0, "L", 1}, {"R", 1, "P", 0}, {"P", 0, "L", 0}, {"P", 1, "P", 1}};
    for (const auto& c : cases) {
        report.PageOrientationsMode.Set(c.mode);
        doc.SetOrientation(c.before);
        run.ReportOrientation = c.report;
        Start("PL", "Player Listing");
        EXPECT_EQ(doc.Pages()[0].orientation, c.drawn) << c.mode << c.report;
        // SavedOrientation records the document's orientation from before the start, as "L" or
        // "P", so that CLOSE can put it back.
        EXPECT_EQ(run.SavedOrientation, c.before ? "L" : "P");
        paper.InitPaperReport("CLOSE");
        EXPECT_EQ(doc.Orientation(), c.before) << "every run ends with the orientation it began with";
        EXPECT_EQ(doc.Pages()[0].orientation, c.drawn);
    }
}

TEST_F(PaperReportTest, APackageSwitchesOrientationReportByReportAndShowsNoGuides) {
    report.PageOrientationsMode.Set("R");
    report.ShowGuides.Set("Y");
    run.ReportOrientation = "L";
    Start("RP", "Report Package");
    EXPECT_FALSE(doc.ShowGuides);
    run.ReportOrientation = "P";
    // The trailing spaces are part of the test: "NEW   " still starts a new page. "SOMETHING" on
    // the next line adds none, which is why three pages result.
    paper.InitPaperReport("NEW   ");
    run.ReportOrientation = "L";
    paper.InitPaperReport("NEW");
    paper.InitPaperReport("SOMETHING");
    paper.InitPaperReport("CLOSE");
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.Pages()[0].orientation, 1);
    EXPECT_EQ(doc.Pages()[1].orientation, 0);
    EXPECT_EQ(doc.Pages()[2].orientation, 1);
    // The package's document takes the run's title, even though each report in it changes the
    // orientation.
    EXPECT_EQ(doc.DocName, "Report Package");

    Start("ST", "Current Standings");
    // Guides follow the pool's ShowGuides setting for a single report; a package shows none even
    // when the setting is "Y".
    EXPECT_TRUE(doc.ShowGuides);
    report.ShowGuides.Set("N");
    Start("ST", "Current Standings");
    EXPECT_FALSE(doc.ShowGuides);
}

// Margins the page setup took upright, 55 mm top and bottom on A4 (they leave 187 mm of its 297),
// leave a report turned across less than half of the paper's 210 mm: such a report is refused as
// it is laid out, printed, previewed, as PDF or in a package, naming the margins and the
// orientation, and nothing of it is drawn. Upright, and for an export (which nobody sees), it is
// laid out as ever.
TEST_F(PaperReportTest, MarginsThatLeaveTooLittleRoomTurnedRefuseATurnedReport) {
    const QLocale locale;
    // The default locale is saved above and restored at the end, so that the millimetre wording
    // used here does not leak into later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Ireland));  // millimetres
    // Worked numbers: 3120 twips / 20 = 156 points = 55.03 mm. Across, the paper's height is A4's
    // short side, 209.90 mm, and 209.90 − 2 × 55.03 = 99.84 mm, which is under half of it
    // (104.95). That shortfall is what the refusal below states.
    doc.Setup() = PageSetup{QPageSize::A4, 0, 1440, 3120, 1440, 3120};  // 55 mm: kept as 156 points
    report.PageOrientationsMode.Set("R");
    const QString refusal =
        "The margins of the page setup leave too little room for this report, which is printed landscape: the top "
        "and bottom margins, 55.03 mm and 55.03 mm, leave only 99.84 mm of the paper's height there, 209.90 mm; a "
        "report needs at least half of it.\n\nMake the margins smaller in File > Page Setup, or print the report "
        "portrait.";
    const struct {
        const char* name;
        const char* orientation;
        int output;
        bool refused;
    } cases[] = {
        {"upright, previewed", "P", 6, false}, {"across, previewed", "L", 6, true}, {"across, printed", "L", 5, true},
        {"across, as PDF", "L", 7, true},     {"across, mailed", "L", 3, true},    {"across, exported", "L", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.ReportOrientation = c.orientation;
        run.OutputChoice = c.output;
        run.ReportStatus = "N";
        // The box count is taken per case so that a refused case must add exactly one box and an
        // accepted case none.
        const qsizetype boxes = ui.Boxes().size();
        paper.StartPaperReport();
        EXPECT_EQ(run.ReportStatus, c.refused ? "Y" : "N");
        if (c.refused) {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1);
            EXPECT_EQ(ui.LastBox().text, refusal);
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes);
            // Only an accepted run draws a header, so CLOSE leaves a document for it, while a
            // refused run has nothing drawn.
            paper.WritePaperHeader("PL");
        }
        paper.InitPaperReport("CLOSE");
        EXPECT_EQ(doc.HasDocument(), !c.refused);
        // Refused or not, CLOSE leaves the document upright, as the page setup was before the run.
        EXPECT_EQ(doc.Orientation(), 0);
    }

    // A package turns report by report: the one across stops it at its new page, drawing nothing.
    run.OutputChoice = 6;
    run.ReportStatus = "N";
    run.ReportOrientation = "P";
    Start("RP", "Report Package");
    run.ReportOrientation = "L";
    paper.InitPaperReport("NEW");
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_EQ(ui.LastBox().text, refusal);
    // The package's first, upright page stays laid out; the refused report adds no page at its
    // NEW.
    EXPECT_EQ(doc.LaidOutPages(), 1);
    paper.InitPaperReport("CLOSE");
    EXPECT_FALSE(doc.HasDocument());
    QLocale::setDefault(locale);
}

TEST_F(PaperReportTest, AFailedRunDiscardsTheDocumentAndTheOneBefore) {
    Start("PL", "Player Listing");
    paper.InitPaperReport("CLOSE");
    // A successful CLOSE keeps the laid-out document, so the next check shows that a failed run
    // removes that earlier one as well as its own pages.
    EXPECT_TRUE(doc.HasDocument());
    Start("PL", "Player Listing");
    run.ReportStatus = "Y";
    paper.InitPaperReport("CLOSE");
    EXPECT_FALSE(doc.HasDocument());
    EXPECT_EQ(doc.PageCount(), 0);
    // A pending error of the document marks the run failed.
    run.ReportStatus = "N";
    paper.InitPaperReport("NEW");
    EXPECT_EQ(run.ReportStatus, "Y");
}

TEST_F(PaperReportTest, ARowEndingExactlyAtTheUsableHeightStaysAndOneTwipMoreBreaks) {
    paper.footerText = [] { return QString("Powered by Korvalt Pro 2002"); };
    for (int extra : {0, 1}) {
        Start("PL", "Player Listing");
        paper.WritePaperHeader("PL");
        const double h = doc.TextHeight("X");
        const qint32 usable = paper.UsablePageHeight();
        // The row height is chosen so that the next row bottom lands exactly at usable + extra, as
        // the expectation below checks. With extra 0 the row still fits on page one; with 1 it is
        // one twip too low and forces a page break.
        paper.PaperRowHeight = usable - RoundLong(h) - paper.PaperRowTop + extra;
        paper.AdvancePaperRow();
        EXPECT_EQ(paper.PaperNextRowBottom, usable + extra);
        ASSERT_EQ(doc.PageCount(), 1 + extra) << extra;
        if (extra) {
            // On a break the footer is drawn on the page being left, and the new page starts with
            // the header's title again.
            EXPECT_TRUE(doc.PageTexts(0).contains("Powered by Korvalt Pro 2002"));
            EXPECT_EQ(doc.PageTexts(1).first(), "Player Listing") << "the header is drawn again";
        }
    }
    EXPECT_EQ(run.ReportStatus, "N");
}

TEST_F(PaperReportTest, TabularHeadersStartTheBodyOneLineBelowTheSubTitle) {
    report.PaperLayout.Areas = {100, 200, 300, 400};
    ctx.pool.Setup.RoundNames[0].Set("First Round");
    const struct {
        const char* code;
        const char* asOf;  // "" for none
    } cases[] = {{"PL", ""},
                 {"TS", ""},
                 {"ST", "As of 03/14/2024 (Tournament Not Started)"},
                 {"BF", "As of 03/14/2024 (Tournament Not Started)"},
                 {"F4", "If Duke beats Kansas"}};
    // The scenario names are padded with spaces, and the F4 line expects them trimmed in "If Duke
    // beats Kansas".
    paper.ScenarioWinner = "Duke                ";
    paper.ScenarioLoser = "Kansas              ";
    const auto& s = report.ReportStyle;
    const double title = HeightOf(s.Title.Font.Trimmed(), s.Title.Size);
    const double sub = HeightOf(s.SubTitle.Font.Trimmed(), s.SubTitle.Size);
    for (const auto& c : cases) {
        Start(c.code, "Some Report");
        paper.WritePaperHeader(c.code);
        EXPECT_EQ(paper.PaperTitleTop, 1540);
        EXPECT_EQ(paper.PaperTitleLeft, 1640);
        EXPECT_EQ(paper.PaperBodyLeft, 1840);
        EXPECT_EQ(paper.OddRow, -1);
        const QStringList texts = doc.PageTexts(0);
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], "Some Report");
        EXPECT_EQ(texts[1], "Office Pool");
        // The third text is the as-of or scenario line, expected only for codes given one. PL and
        // TS have none.
        EXPECT_EQ(texts.size() > 2 && texts[2] == c.asOf, QString(c.asOf) != "") << c.code;
        // ST without a standings type has no heading row to move the body further down.
        const double bodyTop = 300 + 1540 + title + HeightOf("Arial", 10) + sub + HeightOf("Arial", 12);
        if (QString(c.code) == "ST") {
            EXPECT_NEAR(paper.PaperRowTop, bodyTop, 0.51);
        } else {
            EXPECT_GT(paper.PaperRowTop, bodyTop);
        }
    }
}

TEST_F(PaperReportTest, BracketHeadersPlaceTheLabelsPlayerBlockAndComments) {
    ctx.pool.Setup.PoolSize = 64;
    // The fourth CRLF-separated line is expected to be joined to the third with a space ("Line
    // three still three"), not drawn as a line of its own.
    ctx.pool.Setup.ReportComments.Set("Line one\r\nLine two\r\nLine three\r\nstill three");
    report.LineOn.Set("Y");
    BracketPageHeader& h = paper.bracketHeader;
    h.InstructionLines = {"Return this by Friday", ""};
    // A blank first tie-break line leaves out the "Tie Breaks:" label, but its later non-blank
    // line is still drawn.
    h.TieBreakLines = {"", "Total points of the final", ""};
    h.ScoringLines = {"10-20-40-80-160-320", "", ""};
    h.HeaderCaptions = {"Player ID", "Name", "", "E-Mail", "", ""};
    h.HeaderValues = {"jdoe", "John Doe", "", "jd@example.com", "", ""};
    h.CommentsShown = -1;
    run.OutputChoice = 2;  // no fit question in this test
    Start("PS", "Tournament Pick Sheet");
    paper.WritePaperHeader("PS");
    const QStringList texts = doc.PageTexts(0);
    EXPECT_TRUE(texts.contains("Return this by Friday"));
    EXPECT_FALSE(texts.contains("Tie Breaks:")) << "a blank first line suppresses its label";
    EXPECT_TRUE(texts.contains("Total points of the final"));
    EXPECT_TRUE(texts.contains("Scoring:"));
    EXPECT_TRUE(texts.contains("Line one"));
    EXPECT_TRUE(texts.contains("Line two"));
    EXPECT_TRUE(texts.contains("Line three still three"));
    EXPECT_EQ(Count(0, PaperOp::Rectangle), 1);
    // With LineOn "Y" the header draws one rule; the player block draws the single rectangle.
    EXPECT_EQ(Count(0, PaperOp::Line), 1) << "the rule under the header";

    // Captions end where the values start.
    const double anchor = doc.PageWidth() - doc.MarginRight() - report.PaperLayout.DualSidedPlayerInfoPosition;
    for (const PaperOp& op : doc.Pages()[0].ops) {
        if (op.kind == PaperOp::TextBox && doc.String(op.text) == "John Doe") {
            EXPECT_EQ(op.x1, RoundLong(anchor));
        }
        if (op.kind == PaperOp::Text && doc.String(op.text) == "Name") {
            EXPECT_LT(op.x1 + op.x2, anchor);
        }
    }
    EXPECT_GT(paper.PaperRowTop, paper.PaperTitleTop);
    EXPECT_EQ(run.ReportStatus, "N");
}

TEST_F(PaperReportTest, BracketColumnWidthsForEveryPoolSizeInBothLayouts) {
    // Letter portrait, one-inch margins, body left 1500: 9250 twips for the columns; no team
    // name is wide, so the first-round column asks for 1500.
    report.IncludeRegionNames.Set("N");
    const struct {
        const char* style;
        int poolSize;
        std::array<qint32, 7> widths;  // 7 = left as it was
    } cases[] = {
        {"S", 64, {1500, 1292, 1292, 1292, 1292, 1292, 1292}},
        {"S", 32, {7, 1542, 1542, 1542, 1542, 1542, 1542}},
        {"S", 16, {7, 7, 1850, 1850, 1850, 1850, 1850}},
        {"S", 8, {7, 7, 7, 2312, 2312, 2312, 2312}},
        {"S", 4, {7, 7, 7, 7, 3083, 3083, 3083}},
        {"S", 2, {7, 7, 7, 7, 7, 4625, 4625}},
        {"D", 64, {1500, 694, 694, 694, 694, 694, 0}},
        {"D", 32, {7, 1500, 893, 893, 893, 893, 0}},
        {"D", 16, {7, 7, 1500, 1250, 1250, 1250, 0}},
        {"D", 8, {7, 7, 7, 1850, 1850, 1850, 0}},
        {"D", 4, {7, 7, 7, 7, 3083, 3083, 0}},
        {"D", 2, {7, 7, 7, 7, 7, 9250, 0}},
    };
    for (const auto& c : cases) {
        report.PaperBracketStyle.Set(c.style);
        ctx.pool.Setup.PoolSize = static_cast<int16_t>(c.poolSize);
        // Each case refills the columns with 7, so that a column the computation skips shows up as
        // 7 in the expectation.
        paper.Bracket.RoundColumnWidths.fill(7);
        paper.Bracket.RegionColumnWidth = 0;
        paper.PaperBodyLeft = 1500;
        paper.BracketColumnWidths();
        EXPECT_EQ(paper.Bracket.RoundColumnWidths, c.widths) << c.style << c.poolSize;
    }
    // A wide team name takes its own width.
    report.PaperBracketStyle.Set("S");
    ctx.pool.Setup.PoolSize = 64;
    // One first-round team wider than 1500 twips makes the first column its measured width,
    // rounded.
    paper.FirstRoundTeams[5] = QString("A Very Long Team Name Indeed (16) 30-2");
    paper.BracketColumnWidths();
    EXPECT_EQ(paper.Bracket.RoundColumnWidths[0], RoundLong(doc.TextWidth(paper.FirstRoundTeams[5])));
    // A size no pool has changes nothing.
    ctx.pool.Setup.PoolSize = 48;
    paper.Bracket.RoundColumnWidths.fill(7);
    paper.BracketColumnWidths();
    EXPECT_EQ(paper.Bracket.RoundColumnWidths, (std::array<qint32, 7>{7, 7, 7, 7, 7, 7, 7}));
}

TEST_F(PaperReportTest, PickBreakdownIsLabelledByTheRoundsThePoolBeganWith) {
    paper.headingColumn = [](int position) {
        if (position == 1) return HeadingColumn{1, "Player", "40"};
        // The third field, "60", is a percentage of the table width: the breakdown's labels
        // together are expected to fill 60% of it.
        if (position == 2) return HeadingColumn{8, "Pick Breakdown", "60"};
        return HeadingColumn{};
    };
    run.StandingsType = "C";
    const struct {
        int original;
        QStringList labels;
    } cases[] = {{64, {"32", "16", "8", "4", "2"}},
                 {32, {"16", "8", "4", "2"}},
                 {16, {"8", "4", "2"}},
                 {8, {"4", "2"}},
                 {4, {"2"}},
                 {2, {}}};
    for (const auto& c : cases) {
        // The labels follow the pool size set up at the start, so a 64-team pool gives five
        // rounds, 32 down to 2, and a 2-team pool gives no labels.
        ctx.pool.Setup.SetupPoolSize = static_cast<int16_t>(c.original);
        Start("ST", "Current Standings");
        paper.WritePaperHeader("ST");
        QStringList labels;
        double width = 0;
        for (const PaperOp* op : BoxesAfter(0, "Pick Breakdown")) {
            labels << doc.String(op->text);
            width += op->x2;
        }
        EXPECT_EQ(labels, c.labels) << c.original;
        if (!c.labels.isEmpty()) {
            // The label widths sum to 60% of the table width within 3 twips, allowing for the
            // rounding of each box.
            EXPECT_NEAR(width, 0.6 * paper.PaperTableWidth, 3);
        }
    }
}

TEST_F(PaperReportTest, HeadingCellsCloseUpOverPositionsNoFieldHolds) {
    paper.headingColumn = [](int position) {
        switch (position) {
            case 1:
                return HeadingColumn{1, " Player ID ", "30"};
            case 3:
                return HeadingColumn{4, "E-Mail", "70"};
            default:
                // Every position other than 1 and 3 returns field 0, which gives no cell, so the
                // two cells close up and the first ends exactly where the second starts.
                return HeadingColumn{0, "unused", "50"};
        }
    };
    // A page usage of 50 halves the table width. The table is centred by moving its left edge a
    // quarter of the printable width to the right, as the checks below show.
    report.PageUsage[5] = 50;
    Start("PL", "Player Listing");
    paper.WritePaperHeader("PL");
    std::vector<const PaperOp*> cells;
    for (const PaperOp& op : doc.Pages()[0].ops)
        if (op.kind == PaperOp::TextBox) cells.push_back(&op);
    ASSERT_EQ(cells.size(), 2u);
    // The caption's surrounding spaces are trimmed before it is drawn.
    EXPECT_EQ(doc.String(cells[0]->text), "Player ID");
    EXPECT_EQ(doc.String(cells[1]->text), "E-Mail");
    EXPECT_EQ(cells[0]->x1 + cells[0]->x2, cells[1]->x1);
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    EXPECT_DOUBLE_EQ(paper.PaperTableWidth, printable / 2);
    EXPECT_DOUBLE_EQ(paper.PaperTableLeft, paper.PaperBodyLeft + printable / 4) << "a half-width table is centred";
    EXPECT_EQ(doc.FillStyle(), FillSolid);
}

TEST_F(PaperReportTest, FitQuestionsComeOncePerDocument) {
    ctx.pool.Setup.PoolSize = 64;
    report.CustomBracket.Set("N");
    report.PaperBracketStyle.Set("D");
    report.ReportStyle.Title.Size = 40;
    report.ReportStyle.DataRows.Size = 40;
    // Room for the title beside the player information once it is smaller.
    report.PaperLayout.DualSidedPlayerInfoPosition = 2000;
    const QString title = "A Tournament Pick Sheet With A Long Title";

    // No: nothing shrinks, and the next page asks nothing.
    ui.QueueAnswer(MsgNo);
    ui.QueueAnswer(MsgNo);
    Start("PS", title);
    paper.WritePaperHeader("PS");
    paper.NewReportPage();
    paper.WritePaperHeader("PS");
    QStringList asked;
    for (const auto& b : ui.Boxes()) asked << b.title;
    // Two No answers give two questions on the first page only; the second page of the same
    // document asks nothing.
    EXPECT_EQ(asked, QStringList({"Adjust Title Font Size?", "Adjust Data Font Size?"}));
    EXPECT_EQ(report.ReportStyle.Title.Size, 40);
    EXPECT_EQ(report.ReportStyle.DataRows.Size, 40);
    EXPECT_FALSE(ctx.pool.PoolChanged);

    // Yes: both shrink until they fit, once, and the pool keeps the smaller sizes.
    ui.QueueAnswer(MsgYes);
    ui.QueueAnswer(MsgYes);
    Start("PS", title);
    paper.WritePaperHeader("PS");
    paper.NewReportPage();
    paper.WritePaperHeader("PS");
    // Two more boxes make four in all: a new document asks again even though the previous one was
    // answered No.
    EXPECT_EQ(ui.Boxes().size(), 4);
    EXPECT_LT(report.ReportStyle.Title.Size, 40);
    EXPECT_LT(report.ReportStyle.DataRows.Size, 40);
    // Shrinking stops once a data line is no more than half a game's height.
    EXPECT_LE(paper.DataLineHeight, paper.Bracket.GameHeight / 2.0);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    ui.ExpectQueuesEmpty();

    // Export runs and the preference "N" never ask.
    report.ReportStyle.Title.Size = 40;
    report.ReportStyle.DataRows.Size = 40;
    run.OutputChoice = 2;
    Start("PS", title);
    paper.WritePaperHeader("PS");
    run.OutputChoice = 6;
    ctx.settings.BracketDoesNotFit = "N";
    Start("PS", title);
    paper.WritePaperHeader("PS");
    // No new box comes from the export run or from the "N" preference, and the sizes stay at 40.
    EXPECT_EQ(ui.Boxes().size(), 4);
    EXPECT_EQ(report.ReportStyle.Title.Size, 40);
    EXPECT_GT(paper.DataLineHeight, 0) << "the data line is measured all the same";
}

TEST_F(PaperReportTest, TheSmallestFontStopsTheShrinking) {
    ctx.pool.Setup.PoolSize = 64;
    report.PaperBracketStyle.Set("D");
    report.ReportStyle.DataRows.Size = 12;
    // Area value 11000 leaves the games so little height that shrinking reaches the smallest size.
    report.PaperLayout.Areas = {0, 0, 11000, 0};  // leaves almost no room for the games
    ui.QueueAnswer(MsgYes);
    run.OutputChoice = 6;
    Start("PS", "Pick Sheet");
    paper.WritePaperHeader("PS");
    EXPECT_EQ(report.ReportStyle.DataRows.Size, PaperReport::kSmallestFontSize);
    ui.Boxes();

    // Rows lower than a line of the smallest size: the pool keeps that size, while the page's
    // bracket texts are drawn smaller, to fit their rows, and the organiser is told so once.
    report.PaperLayout.Areas = {0, 0, 8000, 0};
    const qsizetype shown = ui.Boxes().size();
    ui.QueueAnswer(MsgYes);
    Start("PS", "Pick Sheet");
    paper.WritePaperHeader("PS");
    paper.NewReportPage();
    paper.WritePaperHeader("PS");
    EXPECT_EQ(report.ReportStyle.DataRows.Size, PaperReport::kSmallestFontSize);
    ASSERT_GT(paper.Bracket.GameHeight, 0);
    // Below the smallest size the pool keeps kSmallestFontSize, while the bracket texts on the
    // page are drawn at BracketTextSize, which is smaller.
    EXPECT_LT(paper.BracketTextSize, PaperReport::kSmallestFontSize);
    EXPECT_LE(paper.DataLineHeight, paper.Bracket.GameHeight / 2.0 * 1.1);
    // Exactly two boxes across two pages: the question and the note naming the size actually used,
    // each told once per document.
    ASSERT_EQ(ui.Boxes().size(), shown + 2);
    EXPECT_EQ(ui.Boxes().at(shown).title, "Adjust Data Font Size?");
    EXPECT_TRUE(ui.LastBox().text.startsWith(
        "It appears that the Pick Sheet is too tall to print its team names at a readable size based on your page "
        "settings: they are printed at " +
        QString::number(paper.BracketTextSize) + " points"))
        << ui.LastBox().text.toStdString();
    // A two-sided bracket is not told to turn two-sided.
    EXPECT_TRUE(ui.LastBox().text.contains("3) Try a larger paper.")) << ui.LastBox().text.toStdString();

    // A pool size no pool has is refused instead of looping.
    ctx.pool.Setup.PoolSize = 12;
    Start("PS", "Pick Sheet");
    paper.VerifyBracketFits();
    EXPECT_EQ(
        ui.LastBox().text,
        "An error occurred trying to verify the bracket will fit on one page.\n\nError: 380/Invalid property value");
    // The check gives up for a pool size of 12 with the error box, and BracketFitChecked is left
    // at −1.
    EXPECT_EQ(paper.BracketFitChecked, -1);
}

TEST_F(PaperReportTest, TooWideAndTooManyPlayersWarnOncePerDocument) {
    ctx.pool.Setup.PoolSize = 64;
    report.CustomBracket.Set("Y");
    run.OutputChoice = 6;
    ctx.settings.BracketDoesNotFit = "N";  // no fit question in this test
    Start("PS", "Pick Sheet");
    // Columns of 5000 twips each are far wider than any page, so the bracket starts left of the
    // margin and hangs out on both sides.
    paper.Bracket.RoundColumnWidths.fill(5000);
    paper.WritePaperHeader("PS");
    paper.NewReportPage();
    paper.WritePaperHeader("PS");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("It appears that the Pick Sheet is too wide to fit on the page"));
    EXPECT_TRUE(ui.LastBox().text.contains("3) Try reducing the size of the Region columns"));
    EXPECT_LT(paper.PaperTableLeft, doc.MarginLeft()) << "the bracket hangs out on both sides";

    QStringList ids;
    for (int i = 0; i < 300; ++i) ids << QString("player%1").arg(i);
    paper.SummaryPlayerIds = ids;
    // With page breaks off, all 300 ids go on one page (SummaryPageLast 300), which brings the
    // too-many-players warning once across both pages.
    paper.PageBreakOn = "N";
    Start("PX", "Player Summary");
    paper.WritePaperHeader("PX");
    paper.NewReportPage();
    paper.WritePaperHeader("PX");
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_TRUE(ui.LastBox().text.startsWith("There are too many players to fit on one page"));
    EXPECT_EQ(paper.SummaryPageLast, 300);

    // An export run lays the same pages out unseen and warns about neither.
    run.OutputChoice = 2;
    Start("PS", "Pick Sheet");
    paper.Bracket.RoundColumnWidths.fill(5000);
    paper.WritePaperHeader("PS");
    EXPECT_LT(paper.PaperTableLeft, doc.MarginLeft());
    Start("PX", "Player Summary");
    paper.WritePaperHeader("PX");
    EXPECT_EQ(paper.SummaryPageLast, 300);
    // The export runs lay the same pages out, but the box count stays at the two warnings from the
    // preview runs.
    EXPECT_EQ(ui.Boxes().size(), 2);
}

TEST_F(PaperReportTest, PlayerSummaryWritesEachPagesIdsDownwards) {
    paper.SummaryPlayerIds = {"ann  ", "bob", "Cy", "dee"};
    paper.PageBreakOn = "Y";
    paper.PageBreakEvery = 2;
    // Breaks every 2 starting at the third id put ids 3 and 4 on this page, so SummaryPageLast is
    // 4.
    paper.SummaryPageFirst = 3;
    Start("PX", "Player Summary");
    paper.WritePaperHeader("PX");
    EXPECT_EQ(paper.SummaryPageLast, 4);
    EXPECT_DOUBLE_EQ(paper.SummaryColumnWidth, paper.PaperTableWidth / 3);
    const QStringList texts = doc.PageTexts(0);
    // The page's last three texts are an empty one and then the two ids, each upper-cased and
    // written one letter per line, so "Cy" becomes "C\nY\n".
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"", "C\nY\n", "D\nE\nE\n"}));
}

TEST_F(PaperReportTest, PrintingAsksFirstAndPutsTheOrientationBack) {
    TempFolder folder;
    ctx.settings.DisplayPrinterSetup = "Y";
    report.PageOrientationsMode.Set("R");
    run.ReportOrientation = "L";
    doc.SetOrientation(0);
    Start("PL", "Player Listing");
    paper.WritePaperHeader("PL");
    paper.InitPaperReport("CLOSE");

    ui.printerOutputFile = folder.Path("printed.pdf");
    ui.QueueAnswer(MsgCancel);
    paper.PrintPaperReport();
    // Cancelling the print dialog writes no file, and the orientation is still the one the run
    // began with.
    EXPECT_FALSE(QFileInfo::exists(ui.printerOutputFile));
    EXPECT_EQ(doc.Orientation(), 0);

    // The orientation is set across just before printing, and the print still ends with the 0
    // saved at the run's start.
    doc.SetOrientation(1);
    ui.QueueAnswer(MsgOk);
    paper.PrintPaperReport();
    EXPECT_EQ(doc.Orientation(), 0);
    EXPECT_EQ(ui.printDialogsShown, 2);
    const QString info = test::RunTool("pdfinfo", {ui.printerOutputFile});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // 792 × 612 points is Letter laid across, as the run drew it in landscape under mode "R".
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << info.toStdString();
    EXPECT_TRUE(test::RunTool("pdftotext", {ui.printerOutputFile, "-"}).contains("Player Listing"));
}

}  // namespace
}  // namespace kv
