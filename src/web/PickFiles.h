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
    QString name;  // as shown: printable characters only
    QString line;
    // The path as the file system holds it: deleting reaches a name that is no text too.
    QByteArray nativePath;
    RemotePicksStatus status = RemotePicksStatus::Error;
    // Columns 1 to 20 of the line, right-trimmed: the ID as listed ("..." for a long one).
    QString listedId;
    // A name the checks refused (not a regular file, unreadable, corrupt, another format, version
    // or pool size): listed as "Invalid" so that it can be deleted, never processed.
    bool invalid = false;
};

// Text from a file or a file name as a list line or a message shows it: every character that is
// not printable (control characters, line breaks, format characters) becomes "?".
QString PrintableText(const QString& text);

// The list line: the player ID in 20 columns (a longer one cut to 17 characters and "..."), the
// status word in 8, the date as mm-dd-yyyy, the time as hh:mmam/pm, then the file's name.
// statusWord replaces the header's status word when given.
QString PickListLine(const RemotePicksHeader& header, const QString& fileName, const QString& statusWord = {});
// The line of a name whose header cannot be read: blank columns, "Invalid", the name and, when
// given, the reason in brackets.
QString InvalidListLine(const QString& fileName, const QString& reason = {});
// The header's date and time texts as the list shows them; a text that is no date or time is
// shown as it stands.
QString PickListDate(const QString& date);
QString PickListTime(const QString& time);

// Why a file of the folder cannot be loaded: the message of the first check it fails, and whether
// that check beeps.
struct PickRefusal {
    QString text;
    bool beep = false;
    // What the Invalid line says in brackets, and the refusal's line in a message about many
    // files (the text's first line when empty).
    QString reason;
    QString line;
};

// Checks one file's bytes against the pool as the listing does (name is the bare file name).
// Nothing when refused, with the reason in *refusal.
std::optional<RemotePicks> CheckPickBytes(AppContext& ctx, const QByteArray& bytes, const QString& name,
                                          PickRefusal* refusal);

// The one message of a listing that refused files: a single file's own message, or for several
// the count and the line of each of the first ten.
QString RefusedPicksText(const std::vector<PickRefusal>& refusals);

// Every name of the pool's network folder that matches PICK*.kvp in any case, in list order (by
// line, without regard to case), whatever stands there: the players' program counts every such
// name as a number taken, so every one is listed. A symbolic link, folder, FIFO, socket or device
// is never opened or followed and is listed as "Invalid" with what it is, as is a file with more
// than one name (a hard link, which may be another file given an entry's name) and a file the
// checks refuse; the listing shows one message for all of them. Complete entries are left out
// while the pool's PendingOnly is "Y". Temporaries of saves cut short more than an hour ago are
// removed first when the folder is the user's. The folder's whole path is checked first: nothing
// when it no longer passes (after its message), and nothing of it is read then.
std::optional<std::vector<PickListEntry>> ListPickFiles(AppContext& ctx);

// The question before network deployment is turned off while entries listed from folder are still
// pending: their list lines (the first ten), that they stay in the folder and are listed again
// only when deployment is turned on with it, and whether to turn it off anyway; "" when none is
// pending.
QString PendingEntriesWarning(const std::vector<PickListEntry>& entries, const QString& folder);

// One loading run of the Process button.
struct PickProcessRun {
    PlayerIdIndex index;  // the pool's IDs when the run starts, kept current
    DuplicateDialog dialog;
    std::function<void(const QString& playerId, int row)> addPlayerNode;
    // The entries passed over because they could not be read or no longer passed the checks.
    std::vector<PickRefusal> skipped;
    // The network folder no longer passed its check: nothing was processed.
    bool folderRefused = false;
};

struct PickProcessResult {
    bool loaded = false;
    bool stop = false;  // the run ends after this file (StopProcessing)
};

// Loads the entry of one list line: asks before loading a Complete entry again (preference
// "Networker Pick Already Processed Warn"), passes over Error entries, reads and checks the file
// again (it may have changed since it was listed), decides through the duplicate check, stores the
// player and marks the file "C" by putting a marked copy of the organiser's in its place. A file
// that is gone, cannot be read or fails the checks now is added to run.skipped and the run goes
// on. A full table or a file that cannot be marked stops the run after its message; a player
// stored before the marking failed stays loaded.
PickProcessResult ProcessPickFile(AppContext& ctx, PickProcessRun& run, const PickListEntry& entry);

// The message after a run that skipped entries: how many, and the line of each of the first ten.
QString SkippedPicksText(const std::vector<PickRefusal>& skipped);

// Process over the given lines in list order: the network folder's whole path is checked first
// (a folder that no longer passes is refused with its message, run.folderRefused set, and nothing
// read), then each line through ProcessPickFile until one stops the run, then one message naming
// the entries skipped and why. Returns how many were loaded.
int ProcessPickFiles(AppContext& ctx, PickProcessRun& run, const std::vector<const PickListEntry*>& entries);

// What a run of Delete did.
struct PickDeleteResult {
    int deleted = 0;
    int left = 0;                // names that could not be removed
    bool folderRefused = false;  // the network folder no longer passed its check: nothing was deleted
};

// Deletes what stands under the name of each given line, following no link: a file, link, FIFO,
// socket or device itself, a folder with what it holds (as far as the user may remove it). The
// network folder's whole path is checked first, and nothing is deleted when it no longer passes.
// A name that cannot be removed is passed over and the others are deleted; one message at the end
// names the names left and why (the first ten, then how many more), with the rename that frees a
// folder another user made.
PickDeleteResult DeletePickFiles(AppContext& ctx, const std::vector<const PickListEntry*>& entries);

}  // namespace kv
