#include "platform/PlayersReach.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <vector>

#include "platform/AccessLists.h"
#include "platform/AccountLists.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"

namespace kv {

namespace {

// The players of a pool's folder whose group is gid: the accounts in that group but the user
// running the program (the organiser) and the superuser, and, where the machine does not show all
// of them, a member of that group as such; unless the group is the organiser's own (their primary
// group), the superuser's, one the machine does not answer for, or one it shows to hold no other
// account: then every other user.
struct Players {
    uint gid = 0;
    QString group;                           // its name as the machine gives it, else its number
    bool ownGroup = false;                   // the organiser's primary group
    std::vector<Accounts::Account> members;  // empty: every other user
    bool Everyone() const { return members.empty(); }
};

constexpr quint16 kPass = kAclSearch;
constexpr quint16 kLookInto = kAclRead | kAclSearch;
constexpr quint16 kAddFiles = kAclWrite | kAclSearch;

// The organiser's primary group: the machine's entry for the account, else the group the program
// runs with.
uint OrganisersGroup(const FolderTrust& trust, Accounts& accounts) {
    if (const std::optional<AccountEntry> organiser = accounts.User(trust.user)) return organiser->gid;
    return static_cast<uint>(::getegid());
}

// The superuser's group, which is never the players': where the machine cannot show who is in it
// (a directory service), nothing says it holds any player.
constexpr uint kRootGroup = 0;

// A group of players: one the machine answers for, not the organiser's own nor the superuser's, and
// not shown to hold no account but the organiser's and the superuser's. Where the machine does not
// list who is in it (a directory service that does not enumerate), it is taken for what the
// folders it is given to say it is, not refused for what cannot be known.
bool IsPlayersGroup(uint gid, const FolderTrust& trust, Accounts& accounts) {
    if (gid == kRootGroup || gid == OrganisersGroup(trust, accounts)) return false;
    const Accounts::GroupMembers members = accounts.MembersOf(gid);
    return members.known && !members.HoldsNoOther();
}

// Every other user, as an account in no group.
const Accounts::Account& EveryoneElse() {
    static const Accounts::Account everyone{QString(), static_cast<uint>(-1), {}};
    return everyone;
}

// A member of the group whom the machine does not show: an account in that group alone.
Accounts::Account AMemberOf(uint gid) {
    return {QString(), static_cast<uint>(-1), {gid}};
}

std::vector<AccessEntry> AccessListOf(const QByteArray& path) {
    std::vector<AccessEntry> list;
    if (ReadAccessList(path, list) != ListRead::Read) list.clear();
    return list;
}

// Whether the organiser (trust.user, running the program) may give a file the group gid.
bool MayGiveGroup(uint gid, const FolderTrust& trust) {
    if (trust.user == 0) return true;
    if (trust.user != static_cast<uint>(::geteuid())) return false;
    if (gid == static_cast<uint>(::getegid())) return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        return std::find(groups.begin(), groups.end(), static_cast<gid_t>(gid)) != groups.end();
    return false;
}

Players PlayersOf(uint gid, const FolderTrust& trust, Accounts& accounts) {
    Players players;
    players.gid = gid;
    const Accounts::GroupMembers members = accounts.MembersOf(gid);
    players.group = members.name;
    players.ownGroup = gid == OrganisersGroup(trust, accounts);
    if (players.ownGroup || gid == kRootGroup || !members.known || members.HoldsNoOther()) return players;
    players.members = members.others;
    if (!members.complete) players.members.push_back(AMemberOf(gid));
    return players;
}

// The first group of players an access control list lets add files (write and pass, the mask
// included), if any.
std::optional<uint> ListedPlayersGroup(const std::vector<AccessEntry>& list, const FolderTrust& trust,
                                       Accounts& accounts) {
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list)
        if (e.tag == kAclGroup && (e.perm & mask & kAddFiles) == kAddFiles && IsPlayersGroup(e.id, trust, accounts))
            return e.id;
    return std::nullopt;
}

// The players of a pool's folder: those of its group, unless that is no group of players: then
// those of the first group of players its access control list lets add files, else every other
// user.
Players PlayersOfFolder(const struct stat& st, const std::vector<AccessEntry>& list, const FolderTrust& trust,
                        Accounts& accounts) {
    const Players players = PlayersOf(st.st_gid, trust, accounts);
    if (!players.Everyone()) return players;
    if (const std::optional<uint> listed = ListedPlayersGroup(list, trust, accounts))
        return PlayersOf(*listed, trust, accounts);
    return players;
}

// Who may change a folder's rights or access control list: its owner or root.
Mender OwnerMender(uint owner, const FolderTrust& trust, Accounts& accounts) {
    return {trust.user, owner, owner == trust.user ? QString() : accounts.UserName(owner), Mender::Owner::May};
}

// Who may give a folder of the user's the group, and keep its set-group-ID bit when its mode or list
// is set: the user as a member or the superuser, else root alone; where no group can be known, the
// user where a member of the group meant.
Mender GroupMender(std::optional<uint> gid, const FolderTrust& trust) {
    if (!gid) return {trust.user, trust.user, {}, trust.user == 0 ? Mender::Owner::May : Mender::Owner::MayIfInGroup};
    return {trust.user, trust.user, {}, MayGiveGroup(*gid, trust) ? Mender::Owner::May : Mender::Owner::MayNot};
}

// The group of players of the nearest folder from folder up that has one: its own group, or a
// group its access control list lets through.
std::optional<uint> PlayersGroupAbove(const QByteArray& folder, const FolderTrust& trust, Accounts& accounts) {
    for (QByteArray at = folder;; at = ParentFolderOf(at)) {
        struct stat st {};
        if (::stat(at.constData(), &st) == 0) {
            if (IsPlayersGroup(st.st_gid, trust, accounts)) return st.st_gid;
            for (const AccessEntry& e : AccessListOf(at))
                if (e.tag == kAclGroup && (e.perm & kPass) && IsPlayersGroup(e.id, trust, accounts)) return e.id;
        }
        if (at == "/" || at.isEmpty()) return std::nullopt;
    }
}

// A group of players that a folder lets through (want), by its own group's right or an entry of
// its access control list; none where no such group may.
std::optional<uint> GroupLetThrough(const struct stat& st, const std::vector<AccessEntry>& list, quint16 want,
                                    const FolderTrust& trust, Accounts& accounts) {
    std::vector<uint> groups{static_cast<uint>(st.st_gid)};
    for (const AccessEntry& e : list)
        if (e.tag == kAclGroup) groups.push_back(e.id);
    for (const uint gid : groups) {
        if (Permits(st, list, AMemberOf(gid), want) && IsPlayersGroup(gid, trust, accounts)) return gid;
    }
    return std::nullopt;
}

FolderChange Change(FolderChange::Kind kind, const QByteArray& folder, const Mender& who, quint16 bits = 0,
                    std::optional<NamedGroup> group = std::nullopt) {
    return {kind, folder, bits, std::move(group), who};
}

// A group as a command is to name it, with whether its name leads back to it (not where another
// group of the same name comes first).
NamedGroup GroupForCommand(uint gid, Accounts& accounts) {
    NamedGroup group{std::nullopt, gid};
    if (const std::optional<GroupEntry> entry = accounts.Group(gid); entry && !entry->name.isEmpty()) {
        group.name = entry->name;
        const std::optional<GroupEntry> named =
            entry->name.contains('\0') ? std::nullopt : accounts.GroupNamed(entry->name);
        group.nameLeadsBack = named && named->gid == gid;
    }
    return group;
}

// The changes that give a folder of the user's to the players' group (group, none where it cannot
// be known) with the guide's mode.
QList<FolderChange> GroupMend(const QByteArray& folder, std::optional<uint> group, const FolderTrust& trust,
                              Accounts& accounts, bool accessList) {
    using Kind = FolderChange::Kind;
    const Mender who = GroupMender(group, trust);
    QList<FolderChange> mend;
    // A list's group entry would keep what chmod gives the group from the group.
    if (accessList) mend.append(Change(Kind::DropAccessList, folder, who));
    mend.append(Change(Kind::GiveGroup, folder, who, 0,
                       group ? std::optional(GroupForCommand(*group, accounts)) : std::nullopt));
    mend.append(Change(Kind::GuidesMode, folder, who));
    return mend;
}

// Making a folder still to be made: the user's.
FolderChange Make(const QByteArray& folder, const FolderTrust& trust) {
    return Change(FolderChange::Kind::Make, folder, {trust.user, trust.user, {}, Mender::Owner::May});
}

// A folder's access control list as its mode alone gives it: none.
std::vector<AccessEntry> Extended(std::vector<AccessEntry> list) {
    const bool extended = std::any_of(list.begin(), list.end(), [](const AccessEntry& e) {
        return e.tag == kAclUser || e.tag == kAclGroup || e.tag == kAclMask;
    });
    if (!extended) list.clear();
    return list;
}

}  // namespace

PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust, const FolderState* asMade) {
    using Kind = FolderChange::Kind;
    PlayersReach reach;
    const QByteArray given = QFile::encodeName(folder);
    struct stat end {};
    if (asMade)
        end = asMade->st;
    else if (::stat(given.constData(), &end) != 0)
        return reach;
    Accounts accounts(trust);
    const Players players = PlayersOfFolder(end, asMade ? asMade->list : AccessListOf(given), trust, accounts);
    reach.everyone = players.Everyone();
    reach.group = players.group;
    const std::vector<Accounts::Account> everyone{EveryoneElse()};
    // Whether the players may go into one folder (the pool's own: look into it); where they may not,
    // what lets them.
    const auto judge = [&](const QByteArray& path, const struct stat& st, const std::vector<AccessEntry>& list,
                           bool pools) {
        const quint16 want = pools ? kLookInto : kPass;
        const bool toBeMade = pools && asMade;
        for (const Accounts::Account& player : players.Everyone() ? everyone : players.members) {
            if (Permits(st, list, player, want)) continue;
            reach.closed = path;
            if (!players.Everyone()) reach.player = player.name;
            const Mender owner = OwnerMender(st.st_uid, trust, accounts);
            if (toBeMade) reach.mend.append(Make(path, trust));
            if (!players.Everyone()) {
                // Through the players' group: its right where the folder is of that group, else an
                // entry of its own in the folder's list, which lets no one else through.
                if (st.st_gid == players.gid && list.empty())
                    reach.mend.append(Change(Kind::GroupRight, path, owner, want));
                else
                    reach.mend.append(
                        Change(Kind::ListGroup, path, owner, want, GroupForCommand(players.gid, accounts)));
                // A folder of the organiser's own group (a home) is kept closed by no group.
                if (st.st_gid != players.gid && st.st_gid == OrganisersGroup(trust, accounts))
                    reach.alsoMend = Change(Kind::OthersRight, path, owner, want);
            } else if (const std::optional<uint> through =
                           pools ? std::nullopt : GroupLetThrough(st, list, want, trust, accounts)) {
                // A folder that lets a group of players through, and no one else, keeps the way
                // closed to every other user: the pool's folder is for that group (made first where
                // it is still to be made).
                if (asMade) reach.mend.append(Make(given, trust));
                reach.mend.append(Change(Kind::GiveGroup, given, GroupMender(*through, trust), 0,
                                         GroupForCommand(*through, accounts)));
            } else {
                reach.mend.append(Change(Kind::OthersRight, path, owner, want));
            }
            return false;
        }
        return true;
    };
    WalkPath(asMade ? ParentFolderOf(folder) : folder, trust, accounts,
             [&](const QByteArray& path, const struct stat& st, bool atEnd) {
                 if (judge(path, st, AccessListOf(path), atEnd && !asMade)) return PathCheck{};
                 return UnreachableCheck(path, EACCES, st.st_uid);
             });
    if (reach.Ok() && asMade) judge(given, asMade->st, asMade->list, true);
    return reach;
}

PlayersEntries CheckPlayersEntries(const QString& folder, const FolderTrust& trust, const FolderState* asMade) {
    PlayersEntries entries;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    std::vector<AccessEntry> list;
    if (asMade) {
        st = asMade->st;
        list = asMade->list;
    } else {
        if (::stat(path.constData(), &st) != 0) return entries;
        list = AccessListOf(path);
    }
    Accounts accounts(trust);
    const Players players = PlayersOfFolder(st, list, trust, accounts);
    entries.group = accounts.GroupName(st.st_gid);
    entries.ownGroup = st.st_gid == OrganisersGroup(trust, accounts);
    entries.rootGroup = st.st_gid == kRootGroup;
    entries.groupUnknown = !accounts.Group(st.st_gid);
    if (asMade) entries.mend.append(Make(path, trust));
    if (players.Everyone()) {
        if (Permits(st, list, EveryoneElse(), kAddFiles)) {
            entries.mend.clear();
            return entries;
        }
        entries.fault = PlayersEntries::Fault::NoPlayersGroup;
        // The group of players the folder's own list or a folder above names, where there is one.
        const QByteArray from = asMade ? ParentFolderOf(path) : path;
        entries.mend.append(GroupMend(path, PlayersGroupAbove(from, trust, accounts), trust, accounts, !list.empty()));
        return entries;
    }
    for (const Accounts::Account& player : players.members) {
        if (Permits(st, list, player, kAddFiles)) continue;
        entries.fault = PlayersEntries::Fault::MayNotAdd;
        entries.player = player.name;
        const Mender who = GroupMender(st.st_gid, trust);
        if (!list.empty()) entries.mend.append(Change(FolderChange::Kind::DropAccessList, path, who));
        entries.mend.append(Change(FolderChange::Kind::GuidesMode, path, who));
        return entries;
    }
    entries.mend.clear();
    return entries;
}

NewFolderGroup GroupOfNewFolder(const QString& folder, const FolderTrust& trust) {
    using Kind = FolderChange::Kind;
    NewFolderGroup result;
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray parent = ParentFolderOf(path);
    struct stat st {};
    if (::stat(parent.constData(), &st) != 0) return result;
    Accounts accounts(trust);
    const uint own = OrganisersGroup(trust, accounts);
    const bool inherited = st.st_mode & S_ISGID;
    // Outside a folder that hands its group down, the group the program runs with (the primary
    // group, unless changed by newgrp).
    const uint gid = inherited                                      ? st.st_gid
                     : trust.user == static_cast<uint>(::geteuid()) ? static_cast<uint>(::getegid())
                                                                    : own;
    result.taken = gid;
    result.takenName = accounts.GroupName(gid);
    result.takenOwn = gid == own;
    result.organiserInGroup = MayGiveGroup(gid, trust);
    if (IsPlayersGroup(gid, trust, accounts)) {
        // A list the parent hands down sets the new folder's group rights; only a member of the
        // group may widen them without losing the set-group-ID bit.
        std::vector<AccessEntry> handed;
        bool groupMayWrite = true;
        if (ReadAccessList(parent, handed, true) == ListRead::Read)
            for (const AccessEntry& e : handed)
                if ((e.tag == kAclGroupObj || e.tag == kAclMask) && !(e.perm & kAclWrite)) groupMayWrite = false;
        if (groupMayWrite || result.organiserInGroup) {
            result.gid = gid;
            return result;
        }
        result.refusal.fault = PlayersEntries::Fault::MayNotAdd;
        result.refusal.group = result.takenName;
        const Mender who = GroupMender(gid, trust);
        result.refusal.mend = {Make(path, trust), Change(Kind::ListOwningGroup, path, who, kAddFiles | kAclRead),
                               Change(Kind::GuidesMode, path, who)};
        return result;
    }
    const std::optional<uint> above = PlayersGroupAbove(parent, trust, accounts);
    if (above && MayGiveGroup(*above, trust)) {
        result.gid = above;
        result.give = true;
        result.organiserInGroup = true;
        return result;
    }
    // The list the parent hands down becomes the new folder's own: where it lets a group of players
    // add files, the folder is theirs as made, in the group it takes.
    if (const std::optional<FolderState> asMade = NewFolderAsMade(folder, result, 03775, trust))
        if (const std::optional<uint> listed = ListedPlayersGroup(asMade->list, trust, accounts)) {
            result.gid = gid;
            result.listed = listed;
            return result;
        }
    result.refusal.fault = PlayersEntries::Fault::NoPlayersGroup;
    result.refusal.group = result.takenName;
    result.refusal.ownGroup = result.takenOwn;
    result.refusal.rootGroup = gid == kRootGroup;
    result.refusal.groupUnknown = !accounts.Group(gid);
    result.refusal.mend = {Make(path, trust)};
    result.refusal.mend.append(GroupMend(path, above, trust, accounts, false));
    return result;
}

std::optional<FolderState> NewFolderAsMade(const QString& folder, const NewFolderGroup& plan, mode_t made,
                                           const FolderTrust& trust) {
    const QByteArray parent = ParentFolderOf(QFile::encodeName(folder));
    struct stat above {};
    if (::stat(parent.constData(), &above) != 0) return std::nullopt;
    FolderState state;
    state.st = above;
    state.st.st_uid = trust.user;
    state.st.st_gid = plan.gid.value_or(plan.taken);
    state.st.st_mode = S_IFDIR | (made & 07777);
    state.st.st_nlink = 2;
    // A list handed down becomes the folder's own, its owner's, group's (or mask's) and others'
    // entries bounded by the mode it is made with; the organiser in the group then opens the
    // group's entries as the mode gives them.
    std::vector<AccessEntry> handed;
    if (ReadAccessList(parent, handed, true) != ListRead::Read) return state;
    const bool masked =
        std::any_of(handed.begin(), handed.end(), [](const AccessEntry& e) { return e.tag == kAclMask; });
    for (AccessEntry& e : handed) {
        if (e.tag == kAclUserObj) e.perm &= (made >> 6) & 07;
        if (e.tag == kAclOther) e.perm &= made & 07;
        if (e.tag == kAclMask || (e.tag == kAclGroupObj && !masked)) e.perm &= (made >> 3) & 07;
        if (plan.organiserInGroup && (e.tag == kAclGroupObj || e.tag == kAclMask)) e.perm = (made >> 3) & 07;
    }
    state.list = Extended(handed);
    return state;
}

}  // namespace kv
