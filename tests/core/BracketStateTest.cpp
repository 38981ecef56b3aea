/*
 * Tests the bracket-state functions on a `Pool` that the fixture rebuilds for each case. The
 * functions cover finding bye games, detecting recorded picks, reporting how far team entry has
 * got, resetting the bracket to a smaller size and deciding first-round byes. `Make` clears the
 * pairings and copies the cleared results into the default picks and every player's picks, so all
 * these grids start out identical. Checks then read each grid by index, where game N sits at index
 * N-1.
 */
#include <gtest/gtest.h>

#include "core/BracketState.h"
#include "core/Byes.h"
#include "core/Pool.h"
#include "core/PoolDefaults.h"

namespace kv {
namespace {

// A cleared pool of the given size with `players` players whose picks are all undecided.
class BracketStateTest : public ::testing::Test {
protected:
    // Steps must run in this order: the default picks and player picks are copied from GameResults
    // after `ClearPairings`, and players are resized before their picks are written. Players are
    // numbered from 1.
    void Make(int size, int players = 0) {
        pool = Pool{};
        ClearPairings(pool);
        pool.Setup.PoolSize = static_cast<int16_t>(size);
        for (int g = 0; g < 64; ++g) pool.Setup.DefaultPicks[g] = pool.Pairings.GameResults[g];
        pool.Players.PlayerCount = players;
        pool.Players.ResizePlayerArrays();
        for (int p = 1; p <= players; ++p) pool.Players.Picks[p] = pool.Pairings.GameResults;
    }
    // Slots are numbered from 1, while `TeamNames` is indexed from 0.
    void Name(int slot, const char* name) { pool.Pairings.TeamNames[slot - 1].Set(name); }
    Pool pool;
};

// In a 64-team pool slots 3 and 4 share a game, so a bye in either slot marks both. The name must
// be "BYE" in capitals; trailing blanks are allowed but leading ones are not.
TEST_F(BracketStateTest, IsByeGameLooksAtTheGameOfTheSlot) {
    Make(64);
    Name(4, "BYE");
    EXPECT_TRUE(IsByeGame(pool, 3));
    EXPECT_TRUE(IsByeGame(pool, 4));
    EXPECT_FALSE(IsByeGame(pool, 5));
    Name(4, "bye");
    EXPECT_FALSE(IsByeGame(pool, 4));
    Name(4, " BYE");
    EXPECT_FALSE(IsByeGame(pool, 3));
    Name(4, "BYE   ");
    EXPECT_TRUE(IsByeGame(pool, 3));

    // A 32-team pool uses only odd slots, and slots 1 and 3 meet in one game.
    Make(32);
    Name(1, "BYE");
    Name(3, "Team");
    EXPECT_TRUE(IsByeGame(pool, 1));
    EXPECT_TRUE(IsByeGame(pool, 3));
    EXPECT_FALSE(IsByeGame(pool, 2)) << "slot 2 is not a slot of a 32-team pool";
    // An 8-team pool uses every eighth slot, so slots 1 and 9 meet. Pools of 4, 2 or 0 teams never
    // report a bye game.
    Make(8);
    Name(9, "BYE");
    EXPECT_TRUE(IsByeGame(pool, 1));
    EXPECT_FALSE(IsByeGame(pool, 17));
    for (int size : {4, 2, 0}) {
        Make(size);
        Name(1, "BYE");
        EXPECT_FALSE(IsByeGame(pool, 1)) << size;
    }
    Make(64);
    EXPECT_FALSE(IsByeGame(pool, 0));
    EXPECT_FALSE(IsByeGame(pool, 65));
}

// A first-round win over a bye is not counted as a recorded pick or result, in any grid. Any other
// decided game is counted.
TEST_F(BracketStateTest, PicksOrResultsRecordedIgnoresByeWins) {
    Make(64, 3);
    EXPECT_FALSE(PicksOrResultsRecorded(pool));
    Name(2, "BYE");
    pool.Pairings.GameResults[0] = 0;  // slot 1 won against the bye
    pool.Setup.DefaultPicks[0] = 0;
    pool.Players.Picks[2][0] = 0;
    EXPECT_FALSE(PicksOrResultsRecorded(pool));
    // Index 33 is game 34, a second-round game.
    pool.Players.Picks[3][33] = 0;  // one second-round pick of the last player
    EXPECT_TRUE(PicksOrResultsRecorded(pool));

    Make(64, 1);
    // Index 31 is game 32, the last first-round game.
    pool.Players.Picks[1][31] = 15;  // a real first-round pick in region 4
    EXPECT_TRUE(PicksOrResultsRecorded(pool));

    // In small pools only the later games are real: game 61 for 4 teams and game 63 for 2. For 12
    // teams, a value in game 1 is not counted.
    Make(4);
    pool.Setup.DefaultPicks[60] = 0;
    EXPECT_TRUE(PicksOrResultsRecorded(pool));
    Make(2);
    EXPECT_FALSE(PicksOrResultsRecorded(pool));
    pool.Pairings.GameResults[62] = 1;
    EXPECT_TRUE(PicksOrResultsRecorded(pool));
    Make(8);
    pool.Pairings.GameResults[60] = 0;  // second round of an 8-team pool: game 61
    EXPECT_TRUE(PicksOrResultsRecorded(pool));
    Make(12);
    pool.Pairings.GameResults[0] = 0;
    EXPECT_FALSE(PicksOrResultsRecorded(pool));
}

// The result is one of the strings "NONE", "SOME", "ALL" or "NONE-BYES". A bye name counts as an
// entered team, and here the lowercase "bye" still gives "NONE-BYES". A 64-team pool is "ALL" only
// once all 64 slots are named.
TEST_F(BracketStateTest, TeamEntryStatus) {
    Make(8);
    EXPECT_EQ(GetTeamEntryStatus(pool), "NONE");
    for (int slot : {1, 9, 17, 25}) Name(slot, "Team");
    EXPECT_EQ(GetTeamEntryStatus(pool), "SOME");
    for (int slot : {33, 41, 49}) Name(slot, "Team");
    Name(57, "BYE");
    EXPECT_EQ(GetTeamEntryStatus(pool), "ALL");
    Make(8);
    Name(1, "bye");
    EXPECT_EQ(GetTeamEntryStatus(pool), "NONE-BYES");
    Make(64);
    for (int slot = 1; slot <= 63; ++slot) Name(slot, "Team");
    EXPECT_EQ(GetTeamEntryStatus(pool), "SOME");
    Name(64, "x");
    EXPECT_EQ(GetTeamEntryStatus(pool), "ALL");
}

// Reset from 64 to 16 teams, traced through the four grids. Games 1 to 32 get ((game-1)%8)*2, so
// game 10 gets 2. Games 33 to 48 get ((game-33)%4)*4, so game 38 gets 4. Games 49 to 60 are left
// undecided (16), and games 61 and 62 get 2. The report settings are reset as well: the sort code
// 6 becomes 1 and RoundsAtATime 5 becomes 3.
TEST_F(BracketStateTest, ResetTo16FromFullBracket) {
    Make(64, 2);
    pool.Report.SummarySortCode = 6;
    pool.Setup.RoundsAtATime = 5;
    ResetBracketForSize(pool, 16, 64, 0, 16);
    for (int grid = 0; grid < 4; ++grid) {
        const auto& g = grid == 0   ? pool.Pairings.GameResults
                        : grid == 1 ? pool.Setup.DefaultPicks
                                    : pool.Players.Picks[grid - 1];
        for (int game = 1; game <= 32; ++game) EXPECT_EQ(g[game - 1], ((game - 1) % 8) * 2) << game;
        for (int game = 33; game <= 48; ++game) EXPECT_EQ(g[game - 1], ((game - 33) % 4) * 4) << game;
        for (int game = 49; game <= 60; ++game) EXPECT_EQ(g[game - 1], 16) << game;
        EXPECT_EQ(g[60], 2);
        EXPECT_EQ(g[61], 2);
    }
    EXPECT_EQ(pool.Report.SummarySortCode, 1);
    const auto& summary = pool.Report.ColumnLayout[10];
    EXPECT_EQ(summary.Width[0], 52);
    EXPECT_EQ(summary.Position[1], 0);
    EXPECT_EQ(summary.Position[2], 0);
    EXPECT_EQ(summary.Position[3], 2);
    EXPECT_EQ(summary.Width[3], 12);
    EXPECT_EQ(summary.Position[6], 5);
    EXPECT_EQ(pool.Setup.RoundsAtATime, 3);
    EXPECT_EQ(pool.Report.ColumnLayout[11].Include[47], 0);
    EXPECT_EQ(pool.Report.ColumnLayout[11].Include[48], 1);
}

// Reset to 2 teams keeps the player's picks. Paper widths move to the last columns: the first
// width (1700) goes to index 5, and the last single-sided width (900) stays. In standings, field 8
// loses its position and its width 16 is added to the player column (22 becomes 38). Position 9
// shifts down to 8. Sort key "9" is dropped and the remaining keys move up.
TEST_F(BracketStateTest, ResetToTwoKeepsPlayersAndMovesPaperWidths) {
    Make(64, 1);
    pool.Players.Picks[1][0] = 5;
    pool.Report.PaperLayout.SingleSidedWidths = {1700, 1000, 1000, 1000, 1000, 1000, 900};
    pool.Report.PaperLayout.DualSidedWidths = {1600, 1000, 1000, 1000, 1000, 1000};
    auto& standings = pool.Report.ColumnLayout[1];
    standings.Position = {};
    standings.Width = {};
    const int widths[9] = {6, 22, 8, 8, 16, 8, 8, 16, 8};
    for (int r = 0; r < 9; ++r) {
        standings.Position[r] = static_cast<int16_t>(r + 1);
        standings.Width[r] = static_cast<int16_t>(widths[r]);
    }
    pool.Report.SortFields[0].Set("9");
    pool.Report.SortFields[1].Set("3");
    pool.Report.SortFields[2].Set("0");
    ResetBracketForSize(pool, 2, 64, -1, 2);
    EXPECT_EQ(pool.Players.Picks[1][0], 5);
    EXPECT_EQ(pool.Setup.RegionNames[1].Trimmed(), "N/A");
    EXPECT_EQ(pool.Setup.RegionNames[2].Trimmed(), "Region2");
    EXPECT_EQ(pool.Pairings.GameResults[60], 0);
    EXPECT_EQ(pool.Pairings.GameResults[61], 0);
    EXPECT_EQ(pool.Report.PaperLayout.SingleSidedWidths, (std::array<int16_t, 7>{0, 0, 0, 0, 0, 1700, 900}));
    EXPECT_EQ(pool.Report.PaperLayout.DualSidedWidths, (std::array<int16_t, 6>{0, 0, 0, 0, 0, 1600}));
    // The pick breakdown (field 8) is gone; its width went to the player column.
    EXPECT_EQ(standings.Position[7], 0);
    EXPECT_EQ(standings.Width[1], 22 + 16);
    EXPECT_EQ(standings.Position[8], 8);
    // The round columns 7 to 11 are no longer sort keys.
    EXPECT_EQ(pool.Report.SortFields[0].Trimmed(), "3");
    EXPECT_EQ(pool.Report.SortFields[1].Trimmed(), "0");
}

// Even when the size does not change, widths 2 to 5 are overwritten with the standard 1500 and
// 1000 values.
TEST_F(BracketStateTest, ResetToTheSameSizeWritesStandardWidths) {
    Make(16);
    pool.Report.PaperLayout.SingleSidedWidths = {0, 0, 1700, 1200, 1200, 1200, 900};
    ResetBracketForSize(pool, 16, 16, 0, 16);
    EXPECT_EQ(pool.Report.PaperLayout.SingleSidedWidths, (std::array<int16_t, 7>{0, 0, 1500, 1000, 1000, 1000, 900}));
}

// The checks show bye names are matched here without regard to case or trailing blanks. Values are
// positions within the region: game 2 is won by slot 4, giving 3. Game 10 is won by slot 20,
// giving 3 because region 2 starts at slot 17. Game 11 has two byes, and slot 22 wins with 5.
TEST_F(BracketStateTest, AdvanceByesDecidesTheFirstRound) {
    Make(64, 2);
    Name(2, "bye  ");  // game 1: the first team wins
    Name(3, "BYE");    // game 2: the second team wins
    Name(19, "ByE");   // game 10 (region 2): slot 20 wins, position 3
    Name(21, "BYE");
    Name(22, "BYE");                   // game 11: two byes, the second slot wins
    pool.Pairings.GameResults[4] = 1;  // a decided game of two real teams becomes undecided
    pool.Players.Picks[1][4] = 0;
    pool.Pairings.GameResults[40] = 3;  // later rounds are left alone
    AdvanceByes(pool, 1, 0);
    for (int grid = 0; grid < 4; ++grid) {
        const auto& g = grid == 0   ? pool.Pairings.GameResults
                        : grid == 1 ? pool.Setup.DefaultPicks
                                    : pool.Players.Picks[grid - 1];
        EXPECT_EQ(g[0], 0) << grid;
        EXPECT_EQ(g[1], 3) << grid;
        EXPECT_EQ(g[9], 3) << grid;
        EXPECT_EQ(g[10], 5) << grid;
        EXPECT_EQ(g[4], 16) << grid;
    }
    EXPECT_EQ(pool.Pairings.GameResults[40], 3);
}

// The second argument picks the grid to change: 1 for all four, 2 for results, 3 for default
// picks, 4 for player picks. With 4, the last argument names a single player, and 0 means every
// player. In the 8-team pool, game 57 pairs slots 1 and 9, so slot 9 wins at position 8. Game 58
// pairs slots 17 and 25, so slot 17 wins at position 0.
TEST_F(BracketStateTest, AdvanceByesTargetsAndSizes) {
    Make(8, 2);
    Name(1, "BYE");
    Name(25, "BYE");
    AdvanceByes(pool, 4, 2);
    EXPECT_EQ(pool.Players.Picks[2][56], 8);
    EXPECT_EQ(pool.Players.Picks[2][57], 0);
    EXPECT_EQ(pool.Players.Picks[1][56], 16) << "only player 2";
    EXPECT_EQ(pool.Pairings.GameResults[56], 16);
    AdvanceByes(pool, 4, 0);
    EXPECT_EQ(pool.Players.Picks[1][56], 8);
    AdvanceByes(pool, 2, 0);
    EXPECT_EQ(pool.Pairings.GameResults[56], 8);
    EXPECT_EQ(pool.Setup.DefaultPicks[56], 16);
    AdvanceByes(pool, 3, 0);
    EXPECT_EQ(pool.Setup.DefaultPicks[57], 0);

    // Game 33 of a 32-team pool pairs slots 1 and 3, and slot 1 wins at position 0.
    Make(32);
    Name(3, "BYE");
    AdvanceByes(pool, 2, 0);
    EXPECT_EQ(pool.Pairings.GameResults[32], 0);
    Make(16);
    Name(57, "BYE");
    AdvanceByes(pool, 2, 0);
    EXPECT_EQ(pool.Pairings.GameResults[55], 12);  // game 56: slots 57 and 61, 61 wins, position 12

    // Pools of 4 or 2 teams have no first-round byes to decide, so the results stay unchanged.
    for (int size : {4, 2}) {
        Make(size);
        Name(1, "BYE");
        const auto before = pool.Pairings.GameResults;
        AdvanceByes(pool, 1, 0);
        EXPECT_EQ(pool.Pairings.GameResults, before) << size;
    }
}

}  // namespace
}  // namespace kv
