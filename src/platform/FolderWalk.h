#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/AccessLists.h"
#include "platform/FolderTrust.h"

struct stat;

namespace kv {

enum class PathFault {
    None,
    Missing,           // a name on the way does not exist
    Unreachable,       // a name on the way cannot be reached: PathCheck::error says why
    LinkOfOther,       // a symbolic link that an untrusted user made
    OwnerOfOther,      // a folder of an untrusted user (for the end, of a user the rule refuses)
    WritableByOthers,  // a folder other users may write (without the sticky bit, where it counts)
};

struct PathCheck {
    PathFault fault = PathFault::None;
    QString where;               // the name that fails, as reached (links followed before it), shown as
                                 // ShownName shows it
    QByteArray native;           // that name as the file system holds it
    uint owner = 0;              // its owner, where it has one
    QString ownerName;           // LinkOfOther and OwnerOfOther: the owner's name, for the words
    bool stickyWouldDo = false;  // WritableByOthers: the sticky bit would have made it pass
    // Unreachable: the system's error: EACCES (where cannot be looked into), ENAMETOOLONG,
    // ENOTDIR (where is no folder), ELOOP (links that lead on for ever), EILSEQ (the name given
    // stands for a name on the disk that is not UTF-8, which where shows: see ShownName) or
    // another.
    int error = 0;
    OtherWriters writers;  // WritableByOthers
    bool Ok() const { return fault == PathFault::None; }
    // A fault that another user could have caused or use: not merely a path that is not there or
    // cannot be reached.
    bool Unsafe() const {
        return fault == PathFault::LinkOfOther || fault == PathFault::OwnerOfOther ||
               fault == PathFault::WritableByOthers;
    }
};

// Walks the path from the root down, looking at each name with lstat and following each link by
// hand, so that a name is judged where it really lies. The first name that fails is returned; the
// path itself need not be canonical (".." is taken after the link before it is followed). Names
// are taken as the file system holds them, whatever their encoding. A name that is missing but
// stands, decoded, for a name of its folder that is not UTF-8 (what a file chooser or an argument
// gives for it) fails as Unreachable with EILSEQ rather than as Missing: it is there, but cannot
// be reached by that name, and a folder made under it would be another folder. A folder the user
// may not look into fails as Unreachable with EACCES whoever it belongs to: nothing in it could be
// used, and that is what is said of it.
PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust);

// A folder's name, given as the file system holds it, as the programs name files: the bytes
// decoded where they are UTF-8 text, so that the name reaches that very folder; "" where they are
// not (no name made up by decoding may stand for them, as it may be another folder's), and then
// *unnamable, when given, holds why, as CheckFolderPath says it (Unreachable, EILSEQ).
QString FolderNameOf(const QByteArray& folder, PathCheck* unnamable = nullptr);

// The one rule of both programs for the path to a pool's network folder: trusted on every folder
// and link of the path, as owner, as a member of a group that may write and in an access control
// list, are the superuser, the user running the program and the pool's organiser; the folder
// itself must be the organiser's, and others may write it only with the sticky bit (rule
// PoolFolder). organiser: given by the organiser's own programs (the user running them); none for
// the players' program, which takes the owner of the folder as it stands at the end of its path,
// whose pool and program the player takes already. So what the organiser's check accepts, every
// player's accepts, as long as it stays as it was. Only where the players' program runs from its
// copy in that folder, a file of the folder's owner, is the owner sure to be the organiser; else a
// folder on the way whose group holds the player and the folder's owner is refused, as another
// player in it could have put a folder of their own in the pool's place.
PathCheck CheckPoolFolderPath(const QString& folder, std::optional<uint> organiser);

// A check that failed as Unreachable with the system's error, naming where.
PathCheck UnreachableCheck(const QByteArray& where, int error, uint owner = 0);

// What the walk asks of each folder it reaches: the folder as reached, its lstat, and whether it
// ends the path. A failed check ends the walk. The folder the path ends at, where the system's own
// walk ends, is asked about last, once, as the end, whatever links lead there (a link to "." ends
// the path at the folder it lies in); a folder is asked about as one on the way only where the
// walk goes on from it.
using FolderJudge = std::function<PathCheck(const QByteArray& path, const struct stat& st, bool atEnd)>;

// Walks the path as CheckFolderPath does, judging each folder on the way by judgeFolder; every link
// on the way counts only when one of the users trust trusts made it.
PathCheck WalkPath(const QString& folder, const FolderTrust& trust, Accounts& accounts, const FolderJudge& judgeFolder);

}  // namespace kv
