#pragma once

#include <QString>
#include <optional>

#include "core/AppContext.h"

namespace kv {

// What the player dialog edits, as its boxes hold it.
struct PlayerForm {
    QString PlayerID;
    QString PlayerInfo1, PlayerInfo2, PlayerInfo3;
    bool PlayerInfo4 = false, PlayerInfo5 = false, RouteMail = false;
    QString StandardAdjust = "0", SeedAdjust = "0", UnderdogAdjust = "0";
};

// The box a refused OK puts the focus back into.
enum class PlayerField { None, PlayerID, StandardAdjust, SeedAdjust, UnderdogAdjust };

// Captions of the dialog's labels for the pool: LAB_PlayerID, LAB_PlayerInfo1 to 3 end with ":",
// the two check boxes have none; every "&" shows literally.
struct PlayerCaptions {
    QString PlayerID, Info1, Info2, Info3, Info4, Info5, RouteUsing;
};
PlayerCaptions SetPlayerInfoLabels(const SetupRecord& setup);
QString RouteUsingText(int routeUsing);

// The dialog's starting values: an update shows row's values, an add the pool's defaults.
PlayerForm LoadPlayerForm(const Pool& pool, bool addMode, int row);

// The duplicate-ID check of the dialog. In update mode the player's own ID (any case, blanks
// around it) passes. A clash shows the message, whose box beeps; the result is false.
bool CheckPlayerID(AppContext& ctx, const QString& newId, bool updateMode, const QString& openingId);

// Reads an adjustment box: numeric, at most 9999, rounded to the nearest integer with halves to
// even. On refusal, message gets the text to show.
std::optional<int32_t> ParsePointAdjustment(const QString& text, const QString& kind, QString* message);

// The message shown when the player lock refuses an action ("add", "update", "delete", "rename").
QString PlayersLockedMessage(const QString& action);
// True (after showing the message) when the pool's players are locked.
bool RefuseWhenPlayersLocked(AppContext& ctx, const QString& action);

struct PlayerOkResult {
    bool Stored = false;
    PlayerField Focus = PlayerField::None;  // where a refusal puts the focus
    int Row = 0;                            // the row written
    bool Added = false;
};

// OK of the player dialog: checks in the dialog's order (duplicate ID when there are players,
// then the three adjustments), then stores into row (update) or a new last row (add, with the
// pool's default picks and no carry-overs). Each refusal has been shown and stores nothing.
// changed says whether the user edited anything; it decides PoolChanged.
PlayerOkResult AcceptPlayerForm(AppContext& ctx, bool addMode, int row, const PlayerForm& form,
                                const QString& openingId, bool changed);

// Removes row n, moving the later rows up.
void DeletePlayer(PlayerTable& players, int n);

// Text of the delete confirmation and of the autosave and mail messages.
QString DeletePlayerQuestion(const QString& name);
extern const char* const kAutosaveAdvice;
extern const char* const kAutosaveUntitled;
extern const char* const kNoRoutingMessage;

// The trimmed e-mail address of a row by the pool's RouteUsing; "" when none is set.
QString PlayerMailAddress(const Pool& pool, int row);

// Whether New Player should autosave now: autosave on and enough players added since the save.
bool AutosaveDue(const ProgramSettings& settings, int playersAddedSinceSave);

}  // namespace kv
