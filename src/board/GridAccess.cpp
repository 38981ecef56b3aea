/*
 * Maps the board's CurrentGrid and SelectedPlayer to one 64-entry array of the pool, and reads or
 * writes its entries by 1-based number. The Grid template resolves that array for both a const and
 * a mutable Pool. The public functions check the entry range, the player and the value before
 * touching it.
 */
#include "board/GridAccess.h"

#include <limits>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv {

namespace {

enum class GridKind { Results, Default, Picks };

// Matching is exact; any other text, including "Default", counts as the default picks.
GridKind KindOf(const AppContext& ctx) {
    if (ctx.CurrentGrid == QLatin1String("Results")) return GridKind::Results;
    if (ctx.CurrentGrid == QLatin1String("Picks")) return GridKind::Picks;
    return GridKind::Default;
}

// The player must lie within both PlayerCount and the rows of Picks.
bool PlayerExists(const Pool& pool, int player) {
    return player >= 1 && player <= pool.Players.PlayerCount && player <= pool.Players.Picks.Rows();
}

// P is Pool or const Pool; the return type follows &GameResults, so a const pool yields a const
// pointer.
template <class P>
auto Grid(P& pool, const AppContext& ctx) -> decltype(&pool.Pairings.GameResults) {
    switch (KindOf(ctx)) {
        case GridKind::Results:
            return &pool.Pairings.GameResults;
        case GridKind::Default:
            return &pool.Setup.DefaultPicks;
        case GridKind::Picks:
            if (!PlayerExists(pool, ctx.SelectedPlayer)) return nullptr;
            return &pool.Players.Picks[ctx.SelectedPlayer];
    }
    return nullptr;
}

}  // namespace

bool IsEditableGridShown(const Pool& pool, const AppContext& ctx) {
    const QString& grid = ctx.CurrentGrid;
    // Only the exact text "Default" counts here, although Grid reads DefaultPicks for any unknown
    // grid name too.
    if (grid == QLatin1String("Results") || grid == QLatin1String("Default")) return true;
    return grid == QLatin1String("Picks") && PlayerExists(pool, ctx.SelectedPlayer);
}

bool IsGridLocked(const Pool& pool, const AppContext& ctx) {
    const QString& grid = ctx.CurrentGrid;
    if (grid == QLatin1String("Results")) return pool.Setup.LockResults.IsY();
    if (grid == QLatin1String("Picks")) return pool.Setup.LockPlayers.IsY();
    if (grid == QLatin1String("Default")) return pool.Setup.LockDefaultPicks.IsY();
    // A grid name without a lock is never locked.
    return false;
}

int GridEntry(const Pool& pool, const AppContext& ctx, int entry) {
    if (entry < 1 || entry > kTieBreakerEntry) return -1;
    const auto* grid = Grid(pool, ctx);
    if (grid == nullptr) return -1;
    // Entry 64, the tie-breaker, is index 63.
    return (*grid)[static_cast<size_t>(entry - 1)];
}

bool SetGridEntry(Pool& pool, const AppContext& ctx, int entry, int value) {
    if (entry < 1 || entry > kTieBreakerEntry) return false;
    // Values outside int16_t are refused before the narrowing cast.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return false;
    auto* grid = Grid(pool, ctx);
    if (grid == nullptr) return false;
    (*grid)[static_cast<size_t>(entry - 1)] = static_cast<int16_t>(value);
    return true;
}

}  // namespace kv
