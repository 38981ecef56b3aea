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
    // A file the checks refused (unreadable, corrupt, another format, version or pool size):
    // listed as "Invalid" so that it can be deleted, never processed.
    bool invalid = false;
};

// The list line: the player ID in 20 columns (a longer one cut to 17 characters and "..."), the
// status word in 8, the date as mm-dd-yyyy, the time as hh:mmam/pm, then the file's name.
// statusWord replaces the header's status word when given.
QString PickListLine(const RemotePicksHeader& header, const QString& fileName, const QString& statusWord = {});
// The line of a file whose header cannot be read: blank columns, "Invalid" and the name.
QString InvalidListLine(const QString& fileName);
// The header's date and time texts as the list shows them; a text that is no date or time is
// shown as it stands.
QString PickListDate(const QString& date);
QString PickListTime(const QString& time);

// Why a file of the folder cannot be loaded: the message of the first check it fails, and whether
// that check beeps.
struct PickRefusal {
    QString text;
    bool beep = false;
};

// Checks one file's bytes against the pool as the listing does (name is the bare file name).
// Nothing when refused, with the reason in *refusal.
std::optional<RemotePicks> CheckPickBytes(AppContext& ctx, const QByteArray& bytes, const QString& name,
                                          PickRefusal* refusal);
// The same, showing the refusal's message.
std::optional<RemotePicks> CheckPickFile(AppContext& ctx, const QByteArray& bytes, const QString& name);

// The one message of a listing that refused files: a single file's own message, or for several
// the count and the first line of the first ten messages.
QString RefusedPicksText(const std::vector<PickRefusal>& refusals);

// Every PICK*.kvp file of the network folder (any case; symbolic links are passed over), in list
// order (by line, without regard to case). Complete entries are left out while the pool's
// PendingOnly is "Y". A file the checks refuse is listed as "Invalid", and the listing shows one
// message for all such files. Temporaries of saves cut short more than an hour ago are removed
// first when the folder is the user's.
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
// player and marks the file "C" by putting a marked copy of the organiser's in its place. A file that cannot be read, a
// full table or a file that cannot be marked stops the run after its message; a player stored before the marking failed
// stays loaded.
PickProcessResult ProcessPickFile(AppContext& ctx, PickProcessRun& run, const PickListEntry& entry);

// Deletes the file of one list line; false after its message.
bool DeletePickFile(AppContext& ctx, const PickListEntry& entry);

}  // namespace kv
