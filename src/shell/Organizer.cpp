#include "shell/Organizer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/Interface.h"

namespace kv {

namespace {

// A folders file of this size is no organiser's list; it is refused rather than read.
constexpr qint64 kLargestOrganizerFile = 4 * 1024 * 1024;

QString CouldNotRead(int number, const QString& description) {
    return "The organizer file (FOLDERS.DAT) could not be read." + ErrorTail(number, description);
}

}  // namespace

OrganizerContents ParseOrganizerFile(const QByteArray& bytes, int startupIndex) {
    OrganizerContents out;
    QStringList seen;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = RightTrimmed(QString::fromUtf8(raw));
        if (line.trimmed().isEmpty()) continue;
        const QChar kind = line.at(0);
        if (kind == 'H') {
            ++out.lineCount;
            OrganizerFolder folder;
            folder.expanded = line.size() > 1 && line.at(1) == 'X';
            folder.name = line.mid(2, kOrganizerNameWidth).trimmed();
            out.folders.append(folder);
        } else if (kind == 'D') {
            if (out.folders.isEmpty()) {
                out.error = CouldNotRead(35605, "An entry line comes before the first folder line");
                return out;
            }
            const QString path = line.mid(1, kOrganizerPathWidth).trimmed();
            if (seen.contains(path)) {
                out.error = CouldNotRead(35602, "Key is not unique in collection");
                return out;
            }
            seen.append(path);
            ++out.lineCount;
            out.folders.last().entries.append(path);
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
    const QFileInfo info(path);
    if (!info.exists()) return true;
    QFile file(path);
    if (!info.isFile()) {
        error = CouldNotRead(75, "Path/File access error");
        return false;
    }
    if (info.size() > kLargestOrganizerFile) {
        error = CouldNotRead(6, "Overflow");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = CouldNotRead(75, file.errorString());
        return false;
    }
    bytes = file.read(kLargestOrganizerFile + 1);
    if (file.error() != QFileDevice::NoError) {
        error = CouldNotRead(57, file.errorString());
        bytes.clear();
        return false;
    }
    return true;
}

bool WriteOrganizerBytes(const QString& path, const QByteArray& bytes, QString& error,
                         const std::function<bool()>& failBeforeCommit) {
    QSaveFile file(path);
    const auto fail = [&](const QString& description) {
        file.cancelWriting();
        error = "The organizer file (FOLDERS.DAT) could not be written; it was left as it was." +
                ErrorTail(75, description);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) return fail(file.errorString());
    if (failBeforeCommit && failBeforeCommit()) return fail("Disk full");
    if (!file.commit()) {
        error = "The organizer file (FOLDERS.DAT) could not be written; it was left as it was." +
                ErrorTail(75, file.errorString());
        return false;
    }
    return true;
}

}  // namespace kv
