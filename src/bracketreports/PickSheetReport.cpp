/*
 * Writes the bracket-shaped reports on paper, as HTML pages or with export records: the tournament
 * results (TR), each chosen player's picks (PP), the tournament entry page (TE), and a blank pick
 * sheet for any other code. PickSheetRun::Write sets the run up once, then calls WritePage for
 * each page until the chosen players run out or the run has only one page. Every step reports
 * failure by setting the run's ReportStatus to Y, so callers check that flag as well as return
 * values. Scope guards restore the player filter, drop an unfinished HTML file and remove the
 * entry page's hooks on every exit.
 */
#include "bracketreports/PickSheetReport.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "bracketreports/BracketExport.h"
#include "bracketreports/BracketGrid.h"
#include "bracketreports/BracketPage.h"
#include "bracketreports/EntryPage.h"
#include "bracketreports/EntryScripts.h"
#include "bracketreports/PrintedBracket.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/EntryPage.h"
#include "core/Interface.h"
#include "output/PaperReport.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportEngine.h"
#include "reports/TabularReport.h"
#include "scoring/ScoringContext.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

// Runs a step when the scope ends, however it ends.
template <typename F>
class AtScopeEnd {
public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    // The step runs in the destructor, so both exceptions and early returns trigger it. Copying is
    // deleted so the step cannot run twice.
    ~AtScopeEnd() { f_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F f_;
};

// Maps the report code to the file's base name. Any code other than PP, TR and TE gets the pick
// sheet name.
QString BaseNameOf(const QString& code) {
    if (code == QLatin1String("PP")) return QStringLiteral("playerpicks");
    if (code == QLatin1String("TR")) return QStringLiteral("tournamentresults");
    if (code == QLatin1String("TE")) return QStringLiteral("tournamententry");
    return QStringLiteral("tournamentpicksheet");
}

// Carries one run's state from SetUp through the page loop. page_ is refilled for each page.
// lastPickRound_, hosted_, serviceAddress_ and checkNumber_ are set by EntrySetUp only for an
// entry run.
class PickSheetRun {
public:
    explicit PickSheetRun(ReportEngine& e)
        : e_(e), ctx_(e.Context()), pool_(ctx_.pool), run_(e.Run()), frame_(e.Frame()) {
        info_.ReportCode = run_.ReportCode;
        // PaperMode -1 marks a printed run and OutputChoice 2 marks an export run.
        info_.Paper = run_.PaperMode == -1;
        info_.Export = run_.OutputChoice == 2;
        info_.CarryForwardWrongPicks = ctx_.settings.CarryForwardWrongPicks == QLatin1String("Y");
    }

    void Write();

private:
    bool Failed() const { return run_.ReportStatus == QLatin1String("Y"); }
    bool SetUp();
    bool WritePage();
    bool WriteGrid();
    bool EntrySetUp();
    bool WriteEntryPage();
    EntryHeadInput EntryHead() const;
    bool WriteExportRecord();

    ReportEngine& e_;
    AppContext& ctx_;
    Pool& pool_;
    ReportRun& run_;
    HtmlFrame& frame_;
    BracketRunInfo info_;
    BracketPage page_;
    bool picks_ = false;
    bool entry_ = false;
    EntryTeamLists lists_;
    int lastPickRound_ = 0;
    bool hosted_ = false;
    QString serviceAddress_;
    QString checkNumber_;
    int chosen_ = 0;    // players marked for a player-picks run
    int scan_ = 0;      // the last player written (player-picks runs)
    // An export run's fields, resolved once for every page.
    std::optional<BracketExportRecord> record_;
};

// The order matters. The player choice and page numbering come first, then the entry checks or the
// file setup, and only then the bracket data every page shares, so a refused run loads nothing.
bool PickSheetRun::SetUp() {
    if (picks_) {
        if (!e_.SortReportPlayers() || Failed()) {
            run_.ReportStatus = QStringLiteral("Y");
            return false;
        }
        const int players = pool_.Players.PlayerCount;
        // Both arrays are indexed by player number from 1. Each flagged player gets the next page
        // in order: with flags N, Y, N, Y for players 1-4, players 2 and 4 get pages 1 and 2 and
        // chosen_ is 2. resize keeps existing flags and marks any added player N.
        run_.PlayerPickPage.assign(static_cast<std::size_t>(players) + 1, 0);
        run_.PrintPlayerFlags.resize(static_cast<std::size_t>(players) + 1, 'N');
        chosen_ = 0;
        for (int i = 1; i <= players; ++i)
            if (run_.PrintPlayerFlags[static_cast<std::size_t>(i)] == 'Y')
                run_.PlayerPickPage[static_cast<std::size_t>(i)] = ++chosen_;
        // Nobody chosen: nothing to write, and the run ends without a page.
        if (chosen_ == 0) {
            run_.ReportStatus = QStringLiteral("Y");
            return false;
        }
        // A single chosen player is written to the one named file; several players get numbered
        // pages starting at 1.
        run_.PageNumber = chosen_ < 2 ? ReportRun::kSingleFilePage : 1;
    } else {
        run_.PageNumber = ReportRun::kSingleFilePage;
    }
    if (entry_) {
        if (!EntrySetUp()) return false;
    } else if (!info_.Paper && !e_.Files().InitReportFile(BaseNameOf(run_.ReportCode))) {
        return false;
    }
    if (Failed()) return false;

    // These calls fill page_, in order, with the data every page shares. The row spans follow the
    // pool size.
    LoadRegionTeamNames(page_, pool_, info_);
    LoadPrintTeams(page_, pool_, info_);
    InitBracketCells(page_, pool_, ctx_.colorTables, info_);
    BuildScoringLines(page_, pool_, info_);
    BuildTieBreakLines(page_, pool_, info_);
    frame_.Row.NextRowClass();
    SetBracketRowSpans(page_, pool_.Setup.PoolSize);
    if (info_.Paper && e_.DrawsPaper()) {
        LoadBracketMetrics(e_.Paper(), pool_);
        // Every printed page ends with the footer line the report options ask for.
        e_.Paper().footerText = [&frame = frame_] { return frame.GetFooterText(true); };
    }
    // The export record is built once here and reused for every page.
    if (info_.Export) record_.emplace(pool_, run_.ReportCode, e_.exportSettings);
    // CurrentPickPage counts the pages written. scan_ marks the last player reached, and WritePage
    // searches from the player after it.
    run_.CurrentPickPage = 1;
    scan_ = 0;
    return true;
}

// The entry page's refusals come before any file is touched: a page that cannot post where its
// scripts expect, or that would have no pick controls yet post, is not written.
bool PickSheetRun::EntrySetUp() {
    // Shows the reason and marks the run failed. Every refusal returns false through here.
    const auto refuse = [&](const QString& why) {
        ctx_.iface.ShowMessage(why);
        run_.ReportStatus = QStringLiteral("Y");
        return false;
    };
    const int size = pool_.Setup.PoolSize;
    if (!IsValidPoolSize(size)) return refuse(QStringLiteral("The entry page cannot be created for this pool size."));
    lastPickRound_ = LastPickRound(pool_.Setup);
    // The last round to pick must lie between the pool's first board round and kBoardRounds.
    if (lastPickRound_ < PoolFirstBoardRound(size) || lastPickRound_ > kBoardRounds)
        return refuse(QStringLiteral("The entry page cannot be created: the last round to pick (") +
                      QString::number(lastPickRound_) + QStringLiteral(") is not a round of this pool. Check the ") +
                      QStringLiteral("rounds picked at a time in the pool's options."));
    const EntryPageOptions& o = e_.entryPage;
    hosted_ = IsHostedServicePage(e_.entryService, o.SendTo);
    // Advanced pages post to a named script, so the script file name must be given.
    if (o.Advanced()) {
        if (o.ScriptFile.trimmed().isEmpty())
            return refuse(QStringLiteral("The entry page cannot be created: no entry script file name has been given."));
    } else if (!hosted_ && !e_.PairingsIncomplete) {
        // The notice page of incomplete pairings posts nowhere: it needs no service.
        QString problem;
        const std::optional<QString> address = EntryServiceAddress(e_.entryService, &problem);
        if (!address) return refuse(QStringLiteral("The entry page cannot be created. ") + problem);
        serviceAddress_ = *address;
    }
    // A valid check number in the options is used as given. Otherwise the service supplies one,
    // and its settings are saved only when a new number was drawn.
    if (IsEntryCheckNumber(o.CheckNumber.trimmed())) {
        checkNumber_ = o.CheckNumber.trimmed();
    } else {
        bool drawn = false;
        checkNumber_ = EnsureEntryCheckNumber(e_.entryService, &drawn);
        if (drawn && e_.hooks.saveEntryServiceSettings) e_.hooks.saveEntryServiceSettings();
    }
    // A package run keeps its own web components folder.
    if (run_.PackageRun != QLatin1String("Y") && !o.WebFolder.trimmed().isEmpty())
        run_.WebComponentsFolder = o.WebFolder.trimmed();
    return true;
}

// Built fresh on each call, so the form-head hook sees page_ as it stands when the header is
// written. The four region names are centered through a BracketHtml.
EntryHeadInput PickSheetRun::EntryHead() const {
    EntryHeadInput in{pool_, page_, lists_, e_.entryPage, frame_.Rules, ctx_.colorTables, run_.ReportTitle,
                      checkNumber_, serviceAddress_, hosted_, e_.PairingsIncomplete, {}};
    BracketHtml html(pool_, page_, info_, ctx_.iface);
    for (int r = 0; r < 4; ++r) in.centeredRegionNames[r] = html.CenterRegionName(pool_.Setup.RegionNames[static_cast<std::size_t>(r)].Text());
    return in;
}

// WriteEntryForm fills page_ before the file is opened, so a failure there leaves no file open.
// The script and form-head hooks are installed before WriteHtmlHeader and cleared on any exit.
bool PickSheetRun::WriteEntryPage() {
    ReportFiles& files = e_.Files();
    const EntryPageOptions& o = e_.entryPage;
    const bool pending = e_.PairingsIncomplete;
    run_.CurrentPageFile = BaseNameOf(run_.ReportCode) + files.Extension();
    // What the wizard's upload offer sends.
    run_.UploadFileSpec = files.ReportFolder() + QLatin1Char('/') + run_.CurrentPageFile;
    WriteEntryForm(page_, lists_, pool_, info_, o, hosted_, lastPickRound_);
    if (Failed()) return false;
    if (!files.OpenHtmlFile(run_.CurrentPageFile) || Failed()) return false;

    HtmlPageRun pageRun = TabularReport(e_).PageRun();
    pageRun.PairingsPending = pending;
    pageRun.EntrySelectionStyle = o.PointAndClick() ? QStringLiteral("P") : QStringLiteral("D");
    frame_.bracketHeader = PageHeaderOf(page_);
    EntryPageHeader& header = frame_.entryHeader;
    header.Controls = page_.EntryPlayerFields;
    // Five include flags go to the header, while the scripts read only the first three information
    // fields.
    for (std::size_t f = 0; f < 5; ++f) header.Included[f] = o.IncludeInfo[f] == 1;
    header.Hosted = hosted_;
    header.CommentsBefore = o.CommentsBefore;
    header.CommentsAfter = o.CommentsAfter;
    const auto [firstOfLast, lastOfLast] = RoundGames(lastPickRound_);
    EntryScriptInput scripts;
    scripts.pointAndClick = o.PointAndClick();
    scripts.allowComments = o.AllowComments == 1;
    scripts.hostedPage = hosted_;
    scripts.poolSize = pool_.Setup.PoolSize;
    scripts.routeUsing = pool_.Setup.RouteUsing;
    scripts.playerIdCaption = pool_.Setup.PlayerIDCaption.Text();
    for (std::size_t f = 0; f < 3; ++f) {
        scripts.infoCaptions[f] = pool_.Setup.PlayerInfoCaptions[f].Text();
        scripts.infoRequired[f] = o.RequireInfo[f] == 1;
        scripts.infoIncluded[f] = o.IncludeInfo[f] == 1;
    }
    bool finalTotal = false;
    // The final's total counts as a tie breaker when any tie-breaker entry is 1. Its field is
    // checked only when picking runs through the last board round.
    for (int16_t t : pool_.Setup.TieBreakers) finalTotal = finalTotal || t == 1;
    scripts.finalGameTieBreak = finalTotal && lastPickRound_ == kBoardRounds;
    scripts.firstGameOfLastRound = firstOfLast;
    scripts.lastGameOfLastRound = lastOfLast;
    // Games with hidden picks are listed so that VerifyPick skips them.
    for (int g = 1; g <= kGameCount; ++g)
        if (page_.Cells[static_cast<std::size_t>(g)].HiddenPick) scripts.fixedPickGames.push_back(g);

    // The hooks live only while this page is written: the frame serves the other reports too.
    AtScopeEnd unhook([&] {
        // The guard is declared after scripts, so it is destroyed first. That way the hooks, which
        // capture scripts by reference, are cleared before scripts goes away.
        frame_.writeEntryFormHead = nullptr;
        frame_.writeEntryScripts = nullptr;
    });
    frame_.writeEntryScripts = [&] { WriteEntryScripts(scripts, frame_.writeLine); };
    const int lastGame = lastOfLast;  // clang cannot capture a structured binding
    frame_.writeEntryFormHead = [&, lastGame] {
        WritePickEntryFormHead(EntryHead(), lastPickRound_, lastGame, frame_.writeLine);
    };
    frame_.WriteHtmlHeader(pageRun);
    if (Failed()) return false;
    // The versus fields follow the header, then either the pairings notice or the grid, never
    // both.
    const EntryHeadInput head = EntryHead();
    WriteVersusFields(head, frame_.writeLine);
    if (pending) {
        WritePairingsPendingNotice(head, frame_.writeLine);
    } else {
        if (!WriteGrid()) return false;
    }
    if (Failed()) return false;
    frame_.WriteHtmlFooter(pageRun, run_.ReportCode);
    return files.CloseHtmlFile() && !Failed();
}

// The HTML bracket grid's rows of the page, both layouts.
bool PickSheetRun::WriteGrid() {
    // Rows 2A and 2B are written for every layout, and 3S only when the web bracket style is
    // single-sided. The first false return stops the rest.
    BracketHtml html(pool_, page_, info_, ctx_.iface);
    html.writeLine = frame_.writeLine;
    SetPickRowClasses(page_, info_);
    if (!html.WriteBracketRows2A() || !html.WriteBracketRows2B()) return false;
    return !SingleSidedBracket(pool_.Report.WebBracketStyle) || html.WriteBracketRows3S();
}

bool PickSheetRun::WritePage() {
    // An abort request ends the run before any work on the page.
    if (e_.AbortCheck()) return false;
    if (entry_) return WriteEntryPage();
    const QString& code = run_.ReportCode;
    ReportFiles& files = e_.Files();
    if (!info_.Paper) {
        // Numbered pages take PageFileName, and the single page takes the base name.
        run_.CurrentPageFile = run_.PageNumber == ReportRun::kSingleFilePage
                                   ? BaseNameOf(code) + files.Extension()
                                   : files.PageFileName(run_.PageNumber);
        // The players' program keeps every entry's pick sheet: a new one takes a free name.
        if (picks_ && run_.RemoteProgram() &&
            (run_.PageNumber == ReportRun::kSingleFilePage || run_.PageNumber == 1))
            run_.CurrentPageFile = files.FreePickSheetPage();
    }
    if (picks_) {
        const int players = pool_.Players.PlayerCount;
        // Resumes after the last player written and skips players not flagged Y. For example, with
        // scan_ at 2 and player 3 flagged N and player 4 flagged Y, it stops at 4.
        int player = scan_ + 1;
        while (player <= players && run_.PrintPlayerFlags[static_cast<std::size_t>(player)] != 'Y') ++player;
        // The pages were counted from the choice at the start: a chosen player gone missing since
        // means the report cannot be complete.
        if (player > players) throw std::runtime_error("Invalid procedure call or argument");
        StandingsState& state = e_.Scoring().Standings;
        if (!LoadPlayerPicksPage(page_, pool_, ctx_.colorTables, info_, player, state,
                                 [&] { return CalculateStandings(pool_, ctx_, state); }) ||
            Failed()) {
            run_.ReportStatus = QStringLiteral("Y");
            return false;
        }
        ctx_.iface.ShowProgressText(QStringLiteral("Creating ") + run_.ReportTitle.trimmed() +
                                    QStringLiteral(" report for ") + RightTrimmed(page_.Header.PlayerIDValue) +
                                    QStringLiteral(" (") +
                                    QString::number(run_.CurrentPickPage) + QStringLiteral(" of ") +
                                    QString::number(chosen_) + QStringLiteral(")"));
        // scan_ moves only after the page has loaded, so the next page searches from the following
        // player.
        scan_ = player;
    } else if (code == QLatin1String("TR")) {
        LoadResultsPage(page_, pool_, info_);
    } else {
        LoadBlankPickSheet(page_, pool_, info_);
    }

    // A paper run whose engine draws no paper stops once the page data is loaded.
    if (info_.Paper && !e_.DrawsPaper()) return !Failed();
    if (info_.Paper) {
        PaperReport& paper = e_.Paper();
        paper.bracketHeader = PageHeaderOf(page_);
        // The 64 first-round slots are copied into the printer's own table.
        for (std::size_t s = 0; s < 64; ++s) paper.FirstRoundTeams[s] = page_.FirstRoundTeams[s];
        paper.WritePaperHeader(code);
        if (Failed()) return false;
        PrintBracket(paper, pool_, ctx_.colorTables, page_, info_, ctx_.iface, run_.ReportStatus);
        // Each printed page's export lines are written between the bracket and the footer.
        if (Failed() || !WriteExportRecord()) return false;
        paper.WritePaperFooter(code);
        return !Failed();
    }

    if (!files.OpenHtmlFile(run_.CurrentPageFile) || Failed()) return false;
    // The page frame reads the run as the tabular reports' pages do.
    const HtmlPageRun pageRun = TabularReport(e_).PageRun();
    frame_.bracketHeader = PageHeaderOf(page_);
    frame_.WriteHtmlHeader(pageRun);
    if (Failed()) return false;
    if (!WriteGrid() || Failed()) return false;
    frame_.WriteHtmlFooter(pageRun, code);
    return files.CloseHtmlFile() && !Failed();
}

bool PickSheetRun::WriteExportRecord() {
    // With no record (not an export run) or no line writer there is nothing to write, and the call
    // succeeds.
    if (!record_ || !e_.writeExportLine) return true;
    try {
        for (const QString& line : record_->Lines(page_)) e_.writeExportLine(line);
    } catch (const std::exception& e) {
        // The lines already written stay in the file.
        ctx_.iface.ShowMessage(QStringLiteral("An error occurred moving the tourney data4.") +
                               ErrorTail(5, QString::fromLocal8Bit(e.what())));
        run_.ReportStatus = QStringLiteral("Y");
    }
    return !Failed();
}

void PickSheetRun::Write() {
    // PP and TE take their own paths. TR and the other codes differ only in what WritePage loads.
    picks_ = run_.ReportCode == QLatin1String("PP");
    entry_ = run_.ReportCode == QLatin1String("TE");
    // The entry page is a web page only.
    if (entry_ && info_.Paper) {
        run_.ReportStatus = QStringLiteral("Y");
        return;
    }
    // A player-picks run lists every player in its page selector; the filter comes back however
    // the run ends.
    const FixedText<1> savedFilter = pool_.Report.PlayerFilter;
    AtScopeEnd restoreFilter([&] {
        if (picks_) pool_.Report.PlayerFilter = savedFilter;
    });
    // A page left open by a failed step is dropped: the page that was there stays.
    AtScopeEnd closePage([&] { e_.Files().DropHtmlFile(); });
    // The filter is changed only after both guards exist, so it is restored even if SetUp throws.
    if (picks_) pool_.Report.PlayerFilter.Set(QStringLiteral("A"));
    if (!SetUp()) return;
    for (;;) {
        if (!WritePage()) {
            run_.ReportStatus = QStringLiteral("Y");
            return;
        }
        // A single-file run stops after one page. A picks run stops once CurrentPickPage reaches
        // chosen_, the count from SetUp. Between pages the page numbers advance and
        // e_.PaperNewPage is called.
        if (run_.PageNumber == ReportRun::kSingleFilePage || run_.CurrentPickPage >= chosen_) return;
        ++run_.CurrentPickPage;
        ++run_.PageNumber;
        e_.PaperNewPage();
    }
}

}  // namespace

// Exceptions from the whole run, including WritePage's missing-player error, become a message and
// a failed status.
void WritePickSheetReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    try {
        PickSheetRun(engine).Write();
    } catch (const std::exception& e) {
        ctx.iface.ShowMessage(QStringLiteral("An error occurred trying to print the pick sheet.") +
                              ErrorTail(5, QString::fromLocal8Bit(e.what())));
        engine.Run().ReportStatus = QStringLiteral("Y");
    }
}

// Sets up an entry-page run: code TE, a web page (PaperMode 0, not the -1 of paper), no export
// (OutputChoice 1), and one named file. Returns true only when CreateReport leaves ReportStatus at
// W.
bool GenerateEntryPage(ReportEngine& engine) {
    ReportRun& run = engine.Run();
    run.ReportCode = QStringLiteral("TE");
    run.ReportTitle = QStringLiteral("Tournament Entry");
    run.PaperMode = 0;
    run.OutputChoice = 1;
    run.PageNumber = ReportRun::kSingleFilePage;
    engine.CreateReport();
    return run.ReportStatus == QLatin1String("W");
}

}  // namespace kv
