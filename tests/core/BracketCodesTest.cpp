/*
 * Checks the bracket arithmetic of a 64-team board and the lookups built on it. Games 1 to 63 run
 * by board round (32, 16, 8, 4, 2 and 1 games), and slots 1 to 64 fall into four regions of 16
 * positions. A pool of N teams plays only the last N − 1 games, with its teams in compact slots
 * spaced 64/N apart. A game's grid entry holds a position within its region for games 1 to 60, and
 * a side (0 or 1) for games 61 to 63. The lookups turn such codes from the results, a player's
 * picks or the default picks into slots, team names, captions and game codes.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Pool.h"

namespace kv {
namespace {

// ---------------------------------------------------------------------------------------------
// Games and board rounds

TEST(BracketCodes, BoardRoundBoundaries) {
    // Each row is a board round with its first and last game and how many games it holds; the
    // counts halve from 32 down to 1.
    struct Row {
        int round, first, last, count;
    };
    const Row rows[] = {{1, 1, 32, 32}, {2, 33, 48, 16}, {3, 49, 56, 8},
                        {4, 57, 60, 4}, {5, 61, 62, 2},  {6, 63, 63, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.round);
        EXPECT_EQ(FirstGameOfBoardRound(row.round), row.first);
        EXPECT_EQ(LastGameOfBoardRound(row.round), row.last);
        EXPECT_EQ(GamesInBoardRound(row.round), row.count);
        EXPECT_EQ(BoardRoundOfGame(row.first), row.round);
        EXPECT_EQ(BoardRoundOfGame(row.last), row.round);
        // For round 1 this asks for game 0, which belongs to no round and so must give round 0.
        EXPECT_EQ(BoardRoundOfGame(row.first - 1), row.round - 1);
        // The entry after the final, 64, is the tie-breaker and belongs to no round.
        EXPECT_EQ(BoardRoundOfGame(row.last + 1), row.round == 6 ? 0 : row.round + 1);
    }
    EXPECT_EQ(BoardRoundOfGame(0), 0);
    EXPECT_EQ(BoardRoundOfGame(64), 0);
    EXPECT_EQ(FirstGameOfBoardRound(0), 0);
    // Rounds outside 1 to 6 have no first game and give 0.
    EXPECT_EQ(FirstGameOfBoardRound(7), 0);
}

TEST(BracketCodes, UndecidedCodesAndDecidedCodes) {
    // Games 1 to 60 are decided by a region position from 0 to 15, so their undecided code is 16,
    // one past the last position.
    EXPECT_EQ(UndecidedCode(1), 16);
    EXPECT_EQ(UndecidedCode(60), 16);
    // The semifinals and the final are decided by a side, 0 or 1, so their undecided code is 2.
    EXPECT_EQ(UndecidedCode(61), 2);
    EXPECT_EQ(UndecidedCode(63), 2);
    EXPECT_EQ(UndecidedCode(64), 0);

    // A code counts as decided only from 0 up to the game's undecided code, exclusive: 15 is the
    // last position, while -1 and 16 are out.
    EXPECT_TRUE(IsDecidedCode(60, 15));
    EXPECT_TRUE(IsDecidedCode(1, 0));
    EXPECT_FALSE(IsDecidedCode(60, 16));
    EXPECT_FALSE(IsDecidedCode(60, -1));
    EXPECT_TRUE(IsDecidedCode(61, 1));
    EXPECT_FALSE(IsDecidedCode(61, 2));
    EXPECT_FALSE(IsDecidedCode(63, 5));  // a regional position is no side of the final
    EXPECT_FALSE(IsDecidedCode(64, 0));  // entry 64 is the tie-breaker value
}

TEST(BracketCodes, RegionsOfGames) {
    struct Row {
        int game, region;
    };
    // Round 1 gives each region 8 games, round 2 gives it 4, round 3 gives it 2 and round 4 gives
    // it 1. So game 37 is region 2's first game of round 2, and game 59 is region 3's final. Games
    // 61 to 63 join regions and carry region 0.
    const Row rows[] = {{1, 1},  {8, 1},  {9, 2},  {32, 4}, {33, 1}, {36, 1}, {37, 2}, {48, 4}, {49, 1},
                        {50, 1}, {51, 2}, {56, 4}, {57, 1}, {58, 2}, {59, 3}, {60, 4}, {61, 0}, {63, 0}};
    for (const Row& row : rows) EXPECT_EQ(RegionOfGame(row.game), row.region) << "game " << row.game;
}

TEST(BracketCodes, FeedersFollowTheTwoGamesBelow) {
    // The k-th game of a round is fed by games 2k-1 and 2k of the round before.
    struct Row {
        int game, side1, side2;
    };
    // Game 49 is the first game of round 3 (k = 1), so it takes games 1 and 2 of round 2, which
    // are 33 and 34. Game 60 (k = 4) takes 55 and 56.
    const Row rows[] = {{33, 1, 2},   {48, 31, 32}, {49, 33, 34}, {56, 47, 48}, {57, 49, 50},
                        {60, 55, 56}, {61, 57, 58}, {62, 59, 60}, {63, 61, 62}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.game);
        EXPECT_EQ(FeedingGame(row.game, 1), row.side1);
        EXPECT_EQ(FeedingGame(row.game, 2), row.side2);
        EXPECT_EQ(NextGame(row.side1), row.game);
        EXPECT_EQ(NextGame(row.side2), row.game);
        EXPECT_EQ(SideInNextGame(row.side1), 1);
        EXPECT_EQ(SideInNextGame(row.side2), 2);
    }
    EXPECT_EQ(FeedingGame(1, 1), 0);   // first-round games are fed by pairSlots
    EXPECT_EQ(FeedingGame(33, 3), 0);  // there is no third side
    EXPECT_EQ(NextGame(63), 0);
    EXPECT_EQ(SideInNextGame(63), 0);

    // Every game but the final feeds exactly one later game, once per side.
    std::set<std::pair<int, int>> fed;
    // Each of games 1 to 62 must give a distinct pair of next game and side, so no side of a later
    // game is fed twice; 62 pairs fill both sides of games 33 to 63.
    for (int g = 1; g <= 62; ++g) EXPECT_TRUE(fed.insert({NextGame(g), SideInNextGame(g)}).second) << g;
    EXPECT_EQ(fed.size(), 62u);
}

TEST(BracketCodes, PositionsAndFeedersOfRegionalGames) {
    struct Row {
        int game, first, count;
    };
    // A game of board round r covers 2^r positions of its region, starting at its index within the
    // region times that count. Game 8, region 1's eighth game of round 1, covers 14 and 15. Game
    // 50, region 1's second game of round 3, covers 8 to 15.
    const Row rows[] = {{1, 0, 2},   {2, 2, 2},  {8, 14, 2}, {9, 0, 2},  {33, 0, 4},
                        {36, 12, 4}, {37, 0, 4}, {49, 0, 8}, {50, 8, 8}, {59, 0, 16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.game);
        EXPECT_EQ(PositionsOfGame(row.game).first, row.first);
        EXPECT_EQ(PositionsOfGame(row.game).count, row.count);
    }
    // Semifinals and the final join regions and cover no positions of one.
    EXPECT_EQ(PositionsOfGame(61).count, 0);

    // Game 33 takes game 1 for positions 0-1 and game 2 for 2-3; 49 takes 33 for 0-3 and 34 for
    // 4-7; 59 takes 53 for 0-7 and 54 for 8-15.
    EXPECT_EQ(FeederOfPosition(33, 0), 1);
    EXPECT_EQ(FeederOfPosition(33, 1), 1);
    EXPECT_EQ(FeederOfPosition(33, 3), 2);
    EXPECT_EQ(FeederOfPosition(33, 5), 0);  // a team of game 3 never reaches game 33
    EXPECT_EQ(FeederOfPosition(49, 3), 33);
    EXPECT_EQ(FeederOfPosition(49, 4), 34);
    EXPECT_EQ(FeederOfPosition(59, 7), 53);
    EXPECT_EQ(FeederOfPosition(59, 8), 54);
    // Position 16 lies past game 59's range of 0 to 15, so it has no feeder.
    EXPECT_EQ(FeederOfPosition(59, 16), 0);
    // Round-1 games have no feeding game, and game 61 has no positions.
    EXPECT_EQ(FeederOfPosition(1, 0), 0);
    EXPECT_EQ(FeederOfPosition(61, 0), 0);
}

TEST(BracketCodes, SlotsAndRegions) {
    // A region holds 16 slots in order: slot s is in region (s − 1) / 16 + 1, and slots outside 1
    // to 64 are in region 0.
    EXPECT_EQ(RegionOfSlot(1), 1);
    EXPECT_EQ(RegionOfSlot(16), 1);
    EXPECT_EQ(RegionOfSlot(17), 2);
    EXPECT_EQ(RegionOfSlot(64), 4);
    EXPECT_EQ(RegionOfSlot(65), 0);
    EXPECT_EQ(RegionOfSlot(0), 0);
    // Positions count from 0 within a region: slot 53 is position 53 − 48 − 1 = 4 of region 4, and
    // a slot past 64 has position -1.
    EXPECT_EQ(PositionOfSlot(17), 0);
    EXPECT_EQ(PositionOfSlot(53), 4);
    EXPECT_EQ(PositionOfSlot(65), -1);
    // Mapped back, region 4 position 4 is slot 48 + 4 + 1 = 53; position 16 or region 5 gives slot
    // 0.
    EXPECT_EQ(SlotOfPosition(4, 4), 53);
    EXPECT_EQ(SlotOfPosition(2, 16), 0);
    EXPECT_EQ(SlotOfPosition(5, 0), 0);
    EXPECT_EQ(FirstSlotOfRegion(3), 33);

    // First-round game g pairs pairSlots 2g-1 and 2g; every game's part of the bracket starts at the
    // slot of its side-1 feeder.
    EXPECT_EQ(FirstSlotOfGame(1), 1);
    // Round-1 game 32 pairs slots 63 and 64. Game 37 is region 2's first game of round 2 and
    // starts at slot 17. Game 62 is fed on side 1 by region 3's final, so it starts at slot 33.
    EXPECT_EQ(FirstSlotOfGame(32), 63);
    EXPECT_EQ(FirstSlotOfGame(37), 17);
    EXPECT_EQ(FirstSlotOfGame(60), 49);
    EXPECT_EQ(FirstSlotOfGame(62), 33);
    EXPECT_EQ(FirstSlotOfGame(63), 1);
}

// ---------------------------------------------------------------------------------------------
// Pool sizes and the folded layout

TEST(BracketCodes, PoolOfNTeamsPlaysTheLastNMinusOneGames) {
    // Each row gives a pool size, the board round its first game falls in, and that first game.
    struct Row {
        int size, firstRound, firstGame;
    };
    const Row rows[] = {{64, 1, 1}, {32, 2, 33}, {16, 3, 49}, {8, 4, 57}, {4, 5, 61}, {2, 6, 63}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_TRUE(IsValidPoolSize(row.size));
        EXPECT_EQ(PoolFirstBoardRound(row.size), row.firstRound);
        EXPECT_EQ(PoolFirstGame(row.size), row.firstGame);
        EXPECT_EQ(FirstGameOfBoardRound(row.firstRound), row.firstGame);
        int games = 0;
        // Counting across 0 to 64 also shows that games 0 and 64 are never pool games.
        for (int g = 0; g <= 64; ++g) games += IsPoolGame(row.size, g) ? 1 : 0;
        EXPECT_EQ(games, row.size - 1);
        EXPECT_FALSE(IsPoolGame(row.size, row.firstGame - 1));
        // Every pool, whatever its size, ends with the final.
        EXPECT_TRUE(IsPoolGame(row.size, 63));
    }
    // Sizes that are not a power of two from 2 to 64, negative ones included, give zero from every
    // function instead of a round, game or slot.
    for (int bad : {0, 1, 3, 65, 128, -64}) {
        EXPECT_FALSE(IsValidPoolSize(bad));
        EXPECT_EQ(PoolFirstBoardRound(bad), 0);
        EXPECT_EQ(PoolFirstGame(bad), 0);
        EXPECT_FALSE(IsPoolGame(bad, 63));
        EXPECT_EQ(CompactSlot(bad, 0), 0);
    }
}

TEST(BracketCodes, CompactSlotsOfFoldedPools) {
    // The k-th compact slot, counted from 0, is 1 + k × 64/N. In a 32-team pool the step is 2, so
    // k = 31 gives 63; in a 4-team pool the step is 16, so k = 3 gives 49.
    EXPECT_EQ(CompactSlot(64, 63), 64);
    EXPECT_EQ(CompactSlot(32, 1), 3);
    EXPECT_EQ(CompactSlot(32, 31), 63);
    EXPECT_EQ(CompactSlot(16, 3), 13);
    EXPECT_EQ(CompactSlot(8, 7), 57);
    EXPECT_EQ(CompactSlot(4, 1), 17);
    EXPECT_EQ(CompactSlot(4, 3), 49);
    EXPECT_EQ(CompactSlot(2, 1), 33);
    // k must lie from 0 to N − 1: a 2-team pool has slots only for k = 0 and 1, and a negative k
    // gives 0.
    EXPECT_EQ(CompactSlot(2, 2), 0);
    EXPECT_EQ(CompactSlot(8, -1), 0);

    for (int size : {64, 32, 16, 8, 4, 2}) {
        int count = 0;
        // Scanning every slot must find exactly N compact slots, so the step neither skips nor
        // repeats a slot.
        for (int slot = 1; slot <= 64; ++slot) count += IsCompactSlot(size, slot) ? 1 : 0;
        EXPECT_EQ(count, size) << size;
    }
    // Slot 2 falls between the 32-team pool's slots 1 and 3.
    EXPECT_FALSE(IsCompactSlot(32, 2));
    EXPECT_FALSE(IsCompactSlot(32, 65));
}

TEST(BracketCodes, FirstRoundPairingsOfEveryPoolSize) {
    // Game j of the pool's first round pairs pairSlots 1 + 2sj and 1 + 2sj + s (s = 64/N).
    struct Row {
        int size, j, a, b, game;
    };
    // With s = 64/N and F the pool's first game, game F + j pairs slots 1 + 2sj and 1 + 2sj + s.
    // For 8 teams, s = 8, so game 60 (j = 3) pairs slots 49 and 57.
    const Row rows[] = {{64, 0, 1, 2, 1},  {64, 31, 63, 64, 32}, {32, 0, 1, 3, 33}, {32, 1, 5, 7, 34},
                        {16, 0, 1, 5, 49}, {16, 1, 9, 13, 50},   {8, 0, 1, 9, 57},  {8, 3, 49, 57, 60},
                        {4, 0, 1, 17, 61}, {4, 1, 33, 49, 62},   {2, 0, 1, 33, 63}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << "/" << row.j);
        const auto pairSlots = PoolFirstRoundSlots(row.size, row.j);
        EXPECT_EQ(pairSlots[0], row.a);
        EXPECT_EQ(pairSlots[1], row.b);
        // Both slots of a pairing must map back to the same pool game.
        EXPECT_EQ(PoolFirstRoundGameOfSlot(row.size, row.a), row.game);
        EXPECT_EQ(PoolFirstRoundGameOfSlot(row.size, row.b), row.game);
        // The game's part of the bracket starts at the pairing's first slot.
        EXPECT_EQ(FirstSlotOfGame(row.game), row.a);
    }
    // A pairing index past the pool's first round (j = 4 when an 8-team pool has four first games)
    // has no slots and gives 0.
    EXPECT_EQ(PoolFirstRoundSlots(8, 4)[0], 0);
    EXPECT_EQ(PoolFirstRoundSlots(2, 1)[0], 0);
    EXPECT_EQ(PoolFirstRoundGameOfSlot(32, 2), 0);  // not a slot of a 32-team pool
    EXPECT_EQ(PoolFirstRoundGameOfSlot(2, 17), 0);
}

TEST(BracketCodes, FoldedGamesAdvanceTheCompactSlotsTeam) {
    // Game 1 sends slot 1 on, game 2 slot 3 (position 2), game 9 region 2's slot 17 (position 0),
    // game 34 slot 5, game 58 slot 17, and the semifinals their lower region's champion.
    struct Row {
        int game, code;
    };
    // In each row the folded code is the first position of the game's range, so the team carried
    // on is the one at that range's lowest slot; the semifinals give side 0.
    const Row rows[] = {{1, 0}, {2, 2}, {8, 14}, {9, 0}, {33, 0}, {34, 4}, {50, 8}, {58, 0}, {61, 0}, {62, 0}};
    for (const Row& row : rows) EXPECT_EQ(FoldedWinnerCode(row.game), row.code) << row.game;

    // In every pool size, following the folded codes from each compact slot's first-round game
    // up to the pool's first round keeps that compact slot's team in the bracket.
    for (int size : {32, 16, 8, 4, 2}) {
        const int firstGame = PoolFirstGame(size);
        for (int k = 0; k < size; ++k) {
            const int slot = CompactSlot(size, k);
            // Slots 2g − 1 and 2g belong to round-1 game g, so (slot + 1) / 2 finds the board game
            // where the compact slot's team starts.
            int game = (slot + 1) / 2;
            // Games below the pool's first game are board games the pool does not play, and the
            // team is folded through them; each regional one must carry on exactly that team's
            // position.
            while (game < firstGame) {
                if (IsRegionalGame(game)) {
                    // For 8 teams, compact slot 25 (region 2, position 8) starts at game 13, whose
                    // range 8 to 9 begins at 8. It then passes through games 39 and 52, whose
                    // ranges also begin at 8.
                    EXPECT_EQ(FoldedWinnerCode(game), PositionOfSlot(slot)) << size << " game " << game;
                }
                game = NextGame(game);
            }
            // The walk must land on the pool game that first pairs that compact slot: for slot 25
            // of an 8-team pool, that is game 58.
            EXPECT_EQ(game, PoolFirstRoundGameOfSlot(size, slot)) << size << " slot " << slot;
        }
    }
}

}  // namespace
}  // namespace kv

// ---------------------------------------------------------------------------------------------
// Lookups on a pool

namespace kv {
namespace {

// A 64-team pool whose slot n holds "Team n", with `players` players whose grids are undecided.
class BracketLookupsTest : public testing::Test {
protected:
    // The fixture pool has 64 teams, so every board game is a pool game and slot n holds "Team n".
    void SetUp() override {
        pool.Setup.PoolSize = 64;
        for (int slot = 1; slot <= 64; ++slot)
            pool.Pairings.TeamNames[slot - 1].Set(QStringLiteral("Team %1").arg(slot));
        Undecided(pool.Pairings.GameResults);
        Undecided(pool.Setup.DefaultPicks);
        AddPlayers(2);
    }

    static void Undecided(std::array<int16_t, 64>& grid) {
        for (int g = 1; g <= 63; ++g) grid[g - 1] = static_cast<int16_t>(UndecidedCode(g));
        // Entry 64 is the tie-breaker value, not a game, so it is set to 0 instead of an undecided
        // code.
        grid[63] = 0;
    }

    void AddPlayers(int count) {
        pool.Players.PlayerCount = count;
        // The player arrays are reset before the picks are written, so that grids exist for
        // players 1 to count.
        pool.Players.ResetPlayerArrays();
        for (int p = 1; p <= count; ++p) Undecided(pool.Players.Picks[p]);
    }

    Pool pool;
};

TEST_F(BracketLookupsTest, SlotOfPickInTheRegions) {
    struct Row {
        int code, area, slot;
    };
    // SlotOfPick gives a zero-based slot index, with 64 meaning no team: region 4 position 5 is
    // index 48 + 5 = 53. Codes outside 0 to 15, areas 0 and 14, and code 2 in area 5 all give 64.
    const Row rows[] = {{16, 3, 64}, {2, 5, 64},  {2, 1, 2},   {5, 4, 53}, {0, 1, 0},
                        {15, 4, 63}, {17, 1, 64}, {-1, 2, 64}, {3, 0, 64}, {3, 14, 64}};
    for (const Row& row : rows)
        EXPECT_EQ(SlotOfPick(pool, row.code, row.area), row.slot) << row.code << " in area " << row.area;
}

TEST_F(BracketLookupsTest, SemifinalAndFinalSidesResolveThroughTheSameGrid) {
    auto& results = pool.Pairings.GameResults;
    // Region 1's final is won by position 3 (index 3, Team 4) and region 2's by position 7 (index
    // 16 + 7 = 23). Game 61 is won by side 1, the side fed by game 58.
    results[57 - 1] = 3;
    results[58 - 1] = 7;
    results[61 - 1] = 1;
    // The final's first side is the winner of game 61, here the champion of region 2.
    EXPECT_EQ(SlotOfPick(pool, 1, kAreaResultsSemifinal1), 23);
    // In the final, code 0 names the winner of game 61, whose side 1 leads back to game 58's
    // winner.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsFinal), 23);
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsSemifinal1), 3);
    // Code 2 is no side, and the final does not take 16, a regional code.
    EXPECT_EQ(SlotOfPick(pool, 2, kAreaResultsSemifinal1), 64);
    EXPECT_EQ(SlotOfPick(pool, 16, kAreaResultsFinal), 64);
    results[61 - 1] = 0;
    // With game 61 set to side 0, the final's first side is region 1's champion.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsFinal), 3);

    // Each family of areas reads its own grid: results, the selected player's picks, default picks.
    results[59 - 1] = 2;
    results[60 - 1] = 15;
    results[62 - 1] = 1;
    // Player 2's picks and the default picks set the same games as the results, but with other
    // codes, so each row shows which grid was read. Picks of 9 for game 59 give index 32 + 9 = 41;
    // defaults of 4 for game 60 give 48 + 4 = 52.
    auto& picks = pool.Players.Picks[2];
    picks[59 - 1] = 9;
    picks[60 - 1] = 1;
    picks[62 - 1] = 0;
    auto& defaults = pool.Setup.DefaultPicks;
    defaults[59 - 1] = 0;
    defaults[60 - 1] = 4;
    defaults[62 - 1] = 1;
    struct Row {
        int code, area, slot;
    };
    // The final rows follow game 62's entry in the same grid to a side: the results choose game 60
    // (63), the picks game 59 (41) and the defaults game 60 (52).
    const Row rows[] = {
        {0, kAreaResultsSemifinal2, 34}, {1, kAreaResultsSemifinal2, 63}, {1, kAreaResultsFinal, 63},
        {0, kAreaPicksSemifinal2, 41},   {1, kAreaPicksSemifinal2, 49},   {1, kAreaPicksFinal, 41},
        {0, kAreaDefaultSemifinal2, 32}, {1, kAreaDefaultSemifinal2, 52}, {1, kAreaDefaultFinal, 52},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SlotOfPick(pool, row.code, row.area, 2), row.slot) << row.code << " in area " << row.area;

    // The selected player's grid only: player 1 has nothing decided, and no player 3 exists.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaPicksSemifinal2, 1), 64);
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaPicksSemifinal2, 3), 64);
    // Player 0 also resolves to no team.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaPicksSemifinal2, 0), 64);
}

TEST_F(BracketLookupsTest, SideWhoseRegionalChampionIsUndecidedNamesNoTeam) {
    // A semifinal side whose regional final is not decided (or holds a code no region has) has
    // no team yet; it must not resolve to a team of the next region.
    pool.Pairings.GameResults[61 - 1] = 0;
    // Game 57 still holds the undecided code 16, so side 0 of semifinal 61 has no team.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsSemifinal1), 64);
    pool.Pairings.GameResults[57 - 1] = 40;
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsSemifinal1), 64);
    // The final's side 0 runs through game 61's side 0 to game 57, so it has no team either.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsFinal), 64);
    pool.Pairings.GameResults[57 - 1] = -3;
    // A negative code is likewise no position of the region.
    EXPECT_EQ(SlotOfPick(pool, 0, kAreaResultsSemifinal1), 64);
}

TEST_F(BracketLookupsTest, SetGameWinnerWritesTheChosenGrids) {
    struct Row {
        // Each row gives a target, a player and a game, and then which grids should hold the
        // winner code 4: the results, the default picks, player 1's picks and player 2's picks.
        int target, player, game;
        bool results, defaults, player1, player2;
    };
    // In these rows target 1 writes the results, the defaults and the picks; target 2 writes only
    // the results, 3 only the defaults and 4 only the picks. Player 0 means every player, and an
    // existing player number means just that player. Targets outside 1 to 4, players that do not
    // exist, game 0, and games 61 and 63 in these rows leave every grid unchanged.
    const Row rows[] = {
        {1, 0, 33, true, true, true, true},     {2, 0, 33, true, false, false, false},
        {3, 0, 33, false, true, false, false},  {4, 0, 33, false, false, true, true},
        {4, 2, 60, false, false, false, true},  {1, 1, 1, true, true, true, false},
        {4, 3, 33, false, false, false, false}, {4, -1, 33, false, false, false, false},
        {4, 0, 61, false, false, false, false}, {1, 0, 63, false, false, false, false},
        {1, 0, 0, false, false, false, false},  {5, 0, 33, false, false, false, false},
        {0, 0, 33, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.target << "/" << row.player << "/" << row.game);
        // SetUp runs again so that each row starts from the undecided grids, not from the previous
        // row's writes.
        SetUp();
        const Pool before = pool;
        SetGameWinner(pool, row.target, row.player, row.game, 4);
        const int g = row.game - 1;
        // An invalid game has no entry to check, so only the whole results grid is compared.
        if (!IsValidGame(row.game)) {
            EXPECT_EQ(pool.Pairings.GameResults, before.Pairings.GameResults);
            continue;
        }
        EXPECT_EQ(pool.Pairings.GameResults[g], row.results ? 4 : before.Pairings.GameResults[g]);
        EXPECT_EQ(pool.Setup.DefaultPicks[g], row.defaults ? 4 : before.Setup.DefaultPicks[g]);
        EXPECT_EQ(pool.Players.Picks[1][g], row.player1 ? 4 : before.Players.Picks[1][g]);
        EXPECT_EQ(pool.Players.Picks[2][g], row.player2 ? 4 : before.Players.Picks[2][g]);
        // Nothing but that one game changes.
        auto results = pool.Pairings.GameResults;
        results[g] = before.Pairings.GameResults[g];
        EXPECT_EQ(results, before.Pairings.GameResults);
    }
}

TEST_F(BracketLookupsTest, TeamNamesBySlot) {
    // TeamNameOfSlot takes a zero-based index and gives the stored name padded with blanks;
    // indices outside 0 to 63 give an empty string.
    EXPECT_EQ(TeamNameOfSlot(pool.Pairings, 0), QStringLiteral("Team 1              "));
    EXPECT_EQ(TeamNameOfSlot(pool.Pairings, 63), QStringLiteral("Team 64             "));
    EXPECT_EQ(TeamNameOfSlot(pool.Pairings, 64), QString());
    EXPECT_EQ(TeamNameOfSlot(pool.Pairings, -1), QString());

    TeamLookupBuffers buffers;
    // LoadTeamName takes a one-based slot, so 17 loads "Team 17".
    LoadTeamName(pool.Pairings, 17, buffers);
    EXPECT_EQ(buffers.SlotNameBuffer.Trimmed(), QStringLiteral("Team 17"));
    LoadTeamName(pool.Pairings, 65, buffers);  // keeps the last name
    LoadTeamName(pool.Pairings, 0, buffers);
    EXPECT_EQ(buffers.SlotNameBuffer.Trimmed(), QStringLiteral("Team 17"));
    // After these calls the team name buffer is blank.
    EXPECT_TRUE(buffers.TeamNameBuffer.IsBlank());
}

TEST_F(BracketLookupsTest, LoadRegionTeamCountsEachLookUp) {
    TeamLookupBuffers buffers;
    // Region 2 position 5 is slot 16 + 5 + 1 = 22, which is counted at index 21.
    LoadRegionTeam(pool.Pairings, 2, 5, buffers);
    EXPECT_EQ(buffers.TeamNameBuffer.Text(), QStringLiteral("Team 22             "));
    LoadRegionTeam(pool.Pairings, 2, 5, buffers);
    LoadRegionTeam(pool.Pairings, 4, 15, buffers);
    EXPECT_EQ(buffers.TeamNameBuffer.Trimmed(), QStringLiteral("Team 64"));
    // Two look-ups of that team count 2, and the one look-up of Team 64 counts 1 at index 63.
    EXPECT_EQ(buffers.SlotPickCounts[21], 2);
    EXPECT_EQ(buffers.SlotPickCounts[63], 1);

    const auto counts = buffers.SlotPickCounts;
    // Regions 5 and 0, and positions 16 and -1, name no slot: the name is blanked and no count
    // changes.
    for (const auto& [region, position] : {std::pair{2, 16}, {5, 0}, {0, 3}, {1, -1}}) {
        LoadRegionTeam(pool.Pairings, region, position, buffers);
        EXPECT_TRUE(buffers.TeamNameBuffer.IsBlank()) << region << "/" << position;
        EXPECT_EQ(buffers.SlotPickCounts, counts);
    }
    buffers.ClearSlotPickCounts();
    EXPECT_EQ(buffers.SlotPickCounts[21], 0);
}

TEST(BracketLookups, GameCodesOfEveryPoolSize) {
    struct Row {
        int size, game;
        const char* code;
    };
    // A game's code gives its round within the pool and its place in that round. In a 16-team
    // pool, game 57 is the first game of the pool's second round, so it is R2G1. Games before the
    // pool's first game are blank.
    const Row rows[] = {
        {64, 1, "R1G1"},  {64, 32, "R1G32"}, {64, 33, "R2G1"}, {64, 48, "R2G16"}, {64, 49, "R3G1"}, {64, 56, "R3G8"},
        {64, 57, "R4G1"}, {64, 60, "R4G4"},  {64, 61, "R5G1"}, {64, 62, "R5G2"},  {64, 63, "R6G1"}, {32, 32, ""},
        {32, 33, "R1G1"}, {32, 48, "R1G16"}, {32, 63, "R5G1"}, {16, 48, ""},      {16, 49, "R1G1"}, {16, 56, "R1G8"},
        {16, 57, "R2G1"}, {16, 60, "R2G4"},  {16, 61, "R3G1"}, {16, 62, "R3G2"},  {16, 63, "R4G1"}, {8, 57, "R1G1"},
        {8, 61, "R2G1"},  {8, 63, "R3G1"},   {4, 60, ""},      {4, 61, "R1G1"},   {4, 62, "R1G2"},  {4, 63, "R2G1"},
        {2, 1, ""},       {2, 62, ""},       {2, 63, "R1G1"},
    };
    for (const Row& row : rows) {
        GameCodes codes;
        LoadGameCodes(row.size, codes);
        EXPECT_EQ(codes[row.game - 1].Trimmed(), QString::fromLatin1(row.code)) << row.size << " game " << row.game;
        // Entry 64 is the tie-breaker and always reads "Tie".
        EXPECT_EQ(codes[63].Trimmed(), QStringLiteral("Tie"));
    }
    for (int size : {64, 32, 16, 8, 4, 2}) {
        GameCodes codes;
        // Filling every entry with "old" first shows that the load also blanks the board games the
        // pool does not play, leaving exactly N − 1 named.
        codes.fill(FixedText<5>(QStringLiteral("old")));
        LoadGameCodes(size, codes);
        int named = 0;
        for (int g = 1; g <= 63; ++g) named += codes[g - 1].IsBlank() ? 0 : 1;
        EXPECT_EQ(named, size - 1) << size;
    }
}

TEST(BracketLookups, GameCodesOfAnUnknownSizeStayAsTheyWere) {
    // A size that is no pool's leaves every code untouched, the tie entry included.
    for (int size : {0, 12, 65, -2}) {
        GameCodes codes;
        codes.fill(FixedText<5>(QStringLiteral("old")));
        const GameCodes before = codes;
        LoadGameCodes(size, codes);
        EXPECT_EQ(codes, before) << size;
    }
}

TEST(BracketLookups, ResultAndGameCaptions) {
    // A result caption needs both names to be non-blank after trimming; otherwise it falls back to
    // "Result" and the game number. When both are present they are trimmed and joined by "/".
    EXPECT_EQ(ResultCaption(5, QStringLiteral("Duke"), QStringLiteral("   ")), QStringLiteral("Result5"));
    EXPECT_EQ(ResultCaption(5, QString(), QStringLiteral("Duke")), QStringLiteral("Result5"));
    EXPECT_EQ(ResultCaption(7, QStringLiteral(" Duke  "), QStringLiteral("Iowa ")), QStringLiteral("Duke/Iowa"));
    // GameCaption trims both names and joins them with " vs ", falling back to "Game" and the
    // number when a name is missing.
    EXPECT_EQ(GameCaption(40, QStringLiteral("  Ohio State  "), QStringLiteral("Kansas")),
              QStringLiteral("Ohio State vs Kansas"));
    EXPECT_EQ(GameCaption(12, QStringLiteral("Kansas"), QString()), QStringLiteral("Game12"));
}

TEST_F(BracketLookupsTest, PickedGameCaptionsResolveTheFeedingCodes) {
    struct Row {
        int game, area, code1, code2;
        const char* caption;
    };
    // Region finals 57 to 60 are won at positions 3, 7, 2 and 15 (Team 4, Team 24, Team 35 and
    // Team 64); game 61 takes side 1 and game 62 takes side 0.
    auto& results = pool.Pairings.GameResults;
    results[57 - 1] = 3;
    results[58 - 1] = 7;
    results[59 - 1] = 2;
    results[60 - 1] = 15;
    results[61 - 1] = 1;
    results[62 - 1] = 0;
    // Regional areas read the two codes as positions in that region, so area 4's codes 4 and 12
    // are slots 53 and 61. Semifinal areas read them as the positions of the two regions'
    // champions. The final area reads them as sides, going through games 61 and 62 to the regional
    // finals' results.
    const Row rows[] = {
        {33, 1, 0, 2, "Team 1/Team 3"},    {37, 2, 0, 3, "Team 17/Team 20"}, {57, 4, 4, 12, "Team 53/Team 61"},
        {40, 2, 16, 3, "Result40"},        {40, 2, 3, 16, "Result40"},       {61, 5, 3, 7, "Team 4/Team 24"},
        {62, 6, 2, 15, "Team 35/Team 64"}, {63, 7, 1, 0, "Team 24/Team 35"}, {63, 7, 2, 0, "Result63"},
        {33, 0, 0, 1, "Result33"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PickedGameCaption(pool, row.game, row.area, row.code1, row.code2), QString::fromLatin1(row.caption))
            << row.game << " area " << row.area;

    // The final resolves its sides through the actual results, whatever grid the codes came from.
    results[62 - 1] = 2;
    // Game 62 now holds 2, which is no side, yet code 1 still resolves through game 60's result to
    // Team 64, so the final's own codes choose the sides.
    EXPECT_EQ(PickedGameCaption(pool, 63, 7, 1, 1), QStringLiteral("Team 24/Team 64"));
    results[60 - 1] = 16;
    // With game 60 undecided that side has no team, and the caption falls back to Result63.
    EXPECT_EQ(PickedGameCaption(pool, 63, 7, 1, 1), QStringLiteral("Result63"));
}

TEST(BracketLookups, PlayInCaption) {
    struct Row {
        const char *short1, *short2, *name1, *name2, *caption;
    };
    const Row rows[] = {
        {"NCA", "TXS", "North Carolina A&T", "Texas Southern", "NCA/TXS"},
        {"NCA", "", "North Carolina A&T", "Texas Southern", "Nort/Texa"},
        {"", "", "Al", "Texas Southern", "Al/Texa"},
        {"", "", "", "Texas Southern", "64/65 Winner"},
        {"", "TXS", "", "", "64/65 Winner"},
        {"", "", "", "", "64/65 Winner"},
    };
    // With both short names the caption is "NCA/TXS". If either is missing, the first four letters
    // of each name are used ("Nort/Texa"), and a shorter name is used whole ("Al"). An empty name
    // gives "64/65 Winner".
    for (const Row& row : rows) {
        PairingsRecord pairings;
        pairings.PlayInTeams[0].Abbreviation.Set(QString::fromLatin1(row.short1));
        pairings.PlayInTeams[1].Abbreviation.Set(QString::fromLatin1(row.short2));
        pairings.PlayInTeams[0].Name.Set(QString::fromLatin1(row.name1));
        pairings.PlayInTeams[1].Name.Set(QString::fromLatin1(row.name2));
        EXPECT_EQ(PlayInCaption(pairings), QString::fromLatin1(row.caption)) << row.caption;
    }
}

TEST(BracketLookups, SeedTextForShowingAndForSorting) {
    PairingsRecord pairings;
    pairings.TeamSeeds[12 - 1] = 12;  // slot 12 has seed 12, slot 13 none
    struct Row {
        int slot;
        bool parenthesised, trailingBlank, display;
        QVariant expected;
    };
    // Slots 65 and 66 give the number 999 whatever the flags. Slot 12's seed shows as "(12) " only
    // with both parentheses and a trailing blank, and as a bare "12" without parentheses or when
    // it is not for display. A slot without a seed gives "" for display and 999 otherwise; slot 0
    // for display also gives "".
    const Row rows[] = {
        {65, true, true, true, 999},     {65, false, false, false, 999}, {12, true, true, true, "(12) "},
        {12, true, false, true, "(12)"}, {12, false, true, true, "12"},  {12, false, false, false, "12"},
        {12, true, true, false, "12"},   {13, true, true, true, ""},     {13, false, false, true, ""},
        {13, false, false, false, 999},  {13, true, true, false, 999},   {0, true, true, true, ""},
        {66, false, false, false, 999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.slot << " " << row.parenthesised << row.trailingBlank << row.display);
        const QVariant result = SeedText(pairings, row.slot, row.parenthesised, row.trailingBlank, row.display);
        // The type is compared as well, so a number and a string of the same digits cannot pass
        // for each other.
        EXPECT_EQ(result.typeId(), row.expected.typeId());
        EXPECT_EQ(result, row.expected);
    }
}

TEST(BracketLookups, LastPickRound) {
    struct Row {
        const char* entryStyle;
        int poolSize, roundsAtATime, round;
    };
    // Under entry style "Y" the last round is the pool's first board round plus RoundsAtATime: a
    // 16-team pool starts at round 3, so 2 gives 5. Any other style gives 6 whatever the size, and
    // a "Y" pool of no valid size gives 0.
    const Row rows[] = {{"N", 64, 2, 6}, {" ", 16, 0, 6}, {"N", 12, 0, 6}, {"Y", 64, 0, 1}, {"Y", 32, 1, 3},
                        {"Y", 16, 2, 5}, {"Y", 8, 0, 4},  {"Y", 4, 1, 6},  {"Y", 2, 0, 6},  {"Y", 12, 0, 0}};
    for (const Row& row : rows) {
        SetupRecord setup;
        setup.EntryStyle.Set(QString::fromLatin1(row.entryStyle));
        setup.PoolSize = static_cast<int16_t>(row.poolSize);
        setup.RoundsAtATime = static_cast<int16_t>(row.roundsAtATime);
        EXPECT_EQ(LastPickRound(setup), row.round) << row.entryStyle << " " << row.poolSize;
    }
}

TEST(BracketLookups, RegionWordAndShortNames) {
    // Numbers below 100 give "Region", and 100 and above give "Quadrant".
    EXPECT_EQ(RegionWord(1), QStringLiteral("Region"));
    EXPECT_EQ(RegionWord(99), QStringLiteral("Region"));
    EXPECT_EQ(RegionWord(100), QStringLiteral("Quadrant"));
    EXPECT_EQ(RegionWord(1000), QStringLiteral("Quadrant"));

    PairingsRecord pairings;
    // A pool counts as having short names only if some abbreviation is non-blank; blanks alone do
    // not count.
    EXPECT_FALSE(HasTeamShortNames(pairings));
    pairings.TeamAbbreviations[10].Set(QStringLiteral("  "));
    EXPECT_FALSE(HasTeamShortNames(pairings));
    pairings.TeamAbbreviations[63].Set(QStringLiteral("UNC"));
    EXPECT_TRUE(HasTeamShortNames(pairings));
}

}  // namespace
}  // namespace kv
