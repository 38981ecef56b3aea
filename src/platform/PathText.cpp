#include "platform/PathText.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "platform/PathNames.h"

namespace kv {

std::optional<QString> PathTextOf(const QByteArray& bytes) {
    const QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) != bytes) return std::nullopt;
    return text;
}

QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder) {
    for (const QByteArray& candidate : candidates) {
        const std::optional<QString> name = PathTextOf(candidate);
        if (!name) continue;
        // Cleaned, the name must still reach the folder ("a/link/.." cleans to "a", which need not
        // hold where the link leads).
        const QString cleaned = QDir::cleanPath(*name);
        if (SameFileOrFolder(QFile::encodeName(cleaned), folder)) return cleaned;
    }
    return {};
}

}  // namespace kv
