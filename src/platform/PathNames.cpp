/*
 * Turns paths and names, as the file system holds their bytes, into text for messages, and tells
 * whether two names reach the same file. Utf8CharAt reads one strict UTF-8 sequence at a time.
 * Shown walks a name with it, keeping each decoded character and writing rejected bytes as \xNN;
 * ShownName and VisibleName differ only in which decoded characters they also escape. The folder
 * helpers work on text alone, while RealPathOf and SameFileOrFolder ask the file system.
 */
#include "platform/PathNames.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>

namespace kv {

QString WithTrailingSeparator(const QString& folder) {
    // An empty folder stays empty rather than becoming "/", which would name the root.
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    return folder + '/';
}

QString FileNameFromPath(const QString& path) {
    // With no separator lastIndexOf gives -1, so mid(0) returns the whole path; "dir/x.txt" cuts
    // at 3 and gives "x.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

namespace {

template <typename Path>
Path ParentOf(const Path& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    // A slash at 0 or none at all gives "/": "/srv" and "pool" both give "/", while "/srv/pool"
    // gives "/srv".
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

int Utf8CharAt(const QByteArray& bytes, qsizetype at, char32_t* code) {
    // The cast keeps bytes from 0x80 up positive, whatever the sign of char, so the range tests
    // below hold. `at` must lie inside `bytes`.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 up would pass U+10FFFF, so these,
    // like a stray continuation byte, fall to the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    // The least value each length may carry, indexed by length: E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *code = c;
    return length;
}

bool CannotBeSeen(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Other_Surrogate:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

namespace {

// The name as ShownName words it, and also, as \xNN of its bytes, each character `hidden` says.
template <typename Hidden>
QString Shown(const QByteArray& bytes, Hidden hidden) {
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // One character, kept when it is UTF-8 as it stands, but for U+FFFD itself, which would
        // read as the mark of bytes decoding lost.
        char32_t c = 0;
        const int length = Utf8CharAt(bytes, at, &c);
        // A character is escaped byte by byte when it is U+FFFD or `hidden` asks for it. Where
        // length is 0, only the one byte is escaped, and the walk resumes at the next: "lat\xE9"
        // ends in E9, a three-byte lead cut short, so it shows as \xE9.
        if (length > 0 && c != 0xFFFD && !hidden(c, at, length)) {
            shown += QString::fromUcs4(&c, 1);
            at += length;
            continue;
        }
        for (int k = 0; k < std::max(length, 1); ++k) {
            const auto byte = static_cast<uchar>(bytes[at + k]);
            shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
        at += std::max(length, 1);
    }
    return shown;
}

}  // namespace

QString ShownName(const QByteArray& bytes) {
    return Shown(bytes, [](char32_t, qsizetype, int) { return false; });
}

QString VisibleName(const QByteArray& bytes) {
    // A plain blank between two characters is seen; any other such character is not.
    return Shown(bytes, [&bytes](char32_t c, qsizetype at, int length) {
        // Only a blank at either end is escaped, so "x " shows as "x\x20".
        return CannotBeSeen(c) && (c != ' ' || at == 0 || at + length == bytes.size());
    });
}

std::optional<QByteArray> RealPathOf(const QByteArray& path) {
    // Given no buffer, realpath allocates the result, which is copied, then freed.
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
    // stat follows links, and a name that cannot be looked at gives false.
    return ::stat(path.constData(), &st) == 0 && SameFileOrFolder(st, file);
}

bool SameFileOrFolder(const QString& a, const QString& b) {
    struct stat st {};
    return ::stat(QFile::encodeName(a).constData(), &st) == 0 && SameFileOrFolder(QFile::encodeName(b), st);
}

}  // namespace kv
