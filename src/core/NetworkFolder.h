#pragma once

#include <QString>

#include "core/PathRefusals.h"
#include "platform/FolderWalk.h"

namespace kv {

struct AppContext;
struct Pool;
struct SetupRecord;

// The pool's network folder is a place players add files to, under folders other users may
// control. The organiser's programs reach it only through here: every use (deployment, the pool's
// opening, the entry list, Process, Delete, the administrator message, the save's copy) checks
// the whole path again first, and uses nothing of a folder that fails.

// Where the pool's network folder stands now.
struct NetworkFolderAccess {
    enum class State {
        Usable,       // the whole path passes: folder may be used
        NotSet,       // the pool keeps no folder
        NotFound,     // the folder or a folder on its way does not exist
        Unreachable,  // a name on the way cannot be reached (no permission to look into a folder,
                      // a path too long, a file or a loop of links on the way)
        Changed,      // a folder or link on the way, or the folder itself, is no longer safe to use
    };
    State state = State::NotSet;
    QString folder;  // as kept, trimmed and ending with "/"
    PathCheck check;
    bool Usable() const { return state == State::Usable; }
    // Why the folder cannot be used, as a message: for NotFound the usual "could not be made"
    // message naming what does not exist, for Unreachable what cannot be reached, for Changed
    // which folder fails, whose it is now and that nothing of the folder is used while it fails;
    // "" when usable.
    QString Refusal() const;
    // Changed: why, as both programs say it (ExplainPathRefusal), as a sentence ("/srv/team/pool
    // belongs to mallory."); Unreachable: what is out of reach; NotFound: the folder above it that
    // does not exist; "" otherwise.
    QString Cause() const;
    // NotSet, NotFound and Unreachable: a sentence that names the folder and why it cannot be
    // reached ("/srv/pool/ was not found."); "" otherwise.
    QString Unavailable() const;
};

// The one check of a network folder, existing or to be deployed to: the path to a pool as both
// programs judge it (CheckPoolFolderPath), with the user as the pool's organiser, so that every
// other account, any player included, is another user. folder may end with "/".
NetworkFolderAccess CheckNetworkFolderAt(const QString& folder);

// The pool's network folder, checked now.
NetworkFolderAccess CheckPoolNetworkFolder(const SetupRecord& setup);

// The pool's network folder as kept (trimmed, ending with "/"), to show it or to compare it:
// never to reach the files in it, which goes through the checks above.
QString ShownNetworkFolder(const SetupRecord& setup);

// The players' copy of the pool for the network folder, wherever it is written (deployment, the
// save's copy, a copy written again): the pool as last saved (saved, read from its file), offering
// entries as the pool manager does now (now, the pool in memory). Whether players may submit
// entries is what every check of the folder judges, from the pool in memory: the copy offers what
// was judged, and every other unsaved change stays out of it. saved takes that setting.
QByteArray NetworkCopyImage(Pool& saved, const SetupRecord& now);

// The pool keeps the network folder's path in its character set: a folder whose path it cannot
// store (a character outside that set, or an accent written apart from its letter, as names made
// on other systems often are) cannot be deployed to by that path. Where such a path is chosen:
// which folder, why, and the way round, a link to it whose name the pool can store, made by a
// command safe to paste as root, whose path the programs then use. "" when the path can be stored.
QString UnstorableFolderText(const QString& path);
// The way round alone, for a box that has said already what it did not take: the command that
// makes the link, or, where no folder of such a name exists yet, how to be given one.
QString UnstorableFolderAdvice(const QString& path);

// The organiser's own files of the folder that the players' program reads only with one name.
// A second name (a hard link) elsewhere, from a backup made with hard links or from another user,
// would keep every player from loading the pool: each such file of the organiser's own in a usable
// folder is written again as a file of one name (network.dat and tourney.dat as the players' copy
// of the pool as last saved; NETWORK.MSG with its own text where it is a message as the pool
// manager writes it, which every user may read already), and the organiser is told why in one
// message. Run at every use of the folder.
void MendSecondNames(AppContext& ctx, const NetworkFolderAccess& access);

}  // namespace kv
