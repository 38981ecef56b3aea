/*
 * Reads, parses, formats and writes a tournament's history file: one fixed-width line of eight
 * fields per year, in Windows-1252 with CRLF line ends. ReadHistoryFile finds the file by a plain
 * name, reads it with a size limit and parses it into the HistoryTable. WriteHistoryFile formats
 * the table back and replaces the file whole. Fixed, Field and kWidths share one column order, so
 * parsing and formatting agree on where each field starts, and every failure is shown through the
 * Interface and returned as false.
 */
#include "core/History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// Column widths in the order Field numbers them, year first; together they add up to 125, the line
// width the parser pads to.
constexpr int kWidths[8] = {4, 20, 30, 20, 25, 20, 3, 3};

// A history file holds a line per year; this is far beyond any real one.
constexpr qint64 kMaxHistoryFileBytes = 16 * 1024 * 1024;

// Cuts and then pads, so the result is always exactly width characters long: "Bears" at width 4
// gives "Bear", and "AB" gives "AB  ".
QString Fixed(const QString& text, int width) {
    return text.left(width).leftJustified(width, ' ');
}

// Maps a column index from 0 to 7 to the member it fills, in the same order as kWidths; an index
// outside that range is out of bounds.
QString* Field(HistoryEntry& e, int i) {
    QString* fields[8] = {&e.HistoryYear, &e.HistoryChampion, &e.HistoryCoach,         &e.HistoryRunnerUp,
                          &e.HistoryMVP,  &e.HistoryMVPTeam,  &e.HistoryChampionScore, &e.HistoryRunnerUpScore};
    return fields[i];
}

// Keeps the name to one entry of the history folder. An empty name, ".", "..", a separator, a
// colon or a control character makes it refused; the path functions then return an empty path,
// which the callers report as a bad name.
bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == "." || name == "..") return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) return false;
    }
    return true;
}

QString ReadMessage(const QString& fileName, const QString& tail) {
    return "The history file (" + fileName +
           ") could not be read or you do not have appropriate permissions to access this file.." + tail;
}

QString WriteMessage(const QString& fileName, const QString& tail) {
    return "The history file (" + fileName +
           ") could not be written to or you do not have appropriate permissions to access this file." + tail;
}

}  // namespace

HistoryEntry MakeHistoryEntry(const QString& year, const QString& champion, const QString& coach,
                              const QString& runnerUp, const QString& mvp, const QString& mvpTeam,
                              const QString& championScore, const QString& runnerUpScore) {
    const QString texts[8] = {year, champion, coach, runnerUp, mvp, mvpTeam, championScore, runnerUpScore};
    HistoryEntry e;
    for (int i = 0; i < 8; ++i) *Field(e, i) = Fixed(texts[i], kWidths[i]);
    return e;
}

QList<HistoryEntry> ParseHistory(QByteArrayView fileText) {
    QList<HistoryEntry> entries;
    const QString text = FromCp1252(fileText);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        const QString line = text.mid(start, end - start);
        // A CRLF pair is stepped over as one break, so "A\r\n\r\nB" gives the lines "A", "" and
        // "B", and the empty line is then skipped as blank.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;

        // A short line gives blank fields where it ends; text after position 125 is ignored, so a
        // line blank up to there is a blank line (an entry of blanks would not survive a save).
        const QString padded = Fixed(line, kHistoryLineWidth);
        if (padded.count(' ') == padded.size()) continue;
        HistoryEntry e;
        int pos = 0;
        // Fields are taken at running offsets: year at 0-3, champion at 4-23, coach at 24-53, and
        // so on.
        for (int i = 0; i < 8; ++i) {
            *Field(e, i) = padded.mid(pos, kWidths[i]);
            pos += kWidths[i];
        }
        entries.append(e);
    }
    return entries;
}

std::optional<QByteArray> FormatHistory(const QList<HistoryEntry>& entries) {
    QByteArray out;
    out.reserve(entries.size() * (kHistoryLineWidth + 2));
    // Copied by value because Field takes a non-const entry.
    for (HistoryEntry e : entries) {
        QString line;
        for (int i = 0; i < 8; ++i) line += Fixed(*Field(e, i), kWidths[i]);
        const std::optional<QByteArray> bytes = ToCp1252(line);
        // A single character outside the code page refuses the whole output, so nothing partial is
        // ever written.
        if (!bytes) return std::nullopt;
        out += *bytes;
        out += "\r\n";
    }
    return out;
}

QString HistoryReadPath(const QString& fileName) {
    if (!IsPlainFileName(fileName)) return {};
    return UserOrShippedFile("history/" + fileName);
}

QString HistoryWritePath(const QString& fileName) {
    if (!IsPlainFileName(fileName)) return {};
    return UserDataDir() + "history/" + fileName;
}

bool ReadHistoryFile(Interface& iface, const QString& fileName, HistoryTable& table) {
    // Cleared first, so after any failure the table is left empty rather than holding a previous
    // file's entries.
    table.entries.clear();
    const QString path = HistoryReadPath(fileName);
    if (path.isEmpty()) {
        iface.ShowMessage(ReadMessage(fileName, FileErrorTail(FileFailure::BadName)));
        return false;
    }
    const FileRead read = ReadRegularFile(path, kMaxHistoryFileBytes);
    if (read.Ok()) {
        table.entries = ParseHistory(read.bytes);
        return true;
    }
    // A history larger than any could be does not fit in memory.
    iface.ShowMessage(ReadMessage(fileName, read.status == FileRead::Status::TooLarge
                                                ? FileErrorTail(FileFailure::OutOfMemory)
                                                : FileErrorTail(read)));
    return false;
}

bool WriteHistoryFile(Interface& iface, const QString& fileName, const HistoryTable& table) {
    const QString path = HistoryWritePath(fileName);
    if (path.isEmpty()) {
        iface.ShowMessage(WriteMessage(fileName, FileErrorTail(FileFailure::BadName)));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the old file and renamed over it, so a failure never leaves half a history.
    QString tail;
    const std::optional<QByteArray> bytes = FormatHistory(table.entries);
    if (!bytes) {
        // The tail names the text the code page cannot hold, gathered from every field of every
        // entry.
        QString all;
        for (HistoryEntry e : table.entries)
            for (int i = 0; i < 8; ++i) all += *Field(e, i);
        tail = "\n\n" + OutsideCp1252Text(all);
    } else if (WriteFileTelling(path, *bytes, &tail)) {
        return true;
    }
    iface.ShowMessage(WriteMessage(fileName, tail));
    return false;
}

// Uses the history file named in the pool's template and the table shared through the context.
bool ReadHistoryFile(AppContext& ctx) {
    return ReadHistoryFile(ctx.iface, ctx.pool.Template.HistoryFile, ctx.history);
}

bool WriteHistoryFile(AppContext& ctx) {
    return WriteHistoryFile(ctx.iface, ctx.pool.Template.HistoryFile, ctx.history);
}

}  // namespace kv
