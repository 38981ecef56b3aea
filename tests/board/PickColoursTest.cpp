/*
 * Checks how ColourPlayerPicks colours a player's bracket labels from a grid of picks and a grid
 * of results, and also checks CarriedFromLabel and the finalistOk flags directly. Each table case
 * starts from a default Grids and applies its setup lambda to set a few picks and results. It then
 * colours the grids with the case's pool size and carry-forward flag and compares the colour at
 * one round and label index. The cases cover right, wrong and undecided picks, carrying a loss
 * forward into later rounds, the semifinal and champion rules, and a two-team pool.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/BoardLayout.h"
#include "board/PickColours.h"

namespace kv {
namespace {

struct Grids {
    GridCodes picks;
    GridCodes results;
    Grids() {
        for (int g = 1; g <= 63; ++g) {
            // Games 1 to 60 start at 16 and games 61 to 63 at 2 in both grids; UndecidedIsBlue
            // changes only pick 1, so these defaults must read as undecided.
            picks[g - 1] = results[g - 1] = g <= 60 ? 16 : 2;
        }
        // Entry 63, which is game 64, is zeroed in both grids and no case sets it.
        picks[63] = results[63] = 0;
    }
    // The accessors take 1-based game numbers and return references, so setup lambdas can assign
    // through them.
    int16_t& pick(int game) { return picks[game - 1]; }
    int16_t& result(int game) { return results[game - 1]; }
};

struct ColourCase {
    const char* name;
    std::function<void(Grids&)> setup;
    int poolSize;
    // With this off, an unplayed later pick whose team already lost stays blue instead of turning
    // red.
    bool carryForward;
    int round;
    // The label index within the round; semifinal index 1 reads the second regional final, game
    // 60.
    int index;
    QColor expected;
};

// A region-1 path: the player takes position 0 through games 1, 33, 49 and 57.
void PickPathOfPosition0(Grids& g) {
    g.pick(1) = g.pick(33) = g.pick(49) = g.pick(57) = 0;
}

const ColourCase kCases[] = {
    {"DecidedRightIsBlack", [](Grids& g) { g.pick(1) = 0; g.result(1) = 0; }, 64, true, 2, 0, kLabelBlack},
    {"DecidedWrongIsRed", [](Grids& g) { g.pick(1) = 0; g.result(1) = 1; }, 64, true, 2, 0, kLabelRed},
    {"UndecidedIsBlue", [](Grids& g) { g.pick(1) = 0; }, 64, true, 2, 0, kLabelBlue},
    {"RightInLaterRegionIsBlack", [](Grids& g) { g.pick(48) = 13; g.result(48) = 13; }, 64, false, 3, 15,
     kLabelBlack},
    {"CarryForwardOnTurnsAnUnplayedLoserRed",
     [](Grids& g) { PickPathOfPosition0(g); g.result(1) = 1; }, 64, true, 3, 0, kLabelRed},
    {"CarryForwardOffLeavesItBlue",
     [](Grids& g) { PickPathOfPosition0(g); g.result(1) = 1; }, 64, false, 3, 0, kLabelBlue},
    {"CarryForwardReachesTheRegionalFinal",
     [](Grids& g) { PickPathOfPosition0(g); g.result(1) = 1; }, 64, true, 5, 0, kLabelRed},
    {"CarryForwardDoesNotCrossToAnotherTeam",
     [](Grids& g) {
         // Position 2 lost game 2 (round-2 label 1 red); the round-3 pick is position 0, which
         // came through label 0 and is still alive.
         g.pick(1) = 0; g.result(1) = 0; g.pick(2) = 2; g.result(2) = 3; g.pick(33) = 0;
     },
     64, true, 3, 0, kLabelBlue},
    {"PlayedGameBeatsCarryForward",
     [](Grids& g) { PickPathOfPosition0(g); g.result(1) = 1; g.result(33) = 0; }, 64, true, 3, 0, kLabelBlack},
    {"SemifinalRightSideWrongRegionalChampionIsRed",
     [](Grids& g) { g.pick(57) = 0; g.result(57) = 3; g.pick(61) = 0; g.result(61) = 0; }, 64, true, 6, 0,
     kLabelRed},
    {"SemifinalRightSideRightChampionIsBlack",
     [](Grids& g) { g.pick(57) = 3; g.result(57) = 3; g.pick(61) = 0; g.result(61) = 0; }, 64, true, 6, 0,
     kLabelBlack},
    {"SemifinalSecondSideUsesTheSecondRegionalFinal",
     [](Grids& g) { g.pick(60) = 5; g.result(60) = 5; g.pick(62) = 1; g.result(62) = 1; }, 64, true, 6, 1,
     kLabelBlack},
    {"SemifinalWrongSideIsRed", [](Grids& g) { g.pick(62) = 0; g.result(62) = 1; }, 64, true, 6, 1, kLabelRed},
    {"SemifinalUndecidedCarriesARedRegionalChampion",
     [](Grids& g) { g.pick(58) = 2; g.result(58) = 5; g.pick(61) = 1; }, 64, true, 6, 0, kLabelRed},
    {"SemifinalUndecidedWithoutCarryIsBlue",
     [](Grids& g) { g.pick(58) = 2; g.result(58) = 5; g.pick(61) = 1; }, 64, false, 6, 0, kLabelBlue},
    {"ChampionOnSideWithWrongRegionalChampionIsRedEvenWhenTheSideWon",
     [](Grids& g) {
         // The regional pick of game 57 is wrong while the semifinal and final picks match, and
         // the expected colour is still red.
         g.pick(57) = 0; g.result(57) = 3; g.pick(61) = 0; g.result(61) = 0; g.pick(63) = 0; g.result(63) = 0;
     },
     64, true, 7, 0, kLabelRed},
    {"ChampionAllRightIsBlack",
     [](Grids& g) {
         g.pick(57) = 3; g.result(57) = 3; g.pick(61) = 0; g.result(61) = 0; g.pick(63) = 0; g.result(63) = 0;
     },
     64, true, 7, 0, kLabelBlack},
    {"ChampionWrongSideIsRed", [](Grids& g) { g.pick(63) = 1; g.result(63) = 0; }, 64, true, 7, 0, kLabelRed},
    {"ChampionUndecidedIsBlue", [](Grids& g) { g.pick(63) = 1; }, 64, true, 7, 0, kLabelBlue},
    {"ChampionUndecidedCarriesARedFinalist",
     [](Grids& g) { g.pick(62) = 0; g.result(62) = 1; g.pick(63) = 1; }, 64, true, 7, 0, kLabelRed},
    {"ChampionUndecidedNoCarry",
     [](Grids& g) { g.pick(62) = 0; g.result(62) = 1; g.pick(63) = 1; }, 64, false, 7, 0, kLabelBlue},
    {"TwoTeamPoolChampionRightIsBlack",
     [](Grids& g) {
         // The regional finals carry the folded codes; even a mismatch there must not matter.
         g.pick(57) = 1; g.result(57) = 0; g.pick(61) = 0; g.result(61) = 0;
         // With a pool size of 2, only game 63 decides the colour, so the mismatch in game 57 must
         // not turn the label red.
         g.pick(63) = 1; g.result(63) = 1;
     },
     2, true, 7, 0, kLabelBlack},
    {"TwoTeamPoolChampionWrongIsRed", [](Grids& g) { g.pick(63) = 0; g.result(63) = 1; }, 2, true, 7, 0,
     kLabelRed},
    {"UnpickedLabelIsLeftBlack", [](Grids& g) { g.result(1) = 1; }, 64, true, 2, 0, kLabelBlack},
};

class PickColourTable : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PickColourTable, ColourOfLabel) {
    const ColourCase& c = GetParam();
    Grids g;
    c.setup(g);
    const PickColours colours = ColourPlayerPicks(g.picks, g.results, c.poolSize, c.carryForward);
    // On a failure the colour's name is streamed, which is easier to read than raw colour values.
    EXPECT_EQ(colours.At(c.round, c.index), c.expected) << colours.At(c.round, c.index).name().toStdString();
}

// Each case's name becomes its test name, so every name must be unique and a valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(Rules, PickColourTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked values: round 3, label 5 and code 13 give 8 * 1 + 6 = 14, and round 7, label 0 and code 1
// give 1.
TEST(PickColours, CarriedFromLabelFollowsTheTeamsPath) {
    EXPECT_EQ(CarriedFromLabel(3, 5, 13), 8 * 1 + 6);
    EXPECT_EQ(CarriedFromLabel(4, 7, 15), 4 * 3 + 3);
    EXPECT_EQ(CarriedFromLabel(5, 3, 8), 7);
    EXPECT_EQ(CarriedFromLabel(6, 1, 0), 2);
    EXPECT_EQ(CarriedFromLabel(7, 0, 1), 1);
    // A code of 16 in round 3 and any call for round 2 both yield -1.
    EXPECT_EQ(CarriedFromLabel(3, 0, 16), -1);
    EXPECT_EQ(CarriedFromLabel(2, 0, 0), -1);
}

// Side 0 holds a wrong regional pick in game 58 with a matching pick in game 61, and its flag is
// false. Side 1 holds matching picks in games 59 and 62, and its flag is true.
TEST(PickColours, FinalistFlagsRecordTheSemifinalTest) {
    Grids g;
    g.pick(59) = 4; g.result(59) = 4; g.pick(62) = 0; g.result(62) = 0;
    g.pick(58) = 1; g.result(58) = 2; g.pick(61) = 1; g.result(61) = 1;
    const PickColours colours = ColourPlayerPicks(g.picks, g.results, 64, false);
    EXPECT_FALSE(colours.finalistOk[0]);
    EXPECT_TRUE(colours.finalistOk[1]);
}

}  // namespace
}  // namespace kv
