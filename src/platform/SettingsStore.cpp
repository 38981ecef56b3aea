#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace kv {

namespace {

const char* const kMakerFolder = "Korvalt";
const char* const kFileName = "kvpool.ini";

QString KeyOf(const QString& keyPath, const QString& name) {
    // Group and value names are kept apart by "/" in QSettings; a "/" inside a value name would
    // open a group, so it is not allowed there.
    QString value = name;
    value.replace('/', '_');
    QString path = keyPath;
    while (path.endsWith('/')) path.chop(1);
    return path.isEmpty() ? value : path + '/' + value;
}

}  // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : path_(iniPath), settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::Read(const QString& keyPath, const QString& name, const QString& defaultText) const {
    const QVariant value = settings_->value(KeyOf(keyPath, name));
    if (!value.isValid() || value.typeId() != QMetaType::QString) return defaultText;
    QString text = value.toString();
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0) text.truncate(zero);
    return text;
}

bool SettingsStore::Contains(const QString& keyPath, const QString& name) const {
    return settings_->contains(KeyOf(keyPath, name));
}

void SettingsStore::Write(const QString& keyPath, const QString& name, const QString& text) {
    QString value = text;
    while (value.endsWith(' ')) value.chop(1);
    settings_->setValue(KeyOf(keyPath, name), value);
}

bool SettingsStore::Flush() {
    error_.clear();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    settings_->sync();
    switch (settings_->status()) {
        case QSettings::NoError:
            // The preferences hold the proxy password: only the owner may read the file.
            if (QFileInfo::exists(path_)) QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        case QSettings::AccessError:
            error_ = "The settings file " + path_ + " could not be written.";
            return false;
        case QSettings::FormatError:
            error_ = "The settings file " + path_ + " is not in a readable format.";
            return false;
    }
    return false;
}

bool SettingsStore::ReadOk() const { return settings_->status() != QSettings::FormatError; }

QString SettingsStore::UserFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + '/' + kMakerFolder + '/' + kFileName);
}

QString SettingsStore::MachineFilePath() {
    QString base = qEnvironmentVariable("KV_MACHINE_CONFIG_DIR");
    if (base.isEmpty()) base = QStringLiteral("/etc/xdg");
    return QDir::cleanPath(base + '/' + kMakerFolder + '/' + kFileName);
}

}  // namespace kv
