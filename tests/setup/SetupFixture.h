#pragma once

#include <QString>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv::test {

// A context with a new pool of the shipped template 1 (64 slots, 65 teams with the play-in game).
struct SetupFixture {
    FakeUserInterface ui;
    AppContext ctx{ui};
    SetupFixture() {
        ctx.pool.Players.PlayerCapacity = 50;
        NewPool(ctx);
    }
    Pool& pool() { return ctx.pool; }
    QByteArray Image() { return WritePoolImage(ctx.pool); }
    // Adds players whose picks copy the default picks.
    void AddPlayers(int count) {
        PlayerTable& players = ctx.pool.Players;
        players.PlayerCount = count;
        players.ResizePlayerArrays();
        for (int n = 1; n <= count; ++n) {
            players.PlayerID[n].Set(QString("Player %1").arg(n));
            players.Picks[n] = ctx.pool.Setup.DefaultPicks;
        }
    }
    // Names every slot "Team <slot>" (short name "T<slot % 100>").
    void NameAllSlots() {
        for (int k = 0; k < 64; ++k) ctx.pool.Pairings.TeamNames[k].Set(QString("Team %1").arg(k + 1));
    }
};

}  // namespace kv::test
