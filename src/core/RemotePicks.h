#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "core/PlayerRecord.h"
#include "core/RemotePicksHeader.h"

namespace kv {

struct Pool;
struct SetupRecord;

// One remote-picks file read whole: its header and the player it carries.
struct RemotePicks {
    RemotePicksHeader header;
    PlayerRecord record;
};

// The file's bytes as a header and a player record; nothing unless they are exactly the 700
// bytes of a remote-picks file (a shorter file would load a blank player).
std::optional<RemotePicks> ReadRemotePicks(QByteArrayView bytes);

// The first header check a remote-picks file fails against the open pool, in the order both
// loaders make them.
enum class RemotePicksHeaderCheck { Ok, BadSignature, OtherVersion, OtherPoolSize, OtherTourneySize };
RemotePicksHeaderCheck CheckRemotePicksHeader(const RemotePicksHeader& header, const SetupRecord& setup);

// The header's status: "I" pending, "C" complete, anything else an error.
enum class RemotePicksStatus { Pending, Complete, Error };
RemotePicksStatus StatusOf(const RemotePicksHeader& header);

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

// Marks a remote-picks file complete: its header with status "C" goes back over the first 200
// bytes of the file, which must still be a regular 700-byte file (a symbolic link only with
// followLinks). False with the error tail (LF LF "Error: " n "/" text) in *error when it could
// not be written.
bool MarkRemotePicksComplete(const QString& path, const RemotePicksHeader& header, bool followLinks, QString* error);

// A remote-picks file read whole, at most one byte past its size so that a longer file shows as
// such. Nothing, with the error tail in *error, when it cannot be opened or read. A symbolic link
// is refused unless followLinks is set (the network folder is written by everyone).
std::optional<QByteArray> ReadRemotePicksFile(const QString& path, bool followLinks, QString* error);

}  // namespace kv
