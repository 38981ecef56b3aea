#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

#ifndef KV_SOURCE_DATA_DIR
#define KV_SOURCE_DATA_DIR ""
#endif
#ifndef KV_INSTALL_DATA_DIR
#define KV_INSTALL_DATA_DIR ""
#endif

namespace kv {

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
        const std::optional<QByteArray> real = RealPathOf(QFile::encodeName(candidate));
        if (!real) continue;
        // A canonical name that is no text the programs may use (a folder on the way whose name is
        // not UTF-8) is not turned into one: the candidate's own name then.
        const PathText text = PathTextOf(*real);
        const QString folder = text.Ok() ? text.name : candidate;
        if (QFileInfo(folder + "/TEMPLATE.DAT").isFile() && IsTrustedDataFolder(candidate))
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
    return RealPathText(existing).value_or(existing) + rest;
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
