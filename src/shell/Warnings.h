#pragma once

#include <QString>
#include <QStringList>

#include "core/ProgramSettings.h"

namespace kv {

// What the keyed warnings need to know of the open pool and the run; the caller fills it.
struct WarningFacts {
    QString programName = "Korvalt Pro";
    QString programFolder;      // where mailed copies (mypool.kv, mypool.kvr) are written, ending with "/"
    QString warningText;        // IMPORTSTATS: the web import statistics
    QString reportFolder;       // the pool's report destination folder
    QString htmlExtension;      // the report settings' HTML extension, as ".htm"
    QString reportCode;         // the two-letter report code
    QString standingsType;      // "C", "P" or "A"
    bool buildingReportPackage = false;
    QString emailDeployMethod;  // "A", "L" or "W"
    QString webDeployMethod;    // "S" simple, otherwise advanced
    QString webFolder;          // the Deploy via Web folder
    QString downloadAddress;    // where the remote program is downloaded (deployment by link)
    // The files of the message as they lie ready to attach; when given, the attach warnings
    // name them instead of the default names.
    QStringList attachmentPaths;
};

// The window caption and notice of a keyed warning; an unknown key gives an empty notice.
QString WarningCaption(const QString& key, const QString& programName);
QString WarningNotice(const QString& key, const WarningFacts& facts);

// The preference that lets the warning of key appear, or nullptr for a key without one.
QString* WarningPreference(ProgramSettings& settings, const QString& key);

// The base name of a report's files by its code ("" for an unknown code).
QString ReportBaseName(const QString& reportCode, const QString& standingsType);

// The administrator message file of a network folder: 5000 single-byte characters padded with
// blanks, line breaks as CR LF.
inline constexpr int kAdminMessageLength = 5000;
QString AdminMessagePath(const QString& networkFolder);
// What the Message button finds under the message's name.
struct StoredAdminMessage {
    enum class Status {
        Read,       // the organiser's message (or none yet)
        NotTheirs,  // a file another user put there, or one with a second name: never shown as the
                    // organiser's message
        Failed,     // unreadable, or a link, FIFO, device or folder
    };
    Status status = Status::Read;
    QString text;   // Read: the stored message without its padding ("" when there is no file yet)
    QString error;  // NotTheirs: the question whether to replace it; Failed: the message to show
};
// Reads the message as the players' program does: only a regular file with one name that is the
// folder owner's or the user's own counts as the organiser's message. Both read and write check
// the network folder's whole path first and use nothing of a folder that no longer passes.
StoredAdminMessage ReadAdminMessage(const QString& networkFolder);
// Writes the message; on failure returns false with the message to show in *error.
bool WriteAdminMessage(const QString& networkFolder, const QString& message, QString* error);

}  // namespace kv
