/*
 * Holds one INI file's values in memory: the constructor reads the file once, Read and Contains
 * answer from memory, Write changes entries and marks the store changed, and Flush writes all
 * values back at once through SafeFileWriter with owner-only rights. Any failed read other than a
 * missing file sets readOk_ false, which stops every later Flush, so what stands at the path is
 * never replaced; the failure is kept for messages. The user and machine paths come from the
 * configuration locations.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/SafeFile.h"

namespace kv {

namespace {

const char* const kMakerFolder = "Korvalt";
const char* const kFileName = "kvpool.ini";
// A settings file is a few kilobytes; anything this large is not one.
constexpr qint64 kLargestSettingsFile = 1 << 20;

// Trailing slashes are dropped so no empty key part appears: keyPath "Net/Proxy/" and name "a/b"
// give "Net/Proxy/a_b"; an empty keyPath gives just "a_b".
QString KeyOf(const QString& keyPath, const QString& name) {
    // Key parts are kept apart by "/"; a "/" inside a value name would open a key, so it is not
    // allowed there.
    QString value = name;
    value.replace('/', '_');
    QString path = keyPath;
    while (path.endsWith('/')) path.chop(1);
    return path.isEmpty() ? value : path + '/' + value;
}

}  // namespace

SettingsStore::SettingsStore(const QString& iniPath) : path_(iniPath) {
    FileRead read = ReadRegularFile(path_, kLargestSettingsFile);
    // A missing file is no failure: the store starts empty and a later Flush creates the file.
    if (!read.Ok() && read.status != FileRead::Status::Missing) failedRead_ = read;
    switch (read.status) {
        case FileRead::Status::Ok:
            values_ = ParseIniText(read.bytes);
            break;
        case FileRead::Status::Missing:
            break;
        // From here on, readOk_ false makes Flush refuse, so the special or unreadable file is
        // never overwritten.
        case FileRead::Status::NotRegular:
            readOk_ = false;
            error_ = "The settings file " + path_ + " is not a regular file.";
            break;
        case FileRead::Status::TooLarge:
            readOk_ = false;
            error_ = "The settings file " + path_ + " is too large to be a settings file.";
            break;
        case FileRead::Status::OpenFailed:
        case FileRead::Status::ReadFailed:
            readOk_ = false;
            error_ = "The settings file " + path_ + " could not be read: " + read.errorString;
            break;
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::Read(const QString& keyPath, const QString& name, const QString& defaultText) const {
    const auto it = values_.constFind(KeyOf(keyPath, name));
    if (it == values_.cend() || !it->plain) return defaultText;
    QString text = it->text;
    // Text after the first zero character is dropped, so "abc", a zero character and "def" read as
    // "abc".
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0) text.truncate(zero);
    return text;
}

bool SettingsStore::Contains(const QString& keyPath, const QString& name) const {
    return values_.contains(KeyOf(keyPath, name));
}

void SettingsStore::Write(const QString& keyPath, const QString& name, const QString& text) {
    QString value = text;
    while (value.endsWith(' ')) value.chop(1);
    // operator[] inserts an empty entry when the key is new, and its text is null.
    IniValue& entry = values_[KeyOf(keyPath, name)];
    // A null text is never taken as equal, so writing "" to a new key still counts as a change.
    if (entry.plain && entry.text == value && !entry.text.isNull()) return;
    // A null value is stored as an empty, non-null text, so the key keeps a value.
    entry = IniValue{value.isNull() ? QString("") : value, {}, true};
    changed_ = true;
}

bool SettingsStore::Flush() {
    if (!readOk_) return false;  // what stands there is left alone; error_ says why
    // An earlier write error is cleared before this attempt.
    error_.clear();
    if (!changed_) return true;
    const QString folder = QFileInfo(path_).absolutePath();
    // A failure to create the folder shows up when the writer opens.
    QDir().mkpath(folder);
    SafeFileWriter writer(path_);
    // The preferences hold the proxy password: only the owner may read the file.
    writer.SetPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // If any step fails, the old file stays as it was and the writer drops its temporary file.
    if (!writer.Open() || !writer.Write(FormatIniText(values_)) || !writer.Commit()) {
        error_ = "The settings file " + path_ + " could not be written: " + writer.ErrorString();
        writeError_ = writer.Error();
        writeErrorString_ = writer.ErrorString();
        return false;
    }
    // changed_ is cleared only after a successful write, so a later Flush tries again.
    changed_ = false;
    return true;
}

QString SettingsStore::UserFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a configuration location the path becomes ~/.config/Korvalt/kvpool.ini, and
    // cleanPath folds any doubled slashes.
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + '/' + kMakerFolder + '/' + kFileName);
}

QString SettingsStore::MachineFilePath() {
    QString base = qEnvironmentVariable("KV_MACHINE_CONFIG_DIR");
    // When the variable is unset or empty, the path is /etc/xdg/Korvalt/kvpool.ini.
    if (base.isEmpty()) base = QStringLiteral("/etc/xdg");
    return QDir::cleanPath(base + '/' + kMakerFolder + '/' + kFileName);
}

}  // namespace kv
