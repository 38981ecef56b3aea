/*
 * Produces the report whose code sits in the shared run state (ctx.report). RunReport picks the
 * output medium and sets paper mode and orientation. It may start a paper document, then runs the
 * job inside the working window, closes the document and hands the result off according to
 * OutputChoice. CreateReport finds the catalogue entry. Dispatch runs the calculations a report
 * needs (standings, best finish, Final Four scenarios) before calling the registered writer.
 * ReportStatus carries the state between all of these: "N" while running, "Y" once stopped,
 * cancelled or failed, and "W" once written. The players' program takes RunRemoteReport instead,
 * which has no dialogs.
 */
#include "reports/ReportEngine.h"

#include <exception>

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/TournamentStatus.h"
#include "output/PaperReport.h"
#include "output/ReportDocuments.h"
#include "platform/PaperDocument.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportPlayers.h"
#include "scoring/ScenarioReports.h"
#include "scoring/Scenarios.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

// AbortCheck pumps UI events at most once per this many milliseconds, so a tight report loop does
// not spend its time in the event queue.
constexpr qint64 kEventPumpIntervalMs = 50;

// The pointer goes back to the default shape however the run ends.
class DefaultPointerAtEnd {
public:
    explicit DefaultPointerAtEnd(Interface& iface) : iface_(iface) {}
    ~DefaultPointerAtEnd() { iface_.SetMousePointer(PointerDefault); }

private:
    Interface& iface_;
};

// The message of a run stopped by an unexpected failure.
QString ReportFailureText(const std::exception_ptr& failure) {
    return "An error has occurred trying to print the report." + ErrorTail(5, FailureText(failure));
}

}  // namespace

// The stored exception is rethrown only to read its what() text. A null pointer, or an exception
// not derived from std::exception, gives "Unknown error".
QString FailureText(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

// Maps the report default setting to an OutputChoice: "1"→2 (export), "2"→3 (mail), "3"→5 (print),
// "4"→6 (preview), "5"→7 (PDF). Any other value gives a web page: 4 (open the report folder) when
// webDisplay is "1", otherwise 1 (open in the browser). For example, ("0", "1") gives 4.
int OutputChoiceFromDefault(const QString& reportDefault, const QString& webDisplay) {
    if (reportDefault == "1") return 2;
    if (reportDefault == "2") return 3;
    if (reportDefault == "3") return 5;
    if (reportDefault == "4") return 6;
    if (reportDefault == "5") return 7;
    return webDisplay == "1" ? 4 : 1;
}

ReportEngine::ReportEngine(AppContext& ctx, ScoringContext& scoring)
    : ctx_(ctx), scoring_(scoring), files_(ctx, ctx.report, scoring) {}

ReportEngine::~ReportEngine() = default;

ReportRun& ReportEngine::Run() {
    return ctx_.report;
}

// Created on first use with its output callbacks forwarded to files_. The product site address is
// copied in again on every call, so later changes to the setting are picked up.
HtmlFrame& ReportEngine::Frame() {
    if (!frame_) {
        frame_ = std::make_unique<HtmlFrame>(ctx_.pool, ctx_.colorTables, ctx_.iface, QString());
        frame_->writeLine = [this](const QString& line) { files_.WriteLine(line); };
        frame_->writeNavigation = [this] { files_.WritePageNavigation(); };
    }
    frame_->productSiteAddress = ctx_.settings.ProductSiteAddress;
    return *frame_;
}

// Lazily created on the shared paper document. RunReport replaces it with a fresh PaperReport
// whenever it starts a paper document.
PaperReport& ReportEngine::Paper() {
    if (!paper_) paper_ = std::make_unique<PaperReport>(ctx_, ctx_.paperRun);
    return *paper_;
}

void ReportEngine::RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare) {
    catalogue_.RegisterWriter(code, std::move(writer), std::move(prepare));
}

const ReportEntry* ReportEngine::Entry() const {
    return catalogue_.Find(ctx_.report.ReportCode, ctx_.report.StandingsType);
}

// Events are pumped and the cancel button is checked only while the working window is open. An
// invalid clock (CreateReport invalidates it) forces a pump on the first call. The result is also
// true when some other step has already set ReportStatus to "Y".
bool ReportEngine::AbortCheck() {
    Interface& iface = ctx_.iface;
    ReportRun& run = ctx_.report;
    if (iface.WorkingWindowOpen == -1) {
        if (!pumpClock_.isValid() || pumpClock_.elapsed() >= kEventPumpIntervalMs) {
            iface.Ui().ProcessEvents();
            pumpClock_.restart();
        }
        // Cancel in the working window stops the run.
        if (iface.WorkingCancelled == -1) run.ReportStatus = "Y";
    }
    return run.ReportStatus == "Y";
}

// A page break is drawn only in paper mode, and never in the players' program.
void ReportEngine::PaperNewPage() {
    if (ctx_.report.PaperMode == -1 && DrawsPaper()) Paper().NewReportPage();
}

bool ReportEngine::DrawsPaper() const {
    return !ctx_.report.RemoteProgram();
}

// Choices 2, 5, 6 and 7 draw on paper; a mail (3) does so only when AttachType is "1". For
// example, choice 3 with AttachType "1" gives PaperMode -1, and the orientation then follows
// PaperBracketStyle instead of WebBracketStyle. Reports without an orientation index keep their
// previous ReportOrientation.
void ReportEngine::SetPaperMode(const ReportEntry* entry) {
    ReportRun& run = ctx_.report;
    const int choice = run.OutputChoice;
    const bool paper = choice == 2 || choice == 5 || choice == 6 || choice == 7 ||
                       (choice == 3 && ctx_.settings.AttachType == "1");
    run.PaperMode = paper ? -1 : 0;
    if (entry && entry->orientationIndex != kNoOrientation) {
        const ReportRecord& report = ctx_.pool.Report;
        const bool single = SingleSidedBracket(paper ? report.PaperBracketStyle : report.WebBracketStyle);
        run.ReportOrientation = ReportOrientationFlag(report, *entry, single);
    }
}

// No selection dialog and no paper document: the medium always comes from the settings. The Report
// Package is never built here. After a written run, only choices 4 and 1 are handed off, by
// opening the folder or the browser. The pointer guard restores the pointer on every exit,
// including the early return.
void ReportEngine::RunRemoteReport() {
    ReportRun& run = ctx_.report;
    Interface& iface = ctx_.iface;
    DefaultPointerAtEnd pointer(iface);
    const ReportEntry* entry = Entry();
    run.ReportStatus = "N";
    run.OutputChoice = OutputChoiceFromDefault(ctx_.settings.ReportDefault, ctx_.settings.WebDisplay);
    if (entry && entry->reportNumber != 0) run.ReportTitle = StoredReportTitle(ctx_.pool.Report, *entry);
    try {
        SetPaperMode(entry);
        if (run.ReportStatus == "N" && run.ReportCode != "RP") CreateReport();
        if (run.ReportStatus != "W") return;
        if (run.OutputChoice == 4)
            ViewReportFolder();
        else if (run.OutputChoice == 1)
            iface.OpenInBrowser(run.ReportFilePath);
    } catch (...) {
        iface.SetMousePointer(PointerDefault);
        iface.ShowError(ReportFailureText(std::current_exception()));
    }
}

// Best-finish results are passed only for the "BF" report. AbortCheck lets a long sort stop when
// the user cancels.
bool ReportEngine::SortReportPlayers() {
    ReportRun& run = ctx_.report;
    BestFinishResults* results = run.ReportCode == "BF" ? &scoring_.Scenarios.Results : nullptr;
    return kv::SortReportPlayers(ctx_.pool, run, results, [this] { return AbortCheck(); });
}

QString ReportEngine::TournamentStatusText() {
    return kv::TournamentStatusText(ctx_.pool, ctx_.report.RoundsCompleted);
}

// Numbered steps: medium and title, paper mode, orientation, PDF file, paper document, job, close,
// hand-off. Every exception is caught at the end and shown as a message, and the run is marked
// "Y".
void ReportEngine::RunReport() {
    if (ctx_.report.RemoteProgram()) {
        RunRemoteReport();
        return;
    }
    ReportRun& run = ctx_.report;
    const ProgramSettings& settings = ctx_.settings;
    Interface& iface = ctx_.iface;
    DefaultPointerAtEnd pointer(iface);
    const ReportEntry* entry = Entry();
    auto repaint = [this] {
        if (hooks.repaintMainWindow) hooks.repaintMainWindow();
    };

    // 1. Medium and title.
    if (settings.DisplayReportSelection == "Y" && hooks.showReportSelection) {
        // On the dialog path, ReportStatus and OutputChoice are not set in this method; the title
        // and the F4 scenario count are prepared only on the default path.
        hooks.showReportSelection();
        repaint();
    } else {
        run.ReportStatus = "N";
        run.OutputChoice = OutputChoiceFromDefault(settings.ReportDefault, settings.WebDisplay);
        if (run.ReportCode == "F4") CountFinalFourScenarios(ctx_.pool, scoring_.Scenarios);
        if (entry && entry->reportNumber != 0) run.ReportTitle = StoredReportTitle(ctx_.pool.Report, *entry);
        // The package cannot use export as its default, so the user is told and the output is
        // switched to the browser (1).
        if (run.ReportCode == "RP" && run.OutputChoice == 2) {
            iface.ShowMessage("The report default of EXPORT is not allowed for the Report Package." + LF + LF +
                              "The report will be sent to HTML instead.");
            run.OutputChoice = 1;
        }
    }
    // Media whose side of the program is not there yet are written as web pages.
    if ((run.OutputChoice == 2 && !CanExport()) || (run.OutputChoice == 3 && !CanMail()))
        run.OutputChoice = OutputChoiceFromDefault("0", settings.WebDisplay);

    // Records whether this run opened its own paper report, which step 7 must close.
    bool paperStarted = false;
    // A run that is not written leaves the document the preview last showed.
    QByteArray kept;
    // Puts the preview's previous document back when the run was not written. It is called on the
    // normal path and again from the catch block, so a failed run also restores the document.
    auto restoreKept = [&] {
        if (run.ReportStatus != "W" && !kept.isEmpty()) ctx_.paper.FromBytes(kept);
    };
    try {
        // 2. Paper or HTML, 3. orientation.
        const int choice = run.OutputChoice;
        SetPaperMode(entry);
        const bool paper = run.PaperMode == -1;
        // 4. The PDF file.
        if (choice == 7 && run.ReportStatus != "Y") {
            run.OutputFileCancelled = "N";
            ReportDocuments documents(ctx_, ctx_.paperRun);
            documents.owner = owner;
            documents.SelectPdfFile();
            repaint();
            if (run.OutputFileCancelled == "Y") return;
        }
        // 5. The paper document; a cancelled dialog starts none.
        if (paper && run.ReportStatus != "Y") {
            PaperDocument* document = &ctx_.paper;
            if (choice == 2) {
                exportLayout_ = std::make_unique<PaperDocument>();
                exportLayout_->Setup() = ctx_.paper.Setup();
                exportLayout_->SetKeepPages(exportKeepsPages);
                document = exportLayout_.get();
            } else if (ctx_.paper.HasDocument()) {
                kept = ctx_.paper.ToBytes();
            }
            paper_ = std::make_unique<PaperReport>(ctx_, ctx_.paperRun, document);
            paper_->StartPaperReport();
            paperStarted = true;
        }
        // 6. The job.
        std::exception_ptr failure;
        if (run.ReportStatus == "N") {
            if (choice == 2) {
                // Cleared before the export hook so the hook can set "Y" on cancel.
                // closeExportFile is told whether the job actually ran.
                run.ExportCancelled = "N";
                hooks.exportReport(run.ReportCode);
                const bool ran = run.ExportCancelled == "N";
                if (ran) RunJobInWorkingWindow("Exporting Report", failure);
                if (hooks.closeExportFile) hooks.closeExportFile(ran);
            } else {
                RunJobInWorkingWindow(run.ReportCode == "RP" ? "Building Report Package" : "Building Report", failure);
            }
        }
        // 7. The paper document is closed (discarded unless written).
        if (paperStarted) paper_->InitPaperReport("CLOSE");
        // What comes after the run draws on the preview's document again.
        if (paperStarted && choice == 2) paper_.reset();
        // The document is restored before a captured failure is rethrown, so the catch block sees
        // the same state as a normal run that was not written.
        restoreKept();
        // A failure captured inside the working window is rethrown only here, after the paper
        // document has been closed, so the catch block can report it.
        if (failure) std::rethrow_exception(failure);
        // 8. The hand-off.
        if (run.ReportStatus == "W") {
            RefreshReportWindows();
            HandOff();
        }
    } catch (...) {
        restoreKept();
        run.ReportStatus = "Y";
        iface.SetMousePointer(PointerDefault);
        iface.ShowError(ReportFailureText(std::current_exception()));
    }
}

// Runs the job again on the current paper report, starting and closing its layout around the run.
// The print hand-off calls it through layOutAgain. It returns true only when the new run ends as
// written ("W").
bool ReportEngine::LayOutAgain() {
    ReportRun& run = ctx_.report;
    Interface& iface = ctx_.iface;
    std::exception_ptr failure;
    Paper().StartPaperReport();
    // A start that failed (margins that leave the paper turned too little room) said why.
    if (run.ReportStatus != "Y")
        RunJobInWorkingWindow(run.ReportCode == "RP" ? "Building Report Package" : "Building Report", failure);
    Paper().InitPaperReport("CLOSE");
    if (failure) {
        run.ReportStatus = "Y";
        iface.SetMousePointer(PointerDefault);
        iface.ShowError(ReportFailureText(failure));
    }
    return run.ReportStatus == "W";
}

// Exceptions thrown by the job are kept in failure and mark the run "Y", instead of escaping
// through ShowWorking.
void ReportEngine::RunJobInWorkingWindow(const QString& text, std::exception_ptr& failure) {
    ctx_.iface.ShowWorking(text, [this, &failure] {
        try {
            RunJob();
        } catch (...) {
            failure = std::current_exception();
            ctx_.report.ReportStatus = "Y";
        }
    });
}

// A package run with a package hook builds the whole package through the hook; any other run
// builds one report.
void ReportEngine::RunJob() {
    if (ctx_.report.PackageRun == "Y" && hooks.generateReportPackage) {
        hooks.generateReportPackage(*this);
        return;
    }
    CreateReport();
}

// A step that returns false, or that throws, marks the run "Y" and gives false; a throw also shows
// the standings message. A step that returns true still gives false when the run was already
// stopped.
bool ReportEngine::Calculate(const std::function<bool()>& step) {
    ReportRun& run = ctx_.report;
    try {
        if (step()) return run.ReportStatus != "Y";
    } catch (...) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage("The standings could not be calculated." + LF + LF +
                               FailureText(std::current_exception()));
    }
    run.ReportStatus = "Y";
    return false;
}

// Writers run only while the status is still "N", so a cancel or failed calculation earlier in
// Dispatch skips them.
void ReportEngine::CallWriter(const ReportWriter& writer) {
    if (writer && ctx_.report.ReportStatus == "N") writer(*this);
}

// Resets the status to "N", dispatches the entry, then settles the run as written or not written.
// The standings engine's stop callback follows this run only until the method returns.
void ReportEngine::CreateReport() {
    ReportRun& run = ctx_.report;
    Interface& iface = ctx_.iface;
    run.ReportStatus = "N";
    // Inside a package, a best-finish result already computed for an earlier report is kept
    // instead of cleared.
    if (run.PackageRun != "Y") scoring_.Scenarios.BestFinishDone = false;
    pumpClock_.invalidate();
    const QString title = run.ReportTitle.trimmed();
    QString progress;
    // The title is trimmed first, so a title "Standings " gives "Creating Standings report" in
    // paper mode.
    if (run.PaperMode == -1)
        progress = "Creating " + title + " report";
    else if (run.ReportCode != "WS")
        progress = "Creating file(s) for the " + title + " report";
    else
        progress = "Creating file(s) for the web site";
    iface.ShowProgressText(progress);

    // The standings engine stops with the run.
    auto previousStop = scoring_.Standings.StopRequested;
    // The callback captures run by reference. RestoreStop puts the previous callback back on every
    // exit, including an exception.
    scoring_.Standings.StopRequested = [&run] { return run.ReportStatus == "Y"; };
    struct RestoreStop {
        StandingsState& s;
        std::function<bool()> stop;
        ~RestoreStop() { s.StopRequested = std::move(stop); }
    } restoreStop{scoring_.Standings, std::move(previousStop)};

    // The players' program builds only the reports it offers (and the ones its engine shares).
    static const QStringList kRemoteCodes{"PS", "PP", "TR", "TE", "ST", "SU", "F4", "TS", "PX", "BF"};
    // In the players' program, only the codes in kRemoteCodes are dispatched.
    if (const ReportEntry* entry = Entry(); entry && (!run.RemoteProgram() || kRemoteCodes.contains(entry->code)))
        Dispatch(*entry, progress);

    if (iface.WorkingWindowOpen == -1) iface.Ui().ProcessEvents();
    // One last pump catches a cancel pressed after the writer's last abort check.
    if (iface.WorkingWindowOpen == -1 && iface.WorkingCancelled == -1) run.ReportStatus = "Y";
    // A package ends its pages once all its reports are written.
    if (run.PackageRun != "Y") files_.EndReportFiles(run.ReportStatus == "N");
    if (run.ReportStatus == "N") {
        run.ReportStatus = "W";
    } else if (iface.WorkingCancelled != -1) {
        iface.SetMousePointer(PointerDefault);
        iface.ShowMessage("The report was not printed.");
    }
    iface.SetStatusReady();
}

void ReportEngine::Dispatch(const ReportEntry& entry, const QString& progress) {
    ReportRun& run = ctx_.report;
    Interface& iface = ctx_.iface;
    StandingsState& standings = scoring_.Standings;
    ScenarioState& scenarios = scoring_.Scenarios;
    auto bestFinish = [&] {
        return Calculate([&] { return CalculateBestFinish(ctx_, ctx_.pool, standings, scenarios); });
    };
    const QString& code = entry.code;
    if (code == "ST") {
        // The type is the first letter of the entry's standings type, or 'A' when that is empty.
        // The letter picks the progress text and the calculation.
        const char type = entry.standingsType.isEmpty() ? 'A' : entry.standingsType.at(0).toLatin1();
        if (StandingsFieldsSelected(ctx_.pool.Report, entry.reportNumber)) {
            // The best-finish calculation changes the standings type on its way.
            const char saved = standings.StandingsType;
            bestFinish();
            standings.StandingsType = saved;
        }
        // A best-finish calculation that failed or was cancelled stops the standings before they
        // are worked out.
        if (run.ReportStatus != "N") return;
        iface.ShowProgressText(type == 'C'   ? "Calculating Current Standings"
                               : type == 'P' ? "Calculating Projected Standings"
                                             : "Calculating Configurable Standings");
        if (AbortCheck()) return;
        standings.CalcMode = 'G';
        standings.CalcPlayer = 0;
        standings.StandingsType = type;
        if (!Calculate([&] { return CalculateStandings(ctx_.pool, ctx_, standings); })) return;
        if (AbortCheck()) return;
        iface.ShowProgressText(progress);
        CallWriter(entry.writer);
    } else if (code == "F4") {
        WriteScenarios(entry);
    } else if (code == "TS") {
        // The Tournament Summary runs the entry's prepare step first, and the writer runs only if
        // that step left the run at "N".
        iface.ShowProgressText("Determining player pick distribution");
        CallWriter(entry.prepare);
        if (run.ReportStatus != "N") return;
        iface.ShowProgressText(progress);
        CallWriter(entry.writer);
    } else if (code == "BF") {
        // The best-finish calculation must succeed and no cancel may be pending before the writer
        // runs.
        if (!bestFinish() || AbortCheck()) return;
        CallWriter(entry.writer);
    } else {
        CallWriter(entry.writer);
    }
}

// Writes one page set per Final Four scenario. ScenarioIndex takes 0, 1, ... up to
// FinalFourScenarioCount − 1, and a new paper page goes between scenarios. For example, a count of
// 3 writes scenarios 0, 1 and 2 with two page breaks. A calculation failure, a cancel or a writer
// error ends the loop early.
void ReportEngine::WriteScenarios(const ReportEntry& entry) {
    ReportRun& run = ctx_.report;
    ScenarioState& scenarios = scoring_.Scenarios;
    auto& results = ctx_.pool.Pairings.GameResults;
    // Whatever way the loop ends, the semifinals and the final get their real results back.
    struct RestoreResults {
        // Slots 60 to 62 of GameResults are copied when the guard is built and written back by its
        // destructor.
        std::array<int16_t, 64>& results;
        std::array<int16_t, 3> saved;
        ~RestoreResults() {
            for (int i = 0; i < 3; ++i) results[static_cast<std::size_t>(60 + i)] = saved[static_cast<std::size_t>(i)];
        }
    } restore{results, {results[60], results[61], results[62]}};

    // Counted here when RunReport's default path did not count the scenarios (for example, after
    // the selection dialog).
    if (scenarios.FinalFourScenarioCount <= 0) CountFinalFourScenarios(ctx_.pool, scenarios);
    run.ScenarioCounter = 0;
    run.StandingsType = "C";
    for (;;) {
        scenarios.ScenarioIndex = run.ScenarioCounter;
        if (!Calculate([&] { return RunFinalFourScenarios(ctx_, ctx_.pool, scoring_.Standings, scenarios); })) break;
        if (run.ReportStatus != "N") break;
        CallWriter(entry.writer);
        if (run.ReportStatus != "N") break;
        if (++run.ScenarioCounter >= scenarios.FinalFourScenarioCount) break;
        PaperNewPage();
        if (run.ReportStatus == "Y") break;
    }
}

// After a written Champion Summary, the open summary window is repainted if it is open and has a
// repaint callback.
void ReportEngine::RefreshReportWindows() {
    if (ctx_.report.ReportCode == "SU" && scoring_.SummaryWindowOpen && scoring_.RepaintSummaryWindow)
        scoring_.RepaintSummaryWindow();
}

void ReportEngine::ViewReportFolder() {
    ctx_.iface.OpenDocument(files_.ReportFolder(), 1, "EXPLORE");
}

// Each medium gets its own hand-off. For the folder, export and default web output, a false answer
// from OpenUploadedCopy falls back to the folder, the text editor or the browser.
void ReportEngine::HandOff() {
    ReportRun& run = ctx_.report;
    Interface& iface = ctx_.iface;
    // What was written to a file says where it went.
    const QString title = run.ReportTitle.trimmed();
    switch (run.OutputChoice) {
    case 4:
        iface.SetStatusWritten(title, run.ReportFilePath);
        if (!OpenUploadedCopy(ctx_, ctx_.paperRun, run.ReportFilePath)) ViewReportFolder();
        break;
    case 2:
        iface.SetStatusWritten(title, run.OutputFilePath);
        if (!OpenUploadedCopy(ctx_, ctx_.paperRun, run.OutputFilePath.trimmed())) ctx_.iface.OpenInTextEditor(run.OutputFilePath.trimmed());
        break;
    case 3:
        if (hooks.sendMail) hooks.sendMail("REPORT", QString());
        break;
    case 5:
        // The print step can lay the report out again through LayOutAgain; it gets back whether
        // that new run was written.
        Paper().layOutAgain = [this] { return LayOutAgain(); };
        Paper().PrintPaperReport();
        break;
    case 6:
        if (run.ShowPreview) run.ShowPreview();
        break;
    case 7: {
        ReportDocuments documents(ctx_, ctx_.paperRun);
        documents.owner = owner;
        // The PDF is written from the finished paper document. The status bar names the file only
        // if the run was not stopped on the way.
        documents.CreatePdf(run.OutputFilePath.trimmed(), -1);
        if (run.ReportStatus != "Y") iface.SetStatusWritten(title, run.OutputFilePath);
        break;
    }
    default:
        iface.SetStatusWritten(title, run.ReportFilePath);
        if (!OpenUploadedCopy(ctx_, ctx_.paperRun, run.ReportFilePath)) iface.OpenInBrowser(run.ReportFilePath);
        break;
    }
}

}  // namespace kv
