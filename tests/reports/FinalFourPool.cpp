/*
 * Puts a pool into the state report tests start from. The four regional finals are won and up to
 * two semifinals are decided. Then come players whose picks copy the results except for one team
 * sent through the final.
 */
#include "FinalFourPool.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::test {

void DecideFinalFour(Pool& pool, int semifinals, int players, const QString& prefix) {
    auto& results = pool.Pairings.GameResults;
    for (int slot : {1, 17, 33, 49}) WinThrough(results, slot, 60);
    if (semifinals >= 1) WinThrough(results, 1, kSemifinal1);
    if (semifinals >= 2) WinThrough(results, 33, kSemifinal2);
    for (int p = 1; p <= players; ++p) {
        ASSERT_TRUE(pool.Players.AddPlayerRow());
        pool.Players.PlayerID[pool.Players.PlayerCount].Set(prefix + QString::number(p));
        auto picks = results;
        // p % 4 cycles the slots: players 1, 2 and 3 back slots 17, 33 and 49, and player 4 backs
        // slot 1.
        WinThrough(picks, 1 + 16 * (p % 4), kFinalGame);
        pool.Players.Picks[pool.Players.PlayerCount] = picks;
    }
}

}  // namespace kv::test
