#include <gtest/gtest.h>

#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/BracketCodes.h"
#include "scoring/GameSummary.h"

namespace kv {
namespace {

using test::AddPlayer;
using test::MakeFixturePool;

// 64 teams "T<slot>" seeded by position (slot 20 has no seed) in regions East, West, South and
// Midwest. Results: T1 through game 49, T13 game 7, T16 (position 15, seed 15) through game 61,
// T17 through 58, T33 through 59, T49 through 62; the final is open.
class GameSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int seeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
        for (int slot = 1; slot <= 64; ++slot)
            test::SetTeam(pool, slot, ("T" + std::to_string(slot)).c_str(), seeds[(slot - 1) % 16]);
        pool.Pairings.TeamSeeds[19] = 0;
        const char* regions[4] = {"East", "West", "South", "Midwest"};
        for (int r = 0; r < 4; ++r) pool.Setup.RegionNames[r].Set(regions[r]);
        const char* rounds[7] = {"1st Round",  "2nd Round",    "Sweet 16", "Elite 8",
                                 "Final Four", "Championship", "Champion"};
        for (int r = 0; r < 7; ++r) pool.Setup.RoundNames[r].Set(rounds[r]);
        open = pool.Pairings.GameResults;
        WinnerGrid& results = pool.Pairings.GameResults;
        test::WinThrough(results, 1, 49);
        test::WinThrough(results, 13, 7);
        test::WinThrough(results, 16, 61);
        test::WinThrough(results, 17, 58);
        test::WinThrough(results, 33, 59);
        test::WinThrough(results, 49, 62);
    }
    // A player's picks: every game open but the given wins.
    int Player(const char* id, std::initializer_list<std::pair<int, int>> wins) {
        WinnerGrid picks = open;
        for (const auto& [slot, last] : wins) test::WinThrough(picks, slot, last);
        return AddPlayer(pool, id, picks);
    }

    Pool pool = MakeFixturePool(64);
    WinnerGrid open;
};

TEST_F(GameSummaryTest, DescribeGameInEveryRound) {
    const struct {
        int round, index, game;
        const char *roundName, *region, *team1, *team2, *seed1, *seed2, *winner;
    } cases[] = {
        {1, 9, 10, "1st Round", "West", "T19", "T20", "8", "", ""},
        {2, 3, 36, "2nd Round", "East", "T13", "T16", "7", "15", "T16"},
        {3, 1, 50, "Sweet 16", "East", "", "T16", "", "15", "T16"},
        {4, 0, 57, "Elite 8", "East", "T1", "T16", "1", "15", "T16"},
        {5, 0, 61, "Final Four", "East/West", "T16", "T17", "15", "1", "T16"},
        {5, 1, 62, "Final Four", "South/Midwest", "T33", "T49", "1", "1", "T49"},
        {6, 0, 63, "Championship", "East/Midwest", "T16", "T49", "15", "1", ""},
    };
    for (const auto& c : cases) {
        const GameDescription d = DescribeGame(pool, c.round, c.index);
        EXPECT_EQ(d.Game, c.game);
        EXPECT_EQ(d.RoundName, c.roundName) << c.game;
        EXPECT_EQ(d.RegionText, c.region) << c.game;
        EXPECT_EQ(d.Team1, c.team1) << c.game;
        EXPECT_EQ(d.Team2, c.team2) << c.game;
        EXPECT_EQ(d.Team1Seed, c.seed1) << c.game;
        EXPECT_EQ(d.Team2Seed, c.seed2) << c.game;
        EXPECT_EQ(d.Winner, c.winner) << c.game;
    }
    // The final's regions follow the semifinal results.
    pool.Pairings.GameResults[kSemifinal1 - 1] = 1;
    pool.Pairings.GameResults[kSemifinal2 - 1] = 0;
    EXPECT_EQ(DescribeGame(pool, 6, 0).RegionText, "West/South");
    EXPECT_EQ(DescribeGame(pool, 7, 0).Game, 0);
    EXPECT_EQ(DescribeGame(pool, 1, 32).Game, 0);
}

TEST_F(GameSummaryTest, PickersOfEveryGameRange) {
    Player("carl", {{16, 63}});
    Player("Adam", {{16, 61}, {49, 63}});
    Player("bob", {{1, 61}});    // game 61 side 1, but with the wrong region-1 champion
    Player("Erin", {{17, 61}});  // game 61 side 2 with the real region-2 champion
    Player("dora", {});
    const struct {
        int game;
        QStringList team1, team2;
    } cases[] = {
        {8, {}, {"Adam", "carl"}},        // first round: positions 14 and 15
        {56, {}, {}},                     // neither team known: open picks match nothing
        {57, {"bob"}, {"Adam", "carl"}},  // regional final: the feeding games' results
        {58, {"Erin"}, {}},
        {61, {"Adam", "carl"}, {"Erin"}},  // bob picked side 1 with another team: listed nowhere
        {63, {"carl"}, {"Adam"}},
    };
    for (const auto& c : cases) {
        const GamePickers pickers = ListGamePickers(pool, c.game);
        EXPECT_EQ(pickers.Team1, c.team1) << c.game;
        EXPECT_EQ(pickers.Team2, c.team2) << c.game;
    }
}

TEST_F(GameSummaryTest, FinalNeedsTheWholePathOfTheSide) {
    // Side 2 of the final picked, with the right semifinal side but the wrong region-4 champion.
    Player("wrong region", {{50, 62}});
    pool.Pairings.GameResults[kFinalGame - 1] = 1;
    WinnerGrid& picks = pool.Players.Picks[1];
    picks[kFinalGame - 1] = 1;
    const GamePickers pickers = ListGamePickers(pool, kFinalGame);
    EXPECT_TRUE(pickers.Team1.isEmpty());
    EXPECT_TRUE(pickers.Team2.isEmpty());
}

TEST_F(GameSummaryTest, PickedByCounts) {
    EXPECT_EQ(PickedByText(0), "Picked by  0");
    EXPECT_EQ(PickedByText(12), "Picked by  12");
}

TEST_F(GameSummaryTest, SavingScores) {
    const struct {
        const char *team1, *team2;
        bool changed;
        GameScoreResult result;
        const char *cell1, *cell2;
        bool marked;
    } cases[] = {
        {"ab", "65", true, GameScoreResult::Team1NotNumeric, "9  ", "8  ", false},
        {"72", "ab", true, GameScoreResult::Team2NotNumeric, "9  ", "8  ", false},
        {".", "", true, GameScoreResult::Team1NotNumeric, "9  ", "8  ", false},
        {"72", "65", true, GameScoreResult::Stored, "72 ", "65 ", true},
        {"-1", "1.5", true, GameScoreResult::Stored, "-1 ", "1.5", true},
        {"", " ", true, GameScoreResult::Stored, "   ", "   ", true},
        {" 7", "", false, GameScoreResult::Stored, " 7 ", "   ", false},  // stored as typed, not marked
    };
    for (const auto& c : cases) {
        pool.Pairings.GameScores[0][60].Set("9");
        pool.Pairings.GameScores[1][60].Set("8");
        pool.PoolChanged = false;
        EXPECT_EQ(SaveGameScores(pool, 61, c.team1, c.team2, c.changed), c.result) << c.team1 << "/" << c.team2;
        EXPECT_EQ(pool.Pairings.GameScores[0][60].Bytes(), c.cell1) << c.team1;
        EXPECT_EQ(pool.Pairings.GameScores[1][60].Bytes(), c.cell2) << c.team2;
        EXPECT_EQ(pool.PoolChanged, c.marked) << c.team1;
    }
    EXPECT_EQ(LoadGameScores(pool, 61), std::make_pair(QString("7"), QString("")));

    // The scores are stored under Lock Results too: the lock keeps the results grid, not them.
    pool.Setup.LockResults.SetFlag(true);
    pool.PoolChanged = false;
    EXPECT_EQ(SaveGameScores(pool, 61, "1", "2", true), GameScoreResult::Stored);
    EXPECT_EQ(pool.Pairings.GameScores[0][60].Bytes(), "1  ");
    EXPECT_EQ(pool.Pairings.GameScores[1][60].Bytes(), "2  ");
    EXPECT_TRUE(pool.PoolChanged);
}

}  // namespace
}  // namespace kv
