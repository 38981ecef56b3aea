#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

class Interface;
struct AppContext;

// One year of a tournament's history. Each field is fixed-length text of its width, padded
// with blanks, as it stands in the file.
struct HistoryEntry {
    QString HistoryYear;           // 4
    QString HistoryChampion;       // 20
    QString HistoryCoach;          // 30
    QString HistoryRunnerUp;       // 20
    QString HistoryMVP;            // 25
    QString HistoryMVPTeam;        // 20
    QString HistoryChampionScore;  // 3
    QString HistoryRunnerUpScore;  // 3

    bool operator==(const HistoryEntry&) const = default;
};

// The history table: entries 1..HistoryCount are rows 0..size()-1.
struct HistoryTable {
    QList<HistoryEntry> entries;
    qint16 HistoryCount() const { return static_cast<qint16>(entries.size()); }
};

inline constexpr int kHistoryLineWidth = 125;

// Builds an entry from texts of any length: each is cut or blank-padded to its width.
HistoryEntry MakeHistoryEntry(const QString& year, const QString& champion, const QString& coach,
                              const QString& runnerUp, const QString& mvp, const QString& mvpTeam,
                              const QString& championScore, const QString& runnerUpScore);

// Parses the text of a history file: one entry per line that is not blank.
QList<HistoryEntry> ParseHistory(QByteArrayView fileText);

// The file text for a table: one 125-character line per entry, each ending in CR LF; nothing when
// an entry has a character the file's code page lacks.
std::optional<QByteArray> FormatHistory(const QList<HistoryEntry>& entries);

// Where a history file is read from and written to. History files are edited by the user, so
// they live in the per-user data folder, seeded from the shipped copy. "" when the name is not a
// plain file name (it comes from the template file and must not point elsewhere).
QString HistoryReadPath(const QString& fileName);
QString HistoryWritePath(const QString& fileName);

// Fills the table from the template's history file (fileName without folder). A failure shows
// the read message and leaves the entries read so far; returns false then.
bool ReadHistoryFile(Interface& iface, const QString& fileName, HistoryTable& table);

// Replaces the file by the table. The file is replaced whole or not at all; a failure shows the
// write message, leaves the previous file as it was and returns false.
bool WriteHistoryFile(Interface& iface, const QString& fileName, const HistoryTable& table);

// The same for the history file the open pool's template names, into ctx.history. Callers use
// these only when the template names one.
bool ReadHistoryFile(AppContext& ctx);
bool WriteHistoryFile(AppContext& ctx);

}  // namespace kv
