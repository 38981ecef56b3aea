/*
 * Reads and writes a folder's POSIX access control list through its extended attribute, in the
 * kernel's little-endian form: a four-byte version, then eight bytes per entry (tag, permission
 * bits, id). OthersWrite uses the list to report the first way someone outside the trusted users
 * may write a folder, asking Accounts for an untrusted group member. Permits decides whether an
 * account gets the wanted bits, in the kernel's order: owner, named user, groups, then other.
 */
#include "platform/AccessLists.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <QtEndian>
#include <algorithm>
#include <cerrno>

namespace kv {

namespace {

constexpr quint32 kAclVersion = 2;

}  // namespace

ListRead ReadAccessList(const QByteArray& path, std::vector<AccessEntry>& entries, bool handedDown) {
    const char* name = handedDown ? "system.posix_acl_default" : "system.posix_acl_access";
    const ssize_t size = ::lgetxattr(path.constData(), name, nullptr, 0);
    // ENODATA (no list set) and ENOTSUP (a filesystem without lists) mean no list; any other error
    // leaves the list unreadable.
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? ListRead::None : ListRead::Unreadable;
    QByteArray bytes(size, '\0');
    // If the attribute grew since the size was asked, this call fails, got is -1, and the list
    // counts as unreadable.
    const ssize_t got = ::lgetxattr(path.constData(), name, bytes.data(), bytes.size());
    // Example: three entries make 4 + 3*8 = 28 bytes; 30 bytes fails the remainder check.
    if (got < 4 || (got - 4) % 8 != 0 || qFromLittleEndian<quint32>(bytes.constData()) != kAclVersion)
        return ListRead::Unreadable;
    // Entries are appended, so the caller passes an empty vector to get this list alone.
    for (ssize_t at = 4; at < got; at += 8)
        entries.push_back({qFromLittleEndian<quint16>(bytes.constData() + at),
                           qFromLittleEndian<quint16>(bytes.constData() + at + 2),
                           qFromLittleEndian<quint32>(bytes.constData() + at + 4)});
    return ListRead::Read;
}

bool WriteAccessList(const QByteArray& path, const std::vector<AccessEntry>& entries) {
    // No entries still write the four-byte version header.
    QByteArray bytes(4 + 8 * static_cast<qsizetype>(entries.size()), '\0');
    qToLittleEndian<quint32>(kAclVersion, bytes.data());
    char* at = bytes.data() + 4;
    for (const AccessEntry& e : entries) {
        qToLittleEndian<quint16>(e.tag, at);
        qToLittleEndian<quint16>(e.perm, at + 2);
        qToLittleEndian<quint32>(e.id, at + 4);
        at += 8;
    }
    return ::lsetxattr(path.constData(), "system.posix_acl_access", bytes.constData(), bytes.size(), 0) == 0;
}

std::optional<OtherWriters> OthersWrite(const FolderTrust& trust, Accounts& accounts, const QByteArray& path,
                                        const struct stat& st) {
    using Route = OtherWriters::Route;
    // The others' write bit is reported before any list is read, with id 0 and no names.
    if (st.st_mode & S_IWOTH) return OtherWriters{Route::OthersRight, 0, {}, {}};
    // Without the group write bit, the list's mask (which those bits show) lacks write, so no
    // entry can grant it.
    if (!(st.st_mode & S_IWGRP)) return std::nullopt;
    const auto group = [&](Route route, uint gid) -> std::optional<OtherWriters> {
        const Accounts::Member member = accounts.OtherMember(gid);
        if (!member.Any()) return std::nullopt;
        return OtherWriters{route,
                            gid,
                            accounts.GroupName(gid),
                            member.name,
                            member.noAccount,
                            member.sharesWithUser,
                            member.unknown == Accounts::Member::Unknown::Members,
                            member.asked};
    };
    std::vector<AccessEntry> list;
    switch (ReadAccessList(path, list)) {
        case ListRead::None:
            return group(Route::Group, st.st_gid);
        case ListRead::Unreadable:
            return OtherWriters{Route::UnreadableList, 0, {}, {}};
        case ListRead::Read:
            break;
    }
    // A list with no mask entry leaves each entry unbounded.
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list) {
        if (!(e.perm & mask & kAclWrite)) continue;
        if (e.tag == kAclUser && !trust.Trusts(e.id))
            return OtherWriters{Route::ListedUser, e.id, accounts.UserName(e.id), {}};
        // A group's right counts only when Accounts names an untrusted member; otherwise the scan
        // goes on.
        if (e.tag == kAclGroupObj)
            if (auto writers = group(Route::Group, st.st_gid)) return writers;
        if (e.tag == kAclGroup)
            if (auto writers = group(Route::ListedGroup, e.id)) return writers;
    }
    return std::nullopt;
}

bool Permits(const struct stat& st, const std::vector<AccessEntry>& list, const Accounts::Account& account,
             quint16 want) {
    const auto grants = [want](quint32 bits) { return (bits & want) == want; };
    // The owner is judged by the owner bits alone: mode 0075 with want 05 denies the owner.
    if (account.uid == st.st_uid) return grants(st.st_mode >> 6);
    const auto in = [&account](uint gid) {
        return std::find(account.groups.begin(), account.groups.end(), gid) != account.groups.end();
    };
    // The kernel reads a list only where the mode's group bits, which show its mask, are not all
    // clear: an empty mask (chmod 701 of a folder with a list) leaves the mode bits to decide.
    if (list.empty() || !(st.st_mode & S_IRWXG)) return grants(in(st.st_gid) ? st.st_mode >> 3 : st.st_mode);
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list)
        if (e.tag == kAclUser && e.id == account.uid) return grants(e.perm & mask);
    bool matched = false;
    for (const AccessEntry& e : list) {
        if (!((e.tag == kAclGroupObj && in(st.st_gid)) || (e.tag == kAclGroup && in(e.id)))) continue;
        // One matching group entry that grants suffices; matches that all fail deny, without
        // falling through to other.
        if (grants(e.perm & mask)) return true;
        matched = true;
    }
    if (matched) return false;
    for (const AccessEntry& e : list)
        if (e.tag == kAclOther) return grants(e.perm);
    return grants(st.st_mode);
}

}  // namespace kv
