#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FolderTrust.h"

namespace kv {

// Who may run a command that mends a folder, as words before "can run": "" for the user, else
// "root", "its owner, alice, or root", or "root or a member of players".
struct Mend {
    QString command;
    QString mender;
};

// The pool's players: the accounts in the group of its folder but the user running the program
// (the organiser) and the superuser, and where the machine does not show them all (a directory
// service that does not enumerate), whoever else is a member; unless that group is the
// organiser's own (primary) group, one the machine does not answer for, or one it shows to hold
// no other account: then those of a group of players its access control list lets add files, else
// every other user.

// Where the pool's players may not go on the path to its folder. They must pass every folder on
// the way (links followed, by the names as given) and look into the folder itself (or, for the
// folder a new pool folder is to be made in, pass it).
struct PlayersReach {
    QString closed;  // the first folder they may not look into; "" when they reach the pool's
    QString who;     // "kvann, of the players' group kvplayers,", "a member of the players' group kvplayers"
                     // (one the machine does not show) or "other users"
    // What lets them through without opening to every user what a group keeps closed: where the
    // players are a group, the group's right on a folder of that group, else an access control
    // list's entry for the group (and, on a folder of the organiser's own group, such as a home,
    // also the others' right to pass, in alsoMend); where the players are every other user, the
    // others' right, unless the closed folder lets its own group of players through: then that
    // group for the pool's folder.
    Mend mend;
    QString alsoMend;
    bool Ok() const { return closed.isEmpty(); }
};
// trust: the user (the organiser) and the account lists; the path must have passed CheckFolderPath.
// poolGroup: the group of the pool's folder, which decides who the players are (that of folder
// when none is given); parentOfNew: folder is the one a new pool folder is to be made in.
PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust,
                               std::optional<uint> poolGroup = std::nullopt, bool parentOfNew = false);

// Whether the players may add their entries to a pool's folder: its group, or a group its
// access control list lets write and pass, must be a group of players (not the organiser's own,
// nor one the machine shows to hold no other account) whose every member may write to it and pass
// it, by its mode or its access control list; or every other user may. The sticky bit the path's
// check asks for then already.
struct PlayersEntries {
    enum class Fault {
        None,
        NoPlayersGroup,  // no player was found in its group
        MayNotAdd,       // a player of its group may not add a file to it
    };
    Fault fault = Fault::None;
    QString group;          // the folder's group's name as the machine gives it, else its number
    bool ownGroup = false;  // the organiser's own group
    // NoPlayersGroup: the machine does not answer for the group, so that who is in it was not
    // found (else it holds no player as far as the machine shows)
    bool groupUnknown = false;
    QString who;  // MayNotAdd: "kvann, of the players' group kvplayers," or "a member of the players' group kvplayers"
    QList<Mend> mend;  // the commands that let them, as the deployment guide sets a folder up
    bool Ok() const { return fault == Fault::None; }
};
PlayersEntries CheckPlayersEntries(const QString& folder, const FolderTrust& trust);

// The group a pool folder made in parent takes so that its players may add entries: the parent's
// when the parent hands its group down and it is a group of players; else a group of players of a
// folder above it, given to the new folder once made, where the organiser may give it (as its
// member or the superuser). None, with the fault and the commands that make such a folder by hand,
// where no such group can be known or given.
struct NewFolderGroup {
    uint taken = 0;                 // the group it takes when made
    std::optional<uint> gid;        // the group it ends with, a group of players
    bool give = false;              // given once made (not handed down)
    bool organiserInGroup = false;  // the organiser may set its mode keeping the set-group-ID bit
    // Where gid is none: NoPlayersGroup, or MayNotAdd where the access control list the parent hands
    // down would keep the group from adding files, with the commands.
    PlayersEntries refusal;
    QString takes;  // the group it would take: "your own group, kvorg" or "the group root"
};
NewFolderGroup GroupOfNewFolder(const QString& folder, const FolderTrust& trust);

}  // namespace kv
