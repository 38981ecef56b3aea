/*
 * Colours each team label of a player's picks board by comparing every pick with the results grid:
 * black for a win, red for a loss, blue while undecided. ColourPlayerPicks walks the regional
 * rounds region by region, then the two semifinals, then the champion. Each status function gets
 * the colour already given to the earlier label the team came through, so with carryForward a team
 * that lost earlier turns later undecided labels red. The semifinal step also sets the finalist
 * flags that the champion step reads.
 */
#include "board/PickColours.h"

#include "board/BoardLayout.h"

namespace kv {

QColor PickStatusColour(PickStatus status) {
    switch (status) {
        case PickStatus::Winner: return kLabelBlack;
        case PickStatus::Loser: return kLabelRed;
        default: return kLabelBlue;
    }
}

// From label i and the team's slot k (0-15) within its region: i / 4, i / 2 or i is the region in
// rounds 3, 4 and 5, and each earlier label covers 2, 4 or 8 slots. Round 3, label 5, slot 6 gives
// 8 * 1 + 3 = 11; round 4, label 3, slot 13 gives 4 + 3 = 7; round 5, label 2, slot 9 gives 4 + 1
// = 5.
int CarriedFromLabel(int round, int index, int pick) {
    switch (round) {
        case 3:
            if (index < 0 || index > 15 || pick < 0 || pick > 15) return -1;
            return 8 * (index / 4) + pick / 2;
        case 4:
            if (index < 0 || index > 7 || pick < 0 || pick > 15) return -1;
            return 4 * (index / 2) + pick / 4;
        case 5:
            if (index < 0 || index > 3 || pick < 0 || pick > 15) return -1;
            return 2 * index + pick / 8;
        case 6:
            if (index < 0 || index > 1 || pick < 0 || pick > 1) return -1;
            // Semifinal i takes regional champions 2i and 2i + 1, so side k of semifinal 1 comes
            // from round-5 label 2 + k.
            return pick + 2 * index;
        case 7:
            if (index != 0 || pick < 0 || pick > 1) return -1;
            return pick;
        default: return -1;
    }
}

PickStatus RegionalPickStatus(int round, int pick, int result, bool carryForward, bool previousRed) {
    PickStatus status = PickStatus::Undecided;
    // A pick equal to the result wins; a result outside 0-15 counts as undecided, so a differing
    // pick loses only once the game is decided.
    if (pick == result) {
        status = PickStatus::Winner;
    } else if (result >= 0 && result < 16) {
        status = PickStatus::Loser;
    }
    // An undecided game still turns red when the label the team came through is red. Round 2 has
    // no such label.
    if (status == PickStatus::Undecided && carryForward && round >= 3 && round <= 5 && pick >= 0 && pick <= 15 &&
        previousRed) {
        status = PickStatus::Loser;
    }
    return status;
}

SemifinalStatus SemifinalPickStatus(int pick, int result, int regionalPickSide0, int regionalResultSide0,
                                    int regionalPickSide1, int regionalResultSide1, bool carryForward,
                                    bool round5LabelRed) {
    SemifinalStatus s;
    // A right side wins only when that side's regional final was also picked right (game 57 or 59
    // for side 0, 58 or 60 for side 1); only then is finalistOk set.
    if (result == 0) {
        if (pick != 0) {
            s.status = PickStatus::Loser;
        } else if (regionalPickSide0 == regionalResultSide0) {
            s.status = PickStatus::Winner;
            s.finalistOk = true;
        } else {
            s.status = PickStatus::Loser;
        }
    } else if (result == 1) {
        if (pick == 1 && regionalPickSide1 == regionalResultSide1) {
            s.status = PickStatus::Winner;
            s.finalistOk = true;
        } else {
            s.status = PickStatus::Loser;
        }
    }
    // Any result other than 0 or 1 leaves the game undecided and open to carry-forward.
    if (s.status == PickStatus::Undecided && carryForward && pick >= 0 && pick <= 1 && round5LabelRed) {
        s.status = PickStatus::Loser;
    }
    return s;
}

PickStatus ChampionPickStatus(int pick, int result, bool finalistOk0, bool finalistOk1, int poolSize, bool carryForward,
                              bool round6LabelRed) {
    if (result == 0 || result == 1) {
        const bool sideOk = result == 0 ? finalistOk0 : finalistOk1;
        // The right side alone is not enough: that side's finalist flag must be set as well,
        // except in a 2-team pool.
        return pick == result && (sideOk || poolSize == 2) ? PickStatus::Winner : PickStatus::Loser;
    }
    if (carryForward && pick >= 0 && pick <= 1 && round6LabelRed) return PickStatus::Loser;
    return PickStatus::Undecided;
}

PickColours ColourPlayerPicks(const GridCodes& picks, const GridCodes& results, int poolSize, bool carryForward) {
    PickColours out;
    // Labels whose pick is skipped below keep this black.
    for (auto& round : out.label) round.fill(kLabelBlack);
    auto pick = [&](int game) { return static_cast<int>(picks[game - 1]); };
    auto result = [&](int game) { return static_cast<int>(results[game - 1]); };
    // Guards the -1 of CarriedFromLabel, so an out-of-range pick never indexes the array.
    auto isRed = [&](int round, int index) { return index >= 0 && out.label[round][index] == kLabelRed; };

    // Region by region: rounds 2 to 5 (games of round 1 to the regional final).
    static constexpr int kFirstGame[6] = {0, 0, 1, 33, 49, 57};
    for (int region = 0; region < 4; ++region) {
        for (int round = 2; round <= 5; ++round) {
            // Labels per region halve each round (8, 4, 2, 1) and stay contiguous: region 2, round
            // 3, j = 1 gives label 9 and game 33 + 9 = 42.
            const int perRegion = 8 >> (round - 2);
            for (int j = 0; j < perRegion; ++j) {
                const int i = region * perRegion + j;
                const int game = kFirstGame[round] + i;
                const int k = pick(game);
                if (k < 0 || k >= 16) continue;
                const int from = round >= 3 ? CarriedFromLabel(round, i, k) : -1;
                const PickStatus status =
                    RegionalPickStatus(round, k, result(game), carryForward, from >= 0 && isRed(round - 1, from));
                out.label[round][i] = PickStatusColour(status);
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int k = pick(61 + i);
        if (k < 0 || k >= 2) continue;
        // Semifinal i is fed by games 57 + 2i and 58 + 2i: 57 and 58 for game 61, 59 and 60 for
        // game 62.
        const int feed0 = 57 + 2 * i;
        const SemifinalStatus s =
            SemifinalPickStatus(k, result(61 + i), pick(feed0), result(feed0), pick(feed0 + 1), result(feed0 + 1),
                                carryForward, isRed(5, CarriedFromLabel(6, i, k)));
        out.finalistOk[i] = s.finalistOk;
        out.label[6][i] = PickStatusColour(s.status);
    }
    // Runs last because it reads the finalist flags and round-6 colours set just above.
    const int champion = pick(63);
    if (champion >= 0 && champion < 2) {
        out.label[7][0] = PickStatusColour(ChampionPickStatus(champion, result(63), out.finalistOk[0],
                                                              out.finalistOk[1], poolSize, carryForward,
                                                              isRed(6, CarriedFromLabel(7, 0, champion))));
    }
    return out;
}

}  // namespace kv
