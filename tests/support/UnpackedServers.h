#pragma once

#include <QString>

namespace kv::test {

// The web server and the print scheduler the tests start come from their Debian packages, which
// scripts/install-deps --test unpacks into a folder of their own (never installed: they would
// bring system services). The machine's own, if it has them, are never used.

// The folder the package was unpacked into.
QString UnpackedServer(const QString& package);

// The package's program (a path inside its folder) when it is unpacked; otherwise "" and problem
// says so, naming the command that unpacks it.
QString UnpackedServerProgram(const QString& package, const QString& program, QString& problem);

}  // namespace kv::test
