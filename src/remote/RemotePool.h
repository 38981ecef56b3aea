#pragma once

#include <QString>

#include "core/PathRefusals.h"
#include "platform/FolderWalk.h"
#include "remote/RemoteState.h"

namespace kv {
struct AppContext;
class Interface;
struct Pool;
}  // namespace kv

namespace kv::remote {

// The program's settings file: kvremote.ini in the user's configuration folder.
QString RemoteIniPath();
inline const QString kIniSection = QStringLiteral("Korvalt Remote");
inline const QString kIniReportDirectoryKey = QStringLiteral("Report Directory");

// The mode a pool copy's file name gives: "N" for a name ending in network.dat, "P" for one
// ending in tourney.dat (any case), else "W".
QString ModeOfPoolPath(const QString& path);

// Codes that name no team of their game (a regional game's winner must be a position that plays
// in it) read as undecided (16 in games 1 to 60, 2 in the
// semifinals and the final), in the results, the default picks and every player's picks.
void NormalizeWinnerCodes(Pool& pool);

// Loads state.PoolPath into ctx.pool. The folder holding the copy (and the folder a link there
// leads to, found by the bytes of its name and refused when it has no name the program can use) is
// checked first (PoolFolderUsable): nothing is read from one that fails. The copy is
// read into a fresh pool and takes the place of the loaded one only when every check has passed,
// so a failed load leaves the old pool whole.
// On success the mode, the report folder and the game codes are set and FileError is cleared;
// on failure the step's message has been shown, FileError is set and the mode is empty.
bool LoadRemotePool(AppContext& ctx, RemoteState& state);

// ReportDirectory from the settings file (an empty value when the file, section or key is
// missing); false, after the access message, when the file cannot be read.
bool LoadReportDirectory(AppContext& ctx, RemoteState& state);
// Writes ReportDirectory into the settings file (atomically); false after the access message.
bool SaveReportDirectory(AppContext& ctx, RemoteState& state);

// The check of a folder the pool's files are read from or an entry is written to: the path to a
// pool as both programs judge it (CheckPoolFolderPath), with the folder's owner as the pool's
// organiser.
PathCheck CheckPoolFolder(const QString& folder);
// Why nothing of such a folder is used, as the player's message: which folder fails and why, as
// both programs say it (ExplainPathRefusal), and that the pool's organiser is to be told. A folder
// that lies in another user's folder is the one named; the player's own such folder is said to be
// hers, and she is not sent to the organiser. A folder refused only because its owner, in a group
// with the player, cannot be told from another player is said to load from the copy of the
// program deployed in it.
QString PoolFolderRefusal(const QString& folder, const PathCheck& check);
// CheckPoolFolder with its message: false, after the message, when the folder fails (a folder
// that does not exist passes here: what is missing is reported where it is looked for).
bool PoolFolderUsable(Interface& iface, const QString& folder);

// How reading NETWORK.MSG ended.
enum class AdminMessageRead { Present, Absent, Failed };
// Reads the organiser's message (the first 5000 bytes of NETWORK.MSG in the program's folder),
// after the folder's check (PoolFolderUsable). A failed read shows its message and clears the
// message, so an older one is never shown as current.
AdminMessageRead ReadAdminMessage(AppContext& ctx, RemoteState& state);

}  // namespace kv::remote
