#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <bitset>
#include <optional>

#include "core/PlayerRecord.h"
#include "core/RemotePicksHeader.h"

namespace kv {

struct SetupRecord;

// The file a player's entry travels in from the players' program to the pool manager: a
// RemotePicksHeader, then the entry's PlayerRecord, 700 bytes in all. The players' program
// writes it; the pool manager reads it, checks it whole and marks it complete. Both sides use
// what is here and nothing else.

// The header's status letters.
inline constexpr const char* kPicksPending = "I";
inline constexpr const char* kPicksComplete = "C";

// Numbered entries of a network folder: PICK0001.KVP to PICK9999.KVP.
inline constexpr int kPickNumberLimit = 10000;

// The 700 bytes of a remote-picks file: the header (the entry's ID, the pool signature,
// version "7", status "I" pending, the date and time of `now`, the pool's contact name, pool
// size and tournament size; blanks in its spare bytes) and the entry record.
QByteArray RemotePicksFileBytes(const PlayerRecord& entry, const SetupRecord& setup, const QDateTime& now);

// "PICK" + the number as four digits + ".KVP".
QString PickFileName(int number);
// The numbers 1 to 9999 that files of a folder listing take, matched without regard to case.
std::bitset<kPickNumberLimit> TakenPickNumbers(const QStringList& fileNames);
// The lowest number from `from` on that is not taken; 0 when every one up to 9999 is.
int NextFreePickNumber(const std::bitset<kPickNumberLimit>& taken, int from = 1);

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

// A remote-picks file read whole, at most one byte past its size so that a longer file shows as
// such. Only a regular file is read. Nothing, with the error tail (LF LF "Error: " n "/" text)
// in *error, when it cannot be opened or read. A symbolic link is refused unless followLinks is
// set (the network folder is written by everyone).
std::optional<QByteArray> ReadRemotePicksFile(const QString& path, bool followLinks, QString* error);

// Marks a remote-picks file complete: its header with status "C" goes back over the first 200
// bytes of the file, which must still be a regular 700-byte file (a symbolic link only with
// followLinks). False with the error tail in *error when it could not be written.
bool MarkRemotePicksComplete(const QString& path, const RemotePicksHeader& header, bool followLinks, QString* error);

// Marks an entry of a folder that players write complete: the file as it was read (fileBytes),
// with status "C" in its header, is written whole as a new file that takes the entry's place. The
// marked entry then belongs to the one who loaded it, so the player who submitted it can change
// it no more; only its owner may change it (rw-r--r--). A link or anything but a regular file at
// path, or an entry gone meanwhile, is not replaced. False with the error tail in *error.
bool ReplaceWithCompletedEntry(const QString& path, const QByteArray& fileBytes, const RemotePicksHeader& header,
                               QString* error);

}  // namespace kv
