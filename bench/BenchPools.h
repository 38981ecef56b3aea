#pragma once

#include <QString>
#include <cstddef>

#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::bench {

// A 64-team pool half played (teams "Team 1" to "Team 64", results of the first two rounds) and
// `count` players "Player 1" onwards whose picks differ game by game; with tieBreakers, each
// player's tie breaker too.
inline void AddBenchPlayers(Pool& pool, int count, bool tieBreakers) {
    auto& results = pool.Pairings.GameResults;
    for (int slot = 1; slot <= 64; ++slot)
        pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
    for (int g = 1; g <= 32; ++g) results[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>((2 * g - 2) % 16);
    for (int g = 33; g <= 48; ++g) results[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>((4 * (g - 33)) % 16);
    PlayerTable& t = pool.Players;
    for (int p = 1; p <= count; ++p) {
        t.AddPlayerRow();
        t.PlayerID[p].Set(QString("Player %1").arg(p));
        auto picks = results;
        for (int g = 1; g <= kGameCount; ++g)
            if ((g + p) % 3 == 0) picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g >= 61 ? 1 : 1 + (g % 2));
        for (int g = 49; g <= 60; ++g) picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(p % 16);
        for (int g = 61; g <= 63; ++g) picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(p % 2);
        if (tieBreakers) picks[63] = static_cast<int16_t>(100 + p % 50);
        t.Picks[p] = picks;
    }
}

// The baseline loaders' store of the player in LoadedPlayer: the row of the ID found by `found`
// (0: none), else a new row by resizing the table for it.
inline void StoreLoadedPlayerPlainly(PlayerTable& players, int found) {
    if (found) {
        players.PlayerRow = found;
    } else {
        players.PlayerCount += 1;
        players.ResizePlayerArrays();
        players.PlayerRow = players.PlayerCount;
    }
    players.MoveRecordToPlayer();
}

}  // namespace kv::bench
