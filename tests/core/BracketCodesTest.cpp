#include "core/BracketCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace kv {
namespace {

// ---------------------------------------------------------------------------------------------
// Games and board rounds

TEST(BracketCodes, BoardRoundBoundaries)
{
    struct Row {
        int round, first, last, count;
    };
    const Row rows[] = {{1, 1, 32, 32}, {2, 33, 48, 16}, {3, 49, 56, 8}, {4, 57, 60, 4}, {5, 61, 62, 2}, {6, 63, 63, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.round);
        EXPECT_EQ(FirstGameOfBoardRound(row.round), row.first);
        EXPECT_EQ(LastGameOfBoardRound(row.round), row.last);
        EXPECT_EQ(GamesInBoardRound(row.round), row.count);
        EXPECT_EQ(BoardRoundOfGame(row.first), row.round);
        EXPECT_EQ(BoardRoundOfGame(row.last), row.round);
        EXPECT_EQ(BoardRoundOfGame(row.first - 1), row.round - 1);
        EXPECT_EQ(BoardRoundOfGame(row.last + 1), row.round == 6 ? 0 : row.round + 1);
    }
    EXPECT_EQ(BoardRoundOfGame(0), 0);
    EXPECT_EQ(BoardRoundOfGame(64), 0);
    EXPECT_EQ(FirstGameOfBoardRound(0), 0);
    EXPECT_EQ(FirstGameOfBoardRound(7), 0);
}

TEST(BracketCodes, UndecidedCodesAndDecidedCodes)
{
    EXPECT_EQ(UndecidedCode(1), 16);
    EXPECT_EQ(UndecidedCode(60), 16);
    EXPECT_EQ(UndecidedCode(61), 2);
    EXPECT_EQ(UndecidedCode(63), 2);
    EXPECT_EQ(UndecidedCode(64), 0);

    EXPECT_TRUE(IsDecidedCode(60, 15));
    EXPECT_TRUE(IsDecidedCode(1, 0));
    EXPECT_FALSE(IsDecidedCode(60, 16));
    EXPECT_FALSE(IsDecidedCode(60, -1));
    EXPECT_TRUE(IsDecidedCode(61, 1));
    EXPECT_FALSE(IsDecidedCode(61, 2));
    EXPECT_FALSE(IsDecidedCode(63, 5));  // a regional position is no side of the final
    EXPECT_FALSE(IsDecidedCode(64, 0));  // entry 64 is the tie-breaker value
}

TEST(BracketCodes, RegionsOfGames)
{
    struct Row {
        int game, region;
    };
    const Row rows[] = {{1, 1},  {8, 1},  {9, 2},  {32, 4}, {33, 1}, {36, 1}, {37, 2}, {48, 4}, {49, 1},
                        {50, 1}, {51, 2}, {56, 4}, {57, 1}, {58, 2}, {59, 3}, {60, 4}, {61, 0}, {63, 0}};
    for (const Row& row : rows) EXPECT_EQ(RegionOfGame(row.game), row.region) << "game " << row.game;
}

TEST(BracketCodes, FeedersFollowTheTwoGamesBelow)
{
    // The k-th game of a round is fed by games 2k-1 and 2k of the round before.
    struct Row {
        int game, side1, side2;
    };
    const Row rows[] = {{33, 1, 2},   {48, 31, 32}, {49, 33, 34}, {56, 47, 48},
                        {57, 49, 50}, {60, 55, 56}, {61, 57, 58}, {62, 59, 60}, {63, 61, 62}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.game);
        EXPECT_EQ(FeedingGame(row.game, 1), row.side1);
        EXPECT_EQ(FeedingGame(row.game, 2), row.side2);
        EXPECT_EQ(NextGame(row.side1), row.game);
        EXPECT_EQ(NextGame(row.side2), row.game);
        EXPECT_EQ(SideInNextGame(row.side1), 1);
        EXPECT_EQ(SideInNextGame(row.side2), 2);
    }
    EXPECT_EQ(FeedingGame(1, 1), 0);   // first-round games are fed by slots
    EXPECT_EQ(FeedingGame(33, 3), 0);  // there is no third side
    EXPECT_EQ(NextGame(63), 0);
    EXPECT_EQ(SideInNextGame(63), 0);

    // Every game but the final feeds exactly one later game, once per side.
    std::set<std::pair<int, int>> fed;
    for (int g = 1; g <= 62; ++g) EXPECT_TRUE(fed.insert({NextGame(g), SideInNextGame(g)}).second) << g;
    EXPECT_EQ(fed.size(), 62u);
}

TEST(BracketCodes, PositionsAndFeedersOfRegionalGames)
{
    struct Row {
        int game, first, count;
    };
    const Row rows[] = {{1, 0, 2},   {2, 2, 2},   {8, 14, 2},  {9, 0, 2},   {33, 0, 4},
                        {36, 12, 4}, {37, 0, 4},  {49, 0, 8},  {50, 8, 8},  {59, 0, 16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.game);
        EXPECT_EQ(PositionsOfGame(row.game).first, row.first);
        EXPECT_EQ(PositionsOfGame(row.game).count, row.count);
    }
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
    EXPECT_EQ(FeederOfPosition(59, 16), 0);
    EXPECT_EQ(FeederOfPosition(1, 0), 0);
    EXPECT_EQ(FeederOfPosition(61, 0), 0);
}

TEST(BracketCodes, SlotsAndRegions)
{
    EXPECT_EQ(RegionOfSlot(1), 1);
    EXPECT_EQ(RegionOfSlot(16), 1);
    EXPECT_EQ(RegionOfSlot(17), 2);
    EXPECT_EQ(RegionOfSlot(64), 4);
    EXPECT_EQ(RegionOfSlot(65), 0);
    EXPECT_EQ(RegionOfSlot(0), 0);
    EXPECT_EQ(PositionOfSlot(17), 0);
    EXPECT_EQ(PositionOfSlot(53), 4);
    EXPECT_EQ(PositionOfSlot(65), -1);
    EXPECT_EQ(SlotOfPosition(4, 4), 53);
    EXPECT_EQ(SlotOfPosition(2, 16), 0);
    EXPECT_EQ(SlotOfPosition(5, 0), 0);
    EXPECT_EQ(FirstSlotOfRegion(3), 33);

    // First-round game g pairs slots 2g-1 and 2g; every game's part of the bracket starts at the
    // slot of its side-1 feeder.
    EXPECT_EQ(FirstSlotOfGame(1), 1);
    EXPECT_EQ(FirstSlotOfGame(32), 63);
    EXPECT_EQ(FirstSlotOfGame(37), 17);
    EXPECT_EQ(FirstSlotOfGame(60), 49);
    EXPECT_EQ(FirstSlotOfGame(62), 33);
    EXPECT_EQ(FirstSlotOfGame(63), 1);
}

// ---------------------------------------------------------------------------------------------
// Pool sizes and the folded layout

TEST(BracketCodes, PoolOfNTeamsPlaysTheLastNMinusOneGames)
{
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
        for (int g = 0; g <= 64; ++g) games += IsPoolGame(row.size, g) ? 1 : 0;
        EXPECT_EQ(games, row.size - 1);
        EXPECT_FALSE(IsPoolGame(row.size, row.firstGame - 1));
        EXPECT_TRUE(IsPoolGame(row.size, 63));
    }
    for (int bad : {0, 1, 3, 65, 128, -64}) {
        EXPECT_FALSE(IsValidPoolSize(bad));
        EXPECT_EQ(PoolFirstBoardRound(bad), 0);
        EXPECT_EQ(PoolFirstGame(bad), 0);
        EXPECT_FALSE(IsPoolGame(bad, 63));
        EXPECT_EQ(CompactSlot(bad, 0), 0);
    }
}

TEST(BracketCodes, CompactSlotsOfFoldedPools)
{
    EXPECT_EQ(CompactSlot(64, 63), 64);
    EXPECT_EQ(CompactSlot(32, 1), 3);
    EXPECT_EQ(CompactSlot(32, 31), 63);
    EXPECT_EQ(CompactSlot(16, 3), 13);
    EXPECT_EQ(CompactSlot(8, 7), 57);
    EXPECT_EQ(CompactSlot(4, 1), 17);
    EXPECT_EQ(CompactSlot(4, 3), 49);
    EXPECT_EQ(CompactSlot(2, 1), 33);
    EXPECT_EQ(CompactSlot(2, 2), 0);
    EXPECT_EQ(CompactSlot(8, -1), 0);

    for (int size : {64, 32, 16, 8, 4, 2}) {
        int count = 0;
        for (int slot = 1; slot <= 64; ++slot) count += IsCompactSlot(size, slot) ? 1 : 0;
        EXPECT_EQ(count, size) << size;
    }
    EXPECT_FALSE(IsCompactSlot(32, 2));
    EXPECT_FALSE(IsCompactSlot(32, 65));
}

TEST(BracketCodes, FirstRoundPairingsOfEveryPoolSize)
{
    // Game j of the pool's first round pairs slots 1 + 2sj and 1 + 2sj + s (s = 64/N).
    struct Row {
        int size, j, a, b, game;
    };
    const Row rows[] = {{64, 0, 1, 2, 1},    {64, 31, 63, 64, 32}, {32, 0, 1, 3, 33},  {32, 1, 5, 7, 34},
                        {16, 0, 1, 5, 49},   {16, 1, 9, 13, 50},   {8, 0, 1, 9, 57},   {8, 3, 49, 57, 60},
                        {4, 0, 1, 17, 61},   {4, 1, 33, 49, 62},   {2, 0, 1, 33, 63}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << "/" << row.j);
        const auto slots = PoolFirstRoundSlots(row.size, row.j);
        EXPECT_EQ(slots[0], row.a);
        EXPECT_EQ(slots[1], row.b);
        EXPECT_EQ(PoolFirstRoundGameOfSlot(row.size, row.a), row.game);
        EXPECT_EQ(PoolFirstRoundGameOfSlot(row.size, row.b), row.game);
        // The game's part of the bracket starts at the pairing's first slot.
        EXPECT_EQ(FirstSlotOfGame(row.game), row.a);
    }
    EXPECT_EQ(PoolFirstRoundSlots(8, 4)[0], 0);
    EXPECT_EQ(PoolFirstRoundSlots(2, 1)[0], 0);
    EXPECT_EQ(PoolFirstRoundGameOfSlot(32, 2), 0);  // not a slot of a 32-team pool
    EXPECT_EQ(PoolFirstRoundGameOfSlot(2, 17), 0);
}

TEST(BracketCodes, FoldedGamesAdvanceTheCompactSlotsTeam)
{
    // Game 1 sends slot 1 on, game 2 slot 3 (position 2), game 9 region 2's slot 17 (position 0),
    // game 34 slot 5, game 58 slot 17, and the semifinals their lower region's champion.
    struct Row {
        int game, code;
    };
    const Row rows[] = {{1, 0}, {2, 2}, {8, 14}, {9, 0}, {33, 0}, {34, 4}, {50, 8}, {58, 0}, {61, 0}, {62, 0}};
    for (const Row& row : rows) EXPECT_EQ(FoldedWinnerCode(row.game), row.code) << row.game;

    // In every pool size, following the folded codes from each compact slot's first-round game
    // up to the pool's first round keeps that compact slot's team in the bracket.
    for (int size : {32, 16, 8, 4, 2}) {
        const int firstGame = PoolFirstGame(size);
        for (int k = 0; k < size; ++k) {
            const int slot = CompactSlot(size, k);
            int game = (slot + 1) / 2;
            while (game < firstGame) {
                if (IsRegionalGame(game)) {
                    EXPECT_EQ(FoldedWinnerCode(game), PositionOfSlot(slot)) << size << " game " << game;
                }
                game = NextGame(game);
            }
            EXPECT_EQ(game, PoolFirstRoundGameOfSlot(size, slot)) << size << " slot " << slot;
        }
    }
}

}  // namespace
}  // namespace kv
