#pragma once

#include <QString>

#include "platform/Paths.h"

namespace kv {

struct SetupRecord;

// The pool's network folder is a place players add files to, under folders other users may
// control. The organiser's programs reach it only through here: every use (deployment, the pool's
// opening, the entry list, Process, Delete, the administrator message, the save's copy) checks
// the whole path again first, and uses nothing of a folder that fails.

// Where the pool's network folder stands now.
struct NetworkFolderAccess {
    enum class State {
        Usable,    // the whole path passes: folder may be used
        NotSet,    // the pool keeps no folder
        NotFound,  // the folder or a folder on its way does not exist (or cannot be reached)
        Changed,   // a folder or link on the way, or the folder itself, is no longer safe to use
    };
    State state = State::NotSet;
    QString folder;  // as kept, trimmed and ending with "/"
    PathCheck check;
    bool Usable() const { return state == State::Usable; }
    // Why the folder cannot be used, as a message: for NotFound the usual "could not be made"
    // message, for Changed which folder fails, whose it is now and that nothing of the folder is
    // used until deployment again; "" when usable.
    QString Refusal() const;
    // Changed: the folder that fails, why and whose it is, as a sentence ("/srv/team/pool
    // belongs to mallory."); "" otherwise.
    QString Cause() const;
};

// The one check of a network folder, existing or to be deployed to: every folder from the root
// down belongs to the superuser or the user and lets other users write only with the sticky bit,
// every symbolic link on the way was made by one of them, and the folder itself is the user's
// (CheckFolderPath with the rule UsersShared). folder may end with "/".
NetworkFolderAccess CheckNetworkFolderAt(const QString& folder);

// The pool's network folder, checked now.
NetworkFolderAccess CheckPoolNetworkFolder(const SetupRecord& setup);

// The pool's network folder as kept (trimmed, ending with "/"), to show it or to compare it:
// never to reach the files in it, which goes through the checks above.
QString ShownNetworkFolder(const SetupRecord& setup);

}  // namespace kv
