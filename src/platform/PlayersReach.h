#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "platform/AccessLists.h"
#include "platform/FolderTrust.h"

namespace kv {

// Who may make a change to a folder: root always, and the folder's owner where the change lets an
// owner make it. Giving a folder a group, and setting a mode or a list that keeps its set-group-ID
// bit, an owner may only as a member of that group (anyone else's change drops the bit).
struct Mender {
    uint user = 0;  // the user the message is for, who runs what names no one else
    uint owner = 0;
    QString ownerName;  // as the account lists give it
    enum class Owner {
        May,           // the owner may make it
        MayNot,        // root alone
        MayIfInGroup,  // the group cannot be known: the owner may where it is in the group meant
    };
    Owner ownerMay = Owner::May;
    bool operator==(const Mender&) const = default;
};

// A group as a command is to name it: its number, and its name where the account lists give one
// (its bytes as the machine gives them). Which of the two a command takes is the command's to say:
// a tool may read a name as a number.
struct NamedGroup {
    std::optional<QByteArray> name;
    uint gid = 0;
    // A lookup by the name gives this group back, as the tools look it up (of two groups of one
    // name, they take the first).
    bool nameLeadsBack = true;
    bool operator==(const NamedGroup&) const = default;
};

// One change to a folder that lets the players in, as the deployment guide makes it: the facts a
// message words as a command.
struct FolderChange {
    enum class Kind {
        Make,             // make the folder (its last level)
        DropAccessList,   // remove its access control list
        GiveGroup,        // give it the group
        GuidesMode,       // the mode 3775: group write, set-group-ID and the sticky bit
        GroupRight,       // add bits to its group's right
        OthersRight,      // add bits to the others' right
        ListGroup,        // an access control list's entry with bits for the group
        ListOwningGroup,  // bits for its own group in its access control list
    };
    Kind kind = Kind::Make;
    QByteArray folder;  // as the file system holds it
    quint16 bits = 0;   // kAclRead, kAclWrite, kAclSearch
    // GiveGroup and ListGroup: the group; none where no group of players can be known.
    std::optional<NamedGroup> group;
    Mender who;
};

// The pool's players: the accounts in the group of its folder but the user running the program
// (the organiser) and the superuser, and where the machine does not show them all (a directory
// service that does not enumerate), whoever else is a member; unless that group is the
// organiser's own (primary) group, the superuser's, one the machine does not answer for, or one it
// shows to hold no other account: then those of a group of players its access control list lets add files, else
// every other user.

// Where the pool's players may not go on the path to its folder. They must pass every folder on
// the way (links followed, by the names as given) and look into the folder itself (or, for a
// folder still to be made, pass the folder it is made in and look into it as it would be made).
struct PlayersReach {
    QByteArray closed;      // the first folder they may not look into; empty when they reach the pool's
    bool everyone = false;  // the players are every other user
    QString player;         // else one of them who may not: their name ("" for one the machine does not show)
    QString group;          // and the players' group's name
    // What lets them through without opening to every user what a group keeps closed: where the
    // players are a group, the group's right on a folder of that group, else an access control
    // list's entry for the group (and, on a folder of the organiser's own group, such as a home,
    // also the others' right to pass, in alsoMend); where the players are every other user, the
    // others' right, unless the closed folder lets a group of players through: then the pool's
    // folder is given that group (made first where it is still to be made).
    QList<FolderChange> mend;
    std::optional<FolderChange> alsoMend;
    bool Ok() const { return closed.isEmpty(); }
};

// A folder as it is, or as it would be made: its lstat and its access control list.
struct FolderState {
    struct stat st {};
    std::vector<AccessEntry> list;
};

// trust: the user (the organiser) and the account lists; the path must have passed CheckFolderPath.
// The pool's folder (as it would be made, where asMade says so: it is still to be made, and the
// folder it is made in must be there) decides who the players are.
PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust, const FolderState* asMade = nullptr);

// Whether the players may add their entries to a pool's folder: its group, or a group its
// access control list lets write and pass, must be a group of players (not the organiser's own nor
// the superuser's, nor one the machine shows to hold no other account) whose every member may write to it and pass
// it, by its mode or its access control list; or every other user may. The sticky bit the path's
// check asks for then already.
struct PlayersEntries {
    enum class Fault {
        None,
        NoPlayersGroup,  // no player was found in its group
        MayNotAdd,       // a player of its group may not add a file to it
    };
    Fault fault = Fault::None;
    QString group;           // the folder's group's name as the machine gives it, else its number
    bool ownGroup = false;   // the organiser's own group
    bool rootGroup = false;  // the superuser's group, never taken for the players'
    // NoPlayersGroup: the machine does not answer for the group, so that who is in it was not
    // found (else it holds no player as far as the machine shows)
    bool groupUnknown = false;
    // MayNotAdd: a player who may not, of the players' group group; "" for a member the machine
    // does not show
    QString player;
    QList<FolderChange> mend;  // the changes that let them, as the deployment guide sets a folder up
    bool Ok() const { return fault == Fault::None; }
};
// asMade: folder is still to be made, and would be so.
PlayersEntries CheckPlayersEntries(const QString& folder, const FolderTrust& trust,
                                   const FolderState* asMade = nullptr);

// The group a pool folder made in parent takes so that its players may add entries: the parent's
// when the parent hands its group down and it is a group of players; else a group of players of a
// folder above it, given to the new folder once made, where the organiser may give it (as its
// member or the superuser); else the group it takes, where the access control list the parent
// hands down lets a group of players add files to it. None, with the fault and the changes that
// make such a folder by hand, where no such group can be known or given.
struct NewFolderGroup {
    uint taken = 0;           // the group it takes when made
    QString takenName;        // its name
    bool takenOwn = false;    // the organiser's own group
    std::optional<uint> gid;  // the group it ends with: a group of players, or the one it takes (listed)
    bool give = false;        // given once made (not handed down)
    // The group of players the list handed down lets add files, where that list lets them in.
    std::optional<uint> listed;
    bool organiserInGroup = false;  // the organiser may set its mode keeping the set-group-ID bit
    // Where gid is none: NoPlayersGroup, or MayNotAdd where the access control list the parent hands
    // down would keep the group from adding files, with the changes.
    PlayersEntries refusal;
};
NewFolderGroup GroupOfNewFolder(const QString& folder, const FolderTrust& trust);

// The folder plan would make at folder, as MakeNetworkFolder makes it with the mode made (the
// guide's 3775 where it can be had): the organiser's, of the group it ends with, with the access
// control list its parent hands down (the group's entries opened as the mode gives them where the
// organiser is in the group); none where the folder it is made in cannot be looked at.
std::optional<FolderState> NewFolderAsMade(const QString& folder, const NewFolderGroup& plan, mode_t made,
                                           const FolderTrust& trust);

}  // namespace kv
