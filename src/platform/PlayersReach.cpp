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
// group), one the machine does not answer for, or one it shows to hold no other account: then
// every other user.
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

// A group of players: one the machine answers for, not the organiser's own, and not shown to hold
// no account but the organiser's and the superuser's. Where the machine does not list who is in it
// (a directory service that does not enumerate), it is taken for what the folders it is given to
// say it is, not refused for what cannot be known.
bool IsPlayersGroup(uint gid, const FolderTrust& trust, Accounts& accounts) {
    if (gid == OrganisersGroup(trust, accounts)) return false;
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
    if (players.ownGroup || !members.known || members.HoldsNoOther()) return players;
    players.members = members.others;
    if (!members.complete) players.members.push_back(AMemberOf(gid));
    return players;
}

// The players of a pool's folder: those of its group, unless that is no group of players: then
// those of the first group of players its access control list lets add files (write and pass,
// the mask included), else every other user.
Players PlayersOfFolder(const struct stat& st, const std::vector<AccessEntry>& list, const FolderTrust& trust,
                        Accounts& accounts) {
    const Players players = PlayersOf(st.st_gid, trust, accounts);
    if (!players.Everyone()) return players;
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list)
        if (e.tag == kAclGroup && (e.perm & mask & kAddFiles) == kAddFiles && IsPlayersGroup(e.id, trust, accounts))
            return PlayersOf(e.id, trust, accounts);
    return players;
}

// Who may change a folder's rights: the user, root, or its owner and root.
QString OwnerMender(uint owner, const FolderTrust& trust, Accounts& accounts) {
    if (owner == trust.user) return {};
    if (owner == 0) return QStringLiteral("root");
    return "its owner, " + accounts.UserName(owner) + ", or root";
}

// Who may give a folder of the user's the group (and keep its set-group-ID bit when its mode is
// set): the user as a member or the superuser, else root or a member.
QString GroupMender(std::optional<uint> gid, const QString& name, const FolderTrust& trust) {
    if (trust.user == 0 || (gid && MayGiveGroup(*gid, trust))) return {};
    return "root or a member of " + name;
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

const QString kUnknownGroup = QStringLiteral("<players' group>");

// The commands that give a folder of the user's to the players' group with the guide's mode.
Mend GroupMend(const QString& folder, std::optional<uint> group, const FolderTrust& trust, Accounts& accounts,
               bool accessList) {
    const QString name = group ? accounts.GroupName(*group) : kUnknownGroup;
    QString command = "chgrp " + name + " " + folder + " && chmod 3775 " + folder;
    // A list's group entry would keep what chmod gives the group from the group.
    if (accessList) command = "setfacl -b " + folder + " && " + command;
    return {command, GroupMender(group, group ? name : QStringLiteral("the players' group"), trust)};
}

QString PlayerWords(const Accounts::Account& player, const QString& group) {
    if (player.name.isEmpty()) return "a member of the players' group " + group;
    return player.name + ", of the players' group " + group + ",";
}

}  // namespace

PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust, std::optional<uint> poolGroup,
                               bool parentOfNew) {
    PlayersReach reach;
    struct stat end {};
    if (::stat(QFile::encodeName(folder).constData(), &end) != 0) return reach;
    Accounts accounts(trust);
    const Players players = poolGroup ? PlayersOf(*poolGroup, trust, accounts)
                                      : PlayersOfFolder(end, AccessListOf(QFile::encodeName(folder)), trust, accounts);
    const std::vector<Accounts::Account> everyone{EveryoneElse()};
    WalkPath(folder, trust, accounts, [&](const QByteArray& path, const struct stat& st, bool atEnd) {
        const bool lookInto = atEnd && !parentOfNew;
        const quint16 want = lookInto ? kLookInto : kPass;
        const std::vector<AccessEntry> list = AccessListOf(path);
        for (const Accounts::Account& player : players.Everyone() ? everyone : players.members) {
            if (Permits(st, list, player, want)) continue;
            reach.closed = ShownName(path);
            reach.who = players.Everyone() ? QStringLiteral("other users") : PlayerWords(player, players.group);
            const QString bits = lookInto ? QStringLiteral("rx ") : QStringLiteral("x ");
            const QString owner = OwnerMender(st.st_uid, trust, accounts);
            if (!players.Everyone()) {
                // Through the players' group: its right where the folder is of that group, else an
                // entry of its own in the folder's list, which lets no one else through.
                if (st.st_gid == players.gid && list.empty())
                    reach.mend = {"chmod g+" + bits + reach.closed, owner};
                else
                    reach.mend = {"setfacl -m g:" + players.group + ":" + bits.trimmed() + " " + reach.closed, owner};
                // A folder of the organiser's own group (a home) is kept closed by no group.
                if (st.st_gid != players.gid && st.st_gid == OrganisersGroup(trust, accounts))
                    reach.alsoMend = "chmod o+" + bits + reach.closed;
            } else if (!parentOfNew && IsPlayersGroup(st.st_gid, trust, accounts) &&
                       ((st.st_mode >> 3) & want) == want) {
                // A folder that lets a group of players through, and no one else: the pool's folder
                // is for that group.
                const QString group = accounts.GroupName(st.st_gid);
                reach.mend = {"chgrp " + group + " " + ShownName(QFile::encodeName(folder)),
                              GroupMender(st.st_gid, group, trust)};
            } else {
                reach.mend = {"chmod o+" + bits + reach.closed, owner};
            }
            return UnreachableCheck(path, EACCES, st.st_uid);
        }
        return PathCheck{};
    });
    return reach;
}

PlayersEntries CheckPlayersEntries(const QString& folder, const FolderTrust& trust) {
    PlayersEntries entries;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return entries;
    Accounts accounts(trust);
    const std::vector<AccessEntry> list = AccessListOf(path);
    const Players players = PlayersOfFolder(st, list, trust, accounts);
    entries.group = accounts.GroupName(st.st_gid);
    entries.ownGroup = st.st_gid == OrganisersGroup(trust, accounts);
    entries.groupUnknown = !accounts.Group(st.st_gid);
    const QString shown = ShownName(path);
    if (players.Everyone()) {
        if (Permits(st, list, EveryoneElse(), kAddFiles)) return entries;
        entries.fault = PlayersEntries::Fault::NoPlayersGroup;
        entries.mend = {
            GroupMend(shown, PlayersGroupAbove(ParentFolderOf(path), trust, accounts), trust, accounts, !list.empty())};
        return entries;
    }
    for (const Accounts::Account& player : players.members) {
        if (Permits(st, list, player, kAddFiles)) continue;
        entries.fault = PlayersEntries::Fault::MayNotAdd;
        entries.who = PlayerWords(player, players.group);
        const QString command = (list.empty() ? QString() : "setfacl -b " + shown + " && ") + "chmod 3775 " + shown;
        entries.mend = {{command, GroupMender(st.st_gid, players.group, trust)}};
        return entries;
    }
    return entries;
}

NewFolderGroup GroupOfNewFolder(const QString& folder, const FolderTrust& trust) {
    NewFolderGroup result;
    const QByteArray parent = ParentFolderOf(QFile::encodeName(folder));
    const QString shown = ShownName(QFile::encodeName(folder));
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
    result.takes = gid == own ? "your own group, " + accounts.GroupName(gid) : "the group " + accounts.GroupName(gid);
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
        result.refusal.group = accounts.GroupName(gid);
        result.refusal.mend = {
            {"mkdir " + shown, {}},
            {"setfacl -m g::rwx " + shown + " && chmod 3775 " + shown, GroupMender(gid, result.refusal.group, trust)}};
        return result;
    }
    const std::optional<uint> above = PlayersGroupAbove(parent, trust, accounts);
    if (above && MayGiveGroup(*above, trust)) {
        result.gid = above;
        result.give = true;
        result.organiserInGroup = true;
        return result;
    }
    result.refusal.fault = PlayersEntries::Fault::NoPlayersGroup;
    result.refusal.group = accounts.GroupName(gid);
    result.refusal.ownGroup = gid == own;
    result.refusal.groupUnknown = !accounts.Group(gid);
    result.refusal.mend = {{"mkdir " + shown, {}}, GroupMend(shown, above, trust, accounts, false)};
    return result;
}

}  // namespace kv
