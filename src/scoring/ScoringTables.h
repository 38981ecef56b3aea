#pragma once

#include <array>
#include <cstdint>

#include "core/BracketCodes.h"
#include "core/SetupRecord.h"
#include "scoring/ScoringRules.h"

namespace kv {

struct Pool;

// Results, default picks or one player's picks: [g - 1] holds the WinnerCode of game g, [63]
// the tie-breaker value (the pool's own layout).
using WinnerGrid = std::array<int16_t, 64>;

// Everything the scorers read of the pool, taken once per calculation so that the work per
// player touches no record text. `Setup` is a copy of the pool's settings; the point rules of
// scoring/ScoringRules.h are applied to it.
struct ScoringSettings {
    SetupRecord Setup;
    int PoolSize = 64;
    int TourneySize = 64;
    int GamesPlayedBefore = 0;
    // Per TeamSlot 1..64 and the "no team" slot 65: the seed as scoring reads it (999 for none).
    std::array<int, 66> Seeds{};
    // Per TeamSlot 1..64: a result naming this slot is a BYE result (GetPickKind).
    std::array<bool, 66> ByeSlot{};

    ScoringSettings();
};

// The settings of the open pool.
ScoringSettings ScoringSettingsFromPool(const Pool& pool);

// Codes outside their game's range become undecided, so that no lookup leaves its table and no
// impossible code can match another.
WinnerGrid NormalizedGrid(const WinnerGrid& codes);

// Team slot of a regional WinnerCode in a region; 65 (no team) for an undecided code.
inline int SlotOfCode(int code, int region) {
    const int slot = SlotOfPosition(region, code);
    return slot ? slot : kPlayInSlot;
}

// A result naming a slot whose first-round game holds a "BYE" team.
bool IsByeResult(const ScoringSettings& settings, int code, int region);

// The per-game description of the real results, built once per calculation. Indexed by
// GameNumber 1..63 (entry 0 unused). Results must be normalized (NormalizedGrid).
struct GameScoringTables {
    std::array<int32_t, 64> WinnerSeed{};
    std::array<int32_t, 64> MinSeed{};
    std::array<int32_t, 64> MaxSeed{};
    std::array<char, 64> GameUnderdog{};  // '1', '2', '3', 'N' or ' '
    std::array<int32_t, 64> UnderdogMargin1{};
    std::array<int32_t, 64> UnderdogMargin2{};

    GameScoringTables() { GameUnderdog.fill(' '); }
};

// The per-game description of one player's picks.
struct PickScoringTables {
    std::array<char, 64> PickAlive{};     // 'Y', 'N' or ' '
    std::array<char, 64> PickBye{};       // 'Y' or ' '
    std::array<int32_t, 64> PickSeed{};
    std::array<char, 64> PickUnderdog{};  // '1', '2', 'N' or ' '
    std::array<int32_t, 64> PickMargin{};

    PickScoringTables() {
        PickAlive.fill(' ');
        PickBye.fill(' ');
        PickUnderdog.fill(' ');
    }
};

// InitGameResults followed by FindGameUnderdogs.
GameScoringTables BuildGameScoringTables(const ScoringSettings& settings, const WinnerGrid& results);
void InitGameResults(const ScoringSettings& settings, const WinnerGrid& results, GameScoringTables& tables);
void FindGameUnderdogs(GameScoringTables& tables);

void LoadPickSeeds(const ScoringSettings& settings, const WinnerGrid& picks, PickScoringTables& tables);
void FindPickUnderdogs(const ScoringSettings& settings, PickScoringTables& tables);
// pick: the WinnerCode of the pick (for the final, the finalist's side 1 or 2); game 33..63.
void MarkEliminatedPicks(int pick, int game, PickScoringTables& tables);

}  // namespace kv
