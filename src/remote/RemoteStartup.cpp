#include "remote/RemoteStartup.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include "core/Interface.h"

namespace kv::remote {

QString ProgramFolderPath(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder.trimmed()).absolutePath());
    if (!path.endsWith('/')) path += '/';
    return path;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    if (exact.exists() || exact.isSymLink()) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

bool IsWritableFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    return QFileInfo(folder).isDir() && ::access(path.constData(), W_OK | X_OK) == 0;
}

QString PlayerFilesFolder(const RemoteState& state) {
    if (!state.PoolPath.trimmed().isEmpty()) {
        const QString copyFolder = ProgramFolderPath(QFileInfo(state.PoolPath.trimmed()).absolutePath());
        if (IsWritableFolder(copyFolder)) return copyFolder;
    }
    // A desktop without a documents folder yet gets one; a failure shows where the file is written.
    QDir().mkpath(state.DocumentsFolder);
    return state.DocumentsFolder;
}

QString RefusedArgumentText() {
    const QString name = QString::fromLatin1(kProgramNameRemote);
    return name + " can only be passed in a remote file with a ." + "kvr" +
           " extension provided by the pool administrator." + "\n\n" +
           "Please see your pool administrator for more information.";
}

StartupPlan PlanStartup(const QString& executableFolder, const QString& commandLine) {
    StartupPlan plan;
    plan.programFolder = ProgramFolderPath(executableFolder);
    QString argument = commandLine.trimmed();
    if (argument.size() >= 2 && argument.startsWith('"') && argument.endsWith('"'))
        argument = argument.mid(1, argument.size() - 2);

    if (!argument.isEmpty()) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            plan.programFolder = ProgramFolderPath(info.absoluteFilePath());
        } else if (argument.right(3).toUpper() == "KVR") {
            plan.poolPath = info.absoluteFilePath();
            return plan;
        } else {
            plan.refused = true;
            return plan;
        }
    }
    plan.poolPath = FindFileNoCase(plan.programFolder, "network.dat");
    if (plan.poolPath.isEmpty()) plan.poolPath = FindFileNoCase(plan.programFolder, "tourney.dat");
    return plan;
}

}  // namespace kv::remote
