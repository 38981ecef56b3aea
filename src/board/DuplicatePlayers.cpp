/*
 * Decides and stores what happens to the player record held in the pool's LoadedPlayer when its ID
 * may already be on file. CheckDuplicatePlayer looks the ID up in a PlayerIdIndex and applies the
 * pool's setting for found or not-found IDs, asking through a caller-supplied dialog when that
 * setting is neither skip nor update/add. StoreDecidedPlayer then acts on the decision, writing
 * through StoreLoadedPlayer into the existing row or a newly added one, and keeps the index
 * current. Callers run the check and then the store for the same LoadedPlayer.
 */
#include "board/DuplicatePlayers.h"

namespace kv {

DuplicateDecision CheckDuplicatePlayer(AppContext& ctx, const PlayerIdIndex& index, const QString& /*context*/,
                                       const DuplicateDialog& dialog) {
    Pool& pool = ctx.pool;
    SetupRecord& setup = pool.Setup;
    // Each pass decides for the ID now in LoadedPlayer; a pass repeats only when the dialog
    // supplies a new ID.
    for (;;) {
        DuplicateDecision decision;
        const QString incoming = RightTrimmed(pool.Players.LoadedPlayer.PlayerID.Text());
        const bool found = index.Contains(incoming);
        // Any setting other than AlwaysSkip or AlwaysUpdateOrAdd, such as AlwaysWarn, falls
        // through to the dialog.
        const int action = found ? setup.DuplicatePlayerAction : setup.NoDuplicatePlayerAction;
        // Only called when the ID was found, so FindPlayer has a row to return.
        auto update = [&] {
            decision.UpdateExistingPlayer = true;
            decision.ExistingPlayerIndex = index.FindPlayer(incoming);
            return decision;
        };
        if (action == AlwaysSkip) {
            decision.SkipLoadedPlayer = true;
            return decision;
        }
        // A not-found ID returns the default decision (neither skip nor update), which
        // StoreDecidedPlayer stores as a new player.
        if (action == AlwaysUpdateOrAdd) return found ? update() : decision;

        // Ask until the answer is an add/update, a confirmed skip or a new ID.
        for (;;) {
            ctx.ui.Beep();
            // The caller's pointer is saved so the dialog shows the default pointer, and the
            // caller's pointer comes back afterwards.
            const int pointer = ctx.iface.MousePointer();
            ctx.iface.SetMousePointer(PointerDefault);
            const DuplicateAnswer answer = dialog(found, incoming, found ? setup.DuplicatePlayerAction
                                                                         : setup.NoDuplicatePlayerAction);
            ctx.iface.SetMousePointer(pointer);
            // Any answer except Closed stores the combo's choice into whichever setting applied.
            // For example, picking AlwaysSkip makes later players in the same run skip without
            // asking. A changed setting marks the pool changed.
            if (answer.kind != DuplicateAnswer::Closed && answer.actionSetting >= 0) {
                int16_t& setting = found ? setup.DuplicatePlayerAction : setup.NoDuplicatePlayerAction;
                if (setting != answer.actionSetting) {
                    setting = static_cast<int16_t>(answer.actionSetting);
                    pool.PoolChanged = true;
                }
            }
            if (answer.kind == DuplicateAnswer::AddUpdate) return found ? update() : decision;
            // Skip, Closed, and TryAgain with a blank box all leave newId empty and lead to the
            // skip confirmation.
            const QString newId = answer.kind == DuplicateAnswer::TryAgain ? answer.newPlayerId.trimmed() : QString();
            if (newId.isEmpty()) {
                const int sure = ctx.iface.Ask("Are you sure you want to skip " + incoming + "?", BoxButtons::YesNo,
                                               BoxIcon::Question, ctx.iface.MessageTitle());
                if (sure == MsgYes) {
                    decision.SkipLoadedPlayer = true;
                    return decision;
                }
                // Answering No shows the Duplicate dialog again for the same ID.
                continue;
            }
            ctx.iface.SetMousePointer(PointerHourglass);
            // The new ID is stored right-trimmed, and the outer loop looks it up afresh, so it may
            // switch between found and not-found mode.
            pool.Players.LoadedPlayer.PlayerID.Set(RightTrimmed(answer.newPlayerId));
            break;  // decide again for the new ID
        }
    }
}

// PlayerRow must already point at the target row. ID, RouteMail and Picks are always overwritten.
void StoreLoadedPlayer(PlayerTable& players, bool updateExistingPlayer) {
    const PlayerRecord& in = players.LoadedPlayer;
    const int row = players.PlayerRow;
    players.PlayerID[row] = in.PlayerID;
    players.RouteMail[row] = in.RouteMail;
    auto info = [&](auto& column, const auto& value) {
        if (!updateExistingPlayer || !value.IsBlank()) column[row] = value;
    };
    info(players.PlayerInfo1, in.PlayerInfo1);
    info(players.PlayerInfo2, in.PlayerInfo2);
    info(players.PlayerInfo3, in.PlayerInfo3);
    info(players.PlayerInfo4, in.PlayerInfo4);
    info(players.PlayerInfo5, in.PlayerInfo5);
    players.Picks[row] = in.Picks;
    // CarriedCorrectPicks is zeroed for a new row as well.
    if (!updateExistingPlayer) {
        players.PointAdjustments[row] = {};
        players.CarriedPoints[row] = {};
        players.CarriedCorrectPicks[row] = {};
    }
}

int StoreDecidedPlayer(Pool& pool, PlayerIdIndex& index, const DuplicateDecision& decision) {
    if (decision.SkipLoadedPlayer) return 0;
    PlayerTable& players = pool.Players;
    // An update whose index lies outside 1..PlayerCount is stored as a new player instead.
    if (decision.UpdateExistingPlayer && decision.ExistingPlayerIndex >= 1 &&
        decision.ExistingPlayerIndex <= players.PlayerCount) {
        players.PlayerRow = decision.ExistingPlayerIndex;
        StoreLoadedPlayer(players, true);
    } else {
        // When no row can be added, 0 is returned and the pool is not marked changed.
        if (!players.AddPlayerRow()) return 0;
        players.PlayerRow = players.PlayerCount;
        StoreLoadedPlayer(players, false);
        // Indexing the new ID makes a later record with the same ID in the same run count as
        // found.
        index.Add(players.PlayerID[players.PlayerRow].Text(), players.PlayerRow);
    }
    pool.PoolChanged = true;
    return players.PlayerRow;
}

QString DuplicateDialogCaption(bool found) { return found ? "Duplicate Found" : "Duplicate Not Found"; }

// In found mode, the message suggests the incoming ID with " (2)" appended, e.g. "SMITH (2)".
QString DuplicateDialogMessage(bool found, const QString& idCaption, const QString& incomingId) {
    const QString c = idCaption.trimmed();
    const QString id = RightTrimmed(incomingId);
    if (!found) {
        return "There is not a player on file with the " + c + " of: \n\n" + id + "\n\nPlease enter a different " + c +
               " to try and match with and then select Try Again.  You may also select Skip to skip this player "
               "entirely or Add New to add a brand new player.";
    }
    return "There is already a player on file with the " + c + " of: \n\n" + id + "\n\nPlease enter a different " + c +
           " such as: \n\n" + id + " (2)\n\nand select Try Again.  You may also select Skip to skip this player "
           "entirely or Update to update the existing player.";
}

}  // namespace kv
