/*
 * Writes the Player Summary, a matrix with one column per player of a page and one row per game of
 * the pool, plus a tie-breaker row. Each cell holds the team the player picked there.
 * WritePlayerSummaryReport sorts every player, settles paging and the row labels, and gives
 * TabularReport a writeBody. For each page's positions first..last, writeBody builds a
 * PlayerSummaryBody and then writes the export records. The body writes row by row to paper or to
 * the HTML frame, in game order, tracing semifinal and final cells back to the regional champions.
 * A status of "Y" stops the work at the next check.
 */
#include "reports/PlayerSummaryReport.h"

#include <array>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ReportRun.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/HtmlText.h"
#include "reports/PickDistribution.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPlayers.h"
#include "reports/TabularReport.h"

namespace kv {

namespace {

// kSummaryReport indexes the page-break lists, and kSummaryGrid the layout whose Include list
// switches each matrix row on. kTieRow is the row after the 63 games. kNoPick lies outside codes
// 0-15, so it gives a blank cell.
constexpr int kSummaryReport = 12;
constexpr int kSummaryGrid = 11;
constexpr int kTieRow = 64;
constexpr int kNoPick = 99;

// The first game of each board round and its games per region.
int RoundStart(int round) {
    static constexpr int kStarts[] = {1, 33, 49, 57, 61, 63};
    return kStarts[round - 1];
}
int GamesPerRegion(int round) {
    // 8 games per region in round 1, halving each round to 4, 2 and 1. Only the regional rounds
    // 1-4 use it.
    return 8 >> (round - 1);
}

// The matrix of one page: the row operations over the page's columns.
class PlayerSummaryBody {
public:
    PlayerSummaryBody(TabularReport& t, const GameCodes& codes, int first, int last)
        : t_(t), pool_(t.Engine().Context().pool), run_(t.Run()), codes_(codes), first_(first), last_(last) {}

    void Write() {
        // Games before the pool's first game belong to rounds the pool does not play and get no
        // row.
        const int poolFirst = PoolFirstGame(pool_.Setup.PoolSize);
        const int columns = last_ - first_ + 1;
        // 9 marks no side; each vector holds one entry per column of the page.
        std::vector<int> side1(static_cast<std::size_t>(std::max(columns, 0)), 9);
        std::vector<int> side2(side1.size(), 9);
        for (int g = 1; g <= kLastRegionalGame; ++g) {
            if (g < poolFirst) continue;
            Row(g, [&](const Picks& picks, int) {
                WritePlayerSummaryPick(picks[static_cast<std::size_t>(g - 1)], RegionOfGame(g), g);
            });
            if (Stopped()) return;
        }
        // The semifinal sides are kept for the final's row whether or not their rows are shown.
        for (int p = first_; p <= last_; ++p) {
            const Picks& picks = PicksAt(p);
            const auto i = static_cast<std::size_t>(p - first_);
            // Sides 1 and 2 are semifinal 1's picks 0 and 1; sides 3 and 4 are semifinal 2's.
            side1[i] = picks[kSemifinal1 - 1] == 0 ? 1 : picks[kSemifinal1 - 1] == 1 ? 2 : 9;
            side2[i] = picks[kSemifinal2 - 1] == 0 ? 3 : picks[kSemifinal2 - 1] == 1 ? 4 : 9;
        }
        // A side's cell: the regional champion the player picked there (side 1-4), or no pick.
        const auto sideCell = [&](const Picks& picks, int side, int row) {
            // Side n reads the pick at index 55 + n, game 56 + n, and looks it up in region n; any
            // other side writes kNoPick. Example: semifinal 1 pick 1 is side 2, game 58's code in
            // region 2.
            if (side < 1 || side > 4) return WritePlayerSummaryPick(kNoPick, 1, row);
            WritePlayerSummaryPick(picks[static_cast<std::size_t>(55 + side)], side, row);
        };
        if (kSemifinal1 >= poolFirst)
            Row(kSemifinal1, [&](const Picks& picks, int i) { sideCell(picks, side1[i], kSemifinal1); });
        if (kSemifinal2 >= poolFirst && !Stopped())
            Row(kSemifinal2, [&](const Picks& picks, int i) { sideCell(picks, side2[i], kSemifinal2); });
        if (Stopped()) return;
        // A final pick of 0 takes the column's first-semifinal side and 1 its second; anything
        // else gives a blank cell.
        Row(kFinalGame, [&](const Picks& picks, int i) {
            const int pick = picks[kFinalGame - 1];
            sideCell(picks, pick == 0 ? side1[i] : pick == 1 ? side2[i] : 9, kFinalGame);
        });
        if (Stopped()) return;
        // The tie-breaker cells are the body's own; a failure in them is the body's.
        Row(kTieRow, [&](const Picks& picks, int) {
            WriteCell(QString::number(picks[kTieBreakerEntry - 1]), kTieRow);
        });
    }

private:
    using Picks = std::array<int16_t, 64>;

    bool Included(int row) const {
        return pool_.Report.ColumnLayout[kSummaryGrid].Include[static_cast<std::size_t>(row - 1)] != 0;
    }
    const Picks& PicksAt(int position) const {
        // position is the place in the sort; ReportPlayerOrder turns it into the player's table
        // row.
        return pool_.Players.Picks[run_.ReportPlayerOrder[static_cast<std::size_t>(position - 1)]];
    }
    // A step has failed (its message is shown) or a page break could not be made.
    bool Stopped() const { return run_.ReportStatus == QLatin1String("Y"); }

    // One matrix row: start, a cell per column of the page, end. The first failure ends it.
    void Row(int row, const std::function<void(const Picks&, int column)>& cell) {
        // The start step runs even for an excluded row; StartPlayerSummaryRow and
        // EndPlayerSummaryRow return early for one themselves.
        Trapped(QStringLiteral("An error occurred printing the player summary start."),
                [&] { StartPlayerSummaryRow(row); });
        if (Included(row)) {
            // Cells stop at the first failed column, and the row is then left without its end
            // step.
            for (int p = first_; p <= last_ && !Stopped(); ++p) cell(PicksAt(p), p - first_);
        }
        if (Stopped()) return;
        Trapped(QStringLiteral("An error occurred in the wrapup process."), [&] { EndPlayerSummaryRow(row); });
    }

    // A row step traps its own failures: its sentence and the error, and the run stops.
    void Trapped(const QString& sentence, const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            // An exception of any type becomes a failure reported with the step's sentence and its
            // text.
            t_.Fail(sentence, TabularReport::kUnexpectedFailure, FailureText(std::current_exception()));
        }
    }

    void StartPlayerSummaryRow(int row) {
        // A paper run without a layer writes nothing here; EndPlayerSummaryRow still flips the row
        // class for it.
        if (!Included(row) || t_.PaperWithoutLayer()) return;
        const QString label = codes_[static_cast<std::size_t>(row - 1)].Trimmed();
        if (t_.Paper()) {
            PaperReport& p = t_.Engine().Paper();
            PaperDocument& doc = p.Document();
            p.SetRowColors();
            p.SetTextAlignment(QStringLiteral("Left"));
            // The label box is one player column wide and 1.1 times the height of an "X". The left
            // edge then moves one column right, and the pick cells that follow are centred.
            doc.FitTextBox(label, p.SummaryColumnLeft, p.PaperRowTop, p.SummaryColumnWidth,
                           1.1 * doc.TextHeight(QStringLiteral("X")), true);
            p.SummaryColumnLeft += p.SummaryColumnWidth;
            p.SetTextAlignment(QStringLiteral("Center"));
            return;
        }
        HtmlFrame& frame = t_.Frame();
        frame.Row.NextRowClass();
        frame.writeLine(QStringLiteral("<tr>"));
        frame.writeLine(QStringLiteral("<td class=\"") + frame.Row.RowClass + QStringLiteral("\"") +
                        frame.Row.FirstRowWidth(QStringLiteral("3")) + QStringLiteral(">") + HtmlText(label) +
                        QStringLiteral("</td>"));
    }

    void WritePlayerSummaryPick(int code, int region, int row) {
        Trapped(QStringLiteral("An error occurred printing the player summary pick."), [&] {
            QString text;
            // Codes 0-15 name one of the region's 16 slots; code 3 in region 2 reads abbreviation
            // index 19. Any other code, kNoPick included, leaves the text empty.
            if (code >= 0 && code <= 15)
                text = RightTrimmed(
                    pool_.Pairings.TeamAbbreviations[static_cast<std::size_t>((region - 1) * kSlotsPerRegion + code)]
                        .Text());
            WriteCell(text, row);
        });
    }

    void WriteCell(const QString& text, int row) {
        if (!Included(row) || t_.PaperWithoutLayer()) return;
        if (t_.Paper()) {
            PaperReport& p = t_.Engine().Paper();
            PaperDocument& doc = p.Document();
            doc.FitTextBox(text, p.SummaryColumnLeft, p.PaperRowTop, p.SummaryColumnWidth,
                           1.1 * doc.TextHeight(QStringLiteral("X")), true);
            p.SummaryColumnLeft += p.SummaryColumnWidth;
            return;
        }
        HtmlFrame& frame = t_.Frame();
        // An empty or blank text becomes a non-breaking space rather than an empty cell.
        const QString cell = text.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : HtmlText(text);
        frame.writeLine(QStringLiteral("<td class=\"") + frame.Row.RowClass + QStringLiteral("\"") +
                        frame.Row.FirstRowWidth(QStringLiteral("3")) + QStringLiteral(" align=\"center\">") + cell +
                        QStringLiteral("</td>"));
    }

    void EndPlayerSummaryRow(int row) {
        if (!Included(row)) return;
        if (t_.PaperWithoutLayer()) {
            t_.Frame().Row.FlipRow();
            return;
        }
        if (t_.Paper()) {
            PaperReport& p = t_.Engine().Paper();
            PaperDocument& doc = p.Document();
            const double h = doc.TextHeight(QStringLiteral("X"));
            // The next row starts at the table's left edge, one rounded "X" height lower, and
            // OddRow flips between -1 and 0 for the row colours.
            p.SummaryColumnLeft = p.PaperTableLeft;
            p.PaperRowTop = RoundLong(p.PaperRowTop + h);
            p.PaperNextRowBottom = p.PaperRowTop + RoundLong(h);
            p.SetTextAlignment(QStringLiteral("Left"));
            p.OddRow = p.OddRow == -1 ? 0 : -1;
            // No break after the last row: the page footer follows.
            if (p.PaperNextRowBottom > p.UsablePageHeight() && row < kTieRow) {
                // The break runs footer, new page, header; any step may set the status, and then
                // the rest are skipped.
                p.WritePaperFooter(run_.ReportCode);
                if (run_.ReportStatus == QLatin1String("Y")) return;
                p.NewReportPage();
                if (run_.ReportStatus == QLatin1String("Y")) return;
                p.WritePaperHeader(run_.ReportCode);
            }
            return;
        }
        t_.Frame().writeLine(QStringLiteral("  </tr>"));
        t_.Frame().Row.FlipRow();
    }

    TabularReport& t_;
    const Pool& pool_;
    const ReportRun& run_;
    const GameCodes& codes_;
    int first_;
    int last_;
};

// The export records of the page's positions, in player-table order.
void WriteSummaryRecords(ReportEngine& engine, const RegionTeamList& regionTeams,
                         const std::vector<SummaryGameField>& games, int first, int last) {
    // Without an export writer, no records are written.
    if (!engine.writeExportLine) return;
    const Pool& pool = engine.Context().pool;
    for (int p = first; p <= last; ++p) {
        // p is taken as a player table row, not mapped through ReportPlayerOrder. traced must live
        // through this pass, since the getters capture it by reference.
        const TracedPlayer traced = TracePlayerPicks(pool, regionTeams, p);
        std::vector<ExportField> fields;
        fields.push_back({pool.Setup.PlayerIDCaption.Trimmed(), "PLAYERID", 50, -1,
                          [&traced] { return traced.TracedPlayerID; }});
        fields.push_back({"Tie Breaker", "TIE_BREAKER", 5, 0, [&traced] { return traced.TracedTieBreaker; }});
        for (const SummaryGameField& g : games)
            fields.push_back({g.caption, g.tag, 20, -1,
                              [&traced, &g] { return traced.TracedPicks[static_cast<std::size_t>(g.game - 1)]; }});
        for (const QString& line : ExportRecordLines(engine.exportSettings, QStringLiteral("PLAYER"), fields))
            engine.writeExportLine(line);
    }
}

}  // namespace

std::vector<SummaryGameField> PlayerSummaryGameFields(const Pool& pool) {
    // One export field per game from the pool's first game to the final, numbered from 1; an
    // invalid size gives none.
    const int size = pool.Setup.PoolSize;
    std::vector<SummaryGameField> fields;
    if (!IsValidPoolSize(size)) return fields;
    const int poolFirst = PoolFirstGame(size);
    const int firstRound = PoolFirstBoardRound(size);
    const auto& results = pool.Pairings.GameResults;
    for (int g = poolFirst; g <= kFinalGame; ++g) {
        const int number = g - poolFirst + 1;
        const int round = BoardRoundOfGame(g);
        SummaryGameField f;
        f.game = g;
        if (round == firstRound && round <= 4) {
            // A first-round game of the pool: its two teams.
            const int step = 128 / size;
            const int slot1 = step * (g - poolFirst) + 1;
            const int slot2 = slot1 + step / 2;
            f.caption = ResultCaption(number, TeamNameOfSlot(pool.Pairings, slot1 - 1),
                                      TeamNameOfSlot(pool.Pairings, slot2 - 1));
        } else {
            // area is the region for regional games and 5, 6 or 7 for games 61-63. GameResults
            // holds two entries per game from game 33 on: game 33 at 0 and 1, game 63 at 60 and
            // 61.
            const int area = g <= kLastRegionalGame ? RegionOfGame(g) : g - 56;
            f.caption = PickedGameCaption(pool, number, area, results[static_cast<std::size_t>(2 * g - 66)],
                                          results[static_cast<std::size_t>(2 * g - 65)]);
        }
        const int poolRound = round - firstRound + 1;
        if (g <= kLastRegionalGame) {
            // In a 64-team pool, game 40 is round 2, seven games after game 33, with 4 games per
            // region: REGION2_ROUND2_GAME4_PICK.
            const int inRound = g - RoundStart(round);
            f.tag = QStringLiteral("REGION%1_ROUND%2_GAME%3_PICK")
                        .arg(inRound / GamesPerRegion(round) + 1)
                        .arg(poolRound)
                        .arg(inRound % GamesPerRegion(round) + 1);
        } else if (g == kFinalGame) {
            // A 64-team pool's final is ROUND6_PICK; smaller pools number rounds from their first.
            f.tag = QStringLiteral("ROUND%1_PICK").arg(poolRound);
        } else {
            // The 16-team pool's first semifinal names regions 1 and 3: other programs read it so.
            const QString regions = g == kSemifinal2 ? QStringLiteral("REGION3_REGION4")
                                    : size == 16     ? QStringLiteral("REGION1_REGION3")
                                                     : QStringLiteral("REGION1_REGION2");
            // A 64-team pool writes the semifinal tags without a round.
            f.tag = size == 64 ? regions + QStringLiteral("_PICK")
                               : regions + QStringLiteral("_ROUND%1_PICK").arg(poolRound);
        }
        fields.push_back(f);
    }
    return fields;
}

void WritePlayerSummaryReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = ctx.report;
    const ReportRecord& report = ctx.pool.Report;
    run.PageBreakOn = report.PageBreak[kSummaryReport].Trimmed();
    run.PageBreakEvery = report.BreakEvery[kSummaryReport];
    run.PlayersShown = QStringLiteral("C");
    run.PlacesShown = 0;
    const RegionTeamList regionTeams = LoadRegionTeams(ctx.pool.Pairings);
    // Every player, whatever the listing filter; the filter is the organiser's again afterwards.
    const ListingFilterKept filter(ctx.pool, QStringLiteral("A"));
    if (!engine.SortReportPlayers() || run.ReportStatus == QLatin1String("Y")) return;
    const int count = run.ReportPlayerCount;
    // The summary pages whenever breaks are on and the step is below the player count, whatever
    // rows are shown; otherwise the run's break flag is set to "N".
    const bool paged = run.PageBreakOn == QLatin1String("Y") && run.PageBreakEvery > 0 && run.PageBreakEvery < count;
    if (!paged) run.PageBreakOn = QStringLiteral("N");

    GameCodes codes;
    LoadGameCodes(ctx.pool.Setup.PoolSize, codes);
    QStringList ids;
    // The IDs of every sorted row, given to the paper report and to each HTML page.
    for (const ReportPlayerRow& r : run.ReportPlayerRows) ids << r.PlayerID.Text();
    const std::vector<SummaryGameField> games = PlayerSummaryGameFields(ctx.pool);

    TabularReport t(engine);
    t.pageFailure = QStringLiteral("An error occurred trying to print the player summary.");
    t.rowFailure = QStringLiteral("An error occurred printing the player summary data.");
    // Paper state is set only when paper is actually drawn; otherwise paper stays null and is
    // skipped below.
    PaperReport* paper = t.Paper() && engine.DrawsPaper() ? &engine.Paper() : nullptr;
    if (paper) {
        paper->SummaryPlayerIds = ids;
        paper->PageBreakOn = run.PageBreakOn;
        paper->PageBreakEvery = run.PageBreakEvery;
    }
    // Each page records the position of its first column.
    t.startPage = [&](HtmlPageRun& page, int first) {
        page.SummaryPlayerIds = ids;
        page.SummaryPageFirst = first;
        if (paper) paper->SummaryPageFirst = first;
    };
    t.writeBody = [&](int first, int last) {
        PlayerSummaryBody(t, codes, first, last).Write();
        // Export records follow the page's body unless the body set the failure status.
        if (t.Export() && run.ReportStatus != QLatin1String("Y"))
            WriteSummaryRecords(engine, regionTeams, games, first, last);
    };
    // There is no row callback, because writeBody writes each page's whole matrix.
    t.WritePages(QStringLiteral("playersummary"), count, paged ? 1 : ReportRun::kSingleFilePage, false, {});
}

}  // namespace kv
