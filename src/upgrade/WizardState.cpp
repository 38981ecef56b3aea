/*
 * Turns the typed input and output paths into absolute ones and picks the folder the file choosers
 * open in.
 */
#include "upgrade/WizardState.h"

#include <QDir>
#include <QFileInfo>

namespace kv::upgrade {

QString WizardState::InputFile() const { return ResolvePath(InputPath, DocumentsFolder); }

QString WizardState::OutputFile() const { return ResolvePath(OutputPath, StartFolder()); }

// The input's folder wins when it exists; otherwise DocumentsFolder is cleaned and walked upward
// until a folder that exists is found, and the home folder is used once even the root is missing.
QString WizardState::StartFolder() const {
    if (!InputPath.isEmpty()) {
        const QFileInfo input(InputFile());
        if (input.dir().exists()) return input.absolutePath();
    }
    // A chooser given a folder that is not there would offer its name as the file's.
    QString folder = QDir::cleanPath(DocumentsFolder);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) return QDir::homePath();
        folder = parent;
    }
    return folder;
}

QString ResolvePath(const QString& path, const QString& base) {
    // An empty path stays empty rather than turning into base itself.
    if (path.isEmpty()) return path;
    const QFileInfo info(path);
    if (info.isAbsolute()) return info.absoluteFilePath();
    return QFileInfo(QDir(base), path).absoluteFilePath();
}

}  // namespace kv::upgrade
