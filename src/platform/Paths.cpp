#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef KV_SOURCE_DATA_DIR
#define KV_SOURCE_DATA_DIR ""
#endif

namespace kv {

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    return folder + '/';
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

QString UserOrShippedFile(const QString& relativePath) {
    const QString user = UserDataDir() + relativePath;
    if (QFileInfo::exists(user)) return user;
    return ShippedDataDir() + relativePath;
}

QString SeedUserFile(const QString& relativePath) {
    const QString user = UserDataDir() + relativePath;
    if (QFileInfo::exists(user)) return user;
    const QString shipped = ShippedDataDir() + relativePath;
    QDir().mkpath(QFileInfo(user).absolutePath());
    if (QFileInfo::exists(shipped) && QFile::copy(shipped, user)) {
        QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        return user;
    }
    return QFileInfo::exists(shipped) ? QString() : user;
}

}  // namespace kv
