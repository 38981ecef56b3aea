#pragma once

#include <QElapsedTimer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/EntryPage.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportFiles.h"
#include "reports/PickDistribution.h"
#include "reports/ReportRows.h"
#include "scoring/ChampionPicks.h"

class QObject;

namespace kv {

struct AppContext;
class HtmlFrame;
class PaperDocument;
class PaperReport;
struct ReportRun;
struct ScoringContext;

// The parts of a report run that other parts of the program provide. An empty hook means that
// part is not in the program yet: the selection dialog falls back to "Report Default", export
// and mail run as web pages, and their buttons stay off.
struct ReportHooks {
    // The Report Selection dialog, shown modally; it sets ReportStatus, OutputChoice, the title.
    std::function<void()> showReportSelection;
    std::function<void()> repaintMainWindow;
    // Export: the Export dialog and the export file for a code (sets the run's ExportCancelled,
    // and OutputFilePath); after the job closeExportFile ends the file (jobRan: the dispatcher ran).
    std::function<void(const QString& code)> exportReport;
    std::function<void(bool jobRan)> closeExportFile;
    // Mail: SendMail(mode, second argument).
    std::function<void(const QString& mode, const QString& argument)> sendMail;
    // The report package builder, which the working window runs while PackageRun is "Y".
    std::function<void(ReportEngine&)> generateReportPackage;
    // Stores entryService in the preferences at once (a drawn check number must outlive a crash).
    std::function<void()> saveEntryServiceSettings;
};

// The report engine of the program: the catalogue with its writers, the runner (RunReport) that
// takes a report from the code a command set to its output in front of the organiser, the
// dispatcher (CreateReport) that runs the report's calculations and its writer, and what the
// writers share: the run state (ctx.report), the HTML pages (Files), the paper layer (Paper),
// the players in print order (SortReportPlayers) and the status text of titles.
//
// A command sets the run's ReportCode (and StandingsType for ST), turns on the hourglass and
// calls RunReport. A writer is registered once with RegisterWriter(code, writer); it then reads
// Run().PaperMode and Run().OutputChoice to write HTML pages (Files()), paper pages (Paper()) or
// export rows, tests Run().ReportStatus after each step and stops on "Y", and calls AbortCheck()
// between pages so that Cancel in the working window is seen.
class ReportEngine {
public:
    ReportEngine(AppContext& ctx, ScoringContext& scoring);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    AppContext& Context() { return ctx_; }
    ReportRun& Run();
    ScoringContext& Scoring() { return scoring_; }
    ReportCatalogue& Catalogue() { return catalogue_; }
    ReportFiles& Files() { return files_; }
    // The paper layer of the running report (the document the runner started).
    PaperReport& Paper();
    // The HTML page frame of the runs, writing into the open page file. It lives as long as the
    // engine: the entry-page button rule of the last bracket run stays in it.
    HtmlFrame& Frame();

    // The web site's menu bar while the site is built: (address, caption).
    std::vector<std::pair<QString, QString>> siteMenu;

    // The export choices of the running export and where its lines go (the export file).
    ExportSettings exportSettings;
    std::function<void(const QString& line)> writeExportLine;
    // Nobody sees an export run's pages: they are laid out, as the report asks, on a document of
    // the same page setup that keeps none, and the preview's document stays as it was. True lays
    // them out on a page-keeping one instead, only to measure what that costs.
    bool exportKeepsPages = false;
    // The document the last export run laid its pages out on (nullptr before the first).
    const PaperDocument* ExportLayout() const { return exportLayout_.get(); }

    void RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare = {});
    bool HasWriter(const QString& code) const { return catalogue_.HasWriter(code); }
    // The catalogue row of the running code.
    const ReportEntry* Entry() const;

    ReportHooks hooks;
    // The window the file choosers belong to.
    QObject* owner = nullptr;
    // The champion picks counted by the Champions Summary command for its writer.
    ChampionPicks championPicks;
    // The pick distribution counted by the Tournament Summary's prepare step for its writer.
    PickDistribution pickDistribution;
    // The entry page ("TE"): the Deploy via Web wizard's choices, filled just before it has the
    // page written, whether not every team was entered as it opened (the page is then a notice),
    // and the hosted service's preferences (read at start-up by the program).
    EntryPageOptions entryPage;
    bool PairingsIncomplete = false;
    EntryServiceSettings entryService;

    // Whether paper runs draw: the players' program (ProgramMode "NET") has no paper layer, and
    // its writers take the paper steps without drawing anything.
    bool DrawsPaper() const;

    // Which media are part of the program.
    bool CanExport() const { return static_cast<bool>(hooks.exportReport); }
    bool CanMail() const { return static_cast<bool>(hooks.sendMail); }

    void RunReport();
    void CreateReport();
    void RefreshReportWindows();
    void ViewReportFolder();

    // Lets the working window's events run (at most every 50 ms) and answers whether the run
    // must stop: Cancel was pressed or a step failed (ReportStatus "Y").
    bool AbortCheck();
    // A new paper page; nothing on an HTML run.
    void PaperNewPage();
    // The run's players in print order (Part of every player report); false when cancelled.
    bool SortReportPlayers();
    // The status suffix of report titles; sets the run's RoundsCompleted.
    QString TournamentStatusText();

private:
    // The players' program's run: no selection, paper document, working window, export or
    // upload; the report is built at once and its first page opened in the browser.
    void RunRemoteReport();
    // PaperMode and ReportOrientation for the run's OutputChoice.
    void SetPaperMode(const ReportEntry* entry);
    void RunJob();
    // RunJob under the working window; a failure it throws is kept for the caller to report.
    void RunJobInWorkingWindow(const QString& text, std::exception_ptr& failure);
    void Dispatch(const ReportEntry& entry, const QString& progress);
    void CallWriter(const ReportWriter& writer);
    void WriteScenarios(const ReportEntry& entry);
    bool Calculate(const std::function<bool()>& step);
    void HandOff();
    // Runs the report again on the paper document (for a print on the paper and orientation
    // chosen in the print dialog); true when its pages were written.
    bool LayOutAgain();

    AppContext& ctx_;
    ScoringContext& scoring_;
    ReportCatalogue catalogue_;
    ReportFiles files_;
    std::unique_ptr<PaperReport> paper_;
    std::unique_ptr<PaperDocument> exportLayout_;
    std::unique_ptr<HtmlFrame> frame_;
    QElapsedTimer pumpClock_;
};

// "Report Default" and "Web Display" as an OutputChoice: web 1 (4 with the folder shown), export
// 2, mail 3, print 5, preview 6, PDF 7.
int OutputChoiceFromDefault(const QString& reportDefault, const QString& webDisplay);

// The description of a failure caught during a run ("Unknown error" when it tells none).
QString FailureText(const std::exception_ptr& failure);

}  // namespace kv
