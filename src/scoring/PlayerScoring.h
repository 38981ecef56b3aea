#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "scoring/ScoringTables.h"

namespace kv {

class PlayerTable;

// A point total as the 32-bit score fields keep it: below 0 it is 0, past the largest it stops there.
inline int32_t ClampTotal(int64_t v) {
    if (v < 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

// One player's input to the scorers: the picks and the carry-over of the player's row.
struct PlayerInput {
    WinnerGrid Picks{};                            // [g - 1] game g, [63] the tie-breaker guess
    std::array<int32_t, 3> PointAdjustments{};     // standard, seed, underdog
    std::array<int32_t, 3> CarriedPoints{};        // standard, seed, underdog
    std::array<int16_t, 5> CarriedCorrectPicks{};  // [r - 1] round r, rounds 1..5
};

// Row `row` (1..PlayerCount) of the player table.
PlayerInput PlayerInputFromTable(const PlayerTable& players, int row);

// The score columns of one player.
struct PlayerScore {
    int32_t StandardPoints = 0;
    int32_t SeedPoints = 0;
    int32_t UnderdogPoints = 0;
    int32_t TotalPoints = 0;
    int32_t PossibleStandardPoints = 0;
    int32_t PossibleSeedPoints = 0;
    int32_t PossibleUnderdogPoints = 0;
    int32_t PossiblePoints = 0;
    std::array<int16_t, 7> RoundPicks{};  // absolute rounds 1..6 (entry 0 unused)
    float PickPercentage = 0.0f;

    bool operator==(const PlayerScore&) const = default;
};

// The actual points of each kind that each correctly picked game earned (single-player mode).
struct GamePointsTable {
    std::array<int32_t, 64> Standard{};
    std::array<int32_t, 64> Seed{};
    std::array<int32_t, 64> Underdog{};
};

// Games played so far, BYE games and the play-in game accounted for.
int CountPlayedGames(const ScoringSettings& settings, const WinnerGrid& results);

// Scores one player against the given results, which must be normalized (NormalizedGrid) and
// the ones the game tables were built from (BuildGameScoringTables). standingsType 'P' exchanges actual and possible
// totals. pickTables and gamePoints, when given, receive the player's pick tables and per-game points. Pure and cheap
// (63 games); safe to call for hypothetical results.
PlayerScore ScorePlayer(const ScoringSettings& settings, const GameScoringTables& games, const WinnerGrid& results,
                        int playedGames, const PlayerInput& player, char standingsType,
                        PickScoringTables* pickTables = nullptr, GamePointsTable* gamePoints = nullptr);

}  // namespace kv
