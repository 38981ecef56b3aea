#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace kv {

// A grid as the pool keeps it: [g - 1] is the WinnerCode of game g (1 to 63), [63] the
// tie-breaker value.
using GridCodes = std::array<int16_t, 64>;

// The outcome of a player's pick against the results.
enum class PickStatus { Undecided, Winner, Loser };

// Winner black, Loser red, undecided blue.
QColor PickStatusColour(PickStatus status);

// The label of the round before through which the team picked in label i of round 3, 4 or 5
// came (its pick k, 0-15); for round 6 the round-5 label of side k (0 or 1); for the champion
// (round 7) the round-6 label of side k. -1 outside those ranges.
int CarriedFromLabel(int round, int index, int pick);

// Status of a decided pick k (0-15) in label i of round 2 to 5, whose game's result is result.
// previousRed says whether the label through which the team came is red (rounds 3 to 5 only;
// it counts only with carryForward).
PickStatus RegionalPickStatus(int round, int pick, int result, bool carryForward, bool previousRed);

// Status of a semifinal pick (side 0 or 1) against the game's result, and whether it is the
// actual winner with the same regional champion (the finalist flag). The regional finals that
// feed the two sides are given as the player's pick and the result of each (games 57 and 58 for
// the first semifinal, 59 and 60 for the second).
struct SemifinalStatus {
    PickStatus status = PickStatus::Undecided;
    bool finalistOk = false;
};
SemifinalStatus SemifinalPickStatus(int pick, int result, int regionalPickSide0, int regionalResultSide0,
                                    int regionalPickSide1, int regionalResultSide1, bool carryForward,
                                    bool round5LabelRed);

// Status of the champion pick k (side 0 or 1) against the final's result. A right pick counts
// only when the semifinal test of its side passed, or in a 2-team pool.
PickStatus ChampionPickStatus(int pick, int result, bool finalistOk0, bool finalistOk1, int poolSize, bool carryForward,
                              bool round6LabelRed);

// The colours of every team label of rounds 2 to 7 on a player's picks grid, computed in the
// board's fill order (region by region, then the semifinals, then the champion), so a carried
// loss sees the colour of the earlier round. Labels whose pick is undecided are empty and come
// out black.
struct PickColours {
    std::array<std::array<QColor, 32>, 8> label;  // [round][index], rounds 2 to 7
    bool finalistOk[2] = {false, false};
    QColor At(int round, int index) const { return label[round][index]; }
};
PickColours ColourPlayerPicks(const GridCodes& picks, const GridCodes& results, int poolSize, bool carryForward);

}  // namespace kv
