#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/SafeFile.h"

#ifndef KV_SOURCE_DATA_DIR
#define KV_SOURCE_DATA_DIR ""
#endif
#ifndef KV_INSTALL_DATA_DIR
#define KV_INSTALL_DATA_DIR ""
#endif

namespace kv {

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    return folder + '/';
}

QString FileNameFromPath(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

FolderTrust FolderTrust::Of(FolderRule rule) {
    return FolderTrust{static_cast<uint>(::geteuid()), std::nullopt, rule, nullptr};
}

namespace {

// Walks one of the system's databases through its name services from where set*ent left it: next
// is getpwent_r or getgrent_r, and each entry goes to take; an entry too large for the buffer
// grows it.
template <typename Entry, typename Next, typename Take>
void WalkDatabase(Next next, Take take) {
    std::vector<char> buffer(16384);
    for (;;) {
        Entry entry{};
        Entry* found = nullptr;
        const int rc = next(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (std::size_t(1) << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found) return;
        take(*found);
    }
}

}  // namespace

AccountDatabase AccountDatabase::OfSystem() {
    AccountDatabase db;
    ::setpwent();
    WalkDatabase<struct passwd>(::getpwent_r, [&db](const struct passwd& p) {
        db.accounts.push_back({QByteArray(p.pw_name), static_cast<uint>(p.pw_uid), static_cast<uint>(p.pw_gid)});
    });
    ::endpwent();
    ::setgrent();
    WalkDatabase<struct group>(::getgrent_r, [&db](const struct group& g) {
        GroupEntry entry{QByteArray(g.gr_name), static_cast<uint>(g.gr_gid), {}};
        for (char** member = g.gr_mem; member && *member; ++member) entry.members << QByteArray(*member);
        db.groups.push_back(std::move(entry));
    });
    ::endgrent();
    return db;
}

namespace {

constexpr int kMostLinksOnAPath = 40;  // as the kernel's own limit

// The accounts of a walk: the test's, or the machine's, read once when a group first matters.
class Accounts {
public:
    explicit Accounts(const FolderTrust& trust) : trust_(trust) {}
    const AccountDatabase& Get() {
        if (trust_.accounts) return *trust_.accounts;
        if (!system_) system_ = std::make_unique<AccountDatabase>(AccountDatabase::OfSystem());
        return *system_;
    }

    // A member of the group who is not trusted, as a member its entries list or through its
    // primary group: its name (with noAccount for a listed name no account has, whom an account
    // made later under that name would be); "" when there is none. A group the account lists do
    // not know at all gives "?": nothing tells who may hold it.
    struct Member {
        QString name;
        bool noAccount = false;
        bool sharesWithUser = false;  // the one trusted besides, in a group with the user
    };
    Member OtherMember(uint gid) {
        const AccountDatabase& db = Get();
        bool known = false;
        bool holdsUser = false;
        bool holdsAlso = false;
        const auto in = [&](uint uid) {
            holdsUser = holdsUser || uid == trust_.user;
            holdsAlso = holdsAlso || (trust_.alsoTrusted && uid == *trust_.alsoTrusted);
        };
        for (const GroupEntry& g : db.groups) {
            if (g.gid != gid) continue;
            known = true;
            for (const QByteArray& member : g.members) {
                bool account = false;
                bool trusted = true;
                for (const AccountEntry& a : db.accounts)
                    if (a.name == member) {
                        account = true;
                        trusted = trusted && trust_.Trusts(a.uid);
                        in(a.uid);
                    }
                if (!account || !trusted) return {QString::fromLocal8Bit(member), !account};
            }
        }
        for (const AccountEntry& a : db.accounts) {
            if (a.gid != gid) continue;
            known = true;
            if (!trust_.Trusts(a.uid)) return {QString::fromLocal8Bit(a.name)};
            in(a.uid);
        }
        if (!known) return {QStringLiteral("?")};
        // Where the one trusted besides is only whoever owns the folder at the end now, a group of
        // the user's and theirs is one the user cannot tell from a group of the user's and another
        // user's who has put a folder of their own in that place.
        const uint also = trust_.alsoTrusted.value_or(0);
        if (!trust_.alsoTrustedCertain && holdsUser && holdsAlso && also != 0 && also != trust_.user)
            return {UserName(also), false, true};
        return {};
    }

    // An account and every group it is in, as a member listed or through its primary group.
    struct Account {
        QString name;
        uint uid = 0;
        std::vector<uint> groups;
    };
    // The accounts in a group, but the superuser and the user: its members as listed, then those
    // whose primary group it is.
    std::vector<Account> OthersIn(uint gid) {
        const AccountDatabase& db = Get();
        std::vector<const AccountEntry*> in;
        const auto add = [&](const AccountEntry& a) {
            if (a.uid == 0 || a.uid == trust_.user) return;
            for (const AccountEntry* known : in)
                if (known->uid == a.uid) return;
            in.push_back(&a);
        };
        for (const GroupEntry& g : db.groups)
            if (g.gid == gid)
                for (const QByteArray& member : g.members)
                    for (const AccountEntry& a : db.accounts)
                        if (a.name == member) add(a);
        for (const AccountEntry& a : db.accounts)
            if (a.gid == gid) add(a);
        std::vector<Account> accounts;
        for (const AccountEntry* a : in) {
            Account account{QString::fromLocal8Bit(a->name), a->uid, {a->gid}};
            for (const GroupEntry& g : db.groups)
                if (g.members.contains(a->name)) account.groups.push_back(g.gid);
            accounts.push_back(std::move(account));
        }
        return accounts;
    }

    // Names as the account lists give them, else the number.
    QString GroupName(uint gid) {
        for (const GroupEntry& g : Get().groups)
            if (g.gid == gid) return QString::fromLocal8Bit(g.name);
        return QString::number(gid);
    }
    QString UserName(uint uid) {
        // The machine's answer for one user needs no walk through all of them.
        if (!trust_.accounts) return UserNameOf(uid);
        for (const AccountEntry& a : trust_.accounts->accounts)
            if (a.uid == uid) return QString::fromLocal8Bit(a.name);
        return "user " + QString::number(uid);
    }

private:
    const FolderTrust& trust_;
    std::unique_ptr<AccountDatabase> system_;
};

// The entries of a POSIX access control list, in the kernel's form of the extended attribute.
struct AccessEntry {
    quint16 tag;
    quint16 perm;
    quint32 id;
};
constexpr quint16 kAclUser = 0x02;
constexpr quint16 kAclGroupObj = 0x04;
constexpr quint16 kAclGroup = 0x08;
constexpr quint16 kAclMask = 0x10;
constexpr quint16 kAclOther = 0x20;
constexpr quint16 kAclWrite = 0x02;

enum class ListRead { None, Read, Unreadable };

ListRead ReadAccessList(const QByteArray& path, std::vector<AccessEntry>& entries) {
    const char* name = "system.posix_acl_access";
    const ssize_t size = ::lgetxattr(path.constData(), name, nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? ListRead::None : ListRead::Unreadable;
    QByteArray bytes(size, '\0');
    const ssize_t got = ::lgetxattr(path.constData(), name, bytes.data(), bytes.size());
    if (got < 4 || (got - 4) % 8 != 0 || qFromLittleEndian<quint32>(bytes.constData()) != 2)
        return ListRead::Unreadable;
    for (ssize_t at = 4; at < got; at += 8)
        entries.push_back({qFromLittleEndian<quint16>(bytes.constData() + at),
                           qFromLittleEndian<quint16>(bytes.constData() + at + 2),
                           qFromLittleEndian<quint32>(bytes.constData() + at + 4)});
    return ListRead::Read;
}

// Who but the trusted users may write a folder, if anyone: the others' write right, its group's
// when another user is in the group, or an entry of its access control list (each entry bounded by
// the list's mask, which the group's bits show then).
std::optional<OtherWriters> OthersWrite(const FolderTrust& trust, Accounts& accounts, const QByteArray& path,
                                        const struct stat& st) {
    using Route = OtherWriters::Route;
    if (st.st_mode & S_IWOTH) return OtherWriters{Route::OthersRight, 0, {}, {}};
    if (!(st.st_mode & S_IWGRP)) return std::nullopt;
    const auto group = [&](Route route, uint gid) -> std::optional<OtherWriters> {
        const Accounts::Member member = accounts.OtherMember(gid);
        if (member.name.isEmpty()) return std::nullopt;
        return OtherWriters{route,
                            gid,
                            accounts.GroupName(gid),
                            member.name == QLatin1String("?") ? QString() : member.name,
                            member.noAccount,
                            member.sharesWithUser};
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
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list) {
        if (!(e.perm & mask & kAclWrite)) continue;
        if (e.tag == kAclUser && !trust.Trusts(e.id))
            return OtherWriters{Route::ListedUser, e.id, accounts.UserName(e.id), {}};
        if (e.tag == kAclGroupObj)
            if (auto writers = group(Route::Group, st.st_gid)) return writers;
        if (e.tag == kAclGroup)
            if (auto writers = group(Route::ListedGroup, e.id)) return writers;
    }
    return std::nullopt;
}

PathCheck Fault(PathFault fault, const QByteArray& where, uint owner = 0) {
    PathCheck check;
    check.fault = fault;
    check.where = ShownName(where);
    check.native = where;
    check.owner = owner;
    return check;
}

PathCheck Unreachable(const QByteArray& where, int error, uint owner = 0) {
    PathCheck check = Fault(PathFault::Unreachable, where, owner);
    check.error = error;
    return check;
}

// The check of one folder on the way under the rule that holds for it.
PathCheck FolderCheck(const FolderTrust& trust, Accounts& accounts, FolderRule rule, const QByteArray& path,
                      const struct stat& st) {
    PathCheck check = Fault(PathFault::None, path, st.st_uid);
    bool ownerTrusted = trust.Trusts(st.st_uid);
    if (rule == FolderRule::UsersPrivate) ownerTrusted = st.st_uid == trust.user;
    if (rule == FolderRule::PoolFolder) ownerTrusted = st.st_uid == trust.alsoTrusted.value_or(trust.user);
    if (!ownerTrusted) {
        check.fault = PathFault::OwnerOfOther;
        check.ownerName = accounts.UserName(st.st_uid);
        return check;
    }
    const bool stickyDoes = rule == FolderRule::AsAbove || rule == FolderRule::PoolFolder;
    if (stickyDoes && (st.st_mode & S_ISVTX)) return check;
    if (const std::optional<OtherWriters> writers = OthersWrite(trust, accounts, path, st)) {
        check.fault = PathFault::WritableByOthers;
        check.writers = *writers;
        check.stickyWouldDo = stickyDoes;
    }
    return check;
}

QByteArray Joined(const QByteArray& folder, const QByteArray& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The name in folder that a missing name stands for when both are decoded: a name on the disk that
// is not UTF-8, whose bytes decoding replaced (with U+FFFD, which the missing name then holds).
std::optional<QByteArray> UndecodableEntry(const QByteArray& folder, const QByteArray& name) {
    if (!name.contains("\xEF\xBF\xBD")) return std::nullopt;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return std::nullopt;
    const QString wanted = QFile::decodeName(name);
    std::optional<QByteArray> found;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes != name && QFile::decodeName(bytes) == wanted) {
            found = bytes;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

template <typename Path>
Path ParentOf(const Path& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? Path("/") : folder.left(slash);
}

}  // namespace

QString ParentFolderOf(const QString& folder) {
    return ParentOf(folder);
}

QByteArray ParentFolderOf(const QByteArray& folder) {
    return ParentOf(folder);
}

QString FolderWithoutSeparator(const QString& folder) {
    return folder.size() > 1 && folder.endsWith('/') ? folder.chopped(1) : folder;
}

namespace {

// What the walk asks of each folder it reaches: the folder as reached, its lstat, and whether it
// ends the path. A failed check ends the walk.
using FolderJudge = std::function<PathCheck(const QByteArray& path, const struct stat& st, bool atEnd)>;

// The walk of CheckFolderPath, judging each folder on the way by judgeFolder; every link on the
// way counts only when one of the users trust trusts made it.
PathCheck WalkPath(const QString& folder, const FolderTrust& trust, Accounts& accounts,
                   const FolderJudge& judgeFolder) {
    if (folder.isEmpty()) return Fault(PathFault::Missing, {});
    // A relative path starts in the current folder, which is judged like any other.
    const QByteArray given = QFile::encodeName(folder);
    QList<QByteArray> todo =
        (given.startsWith('/') ? given : QFile::encodeName(QDir::currentPath()) + "/" + given).split('/');
    QByteArray current("/");
    int links = 0;
    struct stat st {};
    // The name could not be looked at: missing, or out of reach (a folder before it that may not
    // be looked into, a path too long).
    const auto failed = [&current](const QByteArray& path) {
        const int error = errno;
        if (error == ENOENT && path != current) {
            if (const std::optional<QByteArray> entry =
                    UndecodableEntry(current, path.mid(path.lastIndexOf('/') + 1))) {
                PathCheck check = Unreachable(Joined(current, *entry), EILSEQ);
                check.where = ShownName(Joined(current, *entry));
                return check;
            }
        }
        if (error == ENOENT) return Fault(PathFault::Missing, path);
        return Unreachable(error == EACCES ? current : path, error);
    };
    const auto look = [&st](const QByteArray& path) { return ::lstat(path.constData(), &st) == 0; };
    if (!look(current)) return failed(current);
    // Whether the names left lead nowhere further: the folder just reached ends the path.
    const auto lastName = [&todo] {
        for (const QByteArray& name : todo)
            if (!name.isEmpty() && name != ".") return false;
        return true;
    };
    // The check of one folder on the way; a failed one names the folder.
    const auto judge = [&](const QByteArray& path) { return judgeFolder(path, st, lastName()); };
    if (PathCheck check = judge(current); !check.Ok()) return check;
    while (!todo.isEmpty()) {
        const QByteArray name = todo.takeFirst();
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            // The folder above was judged on the way down, unless a link jumped past it: judge it.
            current = ParentOf(current);
            if (!look(current)) return failed(current);
            if (PathCheck check = judge(current); !check.Ok()) return check;
            continue;
        }
        const QByteArray next = Joined(current, name);
        if (!look(next)) return failed(next);
        if (S_ISLNK(st.st_mode)) {
            if (!trust.Trusts(st.st_uid)) {
                PathCheck check = Fault(PathFault::LinkOfOther, next, st.st_uid);
                check.ownerName = accounts.UserName(st.st_uid);
                return check;
            }
            if (++links > kMostLinksOnAPath) return Unreachable(next, ELOOP, st.st_uid);
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = ::readlink(next.constData(), target.data(), target.size());
            if (size <= 0 || size >= target.size())
                return Unreachable(next, size < 0 ? errno : ENAMETOOLONG, st.st_uid);
            target.truncate(size);
            todo = target.split('/') + todo;
            if (target.startsWith('/')) {
                current = "/";
                if (!look(current)) return failed(current);
                if (PathCheck check = judge(current); !check.Ok()) return check;
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return Unreachable(next, ENOTDIR, st.st_uid);
        if (PathCheck check = judge(next); !check.Ok()) return check;
        current = next;
    }
    return {};
}

}  // namespace

PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust) {
    Accounts accounts(trust);
    return WalkPath(folder, trust, accounts, [&](const QByteArray& path, const struct stat& st, bool atEnd) {
        PathCheck check = FolderCheck(trust, accounts, atEnd ? trust.rule : FolderRule::AsAbove, path, st);
        // A folder the user may not look into holds nothing the user could use, whoever it belongs
        // to: that is what is said of it.
        if (check.Unsafe() && ::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return Unreachable(path, EACCES, st.st_uid);
        return check;
    });
}

namespace {

// Who the writers are, as words after "may write to <folder>".
QString WritersText(const PathCheck& check) {
    using Route = OtherWriters::Route;
    const OtherWriters& w = check.writers;
    const auto inGroup = [&](const QString& group) {
        if (w.member.isEmpty()) return group + ", which the computer's account lists do not name";
        if (w.memberIsNoAccount) return group + ", which lists " + w.member + ", no account on this computer";
        if (w.memberSharesWithUser)
            return group + ", which you and " + w.member + ", the owner of the pool's folder, belong to";
        return group + ", which " + w.member + " belongs to";
    };
    switch (w.route) {
        case Route::OthersRight:
            return "other users may write to " + check.where;
        case Route::Group:
            return "other users may write to " + check.where + " through its group " + inGroup(w.name) + ",";
        case Route::ListedUser:
            return "an access control list lets " + w.name + " write to " + check.where;
        case Route::ListedGroup:
            return "an access control list lets the group " + inGroup(w.name) + ", write to " + check.where;
        case Route::UnreadableList:
            return "other users may write to " + check.where + " through an access control list that cannot be read";
    }
    return {};
}

QString UnreachableText(const PathCheck& check) {
    switch (check.error) {
        case EACCES:
            return "you may not look into " + check.where;
        case ENAMETOOLONG:
            return "the path " + check.where + " is longer than the system allows";
        case ENOTDIR:
            return check.where + " is not a folder";
        case ELOOP:
            return check.where + " leads through too many symbolic links";
        case EILSEQ:
            return "the name of " + check.where +
                   " is not UTF-8 text, which the programs cannot use (a link to it with a name in UTF-8 can be used)";
        default:
            break;
    }
    return check.where + " cannot be looked at (" + QString::fromLocal8Bit(std::strerror(check.error)) + ")";
}

}  // namespace

QString PathFaultText(const PathCheck& check) {
    const QString owner = check.ownerName.isEmpty() ? UserNameOf(check.owner) : check.ownerName;
    switch (check.fault) {
        case PathFault::None:
            return {};
        case PathFault::Missing:
            return check.where + " does not exist";
        case PathFault::Unreachable:
            return UnreachableText(check);
        case PathFault::LinkOfOther:
            return check.where + " is a symbolic link that " + owner + " made, who chose where it leads";
        case PathFault::OwnerOfOther:
            return check.where + " belongs to " + owner;
        case PathFault::WritableByOthers: {
            QString text = WritersText(check);
            if (check.stickyWouldDo) return text + " and it lacks the sticky bit";
            return text.endsWith(',') ? text.chopped(1) : text;
        }
    }
    return {};
}

PathRefusal ExplainPathRefusal(const QString& folder, const PathCheck& check, std::optional<uint> organiser) {
    PathRefusal refusal{PathFaultText(check)};
    if (!check.Unsafe()) return refusal;
    const uint user = static_cast<uint>(::geteuid());
    if (check.fault == PathFault::WritableByOthers) {
        // Who can mend it: the user, of a folder that lacks only the sticky bit; else its owner.
        if (check.owner == user && check.stickyWouldDo)
            refusal.clause += " (give it the sticky bit: chmod +t " + check.where + ")";
        else if (check.owner != user)
            refusal.clause += " (it belongs to " + UserNameOf(check.owner) + ")";
    }
    // A link of another user's leads where its maker chose: what stands there says nothing.
    if (check.fault == PathFault::LinkOfOther) return refusal;
    // The folder the path reaches, where it really lies, when the fault lies above it.
    const QString given = FolderWithoutSeparator(folder);
    const std::optional<QByteArray> resolved = RealPathOf(QFile::encodeName(given));
    if (!resolved) return refusal;
    const QByteArray& reached = *resolved;
    struct stat end {};
    struct stat fault {};
    if (::stat(reached.constData(), &end) != 0 || ::stat(check.native.constData(), &fault) != 0 ||
        SameFileOrFolder(end, fault))
        return refusal;
    const QString named =
        reached == QFile::encodeName(given) ? given : ShownName(reached) + " (where " + given + " leads)";
    if (check.fault == PathFault::OwnerOfOther) {
        const QString lies = " but lies in " + check.where + ", which belongs to " + check.ownerName;
        refusal.ownFolderInOthers = end.st_uid == user;
        refusal.clause = named +
                         (refusal.ownFolderInOthers ? QStringLiteral(" is your own folder")
                                                    : " belongs to " + UserNameOf(end.st_uid)) +
                         lies;
        return refusal;
    }
    // Another user could have put a folder of theirs in the pool's place: whose it is now.
    if (end.st_uid != organiser.value_or(end.st_uid))
        refusal.clause += "; " + named + " belongs to " + UserNameOf(end.st_uid) + " now";
    return refusal;
}

namespace {

// Whether an account may look into a folder (want: the read and search bits, as in a mode), by
// its mode or by its access control list as the kernel reads them.
bool Permits(const struct stat& st, const std::vector<AccessEntry>& list, const Accounts::Account& account,
             quint16 want) {
    const auto grants = [want](quint32 bits) { return (bits & want) == want; };
    if (account.uid == st.st_uid) return grants(st.st_mode >> 6);
    const auto in = [&account](uint gid) {
        return std::find(account.groups.begin(), account.groups.end(), gid) != account.groups.end();
    };
    if (list.empty()) return grants(in(st.st_gid) ? st.st_mode >> 3 : st.st_mode);
    quint16 mask = 07;
    for (const AccessEntry& e : list)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AccessEntry& e : list)
        if (e.tag == kAclUser && e.id == account.uid) return grants(e.perm & mask);
    bool matched = false;
    for (const AccessEntry& e : list) {
        if (!((e.tag == kAclGroupObj && in(st.st_gid)) || (e.tag == kAclGroup && in(e.id)))) continue;
        if (grants(e.perm & mask)) return true;
        matched = true;
    }
    if (matched) return false;
    for (const AccessEntry& e : list)
        if (e.tag == kAclOther) return grants(e.perm);
    return grants(st.st_mode);
}

}  // namespace

PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust) {
    PlayersReach reach;
    struct stat end {};
    if (::stat(QFile::encodeName(folder).constData(), &end) != 0) return reach;
    Accounts accounts(trust);
    // The players: the others in the folder's group; where there are none, every other user (as
    // an account in no group).
    const std::vector<Accounts::Account> players = accounts.OthersIn(end.st_gid);
    const std::vector<Accounts::Account> everyone{{QString(), static_cast<uint>(-1), {}}};
    WalkPath(folder, trust, accounts, [&](const QByteArray& path, const struct stat& st, bool atEnd) {
        constexpr quint16 kRead = 04;
        constexpr quint16 kSearch = 01;
        const quint16 want = atEnd ? kRead | kSearch : kSearch;
        std::vector<AccessEntry> list;
        if (ReadAccessList(path, list) != ListRead::Read) list.clear();
        for (const Accounts::Account& player : players.empty() ? everyone : players) {
            if (Permits(st, list, player, want)) continue;
            reach.closed = ShownName(path);
            reach.who = players.empty()
                            ? QStringLiteral("other users")
                            : player.name + ", of the players' group " + accounts.GroupName(end.st_gid) + ",";
            // Through the players' group where it is the folder's, else for every user.
            const bool byGroup = !players.empty() && st.st_gid == end.st_gid;
            reach.mend = QStringLiteral("chmod ") + (byGroup ? "g" : "o") + (atEnd ? "+rx " : "+x ") + reach.closed;
            reach.mender = st.st_uid == trust.user ? QString() : accounts.UserName(st.st_uid);
            return Unreachable(path, EACCES, st.st_uid);
        }
        return PathCheck{};
    });
    return reach;
}

QString ShownName(const QByteArray& bytes) {
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<uchar>(bytes[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length > 0 && at + length <= bytes.size()) {
            // One character, kept when it is UTF-8 as it stands (decoding replaces anything else).
            const QByteArray piece = bytes.mid(at, length);
            const QString character = QString::fromUtf8(piece);
            if (character.toUtf8() == piece) {
                shown += character;
                at += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++at;
    }
    return shown;
}

std::optional<QByteArray> RealPathOf(const QByteArray& path) {
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) return std::nullopt;
    QByteArray real(resolved);
    std::free(resolved);
    return real;
}

bool SameFileOrFolder(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFileOrFolder(const QByteArray& path, const struct stat& file) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && SameFileOrFolder(st, file);
}

bool SameFileOrFolder(const QString& a, const QString& b) {
    struct stat st {};
    return ::stat(QFile::encodeName(a).constData(), &st) == 0 && SameFileOrFolder(QFile::encodeName(b), st);
}

QString FolderNameOf(const QByteArray& folder, PathCheck* unnamable) {
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) == folder) return name;
    if (unnamable) {
        *unnamable = Unreachable(folder, EILSEQ);
        unnamable->where = ShownName(folder);
    }
    return {};
}

QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder) {
    for (const QByteArray& candidate : candidates) {
        const QString name = FolderNameOf(candidate);
        if (name.isEmpty()) continue;
        // Cleaned, the name must still reach the folder ("a/link/.." cleans to "a", which need not
        // hold where the link leads).
        const QString cleaned = QDir::cleanPath(name);
        if (SameFileOrFolder(QFile::encodeName(cleaned), folder)) return cleaned;
    }
    return {};
}

namespace {

// The program's name as it was started (argv[0], as the kernel keeps it).
QByteArray StartedAs() {
    const FileRead read = ReadRegularFile(QStringLiteral("/proc/self/cmdline"), PATH_MAX + 1, Excess::Cut);
    if (!read.Ok()) return {};
    return read.bytes.left(read.bytes.indexOf('\0'));
}

// The current folder as the shell reached it (PWD, links kept) when that is still this folder.
QByteArray CurrentFolderAsReached() {
    const QByteArray pwd = qgetenv("PWD");
    struct stat here {};
    if (pwd.startsWith('/') && ::stat(".", &here) == 0 && SameFileOrFolder(pwd, here)) return pwd;
    QByteArray cwd(PATH_MAX, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) return {};
    return QByteArray(cwd.constData());
}

// The file of the program running: where it lies (the folder's name as the file system holds it)
// and what it is.
struct ProgramFile {
    QByteArray path;
    struct stat st;
};
std::optional<ProgramFile> RunningProgramFile() {
    ProgramFile program{QByteArray(PATH_MAX, '\0'), {}};
    const ssize_t size = ::readlink("/proc/self/exe", program.path.data(), program.path.size());
    if (::stat("/proc/self/exe", &program.st) != 0 || size <= 0 || size >= program.path.size()) return std::nullopt;
    program.path.truncate(size);
    return program;
}

// The owner of the program running, when its file lies in the folder given (the players' program
// started from the copy deployed in the pool's folder); none otherwise.
std::optional<uint> OwnerOfProgramIn(const struct stat& folder) {
    const std::optional<ProgramFile> program = RunningProgramFile();
    if (!program || !SameFileOrFolder(ParentOf(program->path), folder)) return std::nullopt;
    return program->st.st_uid;
}

}  // namespace

QString RunningProgramFolder(QByteArray* unnamable) {
    if (unnamable) unnamable->clear();
    const std::optional<ProgramFile> program = RunningProgramFile();
    if (!program) return QCoreApplication::applicationDirPath();
    // The folder that holds the program's file, known by what it is.
    const QByteArray folder = ParentOf(program->path);
    struct stat held {};
    const bool known = ::stat(folder.constData(), &held) == 0;
    // Its own name, then the names it was started through: the folder of the path it was started
    // by, or of the name PATH found. Each counts only where it is text and reaches that very
    // folder: a folder holding a link to the program file is another folder.
    QList<QByteArray> candidates{folder};
    const QByteArray started = StartedAs();
    if (started.startsWith('/')) {
        candidates << ParentOf(started);
    } else if (started.contains('/')) {
        candidates << ParentOf(CurrentFolderAsReached() + "/" + started);
    } else if (!started.isEmpty()) {
        for (const QByteArray& entry : qgetenv("PATH").split(':'))
            if (entry.startsWith('/')) candidates << entry;
    }
    if (known)
        if (const QString name = NameReaching(candidates, held); !name.isEmpty()) return name;
    if (unnamable) *unnamable = folder;
    return {};
}

PathCheck CheckPoolFolderPath(const QString& folder, std::optional<uint> organiser) {
    FolderTrust trust = FolderTrust::Of(FolderRule::PoolFolder);
    if (!organiser) {
        // The owner as the folder stands at the end of its path: a folder put in its place later is
        // its maker's, whom the walk then trusts only where every folder above lets nobody else
        // write. Only the program's own file in the folder, the organiser's copy the player
        // started, vouches that its owner is the organiser.
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0) {
            organiser = st.st_uid;
            trust.alsoTrustedCertain = OwnerOfProgramIn(st) == st.st_uid;
        }
    }
    trust.alsoTrusted = organiser;
    return CheckFolderPath(folder, trust);
}

bool IsTrustedDataFolder(const QString& folder) {
    FolderTrust trust = FolderTrust::Of(FolderRule::Private);
    if (const std::optional<ProgramFile> program = RunningProgramFile()) trust.alsoTrusted = program->st.st_uid;
    return CheckFolderPath(folder, trust).Ok();
}

QString ShippedDataDir() {
    const QString fromEnv = qEnvironmentVariable("KV_DATA_DIR");
    if (!fromEnv.isEmpty()) return WithTrailingSeparator(QDir::cleanPath(fromEnv));
    // Installed, the data lies in share/kvpool beside bin; a build that was not installed uses
    // the source tree's; a copy of a program elsewhere (the players' program in a shared folder)
    // the installation's. Each is taken only when no user but those the user already trusts can
    // have put it there: beside a copy in a shared folder, a player could make that folder.
    QStringList candidates;
    if (const QString program = RunningProgramFolder(); !program.isEmpty()) candidates << program + "/../share/kvpool";
    candidates << QStringLiteral(KV_SOURCE_DATA_DIR) << QStringLiteral(KV_INSTALL_DATA_DIR);
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty()) continue;
        // The path as it stands is judged, so that a link on the way counts only when a trusted
        // user made it.
        QString folder = QFileInfo(candidate).canonicalFilePath();
        // A canonical name that decoding made up (a folder on the way whose name is not UTF-8) may
        // name another folder: the candidate's own name then.
        if (!folder.isEmpty() && !SameFileOrFolder(folder, candidate)) folder = candidate;
        if (!folder.isEmpty() && QFileInfo(folder + "/TEMPLATE.DAT").isFile() && IsTrustedDataFolder(candidate))
            return WithTrailingSeparator(folder);
    }
    // None: a folder that must never exist (Debian keeps /nonexistent so), so that every shipped
    // file reads as missing rather than one relative to the current folder being read.
    return QStringLiteral("/nonexistent/kvpool/");
}

namespace {

// The path with its links followed as far as it exists; the part that does not exist yet is
// added back as it stands.
QString ResolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf('/');
        if (slash <= 0) return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return (canonical.isEmpty() ? existing : canonical) + rest;
}

}  // namespace

bool IsInShippedDataDir(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QString data = ResolvedPath(ShippedDataDir());
    const QString target = ResolvedPath(path);
    return target == data || target.startsWith(WithTrailingSeparator(data));
}

QString UserDataDir() {
    QString dir = qEnvironmentVariable("KV_USER_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share";
        dir += "/kvpool";
    }
    QDir().mkpath(dir);
    return WithTrailingSeparator(QDir::cleanPath(dir));
}

QString UserDocumentsDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/Documents";
    return QDir::cleanPath(dir);
}

QString UserOrShippedFile(const QString& relativePath) {
    const QString user = UserDataDir() + relativePath;
    if (QFileInfo::exists(user)) return user;
    return ShippedDataDir() + relativePath;
}

QString SeedUserFile(const QString& relativePath) {
    const QString user = UserDataDir() + relativePath;
    if (QFileInfo::exists(user)) return user;
    const QString shipped = ShippedDataDir() + relativePath;
    if (!QFileInfo::exists(shipped)) return user;
    QDir().mkpath(QFileInfo(user).absolutePath());
    // Shipped data files are small; the copy is whole or not there at all.
    constexpr qint64 kLargestSeed = 16 << 20;
    const FileRead read = ReadRegularFile(shipped, kLargestSeed);
    if (!read.Ok()) return QString();
    SafeFileWriter writer(user);
    writer.SetPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
    if (writer.Open() && writer.Write(read.bytes) && writer.Commit()) return user;
    return QString();
}

}  // namespace kv
