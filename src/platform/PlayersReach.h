#pragma once

#include <QString>

#include "platform/FolderTrust.h"

namespace kv {

// Where the pool's players may not go on the path to its folder. They must pass every folder on
// the way (links followed, by the names as given) and look into the folder itself; the players are
// the accounts in the folder's group but the user running the program (the organiser) and the
// superuser, and every other user where that group holds none of them (the organiser's own).
struct PlayersReach {
    QString closed;  // the first folder they may not look into; "" when they reach the pool's
    QString who;     // "kvann, of the players' group kvplayers," or "other users"
    QString mend;    // the command that lets them through ("chmod o+x /home/kvorg")
    QString mender;  // who may run it: "" for the user, else the folder's owner's name
    bool Ok() const { return closed.isEmpty(); }
};
// trust: the user (the organiser) and the account lists; the path must have passed CheckFolderPath.
PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust);

}  // namespace kv
