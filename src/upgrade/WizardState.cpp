#include "upgrade/WizardState.h"

#include <QDir>
#include <QFileInfo>

namespace kv::upgrade {

QString WizardState::InputFile() const { return ResolvePath(InputPath, DocumentsFolder); }

QString WizardState::OutputFile() const { return ResolvePath(OutputPath, StartFolder()); }

QString WizardState::StartFolder() const {
    if (InputPath.isEmpty()) return DocumentsFolder;
    const QFileInfo input(InputFile());
    return input.dir().exists() ? input.absolutePath() : DocumentsFolder;
}

QString ResolvePath(const QString& path, const QString& base) {
    if (path.isEmpty()) return path;
    const QFileInfo info(path);
    if (info.isAbsolute()) return info.absoluteFilePath();
    return QFileInfo(QDir(base), path).absoluteFilePath();
}

}  // namespace kv::upgrade
