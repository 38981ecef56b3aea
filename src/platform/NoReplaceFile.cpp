/*
 * Gives a file a second name with the POSIX link call, which fails with EEXIST rather than replace
 * an existing name, and sorts its errno into the results that callers act on.
 */
#include "platform/NoReplaceFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kv {

LinkResult LinkWithoutReplacing(const QString& existing, const QString& newName, QString* error) {
    const QByteArray from = QFile::encodeName(existing);
    const QByteArray to = QFile::encodeName(newName);
    if (::link(from.constData(), to.constData()) == 0) return LinkResult::Linked;
    // errno is saved before strerror and the string conversion can change it. error is filled for
    // every failure, Exists included.
    const int e = errno;
    if (error) *error = QString::fromLocal8Bit(std::strerror(e));
    switch (e) {
        case EEXIST:
            return LinkResult::Exists;
        case EPERM:
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case ENOSYS:
        case EMLINK:
            return LinkResult::Unsupported;
        default:
            return LinkResult::Failed;
    }
}

}  // namespace kv
