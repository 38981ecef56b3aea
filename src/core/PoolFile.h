#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "core/PlayerTable.h"
#include "core/SetupRecord.h"
#include "platform/SafeFile.h"

class QObject;

namespace kv {

struct AppContext;
struct Pool;

// Reads the pool file at path into ctx.pool and reads the pool's template. Only a regular file is
// read; a header whose pool or tournament size no pool can have is refused as not a pool file. On success PoolPath
// becomes path and PoolChanged false. On failure the message of the failing step is shown,
// FileError is set and the open pool is left exactly as it was (PoolPath included). The caller
// lays the pool into the window afterwards.
bool LoadPoolFile(AppContext& ctx, const QString& path);

// Writes the whole pool to PoolPath in the given mode. The file is replaced only once the new one
// is complete: a failure shows its message, sets FileError, leaves the old file whole and
// returns false; the pool and PoolChanged stay as they were. A "NORMAL" save clears PoolChanged
// and PlayersAddedSinceSave and refreshes the network copy when network deployment is on.
// A test passes fault to make a step of the write fail as a full disk would.
bool SavePoolFile(AppContext& ctx, SaveMode mode = SaveMode::Normal, const SafeFileWriter::Fault& fault = {});

// The file part of a save: writes `pool` (not necessarily the open one) to path in the given mode
// with the save's checks, messages and atomic replacement; sets the pool's FileError on failure.
// isRepickPool picks the carry-over of a MiniWithPlayers save. Nothing else of the pool changes.
bool WritePoolFile(AppContext& ctx, Pool& pool, const QString& path, SaveMode mode, bool isRepickPool,
                   const SafeFileWriter::Fault& fault = {});

// Replaces the pool in memory by a new untitled pool of template 1 with every default. The
// caller shows the history menus, clears the board and lays the pool into the window.
void NewPool(AppContext& ctx);

// Reads the template of the given identifier into ctx.pool.Template, or the custom template
// (TemplateID becomes 1000) after the message that says why.
void ReadTemplate(AppContext& ctx, qint16 templateID);

// Copies the template's seeds, round names and options into the pool, cut to their fields.
void ApplyTemplate(Pool& pool);

// Puts the path of entry (three characters of prefix, then the path) first in the recent files.
void UpdateRecentFiles(AppContext& ctx, const QString& entry);

// The file-name part of a pool path, as it is (file names are case-sensitive here).
QString PoolFileName(const QString& path);

// Starts the upgrade wizard (kvfileup in programFolder; the program's own folder when empty)
// with the trimmed argument when there is one. A missing wizard gives its message.
bool RunFileUpgradeWizard(AppContext& ctx, const QString& argument, const QString& programFolder = {});

// Writes network.dat, the players' copy of the pool, into the pool's network folder, then mends
// the folder's other files of the organiser's that have a second name (MendSecondNames). A
// failure shows its message and returns false; it does not fail the save that called it.
bool CopyToNetworkFolder(AppContext& ctx);

// After loading: warns when network deployment is on and its folder cannot be reached or used, and
// mends the files of a usable folder that have a second name (MendSecondNames).
void CheckNetworkPath(AppContext& ctx);

// The file image of a copy of the pool that leaves the organiser's machine (the pool mailed as a
// pool file): the pool as saved, with the FTP and hosted-service passwords blanked.
QByteArray PoolCopyImage(Pool& pool);
// The file image of a copy for players (network.dat, tourney.dat, a .kvr): that copy, less what
// the players' program never shows: the players' text information fields (phone, fax, e-mail,
// address, ...), but for those its reports' column layouts show (InfoFieldsShownToPlayers).
QByteArray PlayerCopyImage(Pool& pool);
// Write those copies to path (atomically); false with the reason in error when it failed.
bool WritePlayerCopy(Pool& pool, const QString& path, QString* error = nullptr);
bool WritePoolCopy(Pool& pool, const QString& path, QString* error = nullptr);

// Checks that the Pool Organizer's file exists and is a pool file, with the messages of each
// failure; on success the setup section is returned (the organizer reads its names and version).
// With failure given, the message is put there instead of being shown.
std::optional<SetupRecord> CheckOrganizerFile(AppContext& ctx, const QString& organizerPath,
                                              QString* failure = nullptr);

// Reads a pool file to import players from, or a remote-picks file, whole; a failure to open or
// read it gives "Error trying to open <path>." and an empty result.
std::optional<QByteArray> ReadImportFile(AppContext& ctx, const QString& importFilePath);

}  // namespace kv
