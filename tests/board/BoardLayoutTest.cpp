/*
 * Checks that the bracket board model lays its panels out from a fixed table for each pool size,
 * in twips. LaidOutBoard reaches every size from the full 64-team layout, so each case also shows
 * what a switch leaves behind. The parameterised test walks all seven rounds and compares
 * visibility, widths, lefts and label offsets with one LayoutCase per size. The plain tests cover
 * tops and heights, an unknown size, a return to 64, the seed remaps and hit testing.
 */
#include <gtest/gtest.h>

#include "board/BoardLayout.h"
#include "board/PickColours.h"

namespace kv {
namespace {

// Labels are created first, then laid out for 64 and only then for the wanted size. For size 64
// the second SetupGrid repeats the first.
BracketBoard LaidOutBoard(int size) {
    BracketBoard board;
    board.InitBracketLabels();
    board.SetupGrid(64);
    board.SetupGrid(size);
    return board;
}

struct LayoutCase {
    int size;
    // For example, a 16-team pool hides rounds 1 and 2 and starts at round 3.
    int firstVisibleRound;  // rounds before it are hidden
    int wideRound;          // the pool's first round
    // Indexed by round - 2. Round 6 is absent because its right-half left is 5042 for every size.
    int rightLefts[4];      // right-half lefts of rounds 2..5
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PanelsFollowTheSizeTable) {
    const LayoutCase c = GetParam();
    const BracketBoard board = LaidOutBoard(c.size);
    EXPECT_EQ(board.LayoutSize(), c.size);
    // Round 1 has 1245-wide panels for every size, with the left half at 30 and the right half at
    // 8760. Its team label starts at 225 on the left and at 15 on the right, so the seed sits on
    // the outer side.
    for (int round = 1; round <= 7; ++round) {
        for (const BoardPanel& p : board.Round(round)) {
            SCOPED_TRACE(testing::Message() << "round " << round << " index " << p.index);
            EXPECT_EQ(p.visible, round >= c.firstVisibleRound);
            if (round == 1) {
                EXPECT_EQ(p.rect.width(), 1245);
                EXPECT_EQ(p.rect.left(), p.index < 32 ? 30 : 8760);
                EXPECT_TRUE(p.seedVisible);
                EXPECT_EQ(p.teamLeft, p.index < 32 ? 225 : 15);
                continue;
            }
            // The final's panel has one fixed rect whatever the size.
            if (round == 7) {
                EXPECT_EQ(p.rect, QRect(4440, 3720, 1005, 225));
                EXPECT_EQ(p.teamLeft, 30);
                continue;
            }
            // Only the pool's first round is widened to 1245 and shows seeds. Every other round
            // from 2 to 6 stays 1005 wide.
            const bool wide = round == c.wideRound;
            EXPECT_EQ(p.rect.width(), wide ? 1245 : 1005);
            EXPECT_EQ(p.seedVisible, wide);
            EXPECT_EQ(p.seedLeft, p.RightHalf() ? 1050 : 30);
            if (p.RightHalf()) {
                EXPECT_EQ(p.teamLeft, 30);
                // A wide right-half panel starts 245 twips further left than a narrow one. For
                // size 16, round 3 sits at 6835 instead of 7080.
                const int expected = round == 6 ? 5042 : c.rightLefts[round - 2];
                EXPECT_EQ(p.rect.left(), expected);
            } else {
                EXPECT_EQ(p.teamLeft, wide ? 245 : 30);
                static constexpr int kLeft[7] = {0, 30, 1320, 1800, 2760, 3360, 0};
                // The zero entries of kLeft are never read. Round 6 on the left moves from 3837 to
                // 3600 only in the 2-team pool, where it is wide.
                const int expected = round == 6 ? (wide ? 3600 : 3837) : kLeft[round];
                EXPECT_EQ(p.rect.left(), expected);
            }
        }
    }
}

// Test names come out as Size64, Size32 and so on down to Size2.
INSTANTIATE_TEST_SUITE_P(EverySize, LayoutTest,
                         ::testing::Values(LayoutCase{64, 1, 1, {7700, 7080, 6120, 5520}},
                                           LayoutCase{32, 2, 2, {7455, 7080, 6120, 5520}},
                                           LayoutCase{16, 3, 3, {7700, 6835, 6120, 5520}},
                                           LayoutCase{8, 4, 4, {7700, 7080, 5875, 5520}},
                                           LayoutCase{4, 5, 5, {7700, 7080, 6120, 5275}},
                                           LayoutCase{2, 6, 6, {7700, 7080, 6120, 5520}}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

TEST(BoardLayout, TopsAndHeightsComeFromTheTable) {
    const BracketBoard board = LaidOutBoard(64);
    // Both halves share tops.
    EXPECT_EQ(board.Panel(1, 0).rect.top(), 20);
    EXPECT_EQ(board.Panel(1, 32).rect.top(), 20);
    // Index 31 and index 63 are the bottom panels, at 6475.
    EXPECT_EQ(board.Panel(1, 31).rect.top(), 6475);
    EXPECT_EQ(board.Panel(1, 63).rect.top(), 6475);
    EXPECT_EQ(board.Panel(2, 8).rect.top(), 3505);
    EXPECT_EQ(board.Panel(2, 31).rect.top(), 6400);
    EXPECT_EQ(board.Panel(3, 11).rect.top(), 2785);
    EXPECT_EQ(board.Panel(4, 6).rect.top(), 4125);
    EXPECT_EQ(board.Panel(5, 3).rect.top(), 4920);
    EXPECT_EQ(board.Panel(6, 1).rect.top(), 3240);
    // Rounds 1 and 2 are 200 high and round 3 is 225, so the panel height depends on the round.
    EXPECT_EQ(board.Panel(1, 5).rect.height(), 200);
    EXPECT_EQ(board.Panel(2, 5).rect.height(), 200);
    EXPECT_EQ(board.Panel(3, 5).rect.height(), 225);
    EXPECT_EQ(board.Panel(6, 0).teamWidth, 1000);
    EXPECT_EQ(board.Panel(5, 0).teamWidth, 1005);
    // The seed rect shrinks from 255x225 in round 1 to 180x195 in round 3.
    EXPECT_EQ(board.Panel(1, 0).SeedRect().size(), QSize(255, 225));
    EXPECT_EQ(board.Panel(3, 0).SeedRect().size(), QSize(180, 195));
    EXPECT_FALSE(board.Panel(7, 0).hasSeed);
    EXPECT_EQ(board.champion.rect, QRect(4365, 3960, 1245, 225));
    EXPECT_EQ(board.champion.text, "Champion");
    EXPECT_EQ(board.tieBreaker.rect, QRect(5040, 5640, 495, 285));
    EXPECT_EQ(board.tieBreaker.text, "0");
    EXPECT_FALSE(board.updateButton.visible);
    EXPECT_EQ(board.fontFamily, "Arial");
    EXPECT_EQ(board.fontPointSize, 8);
}

// 12 has no entry in the size table. The 32 layout stays, including its hidden round 1.
TEST(BoardLayout, UnknownSizeMovesNothing) {
    BracketBoard board = LaidOutBoard(32);
    board.SetupGrid(12);
    EXPECT_EQ(board.LayoutSize(), 32);
    EXPECT_EQ(board.Panel(2, 16).rect.left(), 7455);
    EXPECT_FALSE(board.Panel(1, 0).visible);
}

// Size 2 widened round 6 and moved it to 3600. Going back to 64 must restore it to 3837, and the
// colours set on rounds 3 and 6 fall back to black.
TEST(BoardLayout, BackTo64RestoresNarrowRoundsAndColours) {
    BracketBoard board = LaidOutBoard(2);
    board.SetTeamColour(3, 2, kLabelRed);
    board.SetTeamColour(6, 0, kLabelBlue);
    board.SetupGrid(64);
    for (int round = 2; round <= 6; ++round) {
        for (const BoardPanel& p : board.Round(round)) {
            EXPECT_EQ(p.rect.width(), 1005);
            EXPECT_FALSE(p.seedVisible);
            EXPECT_EQ(p.teamLeft, 30);
            EXPECT_EQ(p.teamColour, kLabelBlack);
        }
    }
    EXPECT_EQ(board.Panel(6, 0).rect.left(), 3837);
}

TEST(BoardLayout, RemapsShowTheSeedOfTheFoldedTeam) {
    BracketBoard board = LaidOutBoard(32);
    // Seed text 100 + i shows which round-1 index a remap read. For example, "162" means index 62.
    for (int i = 0; i < 64; ++i) board.Panel(1, i).seedText = QString::number(100 + i);
    GridCodes results;
    // Code 16 fills every game. As Panel(2, 1) shows, that code names no team.
    results.fill(16);
    // [g - 1]: game 1 (region 1) fixed for position 0; game 9 (region 2) for position 2; game 32 for 14.
    results[0] = 0;
    results[8] = 2;
    results[31] = 14;
    board.Remap32TeamLabels(results);
    EXPECT_EQ(board.Panel(2, 0).seedText, "100");
    // Game 9 with position 2 reads index 16 + 2 = 18. Game 32 with position 14 reads 48 + 14 = 62.
    EXPECT_EQ(board.Panel(2, 8).seedText, "118");
    EXPECT_EQ(board.Panel(2, 31).seedText, "162");
    // An undecided game names no team: the label stays empty.
    EXPECT_EQ(board.Panel(2, 1).seedText, "");

    results[56] = 0;
    results[58] = 4;
    board.Remap2TeamLabels(results);
    EXPECT_EQ(board.Panel(6, 0).seedText, "100");
    // Game 59 with code 4 reads index 32 + 4 = 36.
    EXPECT_EQ(board.Panel(6, 1).seedText, "136");

    results[57] = 3;
    results[59] = 99;  // damaged: must not reach beyond the 64 round-1 labels
    board.Remap4TeamLabels(results);
    // Game 58 with code 3 reads index 16 + 3 = 19. The damaged code 99 leaves Panel(5, 3) empty.
    EXPECT_EQ(board.Panel(5, 1).seedText, "119");
    EXPECT_EQ(board.Panel(5, 3).seedText, "");
}

TEST(BoardLayout, HitTestFindsVisibleLabelsOnly) {
    BracketBoard board = LaidOutBoard(64);
    // Round-1 panel 0: 30..1275 x 20..220; team label from 255, seed label 60..315.
    EXPECT_EQ(board.HitTest({400, 100}), (BoardHit{BoardHit::Kind::TeamLabel, 1, 0}));
    EXPECT_EQ(board.HitTest({100, 100}), (BoardHit{BoardHit::Kind::SeedLabel, 1, 0}));
    // A point near the right edge of panel 63 is a seed label, because right-half seeds sit on the
    // right.
    EXPECT_EQ(board.HitTest({8760 + 1200, 6475 + 50}), (BoardHit{BoardHit::Kind::SeedLabel, 1, 63}));
    EXPECT_EQ(board.HitTest({4440 + 500, 3720 + 100}), (BoardHit{BoardHit::Kind::TeamLabel, 7, 0}));
    // Below the team label inside a taller panel.
    EXPECT_EQ(board.HitTest({3360 + 500, 1560 + 210}), (BoardHit{BoardHit::Kind::Panel, 5, 0}));
    // Between the two halves at the top there is no panel.
    EXPECT_FALSE(board.HitTest({5000, 10}).has_value());
    board.SetupGrid(32);
    EXPECT_FALSE(board.HitTest({400, 30}).has_value());  // round 1 hidden now
    // After the switch to 32, round 2 is wide, so its left edge now holds a seed label.
    EXPECT_EQ(board.HitTest({1320 + 100, 110 + 50}), (BoardHit{BoardHit::Kind::SeedLabel, 2, 0}));
    EXPECT_EQ(board.HitTest({1320 + 500, 110 + 50}), (BoardHit{BoardHit::Kind::TeamLabel, 2, 0}));
}

}  // namespace
}  // namespace kv
