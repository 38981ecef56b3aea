#include "platform/ToolkitPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/PathText.h"
#include "platform/ProgramFolder.h"

namespace kv {

void UseSystemToolkitOnly() {
    // Qt adds the program's folder to the plugin folders while it builds the application object,
    // and loads the platform, its theme and the input method before main could change the list
    // afterwards. A folder removed beforehand stays removed only when it was in the list Qt had
    // computed by then, and only QT_PLUGIN_PATH puts it there that early; so the folder is named
    // there for the moment, exactly as Qt will work it out, and then dropped.
    const std::optional<ProgramFile> program = RunningProgramFile();
    if (!program) return;
    // Qt takes the folder of its own decoded name of the program file, links followed. Where the
    // folder's name is not UTF-8 text, that name is one decoding made up: it may reach a lookalike
    // folder whose program file is a link to anywhere (whose folder Qt then takes), or nothing
    // (and then Qt takes the current folder). The program reaches nothing by it; Qt's own reading
    // of it is followed only to learn which folder to make Qt drop.
    const QString file = QFileInfo(QtsNameOf(program->path)).canonicalFilePath();
    const QString folder = QDir(file.left(std::max<qsizetype>(file.lastIndexOf('/'), 0))).canonicalPath();
    if (folder.isEmpty()) return;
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
