#include "bracketreports/PickSheetReport.h"

#include <exception>
#include <utility>

#include "bracketreports/BracketGrid.h"
#include "bracketreports/BracketPage.h"
#include "bracketreports/PrintedBracket.h"
#include "core/AppContext.h"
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
    ~AtScopeEnd() { f_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F f_;
};

QString BaseNameOf(const QString& code) {
    if (code == QLatin1String("PP")) return QStringLiteral("playerpicks");
    if (code == QLatin1String("TR")) return QStringLiteral("tournamentresults");
    return QStringLiteral("tournamentpicksheet");
}

class PickSheetRun {
public:
    explicit PickSheetRun(ReportEngine& e)
        : e_(e), ctx_(e.Context()), pool_(ctx_.pool), run_(e.Run()), frame_(e.Frame()) {
        info_.ReportCode = run_.ReportCode;
        info_.Paper = run_.PaperMode == -1;
        info_.Export = run_.OutputChoice == 2;
        info_.CarryForwardWrongPicks = ctx_.settings.CarryForwardWrongPicks == QLatin1String("Y");
    }

    void Write();

private:
    bool Failed() const { return run_.ReportStatus == QLatin1String("Y"); }
    bool SetUp();
    bool WritePage();

    ReportEngine& e_;
    AppContext& ctx_;
    Pool& pool_;
    ReportRun& run_;
    HtmlFrame& frame_;
    BracketRunInfo info_;
    BracketPage page_;
    bool picks_ = false;
    int chosen_ = 0;    // players marked for a player-picks run
    int scan_ = 0;      // the last player written (player-picks runs)
};

bool PickSheetRun::SetUp() {
    if (picks_) {
        if (!e_.SortReportPlayers() || Failed()) {
            run_.ReportStatus = QStringLiteral("Y");
            return false;
        }
        const int players = pool_.Players.PlayerCount;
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
        run_.PageNumber = chosen_ < 2 ? ReportRun::kSingleFilePage : 1;
    } else {
        run_.PageNumber = ReportRun::kSingleFilePage;
    }
    if (!info_.Paper && !e_.Files().InitReportFile(BaseNameOf(run_.ReportCode))) return false;
    if (Failed()) return false;

    LoadRegionTeamNames(page_, pool_, info_);
    LoadPrintTeams(page_, pool_, info_);
    InitBracketCells(page_, pool_, ctx_.colorTables, info_);
    BuildScoringLines(page_, pool_, info_);
    BuildTieBreakLines(page_, pool_, info_);
    frame_.Row.NextRowClass();
    SetBracketRowSpans(page_, pool_.Setup.PoolSize);
    if (info_.Paper) {
        LoadBracketMetrics(e_.Paper(), pool_);
        // Every printed page ends with the footer line the report options ask for.
        e_.Paper().footerText = [&frame = frame_] { return frame.GetFooterText(true); };
    }
    run_.CurrentPickPage = 1;
    scan_ = 0;
    return true;
}

bool PickSheetRun::WritePage() {
    if (e_.AbortCheck()) return false;
    const QString& code = run_.ReportCode;
    ReportFiles& files = e_.Files();
    if (!info_.Paper) {
        run_.CurrentPageFile = run_.PageNumber == ReportRun::kSingleFilePage
                                   ? BaseNameOf(code) + files.Extension()
                                   : files.PageFileName(run_.PageNumber);
    }
    if (picks_) {
        const int players = pool_.Players.PlayerCount;
        int player = scan_ + 1;
        while (player <= players && run_.PrintPlayerFlags[static_cast<std::size_t>(player)] != 'Y') ++player;
        if (player > players) return false;  // no further chosen player: the run is complete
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
        scan_ = player;
    } else if (code == QLatin1String("TR")) {
        LoadResultsPage(page_, pool_, info_);
    } else {
        LoadBlankPickSheet(page_, pool_, info_);
    }

    if (info_.Paper) {
        PaperReport& paper = e_.Paper();
        paper.bracketHeader = PageHeaderOf(page_);
        for (std::size_t s = 0; s < 64; ++s) paper.FirstRoundTeams[s] = page_.FirstRoundTeams[s];
        paper.WritePaperHeader(code);
        if (Failed()) return false;
        PrintBracket(paper, pool_, ctx_.colorTables, page_, info_, ctx_.iface, run_.ReportStatus);
        if (Failed()) return false;
        paper.WritePaperFooter(code);
        return !Failed();
    }

    if (!files.OpenHtmlFile(run_.CurrentPageFile) || Failed()) return false;
    // The page frame reads the run as the tabular reports' pages do.
    const HtmlPageRun pageRun = TabularReport(e_).PageRun();
    frame_.bracketHeader = PageHeaderOf(page_);
    frame_.WriteHtmlHeader(pageRun);
    if (Failed()) return false;
    BracketHtml html(pool_, page_, info_, ctx_.iface);
    html.writeLine = frame_.writeLine;
    SetPickRowClasses(page_, info_);
    if (!html.WriteBracketRows2A() || !html.WriteBracketRows2B()) return false;
    if (pool_.Report.WebBracketStyle.Is("S") && !html.WriteBracketRows3S()) return false;
    if (Failed()) return false;
    frame_.WriteHtmlFooter(pageRun, code);
    return files.CloseHtmlFile() && !Failed();
}

void PickSheetRun::Write() {
    picks_ = run_.ReportCode == QLatin1String("PP");
    // A player-picks run lists every player in its page selector; the filter comes back however
    // the run ends.
    const FixedText<1> savedFilter = pool_.Report.PlayerFilter;
    AtScopeEnd restoreFilter([&] {
        if (picks_) pool_.Report.PlayerFilter = savedFilter;
    });
    // A page left open by a failed step is closed, and nothing more is written to it.
    AtScopeEnd closePage([&] {
        if (e_.Files().IsPageOpen()) e_.Files().CloseHtmlFile();
    });
    if (picks_) pool_.Report.PlayerFilter.Set(QStringLiteral("A"));
    if (!SetUp()) return;
    for (;;) {
        if (!WritePage()) {
            // A player-picks run that finds no further chosen player ends cleanly.
            if (!Failed() && picks_ && run_.CurrentPickPage > 1) return;
            run_.ReportStatus = QStringLiteral("Y");
            return;
        }
        if (run_.PageNumber == ReportRun::kSingleFilePage || run_.CurrentPickPage >= chosen_) return;
        ++run_.CurrentPickPage;
        ++run_.PageNumber;
        e_.PaperNewPage();
    }
}

}  // namespace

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

}  // namespace kv
