/*
 * Lays out the bracket's label panels in twips and answers hit tests on them. The constructor sets
 * each round's design-time lefts, widths and heights. InitBracketLabels sets the tops, and
 * SetupGrid's layouts then hide the rounds before the pool's first round and widen that first
 * round to show seeds. The Remap functions copy round-1 seed texts into the first shown round from
 * the game results; they must run after each layout.
 */
#include "board/BoardLayout.h"

#include <stdexcept>

namespace kv {
namespace {

constexpr int kNarrow = 1005;
constexpr int kWide = 1245;

// Tops of the left-half panels of each round (the right half repeats them).
constexpr int kRound1Tops[32] = {20,   220,  430,  635,  850,  1050, 1260, 1450, 1660, 1860, 2070,
                                 2270, 2490, 2680, 2900, 3100, 3400, 3600, 3810, 4000, 4220, 4420,
                                 4640, 4840, 5050, 5250, 5460, 5650, 5875, 6075, 6280, 6475};
constexpr int kRound2Tops[16] = {110,  540,  940,  1370, 1750, 2175, 2590, 3010,
                                 3505, 3930, 4330, 4750, 5140, 5560, 5980, 6400};
constexpr int kRound3Tops[8] = {320, 1145, 1950, 2785, 3700, 4525, 5340, 6175};
constexpr int kRound4Tops[4] = {750, 2375, 4125, 5760};
constexpr int kRound5Tops[2] = {1560, 4920};

// Fixed lefts of the left-half panels of rounds 1 to 5 and of the narrow right half.
constexpr int kLeftHalfLeft[6] = {0, 30, 1320, 1800, 2760, 3360};
constexpr int kRightHalfNarrowLeft[6] = {0, 8760, 7700, 7080, 6120, 5520};

int TopOf(int round, int leftIndex) {
    switch (round) {
        case 1: return kRound1Tops[leftIndex];
        case 2: return kRound2Tops[leftIndex];
        case 3: return kRound3Tops[leftIndex];
        case 4: return kRound4Tops[leftIndex];
        case 5: return kRound5Tops[leftIndex];
        case 6: return 3240;
        default: return 3720;
    }
}

}  // namespace

// Halves each round: 64 panels in round 1, 32 in round 2, down to 1 in round 7. Rounds outside the
// board have none.
int PanelsInRound(int round) {
    if (round < 1 || round > kBoardRoundCount) return 0;
    return 64 >> (round - 1);
}

bool BoardPanel::RightHalf() const {
    // The champion's single panel belongs to neither half.
    if (round == 7) return false;
    return index >= PanelsInRound(round) / 2;
}

BracketBoard::BracketBoard() {
    // The design-time state of the controls; InitBracketLabels and SetupGrid then arrange them.
    for (int round = 1; round <= kBoardRoundCount; ++round) {
        auto& panels = rounds_[round - 1];
        const int count = PanelsInRound(round);
        panels.resize(count);
        for (int i = 0; i < count; ++i) {
            BoardPanel& p = panels[i];
            p.round = round;
            p.index = i;
            const bool right = p.RightHalf();
            const int height = round <= 2 ? 200 : 225;
            int left = 0;
            int width = kNarrow;
            if (round == 1) {
                left = right ? 8760 : 30;
                width = kWide;
            } else if (round <= 5) {
                left = right ? kRightHalfNarrowLeft[round] : kLeftHalfLeft[round];
            } else if (round == 6) {
                left = right ? 5042 : 3837;
            } else {
                left = 4440;
            }
            p.rect = QRect(left, 0, width, height);
            p.teamWidth = round >= 6 ? 1000 : 1005;
            p.teamHeight = 200;
            p.teamLeft = round == 1 ? (right ? 15 : 225) : 30;
            p.hasSeed = round <= 6;
            if (p.hasSeed) {
                p.seedLeft = right ? 1050 : 30;
                p.seedWidth = round == 1 ? 255 : 180;
                p.seedHeight = round == 1 ? 225 : 195;
                p.seedVisible = round == 1;
            }
            p.visible = round <= 6;
        }
    }

    champion = BoardControl{QRect(4365, 3960, 1245, 225), "Champion", true, kCaptionBack, true};
    tieBreaker = BoardControl{QRect(5040, 5640, 495, 285), "0", true, kWindowBackground, false};
    tieBreak1 = BoardControl{QRect(4080, 5700, 1005, 225), "Tie Breaker:", true, kCaptionBack, false};
    tieBreak2 = BoardControl{QRect(4320, 6000, 1785, 225), "(Total Points in", true, kCaptionBack, false};
    tieBreak3 = BoardControl{QRect(4380, 6225, 1785, 225), "Final Game)", true, kCaptionBack, false};
    updateButton = BoardControl{QRect(4542, 2160, 800, 615), "Update...", false, kButtonFace, true};
    banner = BoardControl{QRect(3960, 120, 660, 615), QString(), true, QColor(), false};
}

void BracketBoard::InitBracketLabels() {
    fontFamily = "Arial";
    fontPointSize = 8;
    for (int round = 1; round <= kBoardRoundCount; ++round) {
        auto& panels = rounds_[round - 1];
        // At least 1, so the champion round's single panel does not divide by zero. The right half
        // reuses the left half's tops by index modulo half.
        const int half = std::max(1, static_cast<int>(panels.size()) / 2);
        for (auto& p : panels) {
            const int leftIndex = round == 7 ? 0 : p.index % half;
            // Both round-6 panels share one top.
            p.rect.moveTop(TopOf(round, round == 6 ? 0 : leftIndex));
        }
    }
    BoardPanel& champ = Panel(7, 0);
    champ.visible = true;
    // The champion is made visible here; the constructor leaves round 7 hidden.
    champ.rect.moveTopLeft(QPoint(4440, 3720));
}

void BracketBoard::SetupGrid(int size) {
    // Sizes not listed leave the current layout unchanged.
    switch (size) {
        case 64: SetLayout64(); break;
        case 32: SetLayout32(); break;
        case 16: SetLayout16(); break;
        case 8: SetLayout8(); break;
        case 4: SetLayout4(); break;
        case 2: SetLayout2(); break;
        default: break;
    }
}

// The remaps read the game results, which the layouts do not have; the grid display runs them
// with the pool's results right after every layout (MovePairingsToScreen).
void BracketBoard::SetLayout64() {
    // Arguments: visibility of rounds 1 to 5, widths of rounds 2 to 6, right-half lefts of rounds
    // 2 to 5, and the left of the second round-6 panel. A round given kWide has its right-half
    // left 245 less, e.g. 7455 rather than 7700 for round 2.
    ApplyLayout(true, true, true, true, true, kNarrow, kNarrow, kNarrow, kNarrow, kNarrow, 7700, 7080, 6120, 5520, 5042);
    layoutSize_ = 64;
}
void BracketBoard::SetLayout32() {
    ApplyLayout(false, true, true, true, true, kWide, kNarrow, kNarrow, kNarrow, kNarrow, 7455, 7080, 6120, 5520, 5042);
    layoutSize_ = 32;
}
void BracketBoard::SetLayout16() {
    ApplyLayout(false, false, true, true, true, kNarrow, kWide, kNarrow, kNarrow, kNarrow, 7700, 6835, 6120, 5520, 5042);
    layoutSize_ = 16;
}
void BracketBoard::SetLayout8() {
    ApplyLayout(false, false, false, true, true, kNarrow, kNarrow, kWide, kNarrow, kNarrow, 7700, 7080, 5875, 5520, 5042);
    layoutSize_ = 8;
}
void BracketBoard::SetLayout4() {
    ApplyLayout(false, false, false, false, true, kNarrow, kNarrow, kNarrow, kWide, kNarrow, 7700, 7080, 6120, 5275, 5042);
    layoutSize_ = 4;
}
void BracketBoard::SetLayout2() {
    ApplyLayout(false, false, false, false, false, kNarrow, kNarrow, kNarrow, kNarrow, kWide, 7700, 7080, 6120, 5520,
                5042);
    layoutSize_ = 2;
}

void BracketBoard::ApplyLayout(bool visible1, bool visible2, bool visible3, bool visible4, bool visible5, int width2,
                               int width3, int width4, int width5, int width6, int right2, int right3, int right4,
                               int right5, int left6) {
    // Index 0 is unused, so the arrays are indexed by round.
    const bool visible[6] = {false, visible1, visible2, visible3, visible4, visible5};
    const int width[7] = {0, 0, width2, width3, width4, width5, width6};
    const int right[6] = {0, 0, right2, right3, right4, right5};

    for (auto& p : rounds_[0]) {
        p.teamColour = kLabelBlack;
        p.seedColour = kLabelBlack;
        p.visible = visible1;
        p.rect.moveLeft(p.index < 32 ? 30 : 8760);
    }
    for (int round = 2; round <= 5; ++round) {
        for (auto& p : rounds_[round - 1]) {
            p.teamColour = kLabelBlack;
            p.visible = visible[round];
            p.rect.setWidth(width[round]);
            // Only a wide round shows its seed label. Its left-half team label moves to 245 to
            // make room for the seed.
            p.seedVisible = width[round] != kNarrow;
            if (!p.RightHalf()) {
                p.teamLeft = width[round] == kNarrow ? 30 : 245;
                p.rect.moveLeft(kLeftHalfLeft[round]);
            } else {
                p.teamLeft = 30;
                p.rect.moveLeft(right[round]);
            }
        }
    }
    for (auto& p : rounds_[5]) {
        p.teamColour = kLabelBlack;
        p.visible = true;
        p.rect.setWidth(width6);
        p.seedVisible = width6 != kNarrow;
        // The second finalist uses left6. When round 6 is wide (2-team pool), the first finalist
        // moves left to 3600 and shifts its team label for the seed.
        if (p.index == 1) {
            p.teamLeft = 30;
            p.rect.moveLeft(left6);
        } else if (width6 == kNarrow) {
            p.teamLeft = 30;
            p.rect.moveLeft(3837);
        } else {
            p.rect.moveLeft(3600);
            p.teamLeft = 245;
        }
    }
}

void BracketBoard::SetSeedFromGame(BoardPanel& panel, int game, int region, const GridCodes& gameResults) {
    const int code = gameResults[game - 1];
    // An undecided or damaged code names no team: the label stays empty rather than reading a
    // seed label outside the 64 round-1 ones.
    if (code < 0 || code > 15) {
        panel.seedText.clear();
        return;
    }
    panel.seedText = Panel(1, 16 * (region - 1) + code).seedText;
}

void BracketBoard::RemapSeeds(int round, int firstGame, int labelsPerRegion,
                              const GridCodes& gameResults) {
    for (auto& p : rounds_[round - 1]) {
        // Regions are 1-based: with 8 labels per region, round-2 label 9 is game 10 in region 2.
        SetSeedFromGame(p, firstGame + p.index, p.index / labelsPerRegion + 1, gameResults);
    }
}

void BracketBoard::Remap32TeamLabels(const GridCodes& gameResults) {
    RemapSeeds(2, 1, 8, gameResults);
}
void BracketBoard::Remap16TeamLabels(const GridCodes& gameResults) {
    RemapSeeds(3, 33, 4, gameResults);
}
void BracketBoard::Remap8TeamLabels(const GridCodes& gameResults) {
    RemapSeeds(4, 49, 2, gameResults);
}
void BracketBoard::Remap4TeamLabels(const GridCodes& gameResults) {
    RemapSeeds(5, 57, 1, gameResults);
}
void BracketBoard::Remap2TeamLabels(const GridCodes& gameResults) {
    // The two finalists take their seeds from games 57 and 59, the first games of regions 1 and 3.
    SetSeedFromGame(Panel(6, 0), 57, 1, gameResults);
    SetSeedFromGame(Panel(6, 1), 59, 3, gameResults);
}

bool BracketBoard::HasPanel(int round, int index) const {
    return round >= 1 && round <= kBoardRoundCount && index >= 0 && index < PanelsInRound(round);
}

BoardPanel& BracketBoard::Panel(int round, int index) {
    // Asking for a panel the board lacks throws std::out_of_range; HasPanel checks first.
    if (!HasPanel(round, index)) throw std::out_of_range("board panel");
    return rounds_[round - 1][index];
}

const BoardPanel& BracketBoard::Panel(int round, int index) const {
    if (!HasPanel(round, index)) throw std::out_of_range("board panel");
    return rounds_[round - 1][index];
}

std::optional<BoardHit> BracketBoard::HitTest(QPoint twips) const {
    // Rounds are searched in order and the first visible panel containing the point answers. A
    // point inside a panel but outside both labels hits the panel itself.
    for (const auto& panels : rounds_) {
        for (const auto& p : panels) {
            if (!p.visible || !p.rect.contains(twips)) continue;
            // Labels are clipped to their panel. Where the round-1 seed label overlaps the team
            // label the team label wins: it is the one that takes clicks and drags.
            if (p.TeamRect().intersected(p.rect).contains(twips)) {
                return BoardHit{BoardHit::Kind::TeamLabel, p.round, p.index};
            }
            if (p.hasSeed && p.seedVisible && p.SeedRect().intersected(p.rect).contains(twips)) {
                return BoardHit{BoardHit::Kind::SeedLabel, p.round, p.index};
            }
            return BoardHit{BoardHit::Kind::Panel, p.round, p.index};
        }
    }
    return std::nullopt;
}

}  // namespace kv
