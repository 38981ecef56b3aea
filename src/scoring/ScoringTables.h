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

    // Points of one pick, taken from the rules of scoring/ScoringRules.h once per calculation:
    // standard points per round; seed points per round for seeds 0..64 (others are worked out
    // when met); underdog points per round, or which margin the underdog method pays.
    std::array<int32_t, 7> StandardPoints{};
    std::array<std::array<int32_t, 65>, 7> SeedPoints{};
    std::array<int32_t, 7> UnderdogPoints{};
    enum class UnderdogPays { RoundPoints, PickMargin, GameMargin } UnderdogPaysBy = UnderdogPays::RoundPoints;
    bool UseStandard = true, UseSeed = false, UseUnderdog = false;
    // UnderdogPickQualifies for each pair of underdog marks, by the low four bits of the game's
    // and the pick's mark (' ', '1', '2', '3' and 'N' differ there).
    std::array<std::array<bool, 16>, 16> UnderdogQualifies{};

    ScoringSettings();
    // Works out the cached points above from Setup; ScoringSettingsFromPool calls it, and so must
    // a caller that changes Setup afterwards.
    void Prepare();
};

// The settings of the open pool.
ScoringSettings ScoringSettingsFromPool(const Pool& pool);

// Codes outside their game's range become undecided, so that no lookup leaves its table and no
// impossible code can match another.
WinnerGrid NormalizedGrid(const WinnerGrid& codes);

// The bracket's shape as the scorers look it up for every game of every player: taken once from
// core/BracketCodes.h into plain tables.
struct GameLayout {
    std::array<int8_t, 64> Region{};                            // 1..4 for games 1..60, 0 otherwise
    std::array<int8_t, 64> Round{};                             // absolute round 1..6
    std::array<int8_t, 64> FirstFeeder{};                       // games 33..63: the game feeding side 1
    std::array<std::array<int8_t, 17>, 64> FeederOfPosition{};  // games 33..60, positions 0..16
};
const GameLayout& Layout();

// Team slot of a regional WinnerCode in a region; 65 (no team) for an undecided code.
inline int SlotOfCode(int code, int region) {
    return (code >= 0 && code < kSlotsPerRegion && region >= 1 && region <= kRegionCount)
               ? kSlotsPerRegion * (region - 1) + code + 1
               : kPlayInSlot;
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
    std::array<char, 64> PickAlive{};  // 'Y', 'N' or ' '
    std::array<char, 64> PickBye{};    // 'Y' or ' '
    std::array<int32_t, 64> PickSeed{};
    std::array<char, 64> PickUnderdog{};  // '1', '2', 'N' or ' '
    std::array<int32_t, 64> PickMargin{};

    PickScoringTables() { Reset(); }
    void Reset() {
        PickAlive.fill(' ');
        PickBye.fill(' ');
        PickUnderdog.fill(' ');
        PickSeed.fill(0);
        PickMargin.fill(0);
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
void MarkEliminatedPicks(const GameLayout& layout, int pick, int game, PickScoringTables& tables);

}  // namespace kv
