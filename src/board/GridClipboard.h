#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace kv {

struct AppContext;
class Board;

// Cut/Clear, Copy and Paste of whole grids from the player tree: the results, the default picks
// or one player's picks (the grid that `CurrentGrid` and `SelectedPlayer` name). The copy is
// kept here, never on the system clipboard; the board's `PasteBufferFull` says whether it may be
// pasted, and whoever lays the board out for a pool size or accepts new pairings clears it, so a
// copy never reaches another pool or pool size.
class GridClipboard {
public:
    GridClipboard(Board& board, AppContext& ctx);

    // The 63 winner codes in game order and the tie-breaker, and the name of the copied grid:
    // "Results", "Default Picks" or the copied player's PlayerID.
    std::array<int16_t, 64> PasteBuffer{};
    QString PasteSourceName;

    // Copies the grid shown, also a locked one (scores are not copied). False when the grid
    // shown is none of the three.
    bool CopyGrid();

    // Copies the grid shown, then empties it: the pool's first round is decided by its byes alone,
    // every later game of the pool becomes undecided, the tie-breaker 0 and, on the results, both
    // scores of every game of the pool blank. Games the pool size leaves out keep their values.
    // A locked grid is refused with its message (the copy stays). Redraws the board and marks the
    // pool changed; true when the grid was cleared.
    bool CutClearGrid();

    // Writes the 64 copied values into the grid shown (on the results both scores of all 63 games
    // are emptied), redraws the board and marks the pool changed. A locked grid is refused with
    // its message. True when the grid was written.
    bool PasteGrid();

    // The tree's Paste item: "Paste (<name of the copied grid>)" while a copy may be pasted,
    // else "Paste".
    QString PasteMenuCaption() const;

    // The messages of a locked grid; "" for a grid without a lock.
    static QString ClearLockMessage(const QString& grid);
    static QString PasteLockMessage(const QString& grid);

private:
    Board& board_;
    AppContext& ctx_;
};

}  // namespace kv
