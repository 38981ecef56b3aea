/*
 * Tests how picks are counted per round and team slot, how one player's picks are traced into team
 * abbreviations, and that a Tournament Summary step leaves the champion counts alone. The fixture
 * gives every slot a name and an abbreviation. AddPlayer then builds one player whose picks are
 * all undecided except the games listed. Counts flattens a distribution into strings, so whole
 * expectations can be compared as lists.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "reports/PickDistribution.h"
#include "reports/ReportEngine.h"
#include "reports/SummaryReports.h"
#include "scoring/ChampionPicks.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

class PickDistributionTest : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;

    void SetUp() override {
        NewPool(ctx);
        for (int slot = 1; slot <= 64; ++slot) {
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
            pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(QString("T%1").arg(slot));
        }
    }
    // A player with every pick undecided, then the given games set.
    int AddPlayer(const std::vector<std::pair<int, int>>& picks) {
        PlayerTable& t = pool.Players;
        EXPECT_TRUE(t.AddPlayerRow());
        // AddPlayerRow raises PlayerCount, so the new player's row is the count itself, starting
        // at 1.
        const int p = t.PlayerCount;
        t.PlayerID[p].Set(QString("Player %1  ").arg(p));
        t.Picks[p].fill(kRegionalUndecided);
        // The semifinals and the final take their own undecided code, not the regional one filled
        // above. The listed picks then override either code.
        for (int g = kSemifinal1; g <= kFinalGame; ++g) t.Picks[p][static_cast<std::size_t>(g - 1)] = kSideUndecided;
        for (const auto& [game, code] : picks) t.Picks[p][static_cast<std::size_t>(game - 1)] = static_cast<int16_t>(code);
        return p;
    }
    // Every non-zero count as "round:slot=n".
    static QStringList Counts(const PickDistribution& d) {
        QStringList out;
        // Counts go round first, then slot, so each expected list below is ordered by round and
        // then by slot.
        for (int round = 1; round <= 6; ++round)
            for (int slot = 1; slot <= 64; ++slot)
                if (d.Count(round, slot) != 0)
                    out << QString("%1:%2=%3").arg(round).arg(slot).arg(d.Count(round, slot));
        return out;
    }
};

TEST_F(PickDistributionTest, WithoutPlayersEveryTeamCountsNothing) {
    const PickDistribution d = CountPickDistribution(pool);
    EXPECT_TRUE(Counts(d).isEmpty());
    // Names are compared trimmed, so any padding in the stored names does not matter.
    EXPECT_EQ(d.DistributionTeams[0].trimmed(), "Team 1");
    EXPECT_EQ(d.DistributionTeams[63].trimmed(), "Team 64");
}

TEST_F(PickDistributionTest, CountsFollowThePicks) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> picks;
        QStringList counts;
    } cases[] = {
        {"slot 5 through games 3, 34 and 49", {{3, 4}, {34, 4}, {49, 4}}, {"1:5=1", "2:5=1", "3:5=1"}},
        {"region 3's champion to the title",
         {{59, 2}, {62, 0}, {63, 1}},
         {"4:35=1", "5:35=1", "6:35=1"}},
        // The champion follows the final's side, not the first semifinal's.
        {"first semifinal but the other side's title",
         {{57, 3}, {61, 0}, {59, 0}, {62, 0}, {63, 1}},
         {"4:4=1", "4:33=1", "5:4=1", "5:33=1", "6:33=1"}},
        {"the second region through the first semifinal", {{58, 0}, {61, 1}, {63, 0}}, {"4:17=1", "5:17=1", "6:17=1"}},
        // An undecided regional final names no team: its side counts nothing.
        {"undecided regional final", {{61, 0}, {63, 0}}, {}},
        {"everything undecided", {}, {}},
        {"a final pick of 2 counts no champion", {{60, 5}, {62, 1}}, {"4:54=1", "5:54=1"}},
    };
    for (const auto& c : cases) {
        // Resetting the count before each case makes every case count one player only, always in
        // row 1.
        pool.Players.PlayerCount = 0;
        AddPlayer(c.picks);
        EXPECT_EQ(Counts(CountPickDistribution(pool)), c.counts) << c.name;
    }
}

TEST_F(PickDistributionTest, TracedPicks) {
    const int p = AddPlayer({{1, 0}, {57, 3}, {58, 1}, {61, 1}, {63, 0}, {64, 145}});
    const RegionTeamList teams = LoadRegionTeams(pool.Pairings);
    EXPECT_EQ(teams[1][1].trimmed(), "T18");
    EXPECT_TRUE(teams[3][16].isEmpty());
    const struct {
        const char* name;
        std::array<int16_t, 3> methods;
        const char* tieBreaker;
    } cases[] = {{"no total-points tie breaker", {2, 3, 0}, "0"}, {"total points third", {2, 3, 1}, "145"}};
    for (const auto& c : cases) {
        pool.Setup.TieBreakers = c.methods;
        // The same player is traced under each set of tie-breaker methods, so only the tie breaker
        // may differ between the cases.
        const TracedPlayer t = TracePlayerPicks(pool, teams, p);
        EXPECT_EQ(t.TracedTieBreaker, c.tieBreaker) << c.name;
        // The stored ID's two trailing spaces are gone in the trace.
        EXPECT_EQ(t.TracedPlayerID, "Player 1");
        EXPECT_EQ(t.TracedPicks[0], "T1 ");
        // A traced pick is an abbreviation padded to three characters, and an undecided game shows
        // three spaces. The final's side 0 follows semifinal 61, whose pick names T18.
        EXPECT_EQ(t.TracedPicks[1], "   ");
        EXPECT_EQ(t.TracedPicks[56], "T4 ");
        EXPECT_EQ(t.TracedPicks[57], "T18");
        EXPECT_EQ(t.TracedPicks[60], "T18");
        EXPECT_EQ(t.TracedPicks[61], "   ");
        EXPECT_EQ(t.TracedPicks[62], "T18");
    }
}

// Counting the distribution is no champion count: a Tournament Summary run leaves the Champions
// Summary's numbers as they were.
TEST_F(PickDistributionTest, TournamentSummaryLeavesChampionCountsAlone) {
    // These two players take slots 1 and 19 to the title, so round 6 counts one for each.
    AddPlayer({{57, 0}, {61, 0}, {63, 0}});
    AddPlayer({{58, 2}, {61, 1}, {63, 0}});
    const ChampionPicks before = CountChampionPicks(pool);
    ScoringContext scoring;
    ReportEngine engine(ctx, scoring);
    CountPickDistributionStep(engine);
    EXPECT_EQ(engine.pickDistribution.Count(6, 1), 1);
    EXPECT_EQ(engine.pickDistribution.Count(6, 19), 1);
    const ChampionPicks after = CountChampionPicks(pool);
    // The counts taken before the step must equal those after it, so the step changes only
    // engine.pickDistribution.
    EXPECT_EQ(after.PickCounts, before.PickCounts);
    EXPECT_EQ(after.ChampionSlots, (std::vector<int>{1, 19}));
}

}  // namespace
}  // namespace kv
