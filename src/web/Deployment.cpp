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
#include <system_error>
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
#include "platform/AccessLists.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/PlayersReach.h"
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

// Whether the players may submit entries: the pool in memory lets them, as every copy written to
// the network folder then says (NetworkCopyImage).
bool EntriesAccepted(const AppContext& ctx) {
    return !ctx.pool.Setup.AllowSubmitEntries.Is("N");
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

QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Runs act (its result: 0, or the error) on a thread of its own file-system attributes, under a
// cleared umask: the umask is the whole program's, and the program's other threads go on creating
// files under the user's. Nothing, with why in *why, where the system gives no such thread: none
// can be started (the user's process limit), or it may not have attributes of its own (a
// sandbox's filter).
std::optional<int> UnderClearedUmask(const std::function<int()>& act, QString* why) {
    int result = -1;
    int refused = 0;
    try {
        std::thread([&] {
            if (::unshare(CLONE_FS) != 0) {
                refused = errno;
                return;
            }
            ::umask(0);
            result = act();
        }).join();
    } catch (const std::system_error& e) {
        *why = "no thread could be started to make it under a cleared umask (" + SystemText(e.code().value()) + ")";
        return std::nullopt;
    }
    if (refused != 0) {
        *why = "the system would not let a thread clear the umask for it alone (" + SystemText(refused) + ")";
        return std::nullopt;
    }
    return result;
}

// Makes the folder with the mode 01775 under a cleared umask (0, or mkdir's error).
std::optional<int> MakeUnderClearedUmask(const QByteArray& name, QString* why) {
    return UnderClearedUmask([&] { return ::mkdir(name.constData(), 01775) == 0 ? 0 : errno; }, why);
}

// The program's umask, as the system says it without changing it; none where it does not.
std::optional<mode_t> CurrentUmask() {
    const FileRead status = ReadRegularFile(QStringLiteral("/proc/self/status"), 1 << 16, Excess::Cut);
    if (!status.Ok()) return std::nullopt;
    for (const QByteArray& line : status.bytes.split('\n'))
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return static_cast<mode_t>(mask & 0777);
        }
    return std::nullopt;
}

// The bits of the guide's mode a network folder must have: what MakeNetworkFolder checks.
constexpr mode_t kNeeded = S_ISGID | S_ISVTX | S_IRWXU | S_IWGRP | S_IXGRP;

// The mode MakeNetworkFolder will give a folder made with plan: 3775, but where no thread with a
// umask of its own can be had and the organiser, outside the group handed down, cannot set the
// mode by chmod without losing the set-group-ID bit: what mkdir makes under the umask, with why
// in *noThread. Where the umask cannot be known, 3775, and the check once made says the rest.
mode_t ModeOfNewFolder(const NewFolderGroup& plan, QString* noThread) {
    constexpr mode_t kGuides = 03775;
    if (plan.organiserInGroup) return kGuides;
    QString why;
    if (UnderClearedUmask([] { return 0; }, &why)) return kGuides;
    const std::optional<mode_t> mask = CurrentUmask();
    if (!mask) return kGuides;
    *noThread = why;
    // The group handed down comes with the set-group-ID bit; mkdir keeps the sticky bit.
    return (kGuides & ~*mask & 0777) | S_ISVTX | S_ISGID;
}

// The folder's group rights as its mode gives them (3775): an access control list handed down
// keeps its group entry, which chmod does not reach.
bool OpenListToGroup(const QByteArray& name) {
    std::vector<AccessEntry> list;
    if (ReadAccessList(name, list) != ListRead::Read) return true;
    for (AccessEntry& e : list)
        if (e.tag == kAclGroupObj || e.tag == kAclMask) e.perm = kAclRead | kAclWrite | kAclSearch;
    return WriteAccessList(name, list);
}

QString ModeText(mode_t mode) {
    return QString::number(mode & 07777, 8);
}

// Makes the last level of path as a network folder with the group plan gives it; false after the
// "trying to install" message.
bool MakeNetworkFolder(AppContext& ctx, const QString& path, const NewFolderGroup& plan) {
    const QByteArray name = QFile::encodeName(path);
    // Players add their entries here: group write, and the sticky bit keeps anyone but the owner
    // of the folder from removing or renaming another player's file; new files keep the folder's
    // group (set-group-ID). A chmod by a user outside the folder's group (one handed down by the
    // parent) drops the set-group-ID bit, so the folder is made so at once where it can be.
    QString noThread;
    std::optional<int> made = MakeUnderClearedUmask(name, &noThread);
    if (!made) {
        // Made closed, then opened by chmod, which the umask does not touch; without the group,
        // only as the umask lets mkdir make it.
        made = ::mkdir(name.constData(), plan.organiserInGroup ? 0700 : 03775) == 0 ? 0 : errno;
    }
    const int code = *made;
    const auto fail = [&](const CopyError& error, const QString& what) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage("An error has been encountered trying to install " + kProduct + " Remote." +
                              NumberedErrorTail(error.number, error.description) + LF + LF + path + what + ".");
        return false;
    };
    if (code != 0) {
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
            why = SystemText(code);
        }
        return fail(error, " could not be made: " + why);
    }
    // The players' group, where it is not handed down, and the exact mode with the group's rights,
    // where the user may set them keeping the set-group-ID bit.
    int set = 0;
    if (plan.give && ::chown(name.constData(), static_cast<uid_t>(-1), *plan.gid) != 0) set = errno;
    if (set == 0 && plan.organiserInGroup && (::chmod(name.constData(), 03775) != 0 || !OpenListToGroup(name)))
        set = errno;
    struct stat st {};
    if (set == 0 && ::lstat(name.constData(), &st) != 0) set = errno;
    if (set == 0 && (st.st_mode & kNeeded) == kNeeded) return true;
    // Not as the guide needs it: removed again (it is empty), with the true cause.
    ::rmdir(name.constData());
    if (set != 0)
        return fail(FileErrorCodeOf(FileFailureOfSystemError(set)),
                    " could not be given the mode 3775 and its group: " + SystemText(set));
    QString what = " could not be made with the mode 3775 (it came out as " + ModeText(st.st_mode) + ")";
    if (!noThread.isEmpty())
        what += ": " + noThread +
                ", and only root or a member of its group may give it its group's right to write without losing the "
                "set-group-ID bit";
    return fail(FileErrorCodeOf(FileFailure::AccessDenied), what);
}

int AskDefaultPointer(AppContext& ctx, const QString& text) {
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerDefault);
    const int answer = ctx.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Question, "Deploy " + kProduct + " Remote");
    ctx.iface.SetMousePointer(pointer);
    return answer;
}

// Why the players could not use a folder whose path passes (existing, or to be made at path as
// asMade says, with the group plan gives it): they could not add entries where entries are let
// in, or could not reach it; nothing when they can.
std::optional<QString> PlayersRefused(const QString& path, bool entries, const NewFolderGroup* plan = nullptr,
                                      const FolderState* asMade = nullptr) {
    const FolderTrust trust = FolderTrust::Of(FolderRule::PoolFolder);
    if (!plan) {
        if (entries)
            if (std::optional<QString> refused = EntriesRefusedText(path, CheckPlayersEntries(path, trust)))
                return refused;
        return PlayersUnreachedText(path, CheckPlayersReach(path, trust));
    }
    if (entries && !plan->gid) return NewFolderRefusedText(path, *plan);
    if (entries)
        if (std::optional<QString> refused = EntriesRefusedText(path, CheckPlayersEntries(path, trust, asMade), true))
            return refused;
    return PlayersUnreachedText(path, CheckPlayersReach(path, trust, asMade));
}

// The players must be able to use a folder deployed to: nothing, after the message, when they
// cannot.
std::optional<QString> UsableByPlayers(AppContext& ctx, const QString& path, const QString& folder) {
    const std::optional<QString> refused = PlayersRefused(path, EntriesAccepted(ctx));
    if (!refused) return folder;
    ctx.iface.SetMousePointer(PointerDefault);
    ctx.iface.ShowMessage(*refused);
    return std::nullopt;
}

// A folder just made is checked again before anything is copied into it; one refused is removed
// again (it is empty), so that the refusal leaves the place as it was.
std::optional<QString> MadeFolder(AppContext& ctx, const QString& path) {
    const NetworkFolderAccess made = CheckNetworkFolderAt(path);
    std::optional<QString> folder;
    if (made.Usable()) {
        folder = UsableByPlayers(ctx, path, made.folder);
    } else {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(RefusalText(path, made.check) + LF + LF + "Please choose another folder.");
    }
    if (!folder) ::rmdir(QFile::encodeName(path).constData());
    return folder;
}

// Why a folder made at path with plan would not have the guide's mode (mode, for the cause
// noThread): nothing where it would.
std::optional<QString> ModeRefused(const QString& path, mode_t mode, const QString& noThread,
                                   const NewFolderGroup& plan) {
    if ((mode & kNeeded) == kNeeded) return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    const FolderTrust trust = FolderTrust::Of(FolderRule::PoolFolder);
    const QList<FolderChange> byHand = {
        {FolderChange::Kind::Make, name, 0, std::nullopt, {trust.user, trust.user, {}, Mender::Owner::May}},
        {FolderChange::Kind::GuidesMode, name, 0, std::nullopt, {trust.user, trust.user, {}, Mender::Owner::MayNot}}};
    return path + " cannot be made to deploy " + kProduct + " Remote with the mode 3775: " + noThread +
           ", so it would come out as " + ModeText(mode) + ", and only root or a member of its group, " +
           plan.takenName + ", may give it its group's right to write without losing the set-group-ID bit." + LF + LF +
           "To make it as the deployment guide does, " + MendWords(byHand) + ", or choose another folder.";
}

// Makes a new folder at path once the user says so, judged first as it will be made: its mode, the
// group it takes, the list it is handed and the players' way to it; it is asked only where it
// would be taken. Nothing after a refusal (no question then; before, when given, leads its
// message) or No. Once made it is checked again, and removed where it falls short after all.
std::optional<QString> OfferNewFolder(AppContext& ctx, const QString& path, const QString& question,
                                      const QString& before = {}) {
    const FolderTrust trust = FolderTrust::Of(FolderRule::PoolFolder);
    const NewFolderGroup plan = GroupOfNewFolder(path, trust);
    // A parent that is missing makes no plan: the folder fails when it is made.
    if (QFileInfo(ParentFolderOf(path)).isDir()) {
        QString noThread;
        const mode_t mode = ModeOfNewFolder(plan, &noThread);
        const std::optional<FolderState> asMade = NewFolderAsMade(path, plan, mode, trust);
        std::optional<QString> refused = ModeRefused(path, mode, noThread, plan);
        if (!refused) refused = PlayersRefused(path, EntriesAccepted(ctx), &plan, asMade ? &*asMade : nullptr);
        if (refused) {
            ctx.iface.SetMousePointer(PointerDefault);
            ctx.iface.ShowMessage(before.isEmpty() ? *refused : before + LF + LF + *refused);
            return std::nullopt;
        }
    }
    if (AskDefaultPointer(ctx, question) != MsgYes) {
        ctx.iface.ShowMessage("Unable to deploy " + kProduct + " Remote.");
        return std::nullopt;
    }
    if (!MakeNetworkFolder(ctx, path, plan)) return std::nullopt;
    return MadeFolder(ctx, path);
}

}  // namespace

std::optional<QString> EnsureNetworkFolder(AppContext& ctx, const QString& networkFolder) {
    const QString folder = networkFolder.trimmed();
    const QString path = FolderWithoutSeparator(folder);
    const NetworkFolderAccess access = CheckNetworkFolderAt(folder);
    if (access.Usable()) return UsableByPlayers(ctx, path, folder);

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
    if (missing && (place.Ok() || place.fault == PathFault::Missing))
        return OfferNewFolder(ctx, path, "The directory does not exist.  Would you like to create it?");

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
    return OfferNewFolder(
        ctx, fresh,
        refused + LF + LF + "Would you like to create a new folder, " + fresh + ", and deploy there instead?", refused);
}

bool PlayersMaySubmitAt(AppContext& ctx, const QString& networkFolder) {
    const QString path = FolderWithoutSeparator(networkFolder.trimmed());
    // A folder that cannot be judged now takes no entries until it can: the copies written to it
    // once it passes again would offer entries no check judged.
    if (const NetworkFolderAccess access = CheckNetworkFolderAt(path); !access.Usable()) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.iface.ShowMessage(access.Refusal());
        return false;
    }
    const std::optional<QString> refused = PlayersRefused(path, true);
    if (!refused) return true;
    ctx.iface.SetMousePointer(PointerDefault);
    ctx.iface.ShowMessage(*refused);
    return false;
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
                                            const SetupRecord* entriesFrom, const SafeFileWriter::Fault& fault) {
    const FileRead read = ReadRegularFile(poolPath, kLargestPoolImage);
    if (!read.Ok()) return FileErrorCodeOf(read);
    // The copy is made from the file, not from memory: unsaved changes stay out of it, but for the
    // entries setting a network folder was judged by.
    auto saved = std::make_unique<Pool>();
    if (!ReadPoolImage(read.bytes, *saved).Ok()) return FileErrorCodeOf(FileFailure::DeviceIO);
    // The pool's own image of players' copies: both passwords blank.
    const QByteArray image = entriesFrom ? NetworkCopyImage(*saved, *entriesFrom) : PlayerCopyImage(*saved);
    return WriteReplacing(target, image, false, fault);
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
                file.poolCopy
                    ? WriteSavedPoolCopy(file.source, file.target,
                                         mode == InstallMode::Network ? &ctx.pool.Setup : nullptr, hooks.writeFault)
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
