#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "FakeUserInterface.h"
#include "board/Board.h"
#include "board/PickEntry.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::test {

// A pool of `size` teams laid out as the pool file keeps it: the teams in the compact slots
// ("T01" .. "T64" by slot), every game before the pool's first round decided for its block's
// compact slot in every grid, every later game undecided.
class PickEntryFixture : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;
    Board board{ctx};
    PickEntry entry{board, ctx};

    void SetUp() override { MakePool(64, 2); }

    void MakePool(int size, int players) {
        pool.Setup.PoolSize = static_cast<int16_t>(size);
        pool.Setup.TourneySize = static_cast<int16_t>(size);
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const bool used = IsCompactSlot(size, slot);
            pool.Pairings.TeamNames[static_cast<size_t>(slot - 1)].Set(
                used ? QString("T%1").arg(slot, 2, 10, QChar('0')) : QString());
        }
        FreshGrid(pool.Pairings.GameResults);
        FreshGrid(pool.Setup.DefaultPicks);
        pool.Players.PlayerCount = players;
        pool.Players.ResizePlayerArrays();
        for (int p = 1; p <= players; ++p) {
            pool.Players.PlayerID[p].Set(QString("Player %1").arg(p));
            FreshGrid(pool.Players.Picks[p]);
        }
        board.SetupGrid(size);
        ShowGrid("Results");
    }

    void FreshGrid(std::array<int16_t, 64>& grid) const {
        const int first = PoolFirstGame(pool.Setup.PoolSize);
        for (int game = 1; game <= kGameCount; ++game)
            grid[static_cast<size_t>(game - 1)] =
                static_cast<int16_t>(game < first ? FoldedWinnerCode(game) : UndecidedCode(game));
        grid[63] = 0;
    }

    // Shows a grid on the board as the player tree does; also after a test changed the pool.
    void ShowGrid(const QString& grid, int player = 0) {
        ctx.CurrentGrid = grid;
        ctx.SelectedPlayer = player;
        board.ShowSelectedGrid();
    }

    std::array<int16_t, 64>& Grid(const QString& grid, int player = 0) {
        if (grid == "Results") return pool.Pairings.GameResults;
        if (grid == "Picks") return pool.Players.Picks[player];
        return pool.Setup.DefaultPicks;
    }
    int Value(const QString& grid, int game, int player = 0) {
        return Grid(grid, player)[static_cast<size_t>(game - 1)];
    }
    int Shown(int game) { return Value(ctx.CurrentGrid, game, ctx.SelectedPlayer); }

    // Label texts of a round as the board shows them.
    QStringList Round(int round) const {
        QStringList texts;
        for (int i = 0; i < PickEntry::LabelCount(round); ++i) texts << entry.LabelText(round, i);
        return texts;
    }

    // The label index of round `round` that the team of slot index `slotIndex` passes through.
    static int PathIndex(int slotIndex, int round) { return slotIndex >> (round - 1); }

    // Clicks the team of slot index `slotIndex` from `fromRound` up to and including `toRound`.
    void Advance(int slotIndex, int fromRound, int toRound) {
        for (int r = fromRound; r <= toRound; ++r) entry.Click(r, PathIndex(slotIndex, r));
    }
};

}  // namespace kv::test
