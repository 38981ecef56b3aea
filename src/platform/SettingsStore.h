#pragma once

#include <QFileDevice>
#include <QString>

#include "platform/IniText.h"
#include "platform/SafeFile.h"

namespace kv {

// A store of named text values under key paths, kept in an INI file (our stand-in for one
// registry root) in the layout QSettings uses. The per-user preferences use one store; the
// machine-wide product key with its set-up marker is a second store in a system-wide folder,
// which an ordinary user cannot write: writes there fail silently, as they would for such a user.
// The file is read once, when the store is made, and written as a whole by Flush, only when a
// value changed, through the safe writer (a full disk leaves the old file as it was).
class SettingsStore {
public:
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const QString& FilePath() const { return path_; }

    // The value's text up to its first zero character; defaultText when the key or value is
    // missing or the stored value is not a plain text (a list or a typed value).
    QString Read(const QString& keyPath, const QString& name, const QString& defaultText = {}) const;
    bool Contains(const QString& keyPath, const QString& name) const;

    // Stores the text without its trailing blanks, creating the key as needed. Nothing is
    // reported here; Flush tells whether the file could be written.
    void Write(const QString& keyPath, const QString& name, const QString& text);

    // Writes the file when a value changed since it was read or last written. False when it could
    // not be written, or when the file that stands there could not be read (it is then left
    // alone); the reason is left in ErrorText.
    bool Flush();
    // False when something stands at the path that could not be read as a settings file (no
    // permission, a folder, a FIFO or device, a file too large to be one).
    bool ReadOk() const { return readOk_; }
    QString ErrorText() const { return error_; }
    // The failure itself, for the number and text of a message: the failed read, or the error of
    // the failed write and the system's text of it.
    const FileRead& FailedRead() const { return failedRead_; }
    QFileDevice::FileError WriteError() const { return writeError_; }
    QString WriteErrorString() const { return writeErrorString_; }

    // The per-user file under the user's configuration folder, and the machine-wide one
    // (KV_MACHINE_CONFIG_DIR overrides the system folder, for tests and private installs).
    static QString UserFilePath();
    static QString MachineFilePath();

private:
    QString path_;
    IniValues values_;
    bool readOk_ = true;
    bool changed_ = false;
    QString error_;
    FileRead failedRead_;
    QFileDevice::FileError writeError_ = QFileDevice::NoError;
    QString writeErrorString_;
};

}  // namespace kv
