#include "remote/RemoteReports.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>

#include "bracketreports/ReportWriters.h"
#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/FolderNames.h"
#include "core/LineEnds.h"
#include "core/PathRefusals.h"
#include "core/ShellWord.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"

namespace kv::remote {

namespace {

const QString kPickSheetBase = QStringLiteral("playerpicks");

// The rights of the pages: the player alone writes them, whatever the umask (the folder they go in
// is made so by MakeOwnFolder).
constexpr QFileDevice::Permissions kPageRights =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The rule of every folder a player's pages go to: the player's own, which no other user may
// write, below folders nobody untrusted controls. The pool's folder takes the same name for
// every player: in a folder others write, one of them could make it first and take the pages.
PathCheck CheckPlayersFolder(const QString& folder) {
    return CheckFolderPath(folder, FolderTrust::Of(FolderRule::UsersPrivate));
}

QString Shown(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString NotWrittenTo(const QString& folder, const QString& why) {
    return "Your reports are not written to " + Shown(folder) + ": " + why + ".";
}

QString FolderRefusedText(const QString& folder, const QString& why) {
    return NotWrittenTo(folder, why) + LF + LF + "Please choose a folder of your own that no other user may write to.";
}

// Whether a folder that fails lies above the player's home folder: then no folder of that home
// can pass, and only the administrator can change it.
bool AboveHome(const PathCheck& check) {
    if (!check.Unsafe()) return false;
    const QString home = RealPathText(QDir::homePath()).value_or(QString());
    const QString where = FolderWithoutSeparator(check.where);
    return !home.isEmpty() && where != home && (where == QLatin1String("/") || home.startsWith(where + "/"));
}

// The refusal of a folder below a folder above the player's home that fails: who can change that
// folder, and a folder of the player's own elsewhere, where one passes.
QString AboveHomeText(const QString& folder, const PathCheck& check) {
    const QString above = Shown(check.where);
    QString text = NotWrittenTo(folder, PathFaultText(check)) + LF + LF +
                   "No folder in your home folder can take them while this is so, and only the administrator of this "
                   "computer can change " +
                   above;
    if (check.fault == PathFault::WritableByOthers && check.stickyWouldDo)
        text += " (by giving it the sticky bit: chmod +t " + ShellPath(check.native) + ")";
    return text + ".";
}

// Why a page the player asked to see is not opened, or "" when it may be: only a regular file of
// the player's own, lying in the pool's folder (a link there is not followed). That folder has
// passed as the player's own, which no other user may write: a second name of a page there (a
// hard-link copy of the player's documents) was given by the player, never by another user, and
// the page is opened.
QString PageFault(const QString& page, const QString& folder) {
    const QFileInfo info(page);
    if (!SameFileOrFolder(info.absolutePath(), folder)) return "it does not lie in " + QDir::toNativeSeparators(folder);
    struct stat st {};
    if (::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0) return "it cannot be looked at";
    if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a file");
    if (st.st_uid != ::geteuid()) return "it belongs to " + UserNameOf(st.st_uid);
    return {};
}

// A report folder as the setting keeps it: absolute, ending with a separator.
QString AsSetting(const QString& folder) {
    QString path = QFileInfo(folder.trimmed()).absoluteFilePath();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

// The copy's full path with links resolved, by the bytes of its names (as given while it does not
// exist): a name decoding made up would be the same for copies in other folders.
QByteArray CopyPlace(const QString& poolPath) {
    const QByteArray given = QFile::encodeName(QFileInfo(poolPath.trimmed()).absoluteFilePath());
    return RealPathOf(given).value_or(given);
}

}  // namespace

QString CopyKey(const QString& poolPath) {
    return QString::fromLatin1(
        QCryptographicHash::hash(CopyPlace(poolPath), QCryptographicHash::Sha256).toHex().left(8));
}

QString ReportFolderName(const QString& tournamentName, const QString& poolPath) {
    QString name = tournamentName.trimmed();
    if (name.isEmpty()) name = QStringLiteral("pool");
    // The copy's real place names it where that is text; else the name it was given does.
    const PathText place = PathTextOf(CopyPlace(poolPath));
    const QFileInfo copy(place.Ok() ? place.name : QFileInfo(poolPath.trimmed()).absoluteFilePath());
    QString label = copy.completeBaseName();
    if (ModeOfPoolPath(copy.fileName()) != kModeOther && !copy.absoluteDir().dirName().isEmpty())
        label = copy.absoluteDir().dirName();
    // Names repeat (every network folder may be "net", every pool "Office Pool"): the copy's own
    // place tells copies apart, and a copy reached through a link is the copy it links to.
    if (!poolPath.trimmed().isEmpty()) {
        const QString key = CopyKey(poolPath);
        name += " (" + (label.isEmpty() ? key : label + ", " + key) + ")";
    }
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    return SafeFolderName(name);
}

QString PoolReportFolder(const QString& reportDirectory, const QString& tournamentName, const QString& poolPath) {
    QString directory = reportDirectory.trimmed();
    if (directory.isEmpty()) return {};
    // A setting typed without its final separator still names the folder the pages go under.
    if (!directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
    return QFileInfo(directory + ReportFolderName(tournamentName, poolPath)).absoluteFilePath();
}

RemoteReports::RemoteReports(AppContext& ctx, RemoteState& state) : engine(ctx, scoring), ctx_(ctx), state_(state) {
    ctx_.report.ProgramMode = QStringLiteral("NET");
    // The players' program has no preferences to point to.
    ctx_.iface.PreferencesHint = false;
    RegisterReportWriters(engine);
    engine.Files().remoteFolder.prepare = [this] { return PrepareReportFolder(); };
    engine.Files().remoteFolder.current = [this] { return CurrentReportFolder(); };
    engine.Files().remoteFolder.filePermissions = kPageRights;
    // Nothing is exported here: the code is recorded and that is all.
    engine.hooks.exportReport = [this](const QString& code) {
        ReportRun& run = ctx_.report;
        run.ExportReportCode = code;
        run.ExportCancelled = QStringLiteral("N");
        run.OutputFileCancelled = QStringLiteral("N");
    };
}

RemoteReportRunner RemoteReports::Runner() {
    RemoteReportRunner runner;
    runner.runReport = [this](const QString& code, const QString& type) { Run(code, type); };
    runner.viewPickSheet = [this] { ViewPickSheet(); };
    runner.scenarios = &scoring.Scenarios;
    return runner;
}

void RemoteReports::Run(const QString& reportCode, const QString& standingsType) {
    ReportRun& run = ctx_.report;
    run.ReportCode = reportCode;
    if (reportCode == QLatin1String("ST")) run.StandingsType = standingsType;
    if (reportCode == QLatin1String("PP")) {
        run.PrintPlayerFlags.assign(static_cast<std::size_t>(ctx_.pool.Players.PlayerCount) + 1, 'Y');
        run.PrintPlayerFlags[0] = 'N';
    }
    engine.owner = owner;
    engine.RunReport();
}

QString RemoteReports::CurrentReportFolder() const {
    return PoolReportFolder(state_.ReportDirectory, ctx_.pool.Setup.TourneyName.Text(), state_.PoolPath);
}

QString RemoteReports::ChooserStart(const QStringList& refused) const {
    // Never in a folder refused so far, nor below one: the chooser would show the player that
    // folder first.
    const auto inside = [&refused](const QString& candidate) {
        const QString path = RealPathText(candidate).value_or(QString());
        for (const QString& folder : refused)
            if (path == folder || path.startsWith(folder + "/") || folder == QLatin1String("/")) return true;
        return path.isEmpty();
    };
    const QStringList candidates = {DocumentsOrHome(state_), ProgramFolderPath(QDir::homePath())};
    for (const QString& candidate : candidates)
        if (!inside(candidate) && CheckPlayersFolder(candidate).Ok()) return candidate;
    for (const QString& candidate : candidates)
        if (!inside(candidate)) return candidate;
    return QStringLiteral("/");
}

std::optional<QString> RemoteReports::OfferTemporaryFolder(const QString& folder, const PathCheck& check) {
    const QString temporary = QDir::cleanPath(QDir::tempPath());
    const PathCheck place = CheckFolderPath(temporary, FolderTrust::Of(FolderRule::AsAbove));
    const QString refused = AboveHomeText(folder, check);
    if (!place.Ok() || !IsWritableFolder(temporary)) {
        ctx_.iface.ShowMessage(refused + LF + LF + "No other folder of your own can be offered: " +
                               (place.Ok() ? "you may not make folders in " + Shown(temporary) : PathFaultText(place)) +
                               ".");
        return std::nullopt;
    }
    if (ctx_.iface.Ask(refused + LF + LF + "Would you like your reports written to a new folder of your own in " +
                           Shown(temporary) + " instead?  That folder is emptied when the computer restarts.",
                       BoxButtons::YesNo, BoxIcon::Question) != MsgYes)
        return std::nullopt;
    // A name nobody can have taken first: made here, the player's alone.
    QByteArray name = QFile::encodeName(temporary + "/kvremote-reports-XXXXXX");
    if (!::mkdtemp(name.data())) {
        ctx_.iface.ShowMessage("Error trying to make a folder in " + Shown(temporary) + "." +
                               FileErrorTail(FileFailureOfSystemError(errno)));
        return std::nullopt;
    }
    return AsSetting(PathTextOf(name).name);
}

QString RemoteReports::PrepareReportFolder() {
    QString directory = state_.ReportDirectory;
    bool chosen = false;
    // The folders refused so far, and the folders whose fault refused them, as they really lie.
    QStringList refused;
    const auto refuse = [&refused](const QString& folder, const PathCheck& check) {
        for (const QString& path : {folder, check.where}) {
            if (const std::optional<QString> real = RealPathText(path)) refused << *real;
        }
    };
    for (;;) {
        QString refusal;
        std::optional<PathCheck> aboveHome;
        const QString folder = directory.trimmed();
        const PathCheck check = CheckPlayersFolder(folder);
        if (!folder.isEmpty() && check.fault != PathFault::Missing) {
            if (!check.Ok()) {
                refusal = FolderRefusedText(folder, PathFaultText(check));
                refuse(folder, check);
                if (AboveHome(check)) aboveHome = check;
            } else if (!IsWritableFolder(folder)) {
                refusal = FolderRefusedText(folder, QStringLiteral("you may not write to it"));
                refuse(folder, check);
            } else {
                const QString pool = PoolReportFolder(directory, ctx_.pool.Setup.TourneyName.Text(), state_.PoolPath);
                // Made the player's own; a folder already there must be. One that cannot be made
                // (a file in its place) is left to the report's own message.
                const bool made = MakeOwnFolder(pool);
                const PathCheck poolCheck = CheckPlayersFolder(pool);
                const bool aFile = poolCheck.fault == PathFault::Unreachable && poolCheck.error == ENOTDIR;
                if (!made || poolCheck.Ok() || aFile) {
                    if (chosen) {
                        state_.ReportDirectory = directory;
                        // A failed write has shown its message; this run still has its folder.
                        SaveReportDirectory(ctx_, state_);
                    }
                    return pool;
                }
                refusal = FolderRefusedText(pool, PathFaultText(poolCheck));
                refuse(pool, poolCheck);
            }
        }
        // The player is told why a folder is refused, then asked again. Below a folder above the
        // home folder that fails, nothing of the home can pass: a folder elsewhere is offered.
        if (aboveHome) {
            if (const std::optional<QString> temporary = OfferTemporaryFolder(folder, *aboveHome)) {
                directory = *temporary;
                chosen = true;
                continue;
            }
        } else if (!refusal.isEmpty()) {
            ctx_.iface.ShowMessage(refusal);
        }
        const QString answer = ctx_.iface.BrowseForFolder(
            owner, QStringLiteral("Select the default destination folder to put your reports:"), ChooserStart(refused));
        if (answer.trimmed().isEmpty()) return {};
        directory = AsSetting(answer);
        chosen = true;
    }
}

void RemoteReports::ViewPickSheet() {
    Interface& iface = ctx_.iface;
    const QString none = QStringLiteral("There are no pick sheets found.");
    if (state_.ReportDirectory.trimmed().isEmpty()) {
        iface.ShowMessage(none);
        return;
    }
    const QString folder = CurrentReportFolder();
    // Only the player's own folder is looked in: what others may put there is not the player's.
    const PathCheck check = CheckPlayersFolder(folder);
    if (check.fault == PathFault::Missing) {
        iface.ShowMessage(none);
        return;
    }
    if (!check.Ok()) {
        iface.ShowMessage("Your pick sheets are not opened from " + QDir::toNativeSeparators(folder) + ": " +
                          PathFaultText(check) + ".");
        return;
    }
    const QString extension = engine.Files().Extension();
    const QRegularExpression page("^" + kPickSheetBase + ".*" + QRegularExpression::escape(extension) + "$",
                                  QRegularExpression::CaseInsensitiveOption);
    // Only the pages it would open, each under a name the chooser can list exactly.
    const QRegularExpression listable(QStringLiteral("^[^\\s;|*?\\[\\]]+$"));
    QStringList pages;
    QStringList names;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (page.match(f.fileName()).hasMatch() && listable.match(f.fileName()).hasMatch() &&
            PathTextOf(f.fileName()).Ok() && PageFault(f.absoluteFilePath(), folder).isEmpty()) {
            pages << f.absoluteFilePath();
            names << f.fileName();
        }
    if (pages.isEmpty()) {
        iface.ShowMessage(none);
        return;
    }
    if (pages.size() == 1) {
        iface.OpenInBrowser(pages.first());
        return;
    }
    // The chooser lists those pages by name: a page of another user's is not shown to be picked and
    // then refused.
    const QString pattern = kPickSheetBase + "*" + extension;
    const QString chosen = iface.ShowOpenDialog(owner, "Pick Sheet Reports (" + pattern + ")|" + names.join(';'),
                                                QStringLiteral("Open Pick Sheet"), folder);
    if (chosen.trimmed().isEmpty() || !QFileInfo(chosen.trimmed()).isFile()) return;
    if (const QString fault = PageFault(chosen.trimmed(), folder); !fault.isEmpty()) {
        iface.ShowMessage(QDir::toNativeSeparators(chosen.trimmed()) + " is not opened: " + fault + ".");
        return;
    }
    iface.OpenInBrowser(chosen.trimmed());
}

}  // namespace kv::remote
