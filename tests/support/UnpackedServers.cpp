/*
 * Builds paths inside the folder named by KV_UNPACKED_SERVERS. A program missing from that folder
 * is reported with the command that unpacks it.
 */
#include "UnpackedServers.h"

#include <QFileInfo>

namespace kv::test {

QString UnpackedServer(const QString& package) {
    return QStringLiteral(KV_UNPACKED_SERVERS "/") + package;
}

QString UnpackedServerProgram(const QString& package, const QString& program, QString& problem) {
    const QString path = UnpackedServer(package) + '/' + program;
    // Only an executable file counts; otherwise problem is filled in and an empty path is
    // returned.
    if (QFileInfo(path).isExecutable()) return path;
    problem = QStringLiteral(
                  "%1 is not unpacked for the tests (no %2): run `make test-deps` (scripts/install-deps "
                  "--test), which unpacks it into %3")
                  .arg(package, path, QStringLiteral(KV_UNPACKED_SERVERS));
    return {};
}

}  // namespace kv::test
