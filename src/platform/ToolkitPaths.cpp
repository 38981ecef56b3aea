#include "platform/ToolkitPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

void UseSystemToolkitOnly() {
    // Qt adds the program's folder to the plugin folders while it builds the application object,
    // and loads the platform, its theme and the input method before main could change the list
    // afterwards. A folder removed beforehand stays removed only when it was in the list Qt had
    // computed by then, and only QT_PLUGIN_PATH puts it there that early; so the folder (as Qt
    // names it: the canonical folder of /proc/self/exe) is named there for the moment.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty()) return;
    const QString folder = QDir(QFileInfo(program).absolutePath()).canonicalPath();
    const bool hadPath = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userPath = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + (userPath.isEmpty() ? QByteArray() : ':' + userPath));
    QCoreApplication::removeLibraryPath(folder);
    if (hadPath)
        qputenv("QT_PLUGIN_PATH", userPath);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

}  // namespace kv
