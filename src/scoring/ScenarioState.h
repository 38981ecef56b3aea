#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedText.h"

namespace kv {

// A final matchup of an equally good scenario: the champion and the runner-up.
struct FinalPair {
    FixedText<20> Winner;
    FixedText<20> Loser;
    bool operator==(const FinalPair&) const = default;
};

// One player's best and worst finish over every scenario still possible.
struct BestFinish {
    // Place texts as the standings write them (" 3    ", " 3t   "); empty until set.
    QByteArray BestPlace;          // place text of the best finish
    QByteArray WorstPlace;         // place text of the worst finish
    int32_t BestPlaceNumber = 0;   // 0 = none yet
    int32_t WorstPlaceNumber = 0;  // 0 = none yet
    bool BestTied = false;
    bool WorstTied = false;
    int32_t BestPoints = 0;   // TotalPoints in the best-finish scenario
    int32_t WorstPoints = 0;  // TotalPoints in the worst-finish scenario
    QByteArray CurrentPlace;  // place in the real current standings
    int32_t CurrentPoints = 0;
    FixedText<20> RootForChampion;                        // winner of the final in the best scenario
    FixedText<20> RootForRunnerUp;                        // loser of the final in the best scenario
    std::array<FixedText<20>, 2> RootForSemifinalLosers;  // losers of games 61 and 62
    std::array<FixedText<20>, 4> RootForRegionalLosers;   // losers of games 57 to 60
    // Further scenarios that give the best place (same number and same tie state).
    int32_t OtherBestCount = 0;
    // Final matchups of the 2nd to 8th equally good scenario; filled only with 8 scenarios.
    std::array<FinalPair, 7> FinalPairs;

    bool operator==(const BestFinish&) const = default;
};

// Per player, by the player's index in the PlayerTable (1 to PlayerCount), not by standings row.
class BestFinishResults {
public:
    BestFinish& operator[](int player) { return players_.at(static_cast<std::size_t>(player - 1)); }
    const BestFinish& operator[](int player) const { return players_.at(static_cast<std::size_t>(player - 1)); }
    int Count() const { return static_cast<int>(players_.size()); }
    // Players 1 to count, all empty.
    void Reset(int count) { players_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), BestFinish{}); }
    // The report sort moves a player's results together with the player's row.
    void Swap(int a, int b) { std::swap((*this)[a], (*this)[b]); }

    bool operator==(const BestFinishResults&) const = default;

private:
    std::vector<BestFinish> players_;
};

// State of the player and tournament scenarios between the calls of one report run.
struct ScenarioState {
    // Player scenarios.
    int32_t ScenarioCount = 0;   // fixed by ConfirmScenarioReports: 32768, 128, 8 or 2
    int32_t ScenarioNumber = 0;  // scenarios evaluated so far in the current calculation
    // Scenarios of the last calculation that can happen: ScenarioCount less those in which a BYE
    // would win a game (a BYE never wins). "Doesn't matter" compares against it.
    int32_t PossibleScenarioCount = 0;
    bool BestFinishDone = false;  // BestFinishResults belong to the current results
    BestFinishResults Results;

    // Tournament (final four) scenarios.
    int FinalFourScenarioCount = 0;               // 8, 4 or 2
    int DecidedSemifinal = 0;                     // with 4 scenarios: 12 (game 61 decided) or 34 (game 62)
    std::array<FixedText<20>, 4> FinalFourTeams;  // winners of games 57 to 60
    std::array<FixedText<20>, 2> Finalists;       // winners of games 61 and 62
    std::array<int16_t, 2> SavedSemifinalResults{};
    int16_t SavedFinalResult = 2;
    int ScenarioIndex = 0;                        // 0-based scenario being produced
    std::array<FixedText<50>, 8> ScenarioLabels;  // [n - 1] is label n, of scenario n - 1
    FixedText<20> ScenarioChampion;
    FixedText<20> ScenarioRunnerUp;
};

}  // namespace kv
