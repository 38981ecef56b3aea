#include "web/Deployment.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "core/PathRefusals.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/ProgramFolder.h"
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
    // The pool manager's own folder, known by what it is: never a folder a decoded name made up.
    return RunningProgramFolder();
}

bool CheckRemoteTools(AppContext& ctx) {
    if (QFileInfo(RemoteToolsFolder()).isDir()) return true;
    // Started from a folder whose name is not UTF-8 text, the program cannot name the players'
    // program beside it: that is the cause said, not a missing installation.
    QByteArray unnamable;
    if (qEnvironmentVariable("KV_REMOTE_DIR").isEmpty() && RunningProgramFolder(&unnamable).isEmpty() &&
        !unnamable.isEmpty()) {
        ctx.iface.ShowMessage("The " + kProduct + " Remote tools lie in the folder " + kProduct +
                              " was started from, which it cannot use.  " +
                              UnnamedPathText(PathTextOf(unnamable), QStringLiteral("folder"),
                                              "Please start " + kProduct +
                                                  " through a link to that folder whose name is UTF-8 text, or "
                                                  "rename the folder."));
        return false;
    }
    ctx.iface.ShowMessage("It appears that you have installed the minimum version of " + kProduct + " because the " +
                          kProduct + " Remote tools were not found.  The remote functionality requires the full " +
                          "installation of " + kProduct + ".");
    return false;
}

bool IsRootFolder(const QString& folder) {
    return folder == "/";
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
        ctx.iface.ShowMessage("You must first save your pool to a file before you can deploy " + kProduct + " Remote.");
        if (!saveFileAs || !saveFileAs()) return false;
        // A failed save leaves the pool untitled: there is still no file to copy.
        if (ctx.pool.PoolPath.compare(kUntitledPool, Qt::CaseInsensitive) == 0) return false;
    }
    return true;
}

namespace {

// Whether a new folder may be made in folder: the whole path to it passes as folders above a
// network folder do.
PathCheck CheckPlaceForFolder(const QString& folder) {
    return CheckFolderPath(folder, FolderTrust::Of(FolderRule::AsAbove));
}

// Why a folder cannot take the deployment: out of reach, or unsafe with the rule it breaks.
QString RefusalText(const QString& folder, const PathCheck& check) {
    if (!check.Unsafe()) return folder + " cannot be reached: " + PathFaultText(check) + ".";
    // The user deploying is the pool's organiser.
    return folder + " cannot be used to deploy " + kProduct +
           " Remote: " + ExplainPathRefusal(folder, check, static_cast<uint>(::geteuid())).clause + "." + LF + LF +
           "The folder must be yours and every folder above it yours or root's; one that other users may write "
           "to needs the sticky bit, and a symbolic link on the way must be yours or root's.  Otherwise another user "
           "could put a program or a pool copy of their own in the players' way.";
}

// The players cannot reach the folder: who, where, and what lets them through; nothing when they
// can.
std::optional<QString> UnreachedByPlayers(const QString& folder) {
    const PlayersReach reach = CheckPlayersReach(folder, FolderTrust::Of(FolderRule::PoolFolder));
    if (reach.Ok()) return std::nullopt;
    const QString mend =
        reach.mender.isEmpty() ? "run " + reach.mend : "its owner, " + reach.mender + ", or root can run " + reach.mend;
    return folder + " cannot be used to deploy " + kProduct + " Remote: " + reach.who + " may not look into " +
           reach.closed + ", so the players could not start kvremote or load the pool there." + LF + LF +
           "To let them through, " + mend + ", or choose another folder.";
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
    // Players add their entries here: group write, and the sticky bit keeps anyone but the owner
    // of the folder from removing or renaming another player's file; new files keep the folder's
    // group (set-group-ID). Made so at once, whatever the umask: a folder that takes the group of
    // a set-group-ID parent the organiser is not in would lose its set-group-ID bit to a chmod. The
    // umask is the whole program's, so it is cleared only on a thread of its own file-system
    // attributes: the program's other threads go on creating files under the user's umask.
    int made = -1;
    int code = 0;
    std::thread([&] {
        if (::unshare(CLONE_FS) != 0) {
            code = errno;
            return;
        }
        ::umask(0);
        made = ::mkdir(name.constData(), 01775);
        code = errno;
    }).join();
    if (made != 0) {
        // Only the last level is made: a missing part of the path is a path not found.
        const CopyError error =
            FileErrorCodeOf(code == ENOENT ? FileFailure::PathNotFound : FileFailureOfSystemError(code));
        // What kept it from being made, named: the number alone names no folder.
        const QString parent = ParentFolderOf(path);
        QString why;
        if (code == ENOENT) {
            const PathCheck place = CheckFolderPath(parent, FolderTrust::Of(FolderRule::AsAbove));
            why = place.fault == PathFault::Missing ? place.where + " does not exist" : parent + " does not exist";
        } else if (code == EACCES || code == EPERM) {
            why = "you may not make folders in " + parent;
        } else {
            why = QString::fromLocal8Bit(std::strerror(code));
        }
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage("An error has been encountered trying to install " + kProduct + " Remote." +
                              NumberedErrorTail(error.number, error.description) + LF + LF + path +
                              " could not be made: " + why + ".");
        return false;
    }
    // Outside a set-group-ID parent the folder has the organiser's own group, which the organiser
    // may give it.
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !(st.st_mode & S_ISGID)) ::chmod(name.constData(), 03775);
    return true;
}

int AskDefaultPointer(AppContext& ctx, const QString& text) {
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerDefault);
    const int answer = ctx.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Question, "Deploy " + kProduct + " Remote");
    ctx.iface.SetMousePointer(pointer);
    return answer;
}

// The players must be able to reach a folder deployed to: nothing, after the message, when they
// cannot.
std::optional<QString> ReachedByPlayers(AppContext& ctx, const QString& path, const QString& folder) {
    const std::optional<QString> unreached = UnreachedByPlayers(path);
    if (!unreached) return folder;
    ctx.iface.SetMousePointer(PointerDefault);
    ctx.iface.ShowMessage(*unreached);
    return std::nullopt;
}

// A folder just made is checked again before anything is copied into it; one refused is removed
// again (it is empty), so that the refusal leaves the place as it was.
std::optional<QString> MadeFolder(AppContext& ctx, const QString& path) {
    const NetworkFolderAccess made = CheckNetworkFolderAt(path);
    std::optional<QString> folder;
    if (made.Usable()) {
        folder = ReachedByPlayers(ctx, path, made.folder);
    } else {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(RefusalText(path, made.check) + LF + LF + "Please choose another folder.");
    }
    if (!folder) ::rmdir(QFile::encodeName(path).constData());
    return folder;
}

}  // namespace

std::optional<QString> EnsureNetworkFolder(AppContext& ctx, const QString& networkFolder) {
    const QString folder = networkFolder.trimmed();
    const QString path = FolderWithoutSeparator(folder);
    const auto unable = [&] {
        ctx.iface.ShowMessage("Unable to deploy " + kProduct + " Remote.");
        return std::optional<QString>();
    };
    const NetworkFolderAccess access = CheckNetworkFolderAt(folder);
    if (access.Usable()) return ReachedByPlayers(ctx, path, folder);

    // Nothing under the name itself (a link to nowhere is something): it may be made where the
    // folder above it passes. A part of the path that is missing fails when it is made. A name
    // that stands for a folder whose name is not UTF-8 is out of reach, not missing: a folder made
    // under it would be another one.
    struct stat st {};
    const bool missing = access.check.fault != PathFault::Unreachable &&
                         ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
    const PathCheck place = CheckPlaceForFolder(ParentFolderOf(path));
    // A folder the organiser may not make is not offered.
    if (missing && place.Ok() && ::access(QFile::encodeName(ParentFolderOf(path)).constData(), W_OK | X_OK) != 0) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage("The directory " + path + " does not exist, and you may not make folders in " +
                              ParentFolderOf(path) + ", so it cannot be created.  Please choose another folder.");
        return std::nullopt;
    }
    if (missing && (place.Ok() || place.fault == PathFault::Missing)) {
        if (AskDefaultPointer(ctx, "The directory does not exist.  Would you like to create it?") != MsgYes)
            return unable();
        if (!MakeNetworkFolder(ctx, path)) return std::nullopt;
        return MadeFolder(ctx, path);
    }

    // Deploying there would hand the players' program to whoever controls the folder that fails.
    const PathCheck& fault = missing ? place : access.check;
    const QString refused = RefusalText(path, fault);
    // A new folder beside it only where it is safe and the organiser may make one.
    QString fresh;
    QString noFresh = QStringLiteral("No new folder can be offered beside it.  Please choose another folder.");
    const QString parent = ParentFolderOf(path);
    if (!fault.Unsafe())
        noFresh = QStringLiteral("Please choose another folder.");
    else if (place.Ok() && ::access(QFile::encodeName(parent).constData(), W_OK | X_OK) != 0)
        noFresh = "No new folder can be offered beside it: you may not make folders in " + parent +
                  ".  Please choose another folder.";
    else if (place.Ok())
        fresh = FreshFolderBeside(path);
    if (fresh.isEmpty()) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(refused + LF + LF + noFresh);
        return std::nullopt;
    }
    if (AskDefaultPointer(ctx, refused + LF + LF + "Would you like to create a new folder, " + fresh +
                                   ", and deploy there instead?") != MsgYes)
        return unable();
    if (!MakeNetworkFolder(ctx, fresh)) return std::nullopt;
    return MadeFolder(ctx, fresh);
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
    if (mode == InstallMode::Network) {
        // The folder was checked when it was chosen; it is checked again right before the copies.
        const NetworkFolderAccess access = CheckNetworkFolderAt(destination);
        if (!access.Usable()) {
            if (hooks.hideWindow) hooks.hideWindow();
            ctx.iface.SetMousePointer(PointerDefault);
            ctx.iface.ShowMessage(access.Refusal());
            return false;
        }
    }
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
        // The chooser starts in the pool's own folder, as the file choosers do.
        const QString poolFolder = QFileInfo(ctx.pool.PoolPath).absolutePath();
        const QString chosen = ctx.iface.BrowseForFolder(
            owner, "Select the destination for the Pick Disk files:",
            ctx.iface.ChooserStartFolder(QFileInfo(poolFolder).isDir() ? poolFolder : QString()));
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
