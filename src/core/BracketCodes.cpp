/*
 * Pure arithmetic over the 63-game bracket layout. A table of each board round's first game drives
 * the round, index, feeder and next-game calculations. Regions, positions and slots follow from a
 * game's round and its index within it. The pool-size helpers map a smaller pool onto the last
 * games and onto evenly spaced compact slots.
 */
#include "core/BracketCodes.h"

namespace kv {

namespace {

// Entry r is the first game of board round r. Entry 0 is unused and entry 7 (64) is one past the
// final, so round r spans entry r up to entry r+1 minus one.
constexpr std::array<int, kBoardRounds + 2> kFirstGames = {0, 1, 33, 49, 57, 61, 63, 64};

}  // namespace

bool IsValidGame(int game) {
    return game >= 1 && game <= kGameCount;
}

bool IsRegionalGame(int game) {
    return game >= 1 && game <= kLastRegionalGame;
}

int UndecidedCode(int game) {
    if (IsRegionalGame(game)) return kRegionalUndecided;
    if (IsValidGame(game)) return kSideUndecided;
    return 0;
}

bool IsDecidedCode(int game, int code) {
    if (IsRegionalGame(game)) return code >= 0 && code < kRegionalUndecided;
    if (IsValidGame(game)) return code == 0 || code == 1;
    return false;
}

int BoardRoundOfGame(int game) {
    if (!IsValidGame(game)) return 0;
    // Takes the first round whose successor starts above the game: game 50 is not below 33 or 49
    // but is below 57, so it is in round 3.
    for (int round = 1; round <= kBoardRounds; ++round)
        if (game < kFirstGames[round + 1]) return round;
    return 0;
}

int FirstGameOfBoardRound(int round) {
    return round >= 1 && round <= kBoardRounds ? kFirstGames[round] : 0;
}

int LastGameOfBoardRound(int round) {
    return round >= 1 && round <= kBoardRounds ? kFirstGames[round + 1] - 1 : 0;
}

int GamesInBoardRound(int round) {
    return round >= 1 && round <= kBoardRounds ? 64 >> round : 0;
}

int GameIndexInRound(int game) {
    const int round = BoardRoundOfGame(game);
    return round ? game - kFirstGames[round] : 0;
}

int RegionOfGame(int game) {
    if (!IsRegionalGame(game)) return 0;
    const int round = BoardRoundOfGame(game);
    const int perRegion = GamesInBoardRound(round) / kRegionCount;
    // A round's games are laid out region by region: game 40 is index 7 of round 2, with 4 games
    // per region, so it is in region 2.
    return GameIndexInRound(game) / perRegion + 1;
}

int FeedingGame(int game, int side) {
    const int round = BoardRoundOfGame(game);
    if (round < 2 || (side != 1 && side != 2)) return 0;
    // The k-th game is fed by the (2k-1)-th and 2k-th games of the round before: for game 35
    // (index 2), side 2 is 1 + 4 + 1 = game 6.
    return kFirstGames[round - 1] + 2 * GameIndexInRound(game) + side - 1;
}

int NextGame(int game) {
    const int round = BoardRoundOfGame(game);
    if (round < 1 || round >= kBoardRounds) return 0;
    // Game 5 (index 4 of round 1) feeds game 33 + 2 = 35; the final has no next game.
    return kFirstGames[round + 1] + GameIndexInRound(game) / 2;
}

int SideInNextGame(int game) {
    if (!NextGame(game)) return 0;
    // Even indices take side 1, odd ones side 2.
    return GameIndexInRound(game) % 2 + 1;
}

PositionRange PositionsOfGame(int game) {
    if (!IsRegionalGame(game)) return {};
    const int round = BoardRoundOfGame(game);
    const int perRegion = GamesInBoardRound(round) / kRegionCount;
    const int count = 1 << round;  // 2, 4, 8, 16 teams reach a game of board round 1 to 4
    // Game 50 is region 1's second game of round 3, so it covers positions 8 to 15.
    return {(GameIndexInRound(game) % perRegion) * count, count};
}

int FeederOfPosition(int game, int position) {
    if (!IsRegionalGame(game) || BoardRoundOfGame(game) < 2) return 0;
    if (!PositionsOfGame(game).Contains(position)) return 0;
    const int side1 = FeedingGame(game, 1);
    // Side 1's feeder covers the lower half of the game's positions, so any other position in
    // range must come through side 2.
    return PositionsOfGame(side1).Contains(position) ? side1 : FeedingGame(game, 2);
}

int FirstSlotOfGame(int game) {
    const int round = BoardRoundOfGame(game);
    if (!round) return 0;
    // Game 50 (round 3, index 1, 8 slots per game) starts at slot 9; game 62 starts at slot 33.
    return GameIndexInRound(game) * (1 << round) + 1;
}

int RegionOfSlot(int slot) {
    return slot >= 1 && slot <= kSlotCount ? (slot - 1) / kSlotsPerRegion + 1 : 0;
}

int PositionOfSlot(int slot) {
    return slot >= 1 && slot <= kSlotCount ? (slot - 1) % kSlotsPerRegion : -1;
}

int SlotOfPosition(int region, int position) {
    if (region < 1 || region > kRegionCount || position < 0 || position >= kSlotsPerRegion) return 0;
    return kSlotsPerRegion * (region - 1) + position + 1;
}

int FirstSlotOfRegion(int region) {
    return SlotOfPosition(region, 0);
}

bool IsValidPoolSize(int poolSize) {
    return poolSize == 64 || poolSize == 32 || poolSize == 16 || poolSize == 8 || poolSize == 4 || poolSize == 2;
}

int PoolFirstBoardRound(int poolSize) {
    switch (poolSize) {
        case 64:
            return 1;
        case 32:
            return 2;
        case 16:
            return 3;
        case 8:
            return 4;
        case 4:
            return 5;
        case 2:
            return 6;
        default:
            return 0;
    }
}

int PoolFirstGame(int poolSize) {
    return IsValidPoolSize(poolSize) ? 65 - poolSize : 0;
}

bool IsPoolGame(int poolSize, int game) {
    return IsValidPoolSize(poolSize) && game >= 65 - poolSize && game <= kGameCount;
}

int CompactSlotSpacing(int poolSize) {
    return IsValidPoolSize(poolSize) ? 64 / poolSize : 0;
}

int CompactSlot(int poolSize, int k) {
    if (!IsValidPoolSize(poolSize) || k < 0 || k >= poolSize) return 0;
    // A 16-team pool has spacing 4, so its teams stand in slots 1, 5, ..., 61.
    return 1 + k * CompactSlotSpacing(poolSize);
}

bool IsCompactSlot(int poolSize, int slot) {
    const int s = CompactSlotSpacing(poolSize);
    return s && slot >= 1 && slot <= kSlotCount && (slot - 1) % s == 0;
}

std::array<int, 2> PoolFirstRoundSlots(int poolSize, int j) {
    if (!IsValidPoolSize(poolSize) || j < 0 || j >= poolSize / 2) return {0, 0};
    const int s = CompactSlotSpacing(poolSize);
    return {1 + 2 * s * j, 1 + 2 * s * j + s};
}

int PoolFirstRoundGameOfSlot(int poolSize, int slot) {
    if (!IsCompactSlot(poolSize, slot)) return 0;
    const int s = CompactSlotSpacing(poolSize);
    // With spacing 4, slot 9 lies in the second block of 8 slots, so its game is 49 + 1 = 50.
    return PoolFirstGame(poolSize) + (slot - 1) / (2 * s);
}

// Gives the position of the game's first slot: game 5 starts at slot 9, so its code is 8. Games
// 61-63 give 0, the code of their first side.
int FoldedWinnerCode(int game) {
    // A semifinal before the pool's first round sends its lower-numbered region's champion on.
    return IsRegionalGame(game) ? PositionOfSlot(FirstSlotOfGame(game)) : 0;
}

}  // namespace kv
