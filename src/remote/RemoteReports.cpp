#include "remote/RemoteReports.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "bracketreports/ReportWriters.h"
#include "core/AppContext.h"
#include "core/FolderNames.h"
#include "remote/RemotePool.h"

namespace kv::remote {

namespace {

const QString kPickSheetBase = QStringLiteral("playerpicks");

// A folder the reports can go under: it exists and may be written.
bool UsableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.trimmed().isEmpty() && info.isDir() && info.isWritable();
}

// The copy's full path with links resolved (as given while it does not exist).
QString CopyPlace(const QString& poolPath) {
    const QFileInfo copy(poolPath.trimmed());
    return copy.canonicalFilePath().isEmpty() ? copy.absoluteFilePath() : copy.canonicalFilePath();
}

}  // namespace

QString CopyKey(const QString& poolPath) {
    return QString::fromLatin1(
        QCryptographicHash::hash(CopyPlace(poolPath).toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString ReportFolderName(const QString& tournamentName, const QString& poolPath) {
    QString name = tournamentName.trimmed();
    if (name.isEmpty()) name = QStringLiteral("pool");
    const QFileInfo copy(CopyPlace(poolPath));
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

RemoteReports::RemoteReports(AppContext& ctx, RemoteState& state)
    : engine(ctx, scoring), ctx_(ctx), state_(state) {
    ctx_.report.ProgramMode = QStringLiteral("NET");
    // The players' program has no preferences to point to.
    ctx_.iface.PreferencesHint = false;
    RegisterReportWriters(engine);
    engine.Files().remoteFolder.prepare = [this] { return PrepareReportFolder(); };
    engine.Files().remoteFolder.current = [this] { return CurrentReportFolder(); };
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

QString RemoteReports::PrepareReportFolder() {
    if (!UsableFolder(state_.ReportDirectory)) {
        // The chooser starts among the player's own files, not in the program's or the pool's folder.
        QString chosen = ctx_.iface.BrowseForFolder(
            owner, QStringLiteral("Select the default destination folder to put your reports:"),
            state_.DocumentsFolder);
        if (chosen.trimmed().isEmpty()) return {};
        chosen = QFileInfo(chosen.trimmed()).absoluteFilePath();
        if (!chosen.endsWith(QLatin1Char('/'))) chosen += QLatin1Char('/');
        state_.ReportDirectory = chosen;
        // A failed write has shown its message; this run still has its folder.
        SaveReportDirectory(ctx_, state_);
    }
    return CurrentReportFolder();
}

void RemoteReports::ViewPickSheet() {
    Interface& iface = ctx_.iface;
    const QString none = QStringLiteral("There are no pick sheets found.");
    if (state_.ReportDirectory.trimmed().isEmpty()) {
        iface.ShowMessage(none);
        return;
    }
    const QString folder = CurrentReportFolder();
    const QString extension = engine.Files().Extension();
    const QRegularExpression page("^" + kPickSheetBase + ".*" + QRegularExpression::escape(extension) + "$",
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList pages;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (page.match(f.fileName()).hasMatch()) pages << f.absoluteFilePath();
    if (pages.isEmpty()) {
        iface.ShowMessage(none);
        return;
    }
    if (pages.size() == 1) {
        iface.OpenInBrowser(pages.first());
        return;
    }
    const QString pattern = kPickSheetBase + "*" + extension;
    const QString chosen =
        iface.ShowOpenDialog(owner, "Pick Sheet Reports (" + pattern + ")|" + pattern + "|All Files (*.*)|*",
                             QStringLiteral("Open Pick Sheet"), folder);
    if (chosen.trimmed().isEmpty() || !QFileInfo(chosen.trimmed()).isFile()) return;
    iface.OpenInBrowser(chosen.trimmed());
}

}  // namespace kv::remote
