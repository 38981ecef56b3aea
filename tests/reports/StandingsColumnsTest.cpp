/*
 * Builds one standings row in a new 64-team pool and asks StandingsColumns for heading ('H') and
 * data ('D') cells by field number. The tests check spans, widths, labels, cell texts and the
 * export fields. Columns() constructs a fresh StandingsColumns on each call, and a test that
 * changes ctx.pool calls it again after the change.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reports/StandingsColumns.h"
#include "scoring/ScenarioState.h"
#include "scoring/StandingsRows.h"

namespace kv {
namespace {

class StandingsColumnsTest : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    std::vector<StandingsRow> rows;
    ScenarioState scenarios;

    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.SetupPoolSize = 64;
        StandingsRow r;
        // Markup, quotes, an apostrophe and an ampersand give the escaping tests something to
        // escape.
        r.PlayerID.Set("<b>\"O'Neil\" & Co</b>");
        r.PlayerInfo1.Set("Sales");
        r.Place = PlaceText(1, true);
        r.TotalPoints = 25;
        r.PossiblePoints = 87;
        r.PickPercentage = 0.76f;
        r.RoundPicks = {0, 25, 10, 4, 2, 1, 2};
        r.PlayerIndex = 1;
        rows.push_back(r);
    }
    StandingsColumns Columns(int reportNumber, bool html) {
        return StandingsColumns(ctx.pool, rows, scenarios, reportNumber, html, false, ".html");
    }
};

TEST_F(StandingsColumnsTest, HeadingSpansFollowThePickBreakdown) {
    const StandingsColumns c = Columns(2, true);
    const ColumnAnswer place = c.StandingsColumn(1, 'H', 0, 0, {});
    EXPECT_EQ(place.Text, "Place");
    // Place spans both heading rows because the Pick Breakdown adds a second one. Once Position[7]
    // (field 8) is zeroed, it spans one.
    EXPECT_EQ(place.HeadingRowSpan, "rowspan=\"2\"");
    const ColumnAnswer breakdown = c.StandingsColumn(8, 'H', 0, 0, {});
    EXPECT_EQ(breakdown.Field, 8);
    // The breakdown covers five rounds of a 64-team pool, so its heading spans five columns. Each
    // round column gets an equal share of the breakdown's width, 3.2 here, which the data cell's
    // Width repeats.
    EXPECT_EQ(breakdown.HeadingColSpan, " colspan=\"5\"");
    EXPECT_EQ(breakdown.HeadingRowSpan, "");
    EXPECT_DOUBLE_EQ(breakdown.SubColumnWidth, 3.2);
    EXPECT_EQ(c.StandingsColumn(8, 'D', 0, 1, {}).Width, "3.2");
    // A field number past the layout answers with Field 0.
    EXPECT_EQ(c.StandingsColumn(25, 'H', 0, 0, {}).Field, 0);

    ctx.pool.Report.ColumnLayout[1].Position[7] = 0;
    EXPECT_EQ(Columns(2, true).StandingsColumn(1, 'H', 0, 0, {}).HeadingRowSpan, "rowspan=\"1\"");
}

TEST_F(StandingsColumnsTest, ProjectedLabelsAndPaperSeparators) {
    // Web headings break with <br>, paper headings with a newline.
    EXPECT_EQ(Columns(3, true).StandingsColumn(3, 'H', 0, 0, {}).Text, "Possible<br>Points");
    EXPECT_EQ(Columns(3, false).StandingsColumn(4, 'H', 0, 0, {}).Text, "Total\nPoints");
    EXPECT_EQ(Columns(9, true).Fields(), 20);
}

TEST_F(StandingsColumnsTest, CellsByField) {
    const StandingsColumns c = Columns(2, true);
    // The place text keeps its blanks, and 0.76 is shown as "76%".
    EXPECT_EQ(c.StandingsColumn(1, 'D', 0, 1, {}).Text, " 1t   ");
    EXPECT_EQ(c.StandingsColumn(6, 'D', 0, 1, {}).Text, "76%");
    // Pick Breakdown of a 64-team pool: rounds 1 to 5 from the left.
    for (int sub = 0; sub < 5; ++sub)
        EXPECT_EQ(c.StandingsColumn(8, 'D', sub, 1, {}).Text, QString::number(rows[0].RoundPicks[sub + 1])) << sub;
    EXPECT_EQ(c.StandingsColumn(9, 'D', 0, 1, {}).Text, "??");
}

TEST_F(StandingsColumnsTest, PlayerIdIsEscapedAndItsMailLinkEncoded) {
    // With RouteUsing 0 the ID becomes a mailto link whose address is percent-encoded and whose
    // text is HTML-escaped. With 4 only the escaped text remains, and paper output keeps the raw
    // text.
    ctx.pool.Setup.RouteUsing = 0;
    EXPECT_EQ(Columns(2, true).StandingsColumn(2, 'D', 0, 1, {}).Text,
              "<a href=\"mailto:%3Cb%3E%22O%27Neil%22%20%26%20Co%3C%2Fb%3E\">&lt;b&gt;&quot;O&#39;Neil&quot; &amp; "
              "Co&lt;/b&gt;</a>");
    ctx.pool.Setup.RouteUsing = 4;
    EXPECT_EQ(Columns(2, true).StandingsColumn(2, 'D', 0, 1, {}).Text,
              "&lt;b&gt;&quot;O&#39;Neil&quot; &amp; Co&lt;/b&gt;");
    EXPECT_EQ(Columns(2, false).StandingsColumn(2, 'D', 0, 1, {}).Text, "<b>\"O'Neil\" & Co</b>");
}

TEST_F(StandingsColumnsTest, InformationCaptionsAreTestedFirstInTheExport) {
    // An information caption equal to "Total Points" is matched before the points field, so the
    // record holds PLAYERINFO1 with "Sales" and then Place.
    ctx.pool.Setup.PlayerInfoCaptions[0].Set("Total Points");
    ExportSettings s;
    s.Type = "X";
    s.Fields = {"Total Points", "Place"};
    const QStringList lines = ExportRecordLines(s, "STANDING", Columns(2, false).ExportFields(1));
    // Three lines: the opening tag, the record and the closing tag.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "<PLAYERINFO1>Sales</PLAYERINFO1><PLACE>1t</PLACE>");
}

}  // namespace
}  // namespace kv
