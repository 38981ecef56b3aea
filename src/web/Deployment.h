#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/FileErrors.h"
#include "core/PoolDefaults.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"

class QObject;

namespace kv {

struct AppContext;
struct SetupRecord;

// The players' program that deployment copies, beside the pool manager.
inline constexpr const char* kRemoteProgramFile = "kvremote";

// The folder the remote tools are copied from: KV_REMOTE_DIR when set, else the pool manager's
// own folder (the build tree and an installation both put kvremote there).
QString RemoteToolsFolder();

// "Y" when the remote tools folder exists; otherwise the "minimum version" message and false.
bool CheckRemoteTools(AppContext& ctx);

// The width of the pool's NetworkFolder field: the longest folder path it keeps, "/" included.
inline constexpr int kNetworkFolderWidth = 100;

// Folder rules of NetworkFolder and the pick disk folder, which end with one "/" ("/" itself
// plays the drive root).
// (FolderWithoutSeparator, platform/PathNames.h, gives the folder as it is looked up and shown.)
bool IsRootFolder(const QString& folder);
// A chosen folder as stored: "/" stays, anything else gets one "/" at the end.
QString FolderWithSeparator(const QString& folder);

// The checks before a deployment: every team entered, and a pool saved to a file (an untitled
// pool is offered Save As first; saveFileAs returns false when it was cancelled or failed).
bool ReadyToDeploy(AppContext& ctx, const std::function<bool()>& saveFileAs);

// The folder to deploy into (with its trailing "/"), or nothing after its message. The whole path
// is checked (CheckNetworkFolderAt): an existing folder must pass, and a missing one is offered to
// be created (only its last level) when the folder it would be made in passes as a folder above
// it, and is checked again once made. A folder that fails is refused with a message naming the
// folder on its way that fails and why; a new folder beside it is offered instead when the place
// beside it passes, and otherwise the message says that none can be offered. The players must be
// able to use the folder too: where the pool lets them submit entries, every player must be able
// to add one (CheckPlayersEntries: a folder of a group of players that they may write to), and
// they must reach it (CheckPlayersReach); otherwise it is refused naming why and the commands that
// set it up as the deployment guide does, each written for a shell and naming who may run it. A
// folder to be made is judged so before the question, as it would be made (the group its parent
// hands down, or a group of players above it that the organiser may give it; its mode; the access
// control list it is handed), and is offered only where it would be taken; once made it is checked
// again, and removed where it falls short after all. A folder created here has the mode 3775
// (group write, set-group-ID and the sticky bit), so that players may add entries but remove none
// but their own, whether or not the organiser is in the group it takes.
std::optional<QString> EnsureNetworkFolder(AppContext& ctx, const QString& networkFolder);

// Whether the players could submit entries in the deployed folder, for "Allow players to submit
// entries" ticked while it is deployed: false after the message that says why not and what lets
// them, as for a folder deployed to, and after the folder's own refusal where it cannot be judged
// now (not found, out of reach, no longer safe): the players' copy offers only entries judged.
bool PlayersMaySubmitAt(AppContext& ctx, const QString& networkFolder);

// "N" network folder, "P" pick disk.
enum class InstallMode { Network, PickDisk };

// One file of a deployment, in copy order.
struct DeployFile {
    QString label;   // the name the Install window shows
    QString source;  // for a pool copy, the saved pool file
    QString target;
    bool poolCopy = false;    // written as the players' copy of the saved pool (no passwords)
    bool executable = false;  // the copy may be run
};
QList<DeployFile> DeployFiles(InstallMode mode, const QString& poolPath, const QString& destination);

// What the Install window does around each copy.
struct CopyHooks {
    std::function<void(const QString& label)> showFile;  // before each copy
    std::function<void()> hideWindow;                    // before a question
    std::function<void()> showWindow;                    // after Yes to it
    SafeFileWriter::Fault writeFault;                    // a test makes the writes fail
};

// Copies the files of a deployment to destination. A network folder is checked again first and
// refused, with its message, when it no longer passes; its pool copy offers entries as the pool in
// memory does, which its check (EnsureNetworkFolder) judged. A missing source or a failed copy asks
// whether to go on; No stops with false (what was copied stays). Each file is written under a
// temporary name beside its target and then renamed over it.
bool CopyDeployFiles(AppContext& ctx, InstallMode mode, const QString& destination, const CopyHooks& hooks = {});

// Copies one regular file whole through the safe writer; on failure the error's number and text
// (the target is then as it was).
using CopyError = FileErrorCode;
std::optional<CopyError> CopyFileReplacing(const QString& source, const QString& target, bool executable,
                                           const SafeFileWriter::Fault& fault = {});
// The players' copy of the pool as last saved at poolPath, written to target the same way. A copy
// for the network folder (entriesFrom: the pool in memory) offers entries as that pool does, the
// setting the folder's check judged (NetworkCopyImage); a pick disk's is the pool as saved.
std::optional<CopyError> WriteSavedPoolCopy(const QString& poolPath, const QString& target,
                                            const SetupRecord* entriesFrom = nullptr,
                                            const SafeFileWriter::Fault& fault = {});

// Deploy via Web's folders (DefaultWebFolder, ShownWebFolder) are in core/PoolDefaults.h.

// Makes the default folder (and the report folder it lies in) when it is missing; true when it is
// a folder now.
bool MakeDefaultWebFolder(const SetupRecord& setup);

// Remote > Deploy via Disk: the deployment checks, the folder chooser (started in the pool's
// folder), then the Install window (installWindow copies to the folder given and returns false
// when the deployment failed); the status bar then says where the files were written, or "Ready"
// when nothing was.
void DeployPickDisk(AppContext& ctx, QObject* owner, const std::function<bool()>& saveFileAs,
                    const std::function<bool(const QString& folder)>& installWindow);

}  // namespace kv
