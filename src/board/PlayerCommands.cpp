/*
 * Supports the player dialog and the player commands: captions from the pool setup, starting
 * values from a row or from the defaults, checking and storing on OK, deletion, the mail address
 * and the autosave test. OK goes through AcceptPlayerForm, which tests in turn the lock, the row,
 * a duplicate ID, a blank ID and the three adjustments. Each test returns before anything is
 * written, so a refusal leaves the pool unchanged. Rows run from 1 to PlayerCount, and every
 * message is shown through ctx.iface.
 */
#include "board/PlayerCommands.h"

#include <cmath>
#include <limits>

#include "board/PlayerIdIndex.h"

namespace kv {

const char* const kAutosaveAdvice =
    "Before adding your first player you may want to set AUTOSAVE on.\n\nThis feature will allow you to specify a "
    "number of players that you want to add and then have the system AUTOSAVE them.  If you are going to be entering "
    "alot of players we recommend you turn this feature on.\n\nYou can set this option from the Tools tab of the "
    "Preferences window.";
const char* const kAutosaveUntitled =
    "Based on your settings, it is now time to AUTOSAVE your pool.  Since you have not saved your file before, you "
    "must now provide a file name where you would like to save your pool.";
const char* const kNoRoutingMessage =
    "You have not selected which player field to use as an E-mail address.\n\nPlease go to the Tournament Options "
    "and select which player field to use as the E-mail address.";

// The same values 0 to 3 choose the field in PlayerMailAddress; any other value means no routing.
QString RouteUsingText(int routeUsing) {
    switch (routeUsing) {
        case 0: return "(Route Using:  PlayerID)";
        case 1: return "(Route Using:  PlayerInfo1)";
        case 2: return "(Route Using:  PlayerInfo2)";
        case 3: return "(Route Using:  PlayerInfo3)";
        default: return "(Route Using:  No Routing)";
    }
}

PlayerCaptions SetPlayerInfoLabels(const SetupRecord& setup) {
    PlayerCaptions c;
    // Only the ID and the three text fields get a trailing colon, since Info4 and Info5 caption
    // check boxes.
    c.PlayerID = EscapeAmpersands(setup.PlayerIDCaption.Trimmed()) + ":";
    c.Info1 = EscapeAmpersands(setup.PlayerInfoCaptions[0].Trimmed()) + ":";
    c.Info2 = EscapeAmpersands(setup.PlayerInfoCaptions[1].Trimmed()) + ":";
    c.Info3 = EscapeAmpersands(setup.PlayerInfoCaptions[2].Trimmed()) + ":";
    c.Info4 = EscapeAmpersands(setup.PlayerInfoCaptions[3].Trimmed());
    c.Info5 = EscapeAmpersands(setup.PlayerInfoCaptions[4].Trimmed());
    c.RouteUsing = RouteUsingText(setup.RouteUsing);
    return c;
}

PlayerForm LoadPlayerForm(const Pool& pool, bool addMode, int row) {
    PlayerForm f;
    // In add mode only the three check boxes take pool defaults; the text boxes keep PlayerForm's
    // defaults, which are empty and "0" for the adjustments. Update mode does not check row, so
    // the caller must pass 1 to PlayerCount.
    if (addMode) {
        f.RouteMail = pool.Setup.RouteMailDefault == 1;
        f.PlayerInfo4 = pool.Setup.PlayerInfo4Default == 1;
        f.PlayerInfo5 = pool.Setup.PlayerInfo5Default == 1;
        return f;
    }
    const PlayerTable& p = pool.Players;
    f.PlayerID = RightTrimmed(p.PlayerID[row].Text());
    f.PlayerInfo1 = RightTrimmed(p.PlayerInfo1[row].Text());
    f.PlayerInfo2 = RightTrimmed(p.PlayerInfo2[row].Text());
    f.PlayerInfo3 = RightTrimmed(p.PlayerInfo3[row].Text());
    f.RouteMail = p.RouteMail[row].IsY();
    f.PlayerInfo4 = p.PlayerInfo4[row].IsY();
    f.PlayerInfo5 = p.PlayerInfo5[row].IsY();
    f.StandardAdjust = QString::number(p.PointAdjustments[row][0]);
    f.SeedAdjust = QString::number(p.PointAdjustments[row][1]);
    f.UnderdogAdjust = QString::number(p.PointAdjustments[row][2]);
    return f;
}

bool CheckPlayerID(AppContext& ctx, const QString& newId, bool updateMode, const QString& openingId) {
    const QString key = PlayerIdKey(newId);
    // In update mode, keeping the ID the dialog opened with (in any case, with blanks around it)
    // passes without a scan, so the player's own row is never reported as a clash.
    if (updateMode && key == PlayerIdKey(openingId)) return true;
    const PlayerTable& players = ctx.pool.Players;
    // A linear scan over every row by PlayerIdKey, so case and surrounding blanks do not make two
    // IDs differ.
    for (int row = 1; row <= players.PlayerCount; ++row) {
        if (PlayerIdKey(players.PlayerID[row].Text()) == key) {
            ctx.iface.ShowMessage(newId.trimmed() + " is already on file.\nPlease change the " +
                                  ctx.pool.Setup.PlayerIDCaption.Trimmed() + " and try again.");
            return false;
        }
    }
    return true;
}

std::optional<int32_t> ParsePointAdjustment(const QString& text, const QString& kind, QString* message) {
    bool ok = false;
    // The box is read as a double, so decimals are accepted; NaN, infinity and values below the
    // int32 minimum count as non-numeric.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<int32_t>::min()) {
        if (message) *message = kind + " Point adjustment must be numeric.";
        return std::nullopt;
    }
    // Only the upper bound is 9999; negative values down to the int32 minimum pass.
    if (value > 9999) {
        if (message) *message = kind + " Point adjustment must no more than 9999.";
        return std::nullopt;
    }
    // Example: "2.5" gives 2, "3.5" gives 4 and "-1.5" gives -2.
    return static_cast<int32_t>(std::nearbyint(value));  // the default rounding mode: halves to even
}

QString PlayersLockedMessage(const QString& action) {
    return "The Players grid is locked.  To " + action +
           " players, you must unlock the grid first.\n\nYou can do this by going to the Tournament menu and unselect "
           "the Lock Players option.";
}

bool RefuseWhenPlayersLocked(AppContext& ctx, const QString& action) {
    if (!ctx.pool.Setup.LockPlayers.IsY()) return false;
    ctx.iface.ShowMessage(PlayersLockedMessage(action));
    return true;
}

PlayerOkResult AcceptPlayerForm(AppContext& ctx, bool addMode, int row, const PlayerForm& form,
                                const QString& openingId, bool changed) {
    PlayerOkResult result;
    Pool& pool = ctx.pool;
    PlayerTable& players = pool.Players;
    // The lock is tested first, so a locked pool shows only the lock message and sets no focus.
    if (RefuseWhenPlayersLocked(ctx, addMode ? "add" : "update")) return result;
    // An update with an out-of-range row returns with nothing shown and Focus left as None.
    if (!addMode && (row < 1 || row > players.PlayerCount)) return result;

    // With no players the duplicate test is skipped, since there is nothing to clash with;
    // CheckPlayerID has already shown its own message.
    if (players.PlayerCount > 0 && !CheckPlayerID(ctx, form.PlayerID, !addMode, openingId)) {
        result.Focus = PlayerField::PlayerID;
        return result;
    }
    const QString id = RightTrimmed(form.PlayerID);
    // A blank ID is refused without a message; only the focus returns to the ID box.
    if (id.trimmed().isEmpty()) {
        result.Focus = PlayerField::PlayerID;
        return result;
    }

    // All three adjustments are parsed before any write, so a bad third box leaves the row as it
    // was.
    std::array<int32_t, 3> adjust{};
    const struct {
        const QString& text;
        const char* kind;
        PlayerField field;
    } boxes[] = {{form.StandardAdjust, "Standard", PlayerField::StandardAdjust},
                 {form.SeedAdjust, "Seed", PlayerField::SeedAdjust},
                 {form.UnderdogAdjust, "Underdog", PlayerField::UnderdogAdjust}};
    for (int i = 0; i < 3; ++i) {
        QString message;
        const auto value = ParsePointAdjustment(boxes[i].text, boxes[i].kind, &message);
        if (!value) {
            ctx.iface.ShowMessage(message);
            result.Focus = boxes[i].field;
            return result;
        }
        adjust[static_cast<std::size_t>(i)] = *value;
    }

    if (addMode) {
        // AddPlayerRow gives false when the pool is full. Otherwise the new row is the last one,
        // and the count since the last save grows, which AutosaveDue reads.
        if (!players.AddPlayerRow()) {
            ctx.iface.ShowMessage("The pool already holds " + QString::number(kMaxPlayers) +
                                  " players, which is as many as a pool can hold.");
            return result;
        }
        row = players.PlayerCount;
        ctx.files.PlayersAddedSinceSave += 1;
        result.Added = true;
    }
    players.PlayerID[row].Set(id);
    players.PlayerInfo1[row].Set(form.PlayerInfo1);
    players.PlayerInfo2[row].Set(form.PlayerInfo2);
    players.PlayerInfo3[row].Set(form.PlayerInfo3);
    players.RouteMail[row].SetFlag(form.RouteMail);
    players.PlayerInfo4[row].SetFlag(form.PlayerInfo4);
    players.PlayerInfo5[row].SetFlag(form.PlayerInfo5);
    players.PointAdjustments[row] = adjust;
    if (addMode) {
        // Only a new player gets the default picks and zeroed carry-overs; an update keeps the
        // row's picks.
        players.Picks[row] = pool.Setup.DefaultPicks;
        players.CarriedPoints[row] = {};
        players.CarriedCorrectPicks[row] = {};
    }
    // An unedited update leaves PoolChanged as it was but still counts as stored.
    if (changed || addMode) pool.PoolChanged = true;
    result.Stored = true;
    result.Row = row;
    return result;
}

// Each later row moves up by one, then the count drops by one. Example: with 5 players, deleting
// row 2 moves rows 3 to 5 into 2 to 4 and leaves 4 players. Every per-player array, SpareBytes
// included, has to move here, or rows would mix fields of different players.
void DeletePlayer(PlayerTable& players, int n) {
    if (n < 1 || n > players.PlayerCount) return;
    for (; n < players.PlayerCount; ++n) {
        players.PlayerID[n] = players.PlayerID[n + 1];
        players.RouteMail[n] = players.RouteMail[n + 1];
        players.PlayerInfo1[n] = players.PlayerInfo1[n + 1];
        players.PlayerInfo2[n] = players.PlayerInfo2[n + 1];
        players.PlayerInfo3[n] = players.PlayerInfo3[n + 1];
        players.PlayerInfo4[n] = players.PlayerInfo4[n + 1];
        players.PlayerInfo5[n] = players.PlayerInfo5[n + 1];
        players.Picks[n] = players.Picks[n + 1];
        players.PointAdjustments[n] = players.PointAdjustments[n + 1];
        players.CarriedPoints[n] = players.CarriedPoints[n + 1];
        players.CarriedCorrectPicks[n] = players.CarriedCorrectPicks[n + 1];
        players.SpareBytes[n] = players.SpareBytes[n + 1];
    }
    players.PlayerCount -= 1;
    players.ResizePlayerArrays();
}

QString DeletePlayerQuestion(const QString& name) { return "Are you sure you want to delete " + name + "?"; }

QString PlayerMailAddress(const Pool& pool, int row) {
    const PlayerTable& p = pool.Players;
    // A row outside 1 to PlayerCount gives "", the same as no routing.
    if (row < 1 || row > p.PlayerCount) return {};
    switch (pool.Setup.RouteUsing) {
        case 0: return p.PlayerID[row].Trimmed();
        case 1: return p.PlayerInfo1[row].Trimmed();
        case 2: return p.PlayerInfo2[row].Trimmed();
        case 3: return p.PlayerInfo3[row].Trimmed();
        default: return {};
    }
}

bool AutosaveDue(const ProgramSettings& settings, int playersAddedSinceSave) {
    // Autosave is on only when the setting is exactly "Y".
    if (settings.Autosave != "Y") return false;
    bool ok = false;
    const int every = settings.AutosavePlayers.trimmed().toInt(&ok);
    // An unreadable count falls back to 10. Example: "5" makes it due at the fifth player added,
    // "abc" at the tenth, and "0" at once.
    return playersAddedSinceSave >= (ok ? every : 10);
}

}  // namespace kv
