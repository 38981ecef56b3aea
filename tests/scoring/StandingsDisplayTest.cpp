/*
 * Checks the text helpers behind the standings view against fixed inputs and outputs: percentage
 * texts, column captions and widths, row cell texts, the actual and possible totals for each
 * standings type, captions and help topics, the "picked correctly" rows for each pool size, the
 * champion marks, and when the final-total tie-breaker is used.
 */
#include <gtest/gtest.h>

#include "core/SetupRecord.h"
#include "scoring/StandingsDisplay.h"

namespace kv {
namespace {

TEST(StandingsDisplayTest, PickPercentageTexts) {
    const struct {
        float value;
        const char* list;
        const char* summary;
    } cases[] = {
        {0.0f, "  0%", "0%"},    {0.05f, "  5%", "5%"},  {0.5f, " 50%", "50%"},    {1.0f, "100%", "100%"},
        {0.125f, " 13%", "13%"}, {0.004f, "  0%", "0%"}, {0.995f, "100%", "100%"}, {0.1f, " 10%", "10%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickPercentageText(c.value), c.list) << c.value;
        EXPECT_EQ(PlainPercentageText(c.value), c.summary) << c.value;
    }
}

TEST(StandingsDisplayTest, ColumnsOfCurrentAndProjectedStandings) {
    SetupRecord setup;
    // The surrounding spaces are not expected in the column caption.
    setup.PlayerIDCaption.Set("  Nickname ");
    setup.RoundNames[6].Set("Champion");
    // Both standings types give the same number of columns.
    const auto current = StandingsColumns(setup, 'C');
    const auto projected = StandingsColumns(setup, 'P');
    ASSERT_EQ(current.size(), size_t(kStandingsColumnCount));
    QStringList c, p;
    for (const auto& col : current) c << col.Caption;
    for (const auto& col : projected) p << col.Caption;
    EXPECT_EQ(c, QStringList({"Place", "Nickname", "Total Pts", "Possible Pts", "Pick Pct.", "Predicted Champion"}));
    // Projected standings swap the Total Pts and Possible Pts columns.
    EXPECT_EQ(p, QStringList({"Place", "Nickname", "Possible Pts", "Total Pts", "Pick Pct.", "Predicted Champion"}));
    EXPECT_EQ(current[1].Width, 2400);
    EXPECT_EQ(current[4].Width, 850);
}

TEST(StandingsDisplayTest, RowCellsAndTotalsByKind) {
    StandingsRow row;
    row.Place = " 3t   ";
    row.PlayerID.Set("Ann & Bo");
    row.TotalPoints = 42;
    row.PossiblePoints = 123456;
    row.PickPercentage = 0.05f;
    row.PickedChampion.Set("Duke");
    QStringList cells;
    for (int c = 0; c < kStandingsColumnCount; ++c) cells << StandingsCellText(row, c);
    // The total is padded to five characters; 123456 already fills six and is shown as it is.
    EXPECT_EQ(cells, QStringList({" 3t   ", "Ann & Bo", "   42", "123456", "  5%", "Duke"}));
    // Projected standings keep the possible total in TotalPoints.
    EXPECT_EQ(ActualTotal(row, 'C'), 42);
    EXPECT_EQ(PossibleTotal(row, 'C'), 123456);
    // For 'P' the two total helpers swap fields, so ActualTotal reads PossiblePoints.
    EXPECT_EQ(ActualTotal(row, 'P'), 123456);
    EXPECT_EQ(PossibleTotal(row, 'P'), 42);
    EXPECT_EQ(StandingsCaption('C'), "Current Standings");
    EXPECT_EQ(StandingsCaption('P'), "Projected Standings");
    EXPECT_EQ(StandingsHelpTopic('C'), 122);
    EXPECT_EQ(StandingsHelpTopic('P'), 127);
}

TEST(StandingsDisplayTest, PickedCorrectlyRowsFollowTheOriginalPoolSize) {
    // picks[0] is 0; the counts 30, 14, 6, 3 and 1 follow, then champion code 2.
    const std::array<qint16, 7> picks{0, 30, 14, 6, 3, 1, 2};
    const struct {
        int size;
        QStringList captions;
        QStringList values;
    } cases[] = {
        {64,
         {"Final 32:", "Final 16:", "Final 8:", "Final 4:", "Final 2:", "Picked Champion:"},
         {"30", "14", "6", "3", "1", "??"}},
        {32, {"Final 16:", "Final 8:", "Final 4:", "Final 2:", "Picked Champion:"}, {"14", "6", "3", "1", "??"}},
        {16, {"Final 8:", "Final 4:", "Final 2:", "Picked Champion:"}, {"6", "3", "1", "??"}},
        {8, {"Final 4:", "Final 2:", "Picked Champion:"}, {"3", "1", "??"}},
        {4, {"Final 2:", "Picked Champion:"}, {"1", "??"}},
        {2, {"Picked Champion:"}, {"??"}},
        {0,
         {"First Round:", "Second Round:", "Regionals:", "Semifinals:", "Finals:", "Final:"},
         {"0", "0", "0", "0", "0", "??"}},
    };
    for (const auto& c : cases) {
        const auto rows = PickedCorrectlyRows(c.size, "Champion   ", picks);
        QStringList captions, values;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows past the expected captions must be hidden and have an empty caption.
            const bool shown = i < static_cast<size_t>(c.captions.size());
            EXPECT_EQ(rows[i].Visible, shown) << c.size << " row " << i;
            if (!shown) {
                EXPECT_TRUE(rows[i].Caption.isEmpty());
                continue;
            }
            captions << rows[i].Caption;
            values << rows[i].Value;
        }
        EXPECT_EQ(captions, c.captions) << c.size;
        EXPECT_EQ(values, c.values) << c.size;
    }
}

TEST(StandingsDisplayTest, ChampionMarkAndFinalTotalTieBreaker) {
    EXPECT_EQ(ChampionMark(2), "??");
    EXPECT_EQ(ChampionMark(1), "YES");
    EXPECT_EQ(ChampionMark(0), "No");
    SetupRecord setup;
    // Only the second list holds code 1, and only that list is reported as using the final-total
    // tie-breaker.
    setup.TieBreakers = {2, 8, 0};
    EXPECT_FALSE(UsesFinalTotalTieBreaker(setup));
    setup.TieBreakers = {2, 0, 1};
    EXPECT_TRUE(UsesFinalTotalTieBreaker(setup));
}

}  // namespace
}  // namespace kv
