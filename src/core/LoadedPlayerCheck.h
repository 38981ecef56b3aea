#pragma once

#include "core/PlayerRecord.h"

namespace kv {

struct Pool;

// What is wrong with a player record that came from outside the pool (a remote-picks file, a
// web entry), the first fault found.
enum class LoadedPlayerFault {
    None,
    BlankPlayerID,
    UnprintableText,  // a control character or a byte the code page leaves undefined
    BadFlag,          // PlayerInfo4, PlayerInfo5 or RouteMail other than "Y", "N" or blank
    BadTieBreaker,    // a guess below 0
    BadPick,          // a code that names no team of its game, or one its feeding games do not give
};
struct LoadedPlayerCheck {
    LoadedPlayerFault fault = LoadedPlayerFault::None;
    int game = 0;  // BadPick: the game
    bool Ok() const { return fault == LoadedPlayerFault::None; }
};

// Checks a player record before anything of it is stored. The picks of games the pool does not
// play are first set to the pool's results (they are not the player's to choose); every other
// pick must be undecided or name a team of its game that the player's picks of its feeding games
// bring there. Nothing else of the record changes.
LoadedPlayerCheck CheckLoadedPlayer(const Pool& pool, PlayerRecord& record);

}  // namespace kv
