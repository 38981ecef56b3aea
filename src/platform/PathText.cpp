#include "platform/PathText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "platform/PathNames.h"

namespace kv {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// A name's bytes as text, a leading U+FEFF kept: Qt's own decoding takes it for a byte-order mark
// and drops it, which would make the name another's.
QString DecodedName(const QByteArray& bytes) {
    QStringDecoder decode(QStringConverter::Utf8,
                          QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decode(bytes);
}

}  // namespace

PathText PathTextOf(const QByteArray& bytes) {
    PathText path;
    path.bytes = bytes;
    path.shown = ShownName(bytes);
    const QString text = DecodedName(bytes);
    if (QFile::encodeName(text) != bytes)
        path.flaw = PathFlaw::NotUtf8;
    else if (text.contains(QChar(kReplacement)))
        path.flaw = PathFlaw::ReplacedBytes;
    else
        path.name = text;
    return path;
}

PathText PathTextOf(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    PathText path = PathTextOf(bytes);
    // Text that names no bytes (a lone surrogate) reads back as other text.
    if (path.Ok() && path.name != text) {
        path.name.clear();
        path.flaw = PathFlaw::ReplacedBytes;
    }
    return path;
}

PathText CommandLineOf(int argc, char** argv) {
    QByteArray line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return PathTextOf(line);
}

std::optional<QString> RealPathText(const QString& path) {
    const PathText given = PathTextOf(path);
    if (!given.Ok()) return std::nullopt;
    const std::optional<QByteArray> real = RealPathOf(QFile::encodeName(given.name));
    if (!real) return std::nullopt;
    const PathText text = PathTextOf(*real);
    if (!text.Ok()) return std::nullopt;
    return text.name;
}

std::optional<QByteArray> EntryReadAs(const QByteArray& folder, const QByteArray& name) {
    if (!name.contains("\xEF\xBF\xBD")) return std::nullopt;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return std::nullopt;
    const QString wanted = DecodedName(name);
    std::optional<QByteArray> found;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes != name && DecodedName(bytes) == wanted) {
            found = bytes;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

QList<QByteArray> UnnamableNamesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (!PathTextOf(bytes).Ok()) names << bytes;
    }
    ::closedir(dir);
    return names;
}

QString QtsNameOf(const QByteArray& bytes) {
    return QFile::decodeName(bytes);
}

QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder) {
    for (const QByteArray& candidate : candidates) {
        const PathText name = PathTextOf(candidate);
        if (!name.Ok()) continue;
        // Cleaned, the name must still reach the folder ("a/link/.." cleans to "a", which need not
        // hold where the link leads).
        const QString cleaned = QDir::cleanPath(name.name);
        if (SameFileOrFolder(QFile::encodeName(cleaned), folder)) return cleaned;
    }
    return {};
}

}  // namespace kv
