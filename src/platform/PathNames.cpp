#include "platform/PathNames.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>

namespace kv {

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    return folder + '/';
}

QString FileNameFromPath(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

namespace {

template <typename Path>
Path ParentOf(const Path& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? Path("/") : folder.left(slash);
}

}  // namespace

QString ParentFolderOf(const QString& folder) {
    return ParentOf(folder);
}

QByteArray ParentFolderOf(const QByteArray& folder) {
    return ParentOf(folder);
}

QString FolderWithoutSeparator(const QString& folder) {
    return folder.size() > 1 && folder.endsWith('/') ? folder.chopped(1) : folder;
}

QString ShownName(const QByteArray& bytes) {
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<uchar>(bytes[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length > 0 && at + length <= bytes.size()) {
            // One character, kept when it is UTF-8 as it stands (decoding replaces anything else),
            // but for U+FFFD itself, which would read as the mark of bytes decoding lost.
            const QByteArray piece = bytes.mid(at, length);
            const QString character = QString::fromUtf8(piece);
            if (character.toUtf8() == piece && character != QChar(0xFFFD)) {
                shown += character;
                at += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++at;
    }
    return shown;
}

std::optional<QByteArray> RealPathOf(const QByteArray& path) {
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) return std::nullopt;
    QByteArray real(resolved);
    std::free(resolved);
    return real;
}

bool SameFileOrFolder(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFileOrFolder(const QByteArray& path, const struct stat& file) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && SameFileOrFolder(st, file);
}

bool SameFileOrFolder(const QString& a, const QString& b) {
    struct stat st {};
    return ::stat(QFile::encodeName(a).constData(), &st) == 0 && SameFileOrFolder(QFile::encodeName(b), st);
}

}  // namespace kv
