#include "core/WindowsPaths.h"

#include <QFileInfo>

#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "core/PoolDefaults.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

bool HasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].unicode() < 128 && path[0].isLetter();
}

// A file of a Windows computer by its drive or its network share. A relative path with
// backslashes is no such file: a browser takes it as a web path.
bool IsWindowsFile(const QString& path) {
    return HasDriveLetter(path) || path.startsWith(QLatin1String("\\\\"));
}

// A folder of the settings set to a default; a default the field cannot hold (too long, or a
// letter outside the pool's code page) leaves it empty, which counts as the program folder.
template <std::size_t N>
void SetFolder(FixedText<N>& field, const QString& folder) {
    if (folder.size() > static_cast<qsizetype>(N) || !field.Set(folder)) field.Clear();
}

}  // namespace

bool IsWindowsPath(const QString& path) {
    const QString p = path.trimmed();
    // A folder of this machine may hold a backslash in a name; only a path from the root says so.
    return HasDriveLetter(p) || (p.contains(QLatin1Char('\\')) && !p.startsWith(QLatin1Char('/')));
}

QStringList BringWindowsPathsHome(SetupRecord& setup, ReportRecord& report, AbsentHtmlFiles absent) {
    QStringList changes;

    const QString reports = setup.ReportFolder.Trimmed();
    if (IsWindowsPath(reports)) {
        SetFolder(setup.ReportFolder, DefaultReportFolder(setup.TourneyName.Trimmed()));
        changes << "Destination Folder of the reports: " + reports + " is now " +
                       ReportFolderPath(setup.ReportFolder.Text()) + ".";
    }
    // After the report folder: Deploy via Web's default lies in it.
    const QString web = setup.WebFolder.Trimmed();
    if (IsWindowsPath(web)) {
        SetFolder(setup.WebFolder, DefaultProgramFolder());
        changes << "Destination Folder of Deploy via Web: " + web + " is now " + ShownWebFolder(setup) + ".";
    }

    // Only named and cleared: the folder of that computer is never looked up here.
    const QString network = ShownNetworkFolder(setup);
    if (IsWindowsPath(network)) {
        const bool deployed = setup.NetworkEnabled.IsY();
        setup.NetworkEnabled.Set("N");
        setup.NetworkFolder.Clear();
        changes << (deployed ? "Network deployment to " + network +
                                   " is switched off: deploy again with Remote > Deploy via Network to a folder of "
                                   "this computer."
                             : "Network folder " + network + " is cleared.");
    }

    const auto dropHtml = [&](FixedText<255>& field, const QString& caption) {
        const QString file = field.Trimmed();
        if (file.isEmpty()) return;
        // Only a path of this machine is looked up.
        const bool here = !IsWindowsPath(file) && (absent == AbsentHtmlFiles::Keep ||
                                                   (QFileInfo(file).isAbsolute() && QFileInfo(file).isFile()));
        if (here) return;
        field.Clear();
        changes << caption + ": " + file + " is not on this computer and is dropped.";
    };
    dropHtml(report.CustomHeaderFile, QStringLiteral("Custom HTML Header"));
    dropHtml(report.CustomFooterFile, QStringLiteral("Custom HTML Footer"));

    const QString image = report.ReportBackgroundImage.Trimmed();
    if (IsWindowsFile(image)) {
        report.ReportBackgroundImage.Clear();
        changes << "Background Image URL: " + image + " is not on this computer and is dropped.";
    }

    TournamentTextsFields& t = setup.TournamentTexts;
    const struct {
        FixedText<1>& source;
        FixedText<250>& file;
        const char* word;
    } texts[] = {{t.RulesSource, t.RulesFile, "Rules"},
                 {t.PrizesSource, t.PrizesFile, "Prizes"},
                 {t.NewsSource, t.NewsFile, "News"}};
    for (const auto& text : texts) {
        const QString file = text.file.Trimmed();
        if (!IsWindowsPath(file)) continue;
        const bool fromFile = !text.source.Is("T");
        text.file.Clear();
        text.source.Set("T");
        changes << "Tournament " + QLatin1String(text.word) + " file: " + file +
                       " is not on this computer and is dropped" +
                       (fromFile
                            ? "; the report shows the text typed under Tournament > " + QLatin1String(text.word) + "..."
                            : QString()) +
                       ".";
    }
    return changes;
}

QString WindowsPathsMessage(const QStringList& changes) {
    return "This pool names folders and files of the Windows computer it was made on.  They were changed for this "
           "computer:" +
           LF + LF + changes.join(LF) + LF + LF + "Save the pool to keep these changes.";
}

}  // namespace kv
