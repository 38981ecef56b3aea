/*
 * Copies, clears and pastes a whole grid through a 64-value buffer held in GridClipboard. The
 * board's PasteBufferFull flag says whether that buffer holds a copy. All three operations reach
 * the grid through GridAccess, so they act on whatever CurrentGrid and SelectedPlayer name.
 * Writing operations check the grid's lock first, then redraw the board and mark the pool changed.
 */
#include "board/GridClipboard.h"

#include "board/Board.h"
#include "board/GridAccess.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Byes.h"
#include "core/Pool.h"

namespace kv {

namespace {

// Names the Tournament menu option that unlocks the grid; empty for any other grid.
QString SecondSentence(const QString& grid) {
    if (grid == QLatin1String("Results"))
        return QStringLiteral("You can do this by going to the Tournament menu and unselect the Lock Results option.");
    if (grid == QLatin1String("Default"))
        return QStringLiteral(
            "You can do this by going to the Tournament menu and unselect the Lock Default Picks option.");
    if (grid == QLatin1String("Picks"))
        return QStringLiteral("You can do this by going to the Tournament menu and unselect the Lock Players option.");
    return {};
}

void ClearScores(Pool& pool, int fromGame) {
    // Both score sides are blanked for games fromGame through kGameCount; earlier games keep their
    // scores.
    for (auto& side : pool.Pairings.GameScores)
        for (int game = fromGame; game <= kGameCount; ++game) side[static_cast<size_t>(game - 1)].Clear();
}

}  // namespace

GridClipboard::GridClipboard(Board& board, AppContext& ctx) : board_(board), ctx_(ctx) {}

QString GridClipboard::ClearLockMessage(const QString& grid) {
    QString first;
    if (grid == QLatin1String("Results"))
        first = "The Results grid is locked.  To clear the results, you must unlock the grid first.";
    else if (grid == QLatin1String("Default"))
        first = "The Default Picks grid is locked.  To clear the Default Picks, you must unlock the grid first.";
    else if (grid == QLatin1String("Picks"))
        first = "The Players grid is locked.  To clear the player picks, you must unlock the grid first.";
    else
        return {};
    return first + "\n\n" + SecondSentence(grid);
}

QString GridClipboard::PasteLockMessage(const QString& grid) {
    QString first;
    if (grid == QLatin1String("Results"))
        first = "The Results grid is locked.  To paste the results, you must unlock the grid first.";
    else if (grid == QLatin1String("Default"))
        first = "The Default Picks grid is locked.  To paste the Default Picks, you must unlock the grid first.";
    else if (grid == QLatin1String("Picks"))
        first = "The Players grid is locked.  To paste the player picks, you must unlock the grid first.";
    else
        return {};
    return first + "\n\n" + SecondSentence(grid);
}

bool GridClipboard::CopyGrid() {
    const Pool& pool = ctx_.pool;
    if (!IsEditableGridShown(pool, ctx_)) return false;
    // IsEditableGridShown has ruled out a missing player, so each GridEntry here returns the
    // stored value.
    for (int entry = 1; entry <= kTieBreakerEntry; ++entry)
        PasteBuffer[static_cast<size_t>(entry - 1)] = static_cast<int16_t>(GridEntry(pool, ctx_, entry));
    if (ctx_.CurrentGrid == QLatin1String("Results"))
        PasteSourceName = QStringLiteral("Results");
    else if (ctx_.CurrentGrid == QLatin1String("Picks"))
        PasteSourceName = pool.Players.PlayerID[ctx_.SelectedPlayer].Text();
    else
        PasteSourceName = QStringLiteral("Default Picks");
    board_.PasteBufferFull = true;
    return true;
}

bool GridClipboard::CutClearGrid() {
    // The copy is made before the lock check, so a refused clear still leaves a pasteable copy.
    if (!CopyGrid()) return false;
    Pool& pool = ctx_.pool;
    if (IsGridLocked(pool, ctx_)) {
        ctx_.iface.ShowMessage(ClearLockMessage(ctx_.CurrentGrid));
        return false;
    }
    const int poolSize = pool.Setup.PoolSize;
    // An invalid pool size returns false with the copy made and nothing cleared.
    if (!IsValidPoolSize(poolSize)) return false;

    const int firstGame = PoolFirstGame(poolSize);
    int laterFrom = firstGame;
    // For pools of 8 or more, AdvanceByes rewrites the first round and clearing starts after it.
    // For example, with 16 teams, laterFrom is firstGame + 8. Smaller pools have every game from
    // firstGame undecided.
    if (poolSize >= 8) {
        // The pool's first round keeps only the games its byes decide.
        if (ctx_.CurrentGrid == QLatin1String("Results"))
            AdvanceByes(pool, kWinnerResults, 0);
        else if (ctx_.CurrentGrid == QLatin1String("Picks"))
            AdvanceByes(pool, kWinnerPlayers, ctx_.SelectedPlayer);
        else
            AdvanceByes(pool, kWinnerDefaultPicks, 0);
        laterFrom = firstGame + poolSize / 2;
    }
    // Games before laterFrom are left as they are; each later game gets its own undecided code.
    for (int game = laterFrom; game <= kGameCount; ++game) SetGridEntry(pool, ctx_, game, UndecidedCode(game));
    SetGridEntry(pool, ctx_, kTieBreakerEntry, 0);
    // Scores are cleared only from the pool's first game, not from game 1.
    if (ctx_.CurrentGrid == QLatin1String("Results")) ClearScores(pool, firstGame);
    board_.ShowSelectedGrid();
    pool.PoolChanged = true;
    return true;
}

bool GridClipboard::PasteGrid() {
    Pool& pool = ctx_.pool;
    if (!IsEditableGridShown(pool, ctx_)) return false;
    if (IsGridLocked(pool, ctx_)) {
        ctx_.iface.ShowMessage(PasteLockMessage(ctx_.CurrentGrid));
        return false;
    }
    // The lock is checked before the buffer, so a locked grid shows its message even with nothing
    // copied.
    if (!board_.PasteBufferFull) return false;
    for (int entry = 1; entry <= kTieBreakerEntry; ++entry)
        SetGridEntry(pool, ctx_, entry, PasteBuffer[static_cast<size_t>(entry - 1)]);
    // A paste empties the scores of all 63 games.
    if (ctx_.CurrentGrid == QLatin1String("Results")) ClearScores(pool, 1);
    board_.ShowSelectedGrid();
    pool.PoolChanged = true;
    return true;
}

QString GridClipboard::PasteMenuCaption() const {
    if (!board_.PasteBufferFull) return QStringLiteral("Paste");
    return "Paste (" + ShownInMenu(RightTrimmed(PasteSourceName)) + ")";
}

}  // namespace kv
