/*
 * Parses and builds the Pool Organizer's folders file, and reads and replaces it on disk.
 * ReadOrganizerBytes supplies bytes that ParseOrganizerFile turns into folders and a start-up
 * position; OrganizerFileText turns folders back into bytes and a start-up line number for
 * WriteOrganizerBytes. Both sides number folder and entry lines the same way from 1, so a start-up
 * index that is written reads back to the same entry.
 */
#include "shell/Organizer.h"

#include "core/FileErrors.h"
#include "core/Interface.h"

namespace kv {

namespace {

// A folders file of this size is no organiser's list; it is refused rather than read.
constexpr qint64 kLargestOrganizerFile = 4 * 1024 * 1024;

QString CouldNotRead(const QString& tail) { return "The organizer file (FOLDERS.DAT) could not be read." + tail; }

}  // namespace

OrganizerContents ParseOrganizerFile(const QByteArray& bytes, int startupIndex) {
    OrganizerContents out;
    QStringList seen;
    // Splitting on LF and then dropping one trailing CR reads both LF and CRLF line ends.
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = RightTrimmed(QString::fromUtf8(raw));
        if (line.trimmed().isEmpty()) continue;
        // Trailing blanks were cut, so a line that starts with a blank has a blank kind and, like
        // any kind but H or D, is skipped without being counted.
        const QChar kind = line.at(0);
        if (kind == 'H') {
            ++out.lineCount;
            OrganizerFolder folder;
            folder.expanded = line.size() > 1 && line.at(1) == 'X';
            // The name starts at the third character whatever the second is, and at most 50
            // characters are taken.
            folder.name = line.mid(2, kOrganizerNameWidth).trimmed();
            out.folders.append(folder);
        } else if (kind == 'D') {
            if (out.folders.isEmpty()) {
                out.error = CouldNotRead(ErrorTail(35605, "An entry line comes before the first folder line"));
                return out;
            }
            const QString path = line.mid(1, kOrganizerPathWidth).trimmed();
            // Paths must be unique across the whole file, not only within one folder; they are
            // compared after trimming and with case.
            if (seen.contains(path)) {
                out.error = CouldNotRead(ErrorTail(35602, "Key is not unique in collection"));
                return out;
            }
            seen.append(path);
            ++out.lineCount;
            out.folders.last().entries.append(path);
            // With lines HX A, D a.kv, D b.kv and startupIndex 3, the start-up is folder 0, entry
            // 1.
            if (out.lineCount == startupIndex) {
                out.startupFolder = static_cast<int>(out.folders.size()) - 1;
                out.startupEntry = static_cast<int>(out.folders.last().entries.size()) - 1;
            }
        }
    }
    return out;
}

OrganizerText OrganizerFileText(const QList<OrganizerFolder>& folders, int startupFolder, int startupEntry) {
    OrganizerText out;
    int counter = 0;
    for (int f = 0; f < folders.size(); ++f) {
        const OrganizerFolder& folder = folders[f];
        ++counter;
        out.bytes += (QString(folder.expanded ? "HX" : "HC") + folder.name.trimmed()).toUtf8() + "\r\n";
        for (int e = 0; e < folder.entries.size(); ++e) {
            ++counter;
            const QString path = folder.entries[e].trimmed();
            // counter has already counted this line, so the index is 1-based and agrees with
            // ParseOrganizerFile's lineCount.
            if (f == startupFolder && e == startupEntry) {
                out.startupPath = path;
                out.startupIndex = QString::number(counter);
            }
            out.bytes += ("D" + path).toUtf8() + "\r\n";
        }
    }
    return out;
}

QString CompleteOrganizerPath(const QString& stored, const QString& base) {
    QString path = stored.trimmed();
    path.replace('\\', '/');
    // A Windows drive path names nothing here.
    if (path.size() >= 2 && path.at(1) == ':') return {};
    if (path.startsWith('/')) return path;
    return base + path;
}

bool ReadOrganizerBytes(const QString& path, QByteArray& bytes, QString& error) {
    bytes.clear();
    FileRead read = ReadRegularFile(path, kLargestOrganizerFile);
    switch (read.status) {
        case FileRead::Status::Ok:
            bytes = std::move(read.bytes);
            return true;
        // A missing file is not an error: the bytes stay empty and parse to no folders.
        case FileRead::Status::Missing:
            return true;
        default:
            break;
    }
    error = CouldNotRead(FileErrorTail(read));
    return false;
}

bool WriteOrganizerBytes(const QString& path, const QByteArray& bytes, QString& error,
                         const SafeFileWriter::Fault& fault) {
    SafeFileWriter file(path, fault);
    // Each step runs only after the one before it succeeded, and any failure gives the same
    // message with the writer's own error tail.
    if (file.Open() && file.Write(bytes) && file.Commit()) return true;
    error = "The organizer file (FOLDERS.DAT) could not be written; it was left as it was." + FileErrorTail(file);
    return false;
}

}  // namespace kv
