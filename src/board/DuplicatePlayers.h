#pragma once

#include <QString>
#include <functional>

#include "board/PlayerIdIndex.h"
#include "core/AppContext.h"

namespace kv {

// Settings of DuplicatePlayerAction (an ID on file) and NoDuplicatePlayerAction (not on file).
enum DuplicateAction : int16_t { AlwaysWarn = 0, AlwaysSkip = 1, AlwaysUpdateOrAdd = 2 };

// What the Duplicate dialog was answered.
struct DuplicateAnswer {
    enum Kind { AddUpdate, Skip, TryAgain, Closed };
    Kind kind = Closed;
    QString newPlayerId;     // TryAgain: the text of the New Name box without trailing blanks
    int actionSetting = -1;  // the action combo's index, stored by every answer button
};

// Shows the Duplicate dialog for an incoming ID: found says which mode ("Duplicate Found" or
// "Duplicate Not Found"), currentAction the setting the combo starts on.
using DuplicateDialog = std::function<DuplicateAnswer(bool found, const QString& incomingId, int currentAction)>;

// The decision for the player in LoadedPlayer.
struct DuplicateDecision {
    bool SkipLoadedPlayer = false;
    bool UpdateExistingPlayer = false;
    int ExistingPlayerIndex = 0;
};

// Decides whether the player in the pool's LoadedPlayer is skipped, updates the row with the same
// ID, or is added, by the pool's duplicate settings, asking through dialog where a setting says to
// warn. A new ID given in the dialog replaces LoadedPlayer's ID and is decided again. context names
// the caller's road ("Import", "PickLoad", "Network", "WebLoad"); the decision does not depend on it.
DuplicateDecision CheckDuplicatePlayer(AppContext& ctx, const PlayerIdIndex& index, const QString& context,
                                       const DuplicateDialog& dialog);

// Copies LoadedPlayer into row PlayerRow after a decision: an updated player keeps its
// information fields where the incoming ones are blank, and its adjustments and carry-overs; a new
// one gets zeros for those.
void StoreLoadedPlayer(PlayerTable& players, bool updateExistingPlayer);

// The whole road of one loaded player after the duplicate check: nothing when skipped, the
// existing row when updating, else a new row at the end (growing the table as needed). Returns the
// row stored, or 0 when skipped or when the table is full. Marks the pool changed and keeps the
// index current.
int StoreDecidedPlayer(Pool& pool, PlayerIdIndex& index, const DuplicateDecision& decision);

// The texts of the Duplicate dialog for the pool's ID caption.
QString DuplicateDialogCaption(bool found);
QString DuplicateDialogMessage(bool found, const QString& idCaption, const QString& incomingId);

}  // namespace kv
