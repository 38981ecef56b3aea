#include "platform/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/ProgramFolder.h"

namespace kv {

namespace {

constexpr int kMostLinksOnAPath = 40;  // as the kernel's own limit

PathCheck Fault(PathFault fault, const QByteArray& where, uint owner = 0) {
    PathCheck check;
    check.fault = fault;
    check.where = ShownName(where);
    check.native = where;
    check.owner = owner;
    return check;
}

}  // namespace

PathCheck UnreachableCheck(const QByteArray& where, int error, uint owner) {
    PathCheck check = Fault(PathFault::Unreachable, where, owner);
    check.error = error;
    return check;
}

namespace {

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

}  // namespace

PathCheck WalkPath(const QString& folder, const FolderTrust& trust, Accounts& accounts,
                   const FolderJudge& judgeFolder) {
    if (folder.isEmpty()) return Fault(PathFault::Missing, {});
    // A relative path starts in the current folder (as the system holds its name), which is judged
    // like any other.
    const QByteArray given = QFile::encodeName(folder);
    QList<QByteArray> todo = given.split('/');
    // How many names at the front of todo are not the given path's own but bytes the system gave
    // (the current folder's, a link's target), which are taken as they are.
    qsizetype systems = 0;
    if (!given.startsWith('/')) {
        const QList<QByteArray> here = CurrentFolderBytes().split('/');
        todo = here + todo;
        systems = here.size();
    }
    QByteArray current("/");
    int links = 0;
    struct stat st {};
    // The name could not be looked at: missing, or out of reach (a folder before it that may not
    // be looked into, a path too long).
    const auto failed = [&current](const QByteArray& path) {
        const int error = errno;
        if (error == ENOENT && path != current) {
            if (const std::optional<QByteArray> entry = EntryReadAs(current, path.mid(path.lastIndexOf('/') + 1)))
                return UnreachableCheck(Joined(current, *entry), EILSEQ);
        }
        if (error == ENOENT) return Fault(PathFault::Missing, path);
        return UnreachableCheck(error == EACCES ? current : path, error);
    };
    const auto look = [&st](const QByteArray& path) { return ::lstat(path.constData(), &st) == 0; };
    // The folder reached last, judged once the walk leaves it for another (as one on the way) or
    // ends there (as the end): only then is it known which, a link in it to "." or "./." leading
    // back to it. Whatever is found in it is said only after it is judged, so that the first
    // name that fails is the one said.
    struct stat reachedStat {};
    bool pending = false;
    const auto reached = [&] {
        reachedStat = st;
        pending = true;
    };
    const auto leave = [&] {
        if (!pending) return PathCheck{};
        pending = false;
        return judgeFolder(current, reachedStat, false);
    };
    // A fault of a name in the folder, said after the folder's own.
    const auto inside = [&](const PathCheck& fault) {
        if (PathCheck check = leave(); !check.Ok()) return check;
        return fault;
    };
    if (!look(current)) return failed(current);
    reached();
    while (!todo.isEmpty()) {
        const QByteArray name = todo.takeFirst();
        const bool givenName = systems == 0;
        if (systems > 0) --systems;
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            // The folder above was judged on the way down, unless a link jumped past it: judge it.
            if (PathCheck check = leave(); !check.Ok()) return check;
            current = ParentFolderOf(current);
            if (!look(current)) return failed(current);
            reached();
            continue;
        }
        const QByteArray next = Joined(current, name);
        // A given name holding U+FFFD stands for no bytes of its own (decoding leaves it where a
        // name was not UTF-8): whatever has those bytes may be another user's lookalike. It is
        // refused as the name on the disk it stands for, where there is one.
        if (givenName && name.contains("\xEF\xBF\xBD")) {
            const std::optional<QByteArray> entry = EntryReadAs(current, name);
            return inside(UnreachableCheck(entry ? Joined(current, *entry) : next, EILSEQ));
        }
        if (!look(next)) return inside(failed(next));
        if (S_ISLNK(st.st_mode)) {
            if (!trust.Trusts(st.st_uid)) {
                PathCheck check = Fault(PathFault::LinkOfOther, next, st.st_uid);
                check.ownerName = accounts.UserName(st.st_uid);
                return inside(check);
            }
            if (++links > kMostLinksOnAPath) return inside(UnreachableCheck(next, ELOOP, st.st_uid));
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = ::readlink(next.constData(), target.data(), target.size());
            if (size <= 0 || size >= target.size())
                return inside(UnreachableCheck(next, size < 0 ? errno : ENAMETOOLONG, st.st_uid));
            target.truncate(size);
            const QList<QByteArray> targetNames = target.split('/');
            todo = targetNames + todo;
            systems += targetNames.size();
            // A relative target goes on from the folder the link lies in, still to be judged.
            if (target.startsWith('/')) {
                if (PathCheck check = leave(); !check.Ok()) return check;
                current = "/";
                if (!look(current)) return failed(current);
                reached();
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return inside(UnreachableCheck(next, ENOTDIR, st.st_uid));
        if (PathCheck check = leave(); !check.Ok()) return check;
        current = next;
        reached();
    }
    // The folder the path ends at, wherever links led.
    return judgeFolder(current, reachedStat, true);
}

PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust) {
    Accounts accounts(trust);
    return WalkPath(folder, trust, accounts, [&](const QByteArray& path, const struct stat& st, bool atEnd) {
        PathCheck check = FolderCheck(trust, accounts, atEnd ? trust.rule : FolderRule::AsAbove, path, st);
        // A folder the user may not look into holds nothing the user could use, whoever it belongs
        // to: that is what is said of it.
        if (check.Unsafe() && ::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return UnreachableCheck(path, EACCES, st.st_uid);
        return check;
    });
}

QString FolderNameOf(const QByteArray& folder, PathCheck* unnamable) {
    const PathText name = PathTextOf(folder);
    if (!name.Ok() && unnamable) *unnamable = UnreachableCheck(folder, EILSEQ);
    return name.name;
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

}  // namespace kv
