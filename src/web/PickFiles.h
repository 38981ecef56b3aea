#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "board/DuplicatePlayers.h"
#include "core/LoadedPlayerCheck.h"
#include "core/RemotePicksFile.h"

namespace kv {

// One line of the network window's entry list. Each line keeps the file it was read from, so
// that processing and deleting never depend on what the line shows.
struct PickListEntry {
    QString path;  // the folder + the name as found
    QString name;
    QString line;
    RemotePicksStatus status = RemotePicksStatus::Error;
    // Columns 1 to 20 of the line, right-trimmed: the ID as listed ("..." for a long one).
    QString listedId;
};

// The list line: the player ID in 20 columns (a longer one cut to 17 characters and "..."), the
// status word in 8, the date as mm-dd-yyyy, the time as hh:mmam/pm, then the file's name.
QString PickListLine(const RemotePicksHeader& header, const QString& fileName);
// The header's date and time texts as the list shows them; a text that is no date or time is
// shown as it stands.
QString PickListDate(const QString& date);
QString PickListTime(const QString& time);

// Checks one file's bytes against the pool as the listing does, with the listing's message for
// the first check that fails (name is the bare file name). Nothing when refused.
std::optional<RemotePicks> CheckPickFile(AppContext& ctx, const QByteArray& bytes, const QString& name);

// Every PICK*.kvp file of the network folder (any case; symbolic links are passed over) that
// passes the checks, in list order (by line, without regard to case). Complete entries are left
// out while the pool's PendingOnly is "Y".
std::vector<PickListEntry> ListPickFiles(AppContext& ctx, const QString& networkFolder);

// One loading run of the Process button.
struct PickProcessRun {
    PlayerIdIndex index;  // the pool's IDs when the run starts, kept current
    DuplicateDialog dialog;
    std::function<void(const QString& playerId, int row)> addPlayerNode;
};

struct PickProcessResult {
    bool loaded = false;
    bool stop = false;  // the run ends after this file (StopProcessing)
};

// Loads the entry of one list line: asks before loading a Complete entry again (preference
// "Networker Pick Already Processed Warn"), passes over Error entries, reads and checks the file
// again (it may have changed since it was listed), decides through the duplicate check, stores the
// player and marks the file "C". A file that cannot be read, a full table or a file that cannot be
// marked stops the run after its message; a player stored before the marking failed stays loaded.
PickProcessResult ProcessPickFile(AppContext& ctx, PickProcessRun& run, const PickListEntry& entry);

// Deletes the file of one list line; false after its message.
bool DeletePickFile(AppContext& ctx, const PickListEntry& entry);

}  // namespace kv
