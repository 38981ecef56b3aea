#pragma once

#include <QString>
#include <functional>

#include "setup/PairingsCopy.h"
#include "setup/PlayIn.h"

namespace kv {

struct AppContext;

// What the Pairings window hands over on Ok, once the shown page is saved into the copy.
struct PairingsOkState {
    PairingsWorkingCopy copy;
    bool byesMayChange = true;
    bool useTeamRecords = true;
    bool useTies = true;
    bool useTeamList = false;  // ticked and shown
    QString playInRegion = QStringLiteral("0");
    int playInWinner = 0;  // 0, 64 or 65
    PlayInTeamTexts team64;
    PlayInTeamTexts team65;
};

// The board's part of storing: the pasted grid goes void, the board is redrawn.
struct PairingsBoardHooks {
    std::function<void()> clearPasteBuffer;
    std::function<void()> movePairingsToScreen;
};

enum class PairingsOkResult {
    Stored,             // the window closes
    StayOpen,           // a message was shown; the window stays for corrections
    LeaveWithoutStore,  // the organiser cancelled in the BYE check: the window closes, nothing stored
};

// The Pairings window's Ok after its duplicate check and page save: the BYE validation, then the
// working copy, the record options and the play-in game into the pool, the BYE games advanced
// (while BYEs may change) and the board redrawn. Nothing is stored when a check fails, nor when
// advancing the BYE games would change a locked grid (the message names the lock). A 64-slot
// pool keeps 65 teams exactly while it has a play-in game. PairingsEdited ends false on Stored.
PairingsOkResult StorePairings(AppContext& ctx, const PairingsOkState& state, const PairingsBoardHooks& hooks);

}  // namespace kv
