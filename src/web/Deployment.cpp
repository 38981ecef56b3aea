#include "web/Deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv {

namespace {

const QString LF = QStringLiteral("\n");
const QString kProduct = QStringLiteral("Korvalt Pro");

constexpr int kErrDeviceIO = 57;
constexpr int kErrFileExists = 58;
constexpr int kErrPathAccess = 75;
constexpr int kErrPathNotFound = 76;

// The largest pool file there can be; a longer file is not a pool.
constexpr qint64 kLargestPoolFile = kPoolSectionsSize + qint64(kMaxPlayers + 1) * PlayerRecord::kSize;

CopyError ErrnoError(int error) {
    switch (error) {
        case ENOENT:
            return {kErrPathNotFound, "Path not found"};
        case EEXIST:
            return {kErrFileExists, "File already exists"};
        case EACCES:
        case EPERM:
        case EROFS:
            return {kErrPathAccess, "Path/File access error"};
        default:
            return {kErrDeviceIO, QString::fromLocal8Bit(std::strerror(error))};
    }
}

CopyError FileError(const QFileDevice& file, int fallback) {
    if (file.error() == QFileDevice::PermissionsError) return {kErrPathAccess, "Path/File access error"};
    return {fallback, file.errorString().isEmpty() ? QString("Device I/O error") : file.errorString()};
}

// Writes a file under a temporary name beside target and renames it over target, so that a
// reader of the folder (a player starting kvremote) never finds half a file. fill writes the
// contents and returns false, with the error, when it could not.
std::optional<CopyError> WriteReplacing(const QString& target, bool executable,
                                        const std::function<bool(QFileDevice& out, CopyError& error)>& fill) {
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + "/.kvpool-XXXXXX.tmp");
    if (!temp.open()) return FileError(temp, kErrPathAccess);
    CopyError error;
    if (!fill(temp, error)) return error;
    if (!temp.flush() || ::fsync(temp.handle()) != 0) return FileError(temp, kErrDeviceIO);
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther;
    if (executable) permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!temp.setPermissions(permissions)) return FileError(temp, kErrPathAccess);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return ErrnoError(errno);
    temp.setAutoRemove(false);
    return std::nullopt;
}

}  // namespace

QString RemoteToolsFolder() {
    const QString fromEnv = qEnvironmentVariable("KV_REMOTE_DIR");
    if (!fromEnv.isEmpty()) return QDir::cleanPath(fromEnv);
    return QCoreApplication::applicationDirPath();
}

bool CheckRemoteTools(AppContext& ctx) {
    if (QFileInfo(RemoteToolsFolder()).isDir()) return true;
    ctx.iface.ShowMessage("It appears that you have installed the minimum version of " + kProduct + " because the " +
                          kProduct + " Remote tools were not found.  The remote functionality requires the full " +
                          "installation of " + kProduct + ".");
    return false;
}

bool IsRootFolder(const QString& folder) { return folder == "/"; }

QString FolderWithoutSeparator(const QString& folder) {
    if (IsRootFolder(folder) || !folder.endsWith('/')) return folder;
    return folder.chopped(1);
}

QString FolderWithSeparator(const QString& folder) {
    if (IsRootFolder(folder)) return folder;
    return folder + '/';
}

QString NumberedErrorSuffix(int number, const QString& description) {
    return LF + LF + "Error number: " + QString::number(number) + " - " + description;
}

bool ReadyToDeploy(AppContext& ctx, const std::function<bool()>& saveFileAs) {
    if (GetTeamEntryStatus(ctx.pool) != "ALL") {
        ctx.iface.ShowMessage("Not all of the pairings have been entered yet." + LF + LF +
                              "You must have the pairings entered before you can deploy " + kProduct + " Remote.");
        return false;
    }
    if (ctx.pool.PoolPath.compare(kUntitledPool, Qt::CaseInsensitive) == 0) {
        ctx.iface.ShowMessage("You must first save your pool to a file before you can deploy " + kProduct +
                              " Remote.");
        if (!saveFileAs || !saveFileAs()) return false;
        // A failed save leaves the pool untitled: there is still no file to copy.
        if (ctx.pool.PoolPath.compare(kUntitledPool, Qt::CaseInsensitive) == 0) return false;
    }
    return true;
}

bool EnsureNetworkFolder(AppContext& ctx, const QString& networkFolder) {
    const QString folder = networkFolder.trimmed();
    if (IsRootFolder(folder)) return true;
    const QString path = FolderWithoutSeparator(folder);
    if (QFileInfo(path).isDir()) return true;
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerDefault);
    const int answer = ctx.iface.Ask("The directory does not exist.  Would you like to create it?", BoxButtons::YesNo,
                                     BoxIcon::Question, "Deploy " + kProduct + " Remote");
    ctx.iface.SetMousePointer(pointer);
    if (answer != MsgYes) {
        ctx.iface.ShowMessage("Unable to deploy " + kProduct + " Remote.");
        return false;
    }
    // Only the last level: a missing parent is an error, as on any shared drive.
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0775) != 0) {
        const CopyError error = ErrnoError(errno);
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage("An error has been encountered trying to install " + kProduct + " Remote." +
                              NumberedErrorSuffix(error.number, error.description));
        return false;
    }
    // Players add their entries here: the sticky bit keeps anyone but the owner of the folder from
    // removing or renaming another player's file, and new files keep the folder's group.
    ::chmod(name.constData(), 03775);
    return true;
}

QList<DeployFile> DeployFiles(InstallMode mode, const QString& poolPath, const QString& destination) {
    const QString to = destination.trimmed();
    const QString remote = RemoteToolsFolder() + "/" + kRemoteProgramFile;
    const QString poolCopy = mode == InstallMode::PickDisk ? "tourney.dat" : "network.dat";
    // The players' program runs straight from the folder; it needs no file of ours beside it.
    return {
        {poolCopy, poolPath.trimmed(), to + poolCopy, true, false},
        {kRemoteProgramFile, remote, to + kRemoteProgramFile, false, true},
    };
}

std::optional<CopyError> CopyFileReplacing(const QString& source, const QString& target, bool executable) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return FileError(in, kErrPathAccess);
    return WriteReplacing(target, executable, [&in](QFileDevice& out, CopyError& error) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            if (out.write(chunk) != chunk.size()) {
                error = FileError(out, kErrDeviceIO);
                return false;
            }
        }
        if (in.error() != QFileDevice::NoError) {
            error = FileError(in, kErrDeviceIO);
            return false;
        }
        return true;
    });
}

std::optional<CopyError> WriteSavedPoolCopy(const QString& poolPath, const QString& target) {
    QFile in(poolPath);
    if (!in.open(QIODevice::ReadOnly)) return FileError(in, kErrPathAccess);
    if (in.size() > kLargestPoolFile) return CopyError{kErrDeviceIO, "The pool file could not be read"};
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return FileError(in, kErrDeviceIO);
    // The copy is made from the file, not from memory: unsaved changes stay out of it.
    auto saved = std::make_unique<Pool>();
    if (!ReadPoolImage(bytes, *saved).Ok()) return CopyError{kErrDeviceIO, "The pool file could not be read"};
    // The pool's own writer of players' copies: both passwords blank, written whole or not at all.
    QString error;
    if (WritePlayerCopy(*saved, target, &error)) return std::nullopt;
    const QRegularExpressionMatch tail = QRegularExpression("Error: (\\d+)/(.*)$").match(error);
    if (tail.hasMatch()) return CopyError{tail.captured(1).toInt(), tail.captured(2)};
    return CopyError{kErrDeviceIO, error.trimmed().isEmpty() ? QString("Device I/O error") : error.trimmed()};
}

bool CopyDeployFiles(AppContext& ctx, InstallMode mode, const QString& destination, const CopyHooks& hooks) {
    for (const DeployFile& file : DeployFiles(mode, ctx.pool.PoolPath, destination)) {
        if (hooks.showFile) hooks.showFile(file.label);
        QString question;
        if (!QFileInfo(file.source).isFile()) {
            question = "The following file was not found: " + LF + LF + file.source + LF + LF +
                       "Continue installation anyway?";
        } else {
            const std::optional<CopyError> error = file.poolCopy
                                                       ? WriteSavedPoolCopy(file.source, file.target)
                                                       : CopyFileReplacing(file.source, file.target, file.executable);
            if (error) {
                question = "An error has been encountered trying to copy" + LF + LF + file.source + " to " +
                           file.target + "." + NumberedErrorSuffix(error->number, error->description) + LF + LF +
                           "Continue installation anyway?";
            }
        }
        if (question.isEmpty()) continue;
        if (hooks.hideWindow) hooks.hideWindow();
        ctx.iface.SetMousePointer(PointerDefault);
        const int answer = ctx.iface.Ask(question, BoxButtons::YesNo, BoxIcon::Question, "File Copy Error");
        ctx.iface.SetMousePointer(PointerHourglass);
        if (answer != MsgYes) return false;
        if (hooks.showWindow) hooks.showWindow();
    }
    return true;
}

void DeployPickDisk(AppContext& ctx, QObject* owner, const std::function<bool()>& saveFileAs,
                    const std::function<bool(const QString& folder)>& installWindow) {
    if (ReadyToDeploy(ctx, saveFileAs) && CheckRemoteTools(ctx)) {
        const QString chosen = ctx.iface.BrowseForFolder(owner, "Select the destination for the Pick Disk files:");
        if (!chosen.trimmed().isEmpty()) {
            const QString pickDiskFolder = FolderWithSeparator(QDir::cleanPath(chosen.trimmed()));
            if (installWindow) installWindow(pickDiskFolder);
        }
    }
    ctx.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
