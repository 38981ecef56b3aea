#include "platform/Paths.h"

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
#include <algorithm>
#include <cerrno>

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
    FolderTrust trust{static_cast<uint>(::geteuid()), std::nullopt, rule};
    return trust;
}

namespace {

constexpr int kMostLinksOnAPath = 40;  // as the kernel's own limit

bool TrustedOwner(const FolderTrust& trust, uint owner) {
    return owner == 0 || owner == trust.user || (trust.alsoTrusted && owner == *trust.alsoTrusted);
}

// Whether gid is the user's own group, as systems that give each user a group of their own make
// it (same name as the user, the user's primary group, no other member named): write rights for
// that group give no other user anything.
bool UsersOwnGroup(uint user, gid_t gid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) != 0 || !found || found->pw_gid != gid) return false;
    struct group g {};
    struct group* groupFound = nullptr;
    char groupBuffer[16384];
    if (::getgrgid_r(gid, &g, groupBuffer, sizeof groupBuffer, &groupFound) != 0 || !groupFound) return false;
    if (qstrcmp(g.gr_name, found->pw_name) != 0) return false;
    for (char** member = g.gr_mem; member && *member; ++member)
        if (qstrcmp(*member, found->pw_name) != 0) return false;
    return true;
}

// Whether users other than the trusted ones may write a folder: the others' write right, or the
// group's unless the group is the user's own. With an access control list the group right is the
// list's mask, which bounds the users the list names: then the group right counts whatever group
// it is.
bool OthersWrite(const FolderTrust& trust, const QString& path, const struct stat& st) {
    if (st.st_mode & S_IWOTH) return true;
    if (!(st.st_mode & S_IWGRP)) return false;
    const bool accessList =
        ::lgetxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", nullptr, 0) >= 0;
    return accessList || !UsersOwnGroup(trust.user, st.st_gid);
}

// The fault of one folder on the way under the rule that holds for it.
PathFault FolderFault(const FolderTrust& trust, FolderRule rule, const QString& path, const struct stat& st) {
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    const bool othersWrite = OthersWrite(trust, path, st);
    switch (rule) {
        case FolderRule::AsAbove:
            if (!TrustedOwner(trust, st.st_uid)) return PathFault::OwnerOfOther;
            return othersWrite && !sticky ? PathFault::WritableByOthers : PathFault::None;
        case FolderRule::Private:
            if (!TrustedOwner(trust, st.st_uid)) return PathFault::OwnerOfOther;
            return othersWrite ? PathFault::WritableByOthers : PathFault::None;
        case FolderRule::UsersPrivate:
            if (st.st_uid != trust.user) return PathFault::OwnerOfOther;
            return othersWrite ? PathFault::WritableByOthers : PathFault::None;
        case FolderRule::UsersShared:
            if (st.st_uid != trust.user) return PathFault::OwnerOfOther;
            return othersWrite && !sticky ? PathFault::WritableByOthers : PathFault::None;
    }
    return PathFault::None;
}

QString Joined(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? "/" + name : folder + "/" + name;
}

}  // namespace

QString ParentFolderOf(const QString& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
}

QString FolderWithoutSeparator(const QString& folder) {
    return folder.size() > 1 && folder.endsWith('/') ? folder.chopped(1) : folder;
}

PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust) {
    if (folder.isEmpty()) return {PathFault::Missing, folder, 0};
    // A relative path starts in the current folder, which is judged like any other.
    QStringList todo = (folder.startsWith('/') ? folder : QDir::currentPath() + "/" + folder).split('/');
    QString current = QStringLiteral("/");
    int links = 0;
    const auto look = [](const QString& path, struct stat& st) {
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    };
    const auto failed = [](const QString& path) {
        return PathCheck{errno == ENOENT || errno == ENOTDIR ? PathFault::Missing : PathFault::Unreadable, path, 0};
    };
    struct stat st {};
    if (!look(current, st)) return failed(current);
    // Whether the names left lead nowhere further: the folder just reached ends the path.
    const auto lastName = [&todo] {
        for (const QString& name : todo)
            if (!name.isEmpty() && name != QLatin1String(".")) return false;
        return true;
    };
    // The check of one folder on the way; a failed one names the folder.
    const auto judge = [&](const QString& path) {
        const FolderRule rule = lastName() ? trust.rule : FolderRule::AsAbove;
        PathCheck check{FolderFault(trust, rule, path, st), path, st.st_uid};
        check.stickyWouldDo = rule == FolderRule::AsAbove || rule == FolderRule::UsersShared;
        return check;
    };
    if (PathCheck check = judge(current); !check.Ok()) return check;
    while (!todo.isEmpty()) {
        const QString name = todo.takeFirst();
        if (name.isEmpty() || name == QLatin1String(".")) continue;
        if (name == QLatin1String("..")) {
            // The folder above was judged on the way down, unless a link jumped past it: judge it.
            current = ParentFolderOf(current);
            if (!look(current, st)) return failed(current);
            if (PathCheck check = judge(current); !check.Ok()) return check;
            continue;
        }
        const QString next = Joined(current, name);
        if (!look(next, st)) return failed(next);
        if (S_ISLNK(st.st_mode)) {
            if (!TrustedOwner(trust, st.st_uid)) return {PathFault::LinkOfOther, next, st.st_uid};
            if (++links > kMostLinksOnAPath) return {PathFault::TooManyLinks, next, st.st_uid};
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = ::readlink(QFile::encodeName(next).constData(), target.data(), target.size());
            if (size <= 0 || size >= target.size()) return {PathFault::Unreadable, next, st.st_uid};
            target.truncate(size);
            const QString to = QFile::decodeName(target);
            todo = to.split('/') + todo;
            if (to.startsWith('/')) {
                current = QStringLiteral("/");
                if (!look(current, st)) return failed(current);
                if (PathCheck check = judge(current); !check.Ok()) return check;
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return {PathFault::NotAFolder, next, st.st_uid};
        if (PathCheck check = judge(next); !check.Ok()) return check;
        current = next;
    }
    return {};
}

QString PathFaultText(const PathCheck& check) {
    const QString owner = UserNameOf(check.owner);
    switch (check.fault) {
        case PathFault::None:
            return {};
        case PathFault::Missing:
            return check.where + " does not exist";
        case PathFault::NotAFolder:
            return check.where + " is not a folder";
        case PathFault::Unreadable:
            return check.where + " cannot be looked at";
        case PathFault::LinkOfOther:
            return check.where + " is a symbolic link that " + owner + " made, who chose where it leads";
        case PathFault::OwnerOfOther:
            return check.where + " belongs to " + owner;
        case PathFault::WritableByOthers:
            return "other users may write to " + check.where +
                   (check.stickyWouldDo ? QStringLiteral(" and it lacks the sticky bit") : QString());
        case PathFault::TooManyLinks:
            return check.where + " leads through too many symbolic links";
    }
    return {};
}

bool IsTrustedDataFolder(const QString& folder) {
    FolderTrust trust = FolderTrust::Of(FolderRule::Private);
    struct stat program {};
    if (::stat("/proc/self/exe", &program) == 0) trust.alsoTrusted = program.st_uid;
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
    if (QCoreApplication::instance()) candidates << QCoreApplication::applicationDirPath() + "/../share/kvpool";
    candidates << QStringLiteral(KV_SOURCE_DATA_DIR) << QStringLiteral(KV_INSTALL_DATA_DIR);
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty()) continue;
        // The path as it stands is judged, so that a link on the way counts only when a trusted
        // user made it.
        const QString folder = QFileInfo(candidate).canonicalFilePath();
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
