#include "web/Deployment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

const QString kProduct = QStringLiteral("Korvalt Pro");

// The largest file deployment copies: far beyond any build of the players' program, so that a
// device or an endless file in the tools folder is not read into memory whole.
constexpr qint64 kLargestDeployedFile = qint64(1) << 30;

// Writes target through the safe writer (a temporary beside it, renamed over it once complete),
// so that a player starting kvremote from the folder never finds half a file and a full disk
// leaves the old file whole.
std::optional<CopyError> WriteReplacing(const QString& target, QByteArrayView bytes, bool executable,
                                        const SafeFileWriter::Fault& fault) {
    SafeFileWriter writer(target, fault);
    QFileDevice::Permissions permissions = kSharedFilePermissions;
    if (executable) permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    writer.SetPermissions(permissions);
    if (writer.Open() && writer.Write(bytes) && writer.Commit()) return std::nullopt;
    return FileErrorCodeOf(writer);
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

NetworkFolderProblem CheckNetworkFolder(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return NetworkFolderProblem::None;
    if (S_ISLNK(st.st_mode)) return NetworkFolderProblem::Link;
    if (!S_ISDIR(st.st_mode)) return NetworkFolderProblem::None;  // no folder: creating it fails
    if (st.st_uid != ::geteuid()) return NetworkFolderProblem::OtherOwner;
    if (!(st.st_mode & S_ISVTX) && OthersMayWriteFolder(folder)) return NetworkFolderProblem::SharedWithoutSticky;
    return NetworkFolderProblem::None;
}

namespace {

QString OwnerName(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return {};
    return UserNameOf(st.st_uid);
}

QString ProblemText(NetworkFolderProblem problem, const QString& folder) {
    QString why;
    switch (problem) {
        case NetworkFolderProblem::Link:
            why = "it is a symbolic link, and whoever made it chose where it leads.";
            break;
        case NetworkFolderProblem::OtherOwner:
            why = "it belongs to another user (" + OwnerName(folder) +
                  "), who could replace the program and the pool copy in it.";
            break;
        case NetworkFolderProblem::SharedWithoutSticky:
            why =
                "other users may write to it and it lacks the sticky bit, so any of them could remove or replace "
                "the program and the pool copy in it.";
            break;
        case NetworkFolderProblem::None:
            break;
    }
    return folder + " cannot be used to deploy " + kProduct + " Remote: " + why;
}

// A folder beside the refused one that does not exist yet: its name with "-2", "-3", ... added,
// short enough for the pool's network folder; empty when there is none.
QString FreshFolderBeside(const QString& folder) {
    const QFileInfo info(folder);
    if (IsRootFolder(folder) || info.fileName().isEmpty()) return {};
    for (int n = 2; n < 100; ++n) {
        const QString candidate = info.absolutePath() + "/" + info.fileName() + "-" + QString::number(n);
        if (FolderWithSeparator(candidate).size() > kNetworkFolderWidth) return {};
        struct stat st {};
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0 && errno == ENOENT) return candidate;
    }
    return {};
}

// Makes the last level of path as a network folder; false after the "trying to install" message.
bool MakeNetworkFolder(AppContext& ctx, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0775) != 0) {
        // Only the last level is made: a missing part of the path is a path not found.
        const int code = errno;
        const CopyError error =
            FileErrorCodeOf(code == ENOENT ? FileFailure::PathNotFound : FileFailureOfSystemError(code));
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage("An error has been encountered trying to install " + kProduct + " Remote." +
                              NumberedErrorTail(error.number, error.description));
        return false;
    }
    // Players add their entries here: the sticky bit keeps anyone but the owner of the folder from
    // removing or renaming another player's file, and new files keep the folder's group.
    ::chmod(name.constData(), 03775);
    return true;
}

int AskDefaultPointer(AppContext& ctx, const QString& text) {
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerDefault);
    const int answer = ctx.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Question, "Deploy " + kProduct + " Remote");
    ctx.iface.SetMousePointer(pointer);
    return answer;
}

}  // namespace

std::optional<QString> EnsureNetworkFolder(AppContext& ctx, const QString& networkFolder) {
    const QString folder = networkFolder.trimmed();
    if (IsRootFolder(folder)) return folder;
    const QString path = FolderWithoutSeparator(folder);
    const auto unable = [&] {
        ctx.iface.ShowMessage("Unable to deploy " + kProduct + " Remote.");
        return std::optional<QString>();
    };
    if (const NetworkFolderProblem problem = CheckNetworkFolder(path); problem != NetworkFolderProblem::None) {
        // Deploying there would hand the players' program to whoever controls the folder.
        const QString refused = ProblemText(problem, path);
        const QString fresh = FreshFolderBeside(path);
        if (fresh.isEmpty()) {
            ctx.iface.SetMousePointer(PointerDefault);
            ctx.iface.ShowMessage(refused + LF + LF + "Please choose another folder.");
            return std::nullopt;
        }
        if (AskDefaultPointer(ctx, refused + LF + LF + "Would you like to create a new folder, " + fresh +
                                       ", and deploy there instead?") != MsgYes)
            return unable();
        if (!MakeNetworkFolder(ctx, fresh)) return std::nullopt;
        return FolderWithSeparator(fresh);
    }
    if (QFileInfo(path).isDir()) return folder;
    if (AskDefaultPointer(ctx, "The directory does not exist.  Would you like to create it?") != MsgYes)
        return unable();
    if (!MakeNetworkFolder(ctx, path)) return std::nullopt;
    return folder;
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

std::optional<CopyError> CopyFileReplacing(const QString& source, const QString& target, bool executable,
                                           const SafeFileWriter::Fault& fault) {
    const FileRead read = ReadRegularFile(source, kLargestDeployedFile);
    if (!read.Ok()) return FileErrorCodeOf(read);
    return WriteReplacing(target, read.bytes, executable, fault);
}

std::optional<CopyError> WriteSavedPoolCopy(const QString& poolPath, const QString& target,
                                            const SafeFileWriter::Fault& fault) {
    const FileRead read = ReadRegularFile(poolPath, kLargestPoolImage);
    if (!read.Ok()) return FileErrorCodeOf(read);
    // The copy is made from the file, not from memory: unsaved changes stay out of it.
    auto saved = std::make_unique<Pool>();
    if (!ReadPoolImage(read.bytes, *saved).Ok()) return FileErrorCodeOf(FileFailure::DeviceIO);
    // The pool's own image of players' copies: both passwords blank.
    return WriteReplacing(target, PlayerCopyImage(*saved), false, fault);
}

bool CopyDeployFiles(AppContext& ctx, InstallMode mode, const QString& destination, const CopyHooks& hooks) {
    for (const DeployFile& file : DeployFiles(mode, ctx.pool.PoolPath, destination)) {
        if (hooks.showFile) hooks.showFile(file.label);
        QString question;
        if (!QFileInfo(file.source).isFile()) {
            question = "The following file was not found: " + LF + LF + file.source + LF + LF +
                       "Continue installation anyway?";
        } else {
            const std::optional<CopyError> error =
                file.poolCopy ? WriteSavedPoolCopy(file.source, file.target, hooks.writeFault)
                              : CopyFileReplacing(file.source, file.target, file.executable, hooks.writeFault);
            if (error) {
                question = "An error has been encountered trying to copy" + LF + LF + file.source + " to " +
                           file.target + "." + NumberedErrorTail(error->number, error->description) + LF + LF +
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

QString DefaultWebFolder(const SetupRecord& setup) {
    return QDir(ReportFolderPath(setup.ReportFolder.Text())).filePath(QStringLiteral("entrypage"));
}

QString ShownWebFolder(const SetupRecord& setup) {
    const QString kept = QDir::cleanPath(setup.WebFolder.Trimmed());
    if (setup.WebFolder.Trimmed().isEmpty() || kept == QDir::cleanPath(DefaultProgramFolder()))
        return DefaultWebFolder(setup);
    return setup.WebFolder.Trimmed();
}

bool MakeDefaultWebFolder(const SetupRecord& setup) {
    const QString folder = DefaultWebFolder(setup);
    const QString reports = QFileInfo(folder).absolutePath();
    if (!QFileInfo(reports).isDir() && MakeReportFolder(reports) != FolderMade::Ok) return false;
    return MakeReportFolder(folder) == FolderMade::Ok;
}

void DeployPickDisk(AppContext& ctx, QObject* owner, const std::function<bool()>& saveFileAs,
                    const std::function<bool(const QString& folder)>& installWindow) {
    bool written = false;
    if (ReadyToDeploy(ctx, saveFileAs) && CheckRemoteTools(ctx)) {
        const QString chosen = ctx.iface.BrowseForFolder(owner, "Select the destination for the Pick Disk files:");
        if (!chosen.trimmed().isEmpty()) {
            const QString pickDiskFolder = FolderWithSeparator(QDir::cleanPath(chosen.trimmed()));
            written = installWindow && installWindow(pickDiskFolder);
            // The status bar says where the files went; no box follows a successful copy.
            if (written) ctx.iface.SetStatusWritten(QStringLiteral("Pick Disk files"), pickDiskFolder);
        }
    }
    // A deployment that wrote nothing leaves no earlier "written to" in the status bar.
    if (!written) ctx.iface.SetStatusReady();
    ctx.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
