/*
 * Builds the report package and writes its index or cover page. PackageBuilder runs the package:
 * it copies the pool's package selection into run.PackageFlags, turns off reports that cannot run
 * (no players, refused scenario question, failed checks), then prepares the report folder (web) or
 * writes the cover page (paper), copies the entry page, and runs each report still selected
 * through the engine's CreateReport. On the web it writes the index page last, and in a site build
 * the home page after it. GenerateReportPackage wraps the build, turns any exception into an error
 * message and ReportStatus "Y", and then ends the report files. WriteReportPackage is the "RP"
 * writer, and it lists only the reports whose flags the build left on.
 */
#include "reports/ReportPackage.h"

#include <QFileInfo>
#include <stdexcept>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/History.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/ReportRecord.h"
#include "core/ReportRun.h"
#include "output/PaperReport.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"
#include "reports/HtmlText.h"
#include "reports/ReportCommands.h"
#include "reports/ReportEngine.h"
#include "reports/TabularReport.h"
#include "reports/TournamentTextReport.h"
#include "scoring/ChampionPicks.h"
#include "scoring/ScenarioReports.h"
#include "scoring/Scenarios.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

// The code handed to ErrorTail for any failure that is not a FileStepFailed.
constexpr int kUnexpectedFailure = 5;
// The entry page is one form of at most 64 games' lists of teams: far below this.
constexpr qint64 kLargestEntryPage = 16 * 1024 * 1024;

// The reports a package run still holds: a copy of the pool's selection, turned off report by
// report as they are skipped.
class PackageSelection {
public:
    // Holds the run by reference, so Off changes run.PackageFlags itself, and WriteReportPackage
    // later reads the same flags.
    explicit PackageSelection(ReportRun& run) : run_(run) {}

    // Report numbers are 1-based, and a number beyond the flag string counts as off: with flags
    // "YNY", On(3) is true and On(4) is false.
    bool On(int n) const { return n >= 1 && n <= run_.PackageFlags.size() && run_.PackageFlags.at(n - 1) == 'Y'; }
    // Only a flag that is on is changed, so an out-of-range number never lengthens the string.
    void Off(int n) {
        if (On(n)) run_.PackageFlags[n - 1] = QLatin1Char('N');
    }
    bool Any() const {
        for (int n = 1; n <= kPackageReports; ++n)
            if (On(n)) return true;
        return false;
    }

private:
    ReportRun& run_;
};

// Made once per run by GenerateReportPackage, it keeps references to the engine's context, pool,
// run and interface.
class PackageBuilder {
public:
    explicit PackageBuilder(ReportEngine& engine)
        : engine_(engine),
          ctx_(engine.Context()),
          pool_(ctx_.pool),
          run_(engine.Run()),
          iface_(ctx_.iface),
          selected_(run_) {}

    void Build() {
        // Reset first, so that any later "Y" tested here comes from a failure of this run.
        run_.ReportStatus = QStringLiteral("N");
        // A PaperMode of -1 is the paper medium; any other value writes web pages.
        const bool paper = run_.PaperMode == -1;
        const int players = pool_.Players.PlayerCount;
        // Laid out again for the paper chosen in the print dialog, the package is the one this
        // run chose: its reports (run.PackageFlags), its messages and answers, its scenarios.
        again_ = paper && engine_.Paper().LayingOutAgain();
        if (!again_) {
            // Makes the scenario calculation run anew for this package instead of reusing an
            // earlier result.
            engine_.Scoring().Scenarios.BestFinishDone = false;
            // The run works on its own copy, so skipping a report never changes the pool's
            // selection.
            run_.PackageFlags = RightTrimmed(pool_.Report.ReportPackageFlags.Text());
            if (players == 0) {
                iface_.ShowMessage("There are no players." + LF + LF +
                                   "Any reports that require players to be entered will be skipped.");
                // These are the reports that need players; they go without a message of their own
                // beyond the one above.
                for (int n : {2, 3, 4, 5, 6, 8, 9, 11, 12, 13}) selected_.Off(n);
            }
            // Asked after the player-less skips, so the question lists only reports that are still
            // on.
            ConfirmScenarios();
        }
        engine_.TournamentStatusText();
        // The skip checks and their messages run only on the first layout, because a new layout
        // keeps the flags that the first one left.
        if (!again_) SkipWhatCannotRun();

        if (!paper) {
            // Old report pages would otherwise stay linked from nowhere in the folder.
            if (!engine_.Files().InitReportFile(QString())) return;
        } else {
            // On paper the cover page comes first, and every report then follows it in the same
            // document.
            Select(*engine_.Catalogue().Find(QStringLiteral("RP")));
            engine_.CreateReport();
            if (engine_.AbortCheck()) return;
        }
        // Only for web pages, and it may throw FileStepFailed, which GenerateReportPackage reports
        // as the package's error.
        if (!paper) CopyEntryPage();

        // Reports run in number order, 1 to kPackageReports.
        for (int n = 1; n <= kPackageReports; ++n) {
            if (!selected_.On(n)) continue;
            const ReportEntry* entry = engine_.Catalogue().FindByNumber(n);
            // A report this program cannot write is left out rather than linked empty.
            if (!entry || !entry->writer || (entry->needsPlayers && players == 0)) {
                // Turned off, so the index page does not list it.
                selected_.Off(n);
                continue;
            }
            Select(*entry);
            // Report-specific data is set up after Select and before the writer runs.
            Prepare(n);
            if (paper) {
                // Each paper report starts on a new page, and a status of "Y" here means that
                // start failed.
                engine_.Paper().InitPaperReport(QStringLiteral("NEW"));
                if (run_.ReportStatus == QLatin1String("Y")) return;
            }
            engine_.CreateReport();
            // A failed report or Cancel ends the package here, and the reports before it stay
            // written.
            if (engine_.AbortCheck()) return;
        }

        // Everything was skipped, so no index page is written, and the "Y" status keeps the old
        // pages when EndReportFiles runs.
        if (!selected_.Any()) {
            iface_.ShowMessage(QStringLiteral("There are no reports available to be printed in the Report Package."));
            run_.ReportStatus = QStringLiteral("Y");
            return;
        }
        // The run ends as the package (the index page on the web): its title names it on the
        // status bar and in the print queue, and a layout for another paper starts as the cover
        // page did.
        Select(*engine_.Catalogue().Find(QStringLiteral("RP")));
        // On paper the cover page was already written at the start, so only the web run writes its
        // index here.
        if (!paper) {
            engine_.CreateReport();
            if (engine_.AbortCheck()) return;
            // A site build adds the home page, titled with the tournament name, after the index.
            if (run_.SiteRun == -1) {
                run_.ReportCode = QStringLiteral("WS");
                run_.ReportTitle = RightTrimmed(pool_.Setup.TourneyName.Text());
                engine_.CreateReport();
                // Its result is not used, because nothing follows the home page.
                engine_.AbortCheck();
            }
        }
    }

private:
    // Shows why the report is left out and turns it off in the run's flags.
    void Skip(int n, const QString& text) {
        iface_.ShowMessage(text + LF + LF + "This report will be skipped.");
        selected_.Off(n);
    }

    // The standings that show scenario fields and the Player Scenarios need the long calculation:
    // one question for all of them.
    void ConfirmScenarios() {
        // Indexed by n - 2 for standings reports 2 to 4.
        static const char* const kStandings[] = {"Current Standings", "Projected Standings", "Configurable Standings"};
        QString list;
        std::vector<int> listed;
        for (int n = 2; n <= 4; ++n) {
            // A standings report joins the question only when its settings show scenario fields;
            // Player Scenarios (13) always joins.
            if (selected_.On(n) && StandingsFieldsSelected(pool_.Report, n)) {
                list += QLatin1String(kStandings[n - 2]) + LF;
                listed.push_back(n);
            }
        }
        if (selected_.On(13)) {
            list += "Player Scenarios" + LF;
            listed.push_back(13);
        }
        // When no listed report needs the calculation, nothing is asked.
        if (list.trimmed().isEmpty()) return;
        if (ConfirmScenarioReports(ctx_, pool_, engine_.Scoring().Scenarios, QStringLiteral("RP"), QString(), list,
                                   QStringLiteral("REPORT")))
            return;
        // The answer was no, so only the listed reports go; standings without scenario fields stay
        // on.
        for (int n : listed) selected_.Off(n);
    }

    // Each check runs only while its report is still on, so a report turned off earlier shows no
    // second message.
    void SkipWhatCannotRun() {
        const bool roundByRound = pool_.Setup.EntryStyle.Is("Y");
        const bool players = pool_.Players.PlayerCount > 0;
        const QString pairings = GetTeamEntryStatus(pool_);
        if (selected_.On(7) && run_.RoundsCompleted == 0)
            Skip(7, QStringLiteral("Tournament Results - No game results have been recorded."));
        if (selected_.On(8) && roundByRound)
            Skip(8, QStringLiteral("The Champions Summary report is not available for Round-by-Round tournaments."));
        // Without players the finals state is not checked, because Build already turned report 9
        // off when there are none.
        if (selected_.On(9)) {
            if (roundByRound) {
                Skip(9, QStringLiteral("The Tourament Scenarios report is not available for Round-by-Round tournaments."));
            } else if (players) {
                switch (TournamentFinalsState(pool_)) {
                    case FinalsState::FinalFourUnknown:
                        Skip(9, QStringLiteral("Tourament Scenarios - The teams in the Finals have not been determined "
                                               "yet.  This must be done before the tournament scenarios can be "
                                               "calculated."));
                        break;
                    case FinalsState::ImpossibleFinal:
                        Skip(9, QStringLiteral("Tourament Scenarios - An impossible Finals situation exists in your "
                                               "pool.  You have a champion selected but do not have two teams playing "
                                               "in the final.  Please correct this before proceeding."));
                        break;
                    case FinalsState::ChampionChosen:
                        Skip(9, QStringLiteral("Tourament Scenarios - A tournament champion has already been "
                                               "selected.  No scenarios exist anymore!"));
                        break;
                    case FinalsState::Open:
                        break;
                }
            }
        }
        if (selected_.On(10) && pool_.Template.HistoryFile.trimmed().isEmpty())
            Skip(10, QStringLiteral("Tourament History - There is no history file associated with this type of "
                                    "tournament so the history report will not be available."));
        // The Tournament Summary needs every pairing entered, which GetTeamEntryStatus reports as
        // "ALL".
        if (selected_.On(11) && players && pairings != QLatin1String("ALL"))
            Skip(11, QStringLiteral("Tournament Summary - Not all of the pairings have been entered yet.  You cannot "
                                    "print the Tournament Summary until all the pairings have been entered."));
        if (selected_.On(12) && players && !TrimTeamAbbreviations(pool_))
            Skip(12, QStringLiteral("Player Summary - The Player Summary report requires that you enter team short "
                                    "names in the Pairings.  No short names were found so the report cannot be "
                                    "printed."));
        if (selected_.On(13) && roundByRound)
            Skip(13, QStringLiteral("The Player Scenarios report is not available for Round-by-Round tournaments."));
        const struct {
            int n;
            const char* code;
            const char* text;
        } texts[] = {{14, "RU", "Tournament Rules - No Tournament Rules were found."},
                     {15, "PZ", "Tournament Prizes - No Tournament Prizes were found."},
                     {16, "NW", "Tournament News - No Tournament News were found."}};
        // Rules, prizes and news are skipped when their stored text is blank after trimming.
        for (const auto& t : texts)
            if (selected_.On(t.n) && ReadTournamentText(ctx_, QLatin1String(t.code)).trimmed().isEmpty())
                Skip(t.n, QLatin1String(t.text));
    }

    // The entry page the Deploy via Web wizard wrote for the Basic and Advanced methods goes
    // into the package folder under its own name.
    void CopyEntryPage() {
        const Pool& pool = pool_;
        const QString method = pool.Setup.WebDeployMethod.Trimmed();
        // Only the Basic ("B") and Advanced ("A") methods have a local entry page to copy, and
        // only when the pool puts it in the package.
        if (!pool.Setup.EntryPageInPackage.Is("Y") || (method != QLatin1String("B") && method != QLatin1String("A")))
            return;
        ReportFiles& files = engine_.Files();
        const QString name = QStringLiteral("tournamententry") + files.Extension();
        const QString source = files.BaseFolder(pool.Setup.WebFolder.Text()) + '/' + name;
        // A missing page is only a message, and the package goes on without the copy.
        if (!QFileInfo(source).isFile()) {
            iface_.ShowMessage(QStringLiteral(
                "You have selected to include the Tournament Entry page on the Report Package, however, the "
                "Tournament Entry file was not found.  Use the Deploy via Web option to create this page and then run "
                "the Report Package again."));
            return;
        }
        const QString target = files.ReportFolder() + '/' + name;
        // When the package folder is the web folder, the page is already in place, and copying it
        // onto itself is skipped.
        if (SameFileOrFolder(source, target)) return;
        // The read is capped at kLargestEntryPage, and a read or write failure throws, which ends
        // the whole package with its error text.
        const FileRead read = ReadRegularFile(source, kLargestEntryPage);
        if (!read.Ok()) throw FileStepFailed(FileErrorTail(read));
        QString tail;
        if (!WriteFileTelling(target, read.bytes, &tail)) throw FileStepFailed(tail);
    }

    // Sets the run's code, title and orientation for the report about to be written; the standings
    // type is set only for "ST" entries.
    void Select(const ReportEntry& entry) {
        run_.ReportCode = entry.code;
        if (entry.code == QLatin1String("ST")) run_.StandingsType = entry.standingsType;
        run_.ReportTitle = StoredReportTitle(pool_.Report, entry);
        const bool paper = run_.PaperMode == -1;
        // The orientation depends on whether the bracket style of the running medium (paper or
        // web) is single-sided.
        const bool single = SingleSidedBracket(paper ? pool_.Report.PaperBracketStyle : pool_.Report.WebBracketStyle);
        run_.ReportOrientation = ReportOrientationFlag(pool_.Report, entry, single);
    }

    void Prepare(int n) {
        switch (n) {
            case 6:
                // One 'Y' per player number from 1 to PlayerCount, plus the unused slot 0, so
                // every player is printed.
                run_.PrintPlayerFlags.assign(static_cast<std::size_t>(pool_.Players.PlayerCount) + 1, 'Y');
                break;
            case 8:
                // The Champions Summary (8) needs the champion pick counts before it writes.
                engine_.championPicks = CountChampionPicks(pool_);
                break;
            case 9:
                // The Tournament Scenarios report (9) needs the Final Four scenarios counted
                // first.
                CountFinalFourScenarios(pool_, engine_.Scoring().Scenarios);
                break;
            case 10:
                // The history file reports its own problems; the report runs regardless. A new
                // layout of the run uses the table read for the first one.
                if (!again_) ReadHistoryFile(ctx_);
                break;
            default:
                break;
        }
    }

    ReportEngine& engine_;
    AppContext& ctx_;
    Pool& pool_;
    ReportRun& run_;
    Interface& iface_;
    PackageSelection selected_;
    bool again_ = false;
};

}  // namespace

// Reads the pool's trimmed deploy method; for example, "A" with extension ".html" gives
// "tournamententry.html".
QString PackageEntryAddress(const Pool& pool, const EntryServiceSettings& service, const QString& extension) {
    const QString method = pool.Setup.WebDeployMethod.Trimmed();
    if (method == QLatin1String("S")) return PoolEntryUrl(pool, service);
    if (method == QLatin1String("B") || method == QLatin1String("A")) return QStringLiteral("tournamententry") + extension;
    return {};
}

// Runs the build, and then ends the report files whether the build succeeded, stopped or threw.
void GenerateReportPackage(ReportEngine& engine) {
    ReportRun& run = engine.Run();
    Interface& iface = engine.Context().iface;
    try {
        PackageBuilder(engine).Build();
    } catch (...) {
        // The pointer is reset before the error box, because the build may have left a busy
        // pointer.
        iface.SetMousePointer(PointerDefault);
        QString tail;
        try {
            // Rethrows inside a new try, so that a FileStepFailed gives its own text and any other
            // exception gets a generic tail.
            throw;
        } catch (const FileStepFailed& failed) {
            tail = failed.tail;
        } catch (...) {
            tail = ErrorTail(kUnexpectedFailure, FailureText(std::current_exception()));
        }
        // The message names the web site when the run is a site build (SiteRun -1), and the Report
        // Package otherwise.
        iface.ShowError(QString(run.SiteRun == -1 ? "Error trying to generate the web site."
                                                  : "Error trying to generate the Report Package.") +
                        tail);
        run.ReportStatus = QStringLiteral("Y");
    }
    // Old pages are removed only when the run ended without "Y", meaning the package was written
    // whole.
    engine.Files().EndReportFiles(run.ReportStatus != QLatin1String("Y"));
    iface.SetMousePointer(PointerDefault);
}

void WriteReportPackage(ReportEngine& engine) {
    const Pool& pool = engine.Context().pool;
    ReportRun& run = engine.Run();
    const ReportRecord& report = pool.Report;
    // The index is a one-column table of report names, written through the shared tabular writer.
    TabularReport t(engine);
    t.columns = 1;
    t.pageFailure = t.rowFailure = QStringLiteral("An error occurred trying to print the Report Package.");
    // Only column position 1 has an answer; every other position gets an empty ColumnAnswer.
    t.getter = [](int position, QChar, int) {
        ColumnAnswer a;
        if (position != 1) return a;
        a.Field = 1;
        a.Text = QStringLiteral("Report Name");
        a.Width = QStringLiteral("100");
        a.Align = QStringLiteral("Left");
        return a;
    };
    // An empty table writes nothing extra.
    t.htmlEmptyTable = [] {};
    // No page breaks and no player or place columns apply to this listing.
    run.PageBreakOn = QStringLiteral("N");
    run.PageBreakEvery = 0;
    run.PlayersShown = QStringLiteral("C");
    run.PlacesShown = 0;

    const bool paper = t.Paper();
    const QString extension = engine.Files().Extension();
    // The rows: the entry page (web pages only), then the reports by number.
    struct Row {
        QString title;
        QString href;
    };
    std::vector<Row> rows;
    // The entry row is written only on the web, and only when the deploy method gives it an
    // address.
    if (!paper && pool.Setup.EntryPageInPackage.Is("Y")) {
        const QString address = PackageEntryAddress(pool, engine.entryService, extension);
        if (!address.isEmpty()) rows.push_back({QStringLiteral("Tournament Entry"), address});
    }
    // Reads the flags as Build left them, so a skipped report is not listed.
    const PackageSelection selected(run);
    for (int n = 1; n <= kPackageReports; ++n) {
        const ReportEntry* entry = engine.Catalogue().FindByNumber(n);
        if (!entry || !selected.On(n)) continue;
        // Each link points to the report's base name with the extension, which is its first page.
        rows.push_back({StoredReportTitle(report, *entry), entry->baseName + extension});
    }

    // The page callback gets 1-based row numbers, so row 1 reads rows[0].
    t.WritePages(QStringLiteral("reportpackage"), static_cast<int>(rows.size()), ReportRun::kSingleFilePage, true,
                 [&](int row) {
                     const Row& r = rows[static_cast<std::size_t>(row - 1)];
                     if (paper) {
                         PaperReport& p = engine.Paper();
                         p.PrintPackageHeading(r.title);
                         // Toggles the stripe between 0 and -1 for the next cover-page row.
                         p.OddRow = p.OddRow == -1 ? 0 : -1;
                         return;
                     }
                     HtmlFrame& frame = t.Frame();
                     // The row class is advanced before the row is written and flipped after it,
                     // which alternates the stripes.
                     frame.Row.NextRowClass();
                     frame.writeLine(QStringLiteral("  <tr>"));
                     frame.writeLine(QStringLiteral("    <td class=\"") + frame.Row.RowClass + QLatin1Char('"') +
                                     frame.Row.FirstRowWidth(QStringLiteral("100")) + QStringLiteral("><a href=\"") +
                                     HtmlAttribute(r.href) + QStringLiteral("\">") + HtmlText(r.title) +
                                     QStringLiteral("</a></td>"));
                     frame.writeLine(QStringLiteral("  </tr>"));
                     frame.Row.FlipRow();
                 });
}

}  // namespace kv
