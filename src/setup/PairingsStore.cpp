/*
 * Applies the Pairings window's Ok to the pool. The BYE check may end the store at once; after
 * that, every edit is built on a copy of the pool, so a refusal leaves the pool as it was.
 * ChangedLockedGrid compares that copy with the pool for the grids the setup locks, and this
 * happens only after the BYE games were advanced. The paste buffer is cleared only when something
 * was typed, and the board is redrawn once the store is certain.
 */
#include "setup/PairingsStore.h"

#include "core/AppContext.h"
#include "core/Byes.h"
#include "setup/ByeSlots.h"

namespace kv {

namespace {

// The first locked grid that `next` changes against `pool`, as the message names it.
struct LockedGrid {
    const char* grid;
    const char* lock;
};

// The locks are checked in a fixed order (results, default picks, players' picks), and only the
// first locked grid that changed is named. A grid whose lock is off may change freely.
std::optional<LockedGrid> ChangedLockedGrid(const Pool& pool, const Pool& next) {
    const SetupRecord& s = pool.Setup;
    if (s.LockResults.IsY() && next.Pairings.GameResults != pool.Pairings.GameResults)
        return LockedGrid{"game results", "Lock Results"};
    if (s.LockDefaultPicks.IsY() && next.Setup.DefaultPicks != s.DefaultPicks)
        return LockedGrid{"default picks", "Lock Default Picks"};
    if (s.LockPlayers.IsY() && !(next.Players.Picks == pool.Players.Picks))
        return LockedGrid{"players' picks", "Lock Players"};
    return std::nullopt;
}

}  // namespace

PairingsOkResult StorePairings(AppContext& ctx, const PairingsOkState& state, const PairingsBoardHooks& hooks) {
    const ByeValidation check = ValidateByeGames(ctx, state.copy.TeamNames(), state.byesMayChange);
    if (check.result == ByeCheck::LeaveWithoutStore) return PairingsOkResult::LeaveWithoutStore;
    if (check.result == ByeCheck::StayOpen) return PairingsOkResult::StayOpen;

    // The edits are made on a full copy, so each StayOpen return below leaves ctx.pool untouched.
    Pool next = ctx.pool;
    SetupRecord& setup = next.Setup;
    // The copy takes any new number of teams from the BYE check before MatchTeamCountToPlayIn
    // reads it below.
    if (check.newTourneySize) setup.TourneySize = static_cast<int16_t>(*check.newTourneySize);
    state.copy.ToPairings(next.Pairings);
    if (state.byesMayChange) {
        // Advancing the BYE games can change the results, the default picks or the players' picks,
        // so the lock check has to follow it.
        AdvanceByes(next, 1, 0);
        if (const auto locked = ChangedLockedGrid(ctx.pool, next)) {
            ctx.iface.ShowMessage(QStringLiteral("The BYE games as entered would change the %1, but %2 is on.")
                                      .arg(QLatin1String(locked->grid), QLatin1String(locked->lock)) +
                                  "\n\n" +
                                  QStringLiteral("Turn %1 off on the Tournament menu first, or cancel out of the "
                                                 "Pairings window without saving your changes.")
                                      .arg(QLatin1String(locked->lock)));
            return PairingsOkResult::StayOpen;
        }
    }
    setup.UseTeamRecords.SetFlag(state.useTeamRecords);
    setup.IncludeTies.SetFlag(state.useTies);
    setup.SelectTeamsFromList.SetFlag(state.useTeamList);
    // The play-in game is stored after the pairings so that its winner overwrites the region's
    // second slot. The team count is then matched to the region just stored.
    StorePlayInGame(next, state.playInRegion, state.playInWinner, state.team64, state.team65);
    MatchTeamCountToPlayIn(setup);

    // Beside the edits, a new number of teams or a grid that advancing the BYE games changed is a
    // change that must be saved, also when nothing was typed.
    const bool gridsOrSizeChanged = setup.TourneySize != ctx.pool.Setup.TourneySize ||
                                    next.Pairings.GameResults != ctx.pool.Pairings.GameResults ||
                                    setup.DefaultPicks != ctx.pool.Setup.DefaultPicks ||
                                    !(next.Players.Picks == ctx.pool.Players.Picks);
    if (ctx.PairingsEdited && hooks.clearPasteBuffer) hooks.clearPasteBuffer();
    // This line only sets PoolChanged and never clears it, so an earlier unsaved change survives a
    // store with no edits.
    const bool markChanged = ctx.PairingsEdited || gridsOrSizeChanged;
    // Only setup, pairings and picks are copied back; every other part of next is dropped.
    ctx.pool.Setup = next.Setup;
    ctx.pool.Pairings = next.Pairings;
    ctx.pool.Players.Picks = next.Players.Picks;
    if (markChanged) ctx.pool.PoolChanged = true;
    ctx.PairingsEdited = false;
    if (hooks.movePairingsToScreen) hooks.movePairingsToScreen();
    return PairingsOkResult::Stored;
}

}  // namespace kv
