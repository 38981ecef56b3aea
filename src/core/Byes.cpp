/*
 * Decides first-round games of pools of 64, 32, 16 or 8 teams from the team names alone.
 * AdvanceByes walks each first-round pairing, checks both slots for a "BYE" and hands the winner
 * code of that game to SetGameWinner.
 */
#include "core/Byes.h"

#include "core/BracketLookups.h"
#include "core/Pool.h"

namespace kv {

namespace {

// Trailing blanks aside and in any case.
bool IsBye(const FixedText<20>& name) {
    return name.Trimmed().toUpper() == "BYE" && !name.Text().startsWith(' ');
}

int FirstGame(int poolSize) {
    switch (poolSize) {
        case 64:
            return 1;
        case 32:
            return 33;
        case 16:
            return 49;
        case 8:
            return 57;
        default:
            return 0;
    }
}

}  // namespace

void AdvanceByes(Pool& pool, int target, int player) {
    const int size = pool.Setup.PoolSize;
    const int first = FirstGame(size);
    if (first == 0) return;
    const int s = 64 / size;
    const auto& names = pool.Pairings.TeamNames;
    for (int j = 0; j < size / 2; ++j) {
        const int slot1 = 1 + 2 * s * j;
        const int slot2 = slot1 + s;
        int code = 16;
        // A winner code is the winning slot's zero-based position in its 16-slot region. For
        // example, in a pool of 32 with j = 3, the slots are 13 and 15, and a bye in 13 gives code
        // (12 + 2) % 16 = 14. Code 16 leaves the game undecided.
        if (IsBye(names[slot1 - 1]))
            code = (2 * s * j + s) % 16;
        else if (IsBye(names[slot2 - 1]))
            code = (2 * s * j) % 16;
        SetGameWinner(pool, target, player, first + j, code);
    }
}

}  // namespace kv
