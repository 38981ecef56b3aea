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

}  // namespace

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
                PathCheck check = UnreachableCheck(Joined(current, *entry), EILSEQ);
                check.where = ShownName(Joined(current, *entry));
                return check;
            }
        }
        if (error == ENOENT) return Fault(PathFault::Missing, path);
        return UnreachableCheck(error == EACCES ? current : path, error);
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
            current = ParentFolderOf(current);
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
            if (++links > kMostLinksOnAPath) return UnreachableCheck(next, ELOOP, st.st_uid);
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = ::readlink(next.constData(), target.data(), target.size());
            if (size <= 0 || size >= target.size())
                return UnreachableCheck(next, size < 0 ? errno : ENAMETOOLONG, st.st_uid);
            target.truncate(size);
            todo = target.split('/') + todo;
            if (target.startsWith('/')) {
                current = "/";
                if (!look(current)) return failed(current);
                if (PathCheck check = judge(current); !check.Ok()) return check;
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return UnreachableCheck(next, ENOTDIR, st.st_uid);
        if (PathCheck check = judge(next); !check.Ok()) return check;
        current = next;
    }
    return {};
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
    if (const std::optional<QString> name = PathTextOf(folder)) return *name;
    if (unnamable) {
        *unnamable = UnreachableCheck(folder, EILSEQ);
        unnamable->where = ShownName(folder);
    }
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

}  // namespace kv
