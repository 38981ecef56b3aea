#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/SafeFile.h"

namespace kv {

// FOLDERS.DAT of the Pool Organizer: folder lines ("H", "X" expanded or another letter for
// collapsed, the name) each followed by its entry lines ("D", the pool file's path as stored).
// The file lives in the per-user data folder; a stored path starting with "/" is absolute, any
// other is relative to that folder, and "\" reads as a separator.
inline constexpr const char* kOrganizerFileName = "FOLDERS.DAT";
inline constexpr int kOrganizerNameWidth = 50;
inline constexpr int kOrganizerPathWidth = 255;

struct OrganizerFolder {
    QString name;
    bool expanded = false;
    QStringList entries;  // stored paths, in file order
};

struct OrganizerContents {
    QList<OrganizerFolder> folders;
    int lineCount = 0;  // folder and entry lines read
    // The entry on the start-up line (by its 1-based number among folder and entry lines).
    int startupFolder = -1;
    int startupEntry = -1;
    // Why reading stopped early ("" when the whole file was read); the folders read before stay.
    QString error;
};

// Parses the file's bytes; startupIndex is the preference "Startup File Index".
OrganizerContents ParseOrganizerFile(const QByteArray& bytes, int startupIndex);

// The file's text for the folders, and the start-up entry's line number ("0" when none).
struct OrganizerText {
    QByteArray bytes;
    QString startupIndex = "0";
    QString startupPath;  // stored path of the start-up entry
};
OrganizerText OrganizerFileText(const QList<OrganizerFolder>& folders, int startupFolder, int startupEntry);

// The full path of a stored entry path under base (the folder of FOLDERS.DAT, ending with a
// separator); "" for a path this system cannot open (a drive path such as "C:\...").
QString CompleteOrganizerPath(const QString& stored, const QString& base);

// The whole file, or nothing with the reason in error when it exists but cannot be read (a
// missing file reads as empty).
bool ReadOrganizerBytes(const QString& path, QByteArray& bytes, QString& error);
// Replaces the file as a whole; on failure the old file stays as it was. fault (for tests) makes
// a step of the write fail as a full disk would.
bool WriteOrganizerBytes(const QString& path, const QByteArray& bytes, QString& error,
                         const SafeFileWriter::Fault& fault = {});

}  // namespace kv
