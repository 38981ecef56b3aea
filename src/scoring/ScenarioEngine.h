#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

// The fast evaluation of every remaining outcome of the last 15, 7, 3 or 1 games for the player
// scenarios. Instead of a full standings calculation per outcome it scores each player's decided
// games once, adds the points of the open games incrementally while it walks the outcomes in
// their order (the first open game is the most significant digit), ranks every outcome with the
// standings' tie-break rules and folds each player's places. The outcomes are spread over all
// cores; the fold does not depend on the order in which they are met, so the results are those
// of a walk in order.
//
// Everything the engine reads is in ScenarioEngineInput; it knows nothing of pools or records.

// Results indexed [game - 1] for games 1 to 63, [63] the tie-breaker value (the pool's layout).
using ScenarioGrid = std::array<int16_t, 64>;

inline constexpr int kMaxOpenGames = 15;

// The real game's underdog side of a decided game: '1', '2', '3' or 'N', and the margins.
struct GameUnderdogInfo {
    char gameUnderdog = 'N';
    int32_t margin1 = 0;
    int32_t margin2 = 0;
};

// One player as the engine needs it.
struct ScenarioPlayer {
    // Per kind (standard, seed, underdog): the points of every game outside the enumeration
    // plus the point adjustment and the carried points, before the clip at 0.
    std::array<int64_t, 3> fixedPoints{};
    // Per open game j (game firstGame + j): the pick, the seed points it earns when right, and
    // the pick's underdog side ('1', '2' or anything else) with its margin.
    std::array<int16_t, kMaxOpenGames> picks{};
    std::array<int64_t, kMaxOpenGames> seedPoints{};
    std::array<char, kMaxOpenGames> pickUnderdog{};
    std::array<int32_t, kMaxOpenGames> pickMargin{};
    // Bits (game - 49) of the regional finals and semifinals outside the enumeration through which
    // the player's picks go on to the later games (a right pick, or a regional final won by a BYE).
    uint32_t fixedPass = 0;
    // RoundPicks of the rounds outside the enumeration ([r], r = 1 to 6; carried counts included).
    std::array<int16_t, 7> fixedRoundPicks{};
};

struct ScenarioEngineInput {
    int firstGame = 0;       // 49, 57, 61 or 63; the open games run to 63
    ScenarioGrid results{};  // the real results
    // [slot] is true when the team standing in TeamSlot slot (1-64) is a BYE.
    std::array<bool, 66> byeTeamSlot{};

    // Per open game j: the standard points of a right pick, whether the game's round is in the
    // pool (points and counted picks), and per result code whether the game counts as decided by
    // a BYE (it then earns nothing; a regional final still leads on to the semifinal).
    std::array<int64_t, kMaxOpenGames> standardPoints{};
    std::array<bool, kMaxOpenGames> inPool{};
    // [round]: the round's RoundPicks count the open games' right picks (an open round the pool
    // plays); the other rounds keep each player's fixedRoundPicks.
    std::array<bool, 7> countedRounds{};
    std::array<std::array<bool, 16>, kMaxOpenGames> byeResult{};
    // The underdog state of game `game` under the given (fully decided up to that game) results.
    std::function<GameUnderdogInfo(const ScenarioGrid& results, int game)> gameUnderdog;

    // Underdog points of a right underdog pick: the round's points, the pick's own margin or the
    // real game's margin for the pick's side.
    enum class UnderdogAmount { RoundPoints, PickMargin, GameMargin };
    bool useUnderdogScoring = false;
    UnderdogAmount underdogAmount = UnderdogAmount::RoundPoints;
    std::array<int64_t, kMaxOpenGames> underdogRoundPoints{};  // per open game

    std::vector<ScenarioPlayer> players;

    // Tie breakers: the codes of tie breakers 1-3 (which score field each reads) and the values
    // the standings give a player (0-based) with these RoundPicks ([r]) and pick percentage;
    // entries 1-3 of the result are used.
    std::array<int, 3> tieBreakCodes{};
    std::function<std::array<float, 4>(int player, const std::array<int16_t, 7>& roundPicks, float pickPercentage)>
        tieBreakValues;
    int playedGames = 0;        // games played in every scenario
    bool knownPoolSize = true;  // the pick percentage counts rounds 1-5 only for a valid pool size

    int threads = 0;  // 0: all cores
    // For the tests: 0 picks the fastest way; 1 forces 64-bit sums and ranking by radix sort, 2 64-bit
    // sums and ranking by comparison. Every way gives the same results.
    int forcedPath = 0;
};

// One player's fold over the scenarios. A place state is 2 x place + (1 when shared): a lower
// state is a better finish, so an unshared third place (6) beats a shared third place (7).
// `hot` holds what every scenario reads, `cold` what changes only with an equally good scenario.
template <class Hot, class Cold>
inline void FoldPlace(Hot& hot, Cold& cold, int32_t state, int32_t points, int32_t scenario) {
    if (state < hot.bestState) {
        hot.bestState = state;
        hot.bestPoints = points;
        cold.bestScenario = scenario;
        cold.bestCount = 1;
        // Slots past the count stay 0, as a merge leaves them: equal folds compare equal.
        cold.firstBest = {};
        cold.firstBest[0] = scenario;
    } else if (state == hot.bestState) {
        const int kept = cold.bestCount < 8 ? cold.bestCount : 8;
        ++cold.bestCount;
        if (points > hot.bestPoints || (points == hot.bestPoints && scenario < cold.bestScenario)) {
            hot.bestPoints = points;
            cold.bestScenario = scenario;
        }
        if (kept < 8 || scenario < cold.firstBest[7]) {
            int at = kept < 8 ? kept : 7;
            while (at > 0 && cold.firstBest[static_cast<size_t>(at - 1)] > scenario) {
                cold.firstBest[static_cast<size_t>(at)] = cold.firstBest[static_cast<size_t>(at - 1)];
                --at;
            }
            cold.firstBest[static_cast<size_t>(at)] = scenario;
        }
    }
    if (state > hot.worstState || (state == hot.worstState && points < hot.worstPoints)) {
        hot.worstState = state;
        hot.worstPoints = points;
    }
}

struct ScenarioPlayerSummary {
    int32_t bestState = INT32_MAX;
    int32_t bestPoints = 0;
    int32_t bestScenario = -1;           // first scenario with the best state and its highest points
    int32_t bestCount = 0;               // scenarios with the best state
    std::array<int32_t, 8> firstBest{};  // the first eight scenarios with the best state, in order
    int32_t worstState = -1;
    int32_t worstPoints = 0;

    // Scenarios may be observed in any order; the result is that of observing them in order.
    void Observe(int32_t state, int32_t points, int32_t scenario) { FoldPlace(*this, *this, state, points, scenario); }
    void Merge(const ScenarioPlayerSummary& other);
    bool operator==(const ScenarioPlayerSummary&) const = default;
};

struct ScenarioEngineOutput {
    std::vector<ScenarioPlayerSummary> players;
    int32_t evaluated = 0;  // scenarios in which no BYE wins a game
    bool cancelled = false;
};

// `poll` runs on the calling thread about every 50 ms with the number of scenarios done so far;
// returning true cancels the run (the output then says so and is incomplete).
ScenarioEngineOutput RunScenarioEngine(const ScenarioEngineInput& input,
                                       const std::function<bool(int64_t done)>& poll = {});

// The games a scenario count enumerates: 32768 -> 49, 128 -> 57, 8 -> 61, 2 -> 63; 0 otherwise.
int FirstOpenGame(int32_t scenarioCount);
int OpenGameCount(int firstGame);  // 64 - firstGame, 0 for 0

// The hypothetical winner code of open game `game` for digit 0 or 1: the winner of its first or
// second feeding game for a regional game, the side itself for the semifinals and the final.
int ScenarioWinnerCode(const ScenarioGrid& results, int game, int digit);
// Writes scenario k's winners into games firstGame..63 in game order.
void ApplyScenario(ScenarioGrid& results, int firstGame, int32_t scenario);
// The TeamSlot (1-64) of the winner of `game` under `results`; 0 when there is none.
int WinnerSlot(const ScenarioGrid& results, int game);

}  // namespace kv
