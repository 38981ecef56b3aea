#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "platform/SafeFile.h"

#ifndef KV_SOURCE_DATA_DIR
#define KV_SOURCE_DATA_DIR ""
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

QString ShippedDataDir() {
    const QString fromEnv = qEnvironmentVariable("KV_DATA_DIR");
    if (!fromEnv.isEmpty()) return WithTrailingSeparator(QDir::cleanPath(fromEnv));
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + "/../share/kvpool";
        if (QFileInfo(installed + "/TEMPLATE.DAT").exists()) return WithTrailingSeparator(QDir::cleanPath(installed));
    }
    return WithTrailingSeparator(QDir::cleanPath(QStringLiteral(KV_SOURCE_DATA_DIR)));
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
