#include <gtest/gtest.h>

#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/BracketCodes.h"
#include "scoring/ChampionPicks.h"

namespace kv {
namespace {

using test::AddPlayer;
using test::MakeFixturePool;
using test::ResultsGrid;

// Picks that carry the team of `slot` all the way to the title.
WinnerGrid ChampionGrid(const Pool& pool, int slot) {
    WinnerGrid picks = ResultsGrid(pool);
    test::WinThrough(picks, slot, kFinalGame);
    return picks;
}

TEST(ChampionPicksTest, MostPickedFirstAndLowerSlotFirstAmongEqualCounts) {
    Pool pool = MakeFixturePool(64);
    for (int slot : {17, 1, 49, 5, 49, 17, 5, 49}) AddPlayer(pool, "P", ChampionGrid(pool, slot));
    // Brackets that name no champion count for nobody.
    WinnerGrid open = ChampionGrid(pool, 33);
    open[kFinalGame - 1] = kSideUndecided;
    AddPlayer(pool, "Open final", open);
    WinnerGrid noSemifinal = ChampionGrid(pool, 33);
    noSemifinal[kSemifinal2 - 1] = kSideUndecided;  // side 1 of the final: the champion of region 4
    AddPlayer(pool, "No region 4 champion", noSemifinal);

    const ChampionPicks picks = CountChampionPicks(pool);
    ASSERT_EQ(picks.ChampionCount, 4);
    EXPECT_EQ(picks.ChampionSlots, (std::vector<int>{49, 5, 17, 1}));
    EXPECT_EQ(picks.PickCounts, (std::vector<int>{3, 2, 2, 1}));
    EXPECT_EQ(picks.ChampionCounts, (std::vector<QString>{"    3", "    2", "    2", "    1"}));
    EXPECT_EQ(picks.ChampionTeams[0].Trimmed(), "T49");
    EXPECT_EQ(ChampionLabel(picks.ChampionTeams[1], picks.ChampionCounts[1]), "T5(    2)");

    // Every call counts from zero.
    EXPECT_EQ(CountChampionPicks(pool).PickCounts, picks.PickCounts);
}

TEST(ChampionPicksTest, NobodyPickedAChampion) {
    Pool pool = MakeFixturePool(8);
    AddPlayer(pool, "Open", ResultsGrid(pool));
    const ChampionPicks picks = CountChampionPicks(pool);
    EXPECT_EQ(picks.ChampionCount, 0);
    EXPECT_TRUE(picks.ChampionTeams.empty());
}

TEST(ChampionPicksTest, LabelOfATeamPickedBySevenPlayers) {
    EXPECT_EQ(ChampionLabel(FixedText<20>(QStringLiteral("  North Carolina")), "    7"), "North Carolina(    7)");
}

TEST(ChampionPicksTest, ChartTypeFromTheTwoChoices) {
    EXPECT_EQ(ChampionChartType(false, false), 1);
    EXPECT_EQ(ChampionChartType(false, true), 2);
    EXPECT_EQ(ChampionChartType(true, false), 3);
    EXPECT_EQ(ChampionChartType(true, true), 4);
    // The preferences: anything but "B" is a pie, anything but "Y" flat.
    EXPECT_TRUE(GraphIsBar("B"));
    EXPECT_FALSE(GraphIsBar("P"));
    EXPECT_FALSE(GraphIsBar("b"));
    EXPECT_TRUE(GraphIs3D("Y"));
    EXPECT_FALSE(GraphIs3D("N"));
}

}  // namespace
}  // namespace kv
