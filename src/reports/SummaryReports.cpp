/*
 * Writes three one-page tabular reports: Champions Summary, Tournament Summary and Tournament
 * History. Each writer fills a TabularReport with a column getter over its data and sends it
 * through WriteSummaryPage, so every row goes onto one page. Export fields are built only when a
 * row asks for them. The getters map a layout position to a field with LayoutColumn and answer
 * headings in mode 'H' and cells in mode 'D', escaping text for HTML pages. The Tournament Summary
 * reorders its 64 team slots by a sort code, and the history is written newest entry first.
 */
#include "reports/SummaryReports.h"

#include <algorithm>
#include <numeric>

#include "core/AppContext.h"
#include "core/History.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ReportRun.h"
#include "reports/HtmlText.h"
#include "reports/PickDistribution.h"
#include "reports/ReportEngine.h"
#include "reports/TabularReport.h"
#include "scoring/ChampionPicks.h"

namespace kv {

namespace {

// Report numbers; each one indexes the report record's ColumnLayout at number - 1.
constexpr int kChampionsReport = 8;
constexpr int kHistoryReport = 10;
constexpr int kTournamentSummaryReport = 11;

QString PageText(const QString& text, bool html) {
    return html ? HtmlText(text) : text;
}

QString RoundName(const Pool& pool, int round) {
    // round is 1-based, so round 1 reads RoundNames[0].
    return RightTrimmed(pool.Setup.RoundNames[static_cast<std::size_t>(round - 1)].Text());
}

// Pads on the left without cutting: Right(7, 5) is "    7", and a number wider than width comes
// back whole.
QString Right(qint64 value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

// The one-page summaries share the page: one file (or one paper part), rows opened after two
// blanks, cells trimmed.
void WriteSummaryPage(TabularReport& t, const QString& baseName, int rowCount,
                      const std::function<void(int row)>& writeRow) {
    ReportRun& run = t.Run();
    // No page breaks and every row shown. With the single-file page and onePage set, the loop
    // writes all rows into one file or paper part.
    run.PageBreakOn = QStringLiteral("N");
    run.PageBreakEvery = 0;
    run.PlayersShown = QStringLiteral("C");
    run.PlacesShown = 0;
    t.WritePages(baseName, rowCount, ReportRun::kSingleFilePage, true, writeRow);
}

}  // namespace

// --- Champions Summary

ColumnAnswer ChampionSummaryColumn(const Pool& pool, const ChampionPicks& picks, int position, QChar mode, int row,
                                   bool html) {
    // Field 1 is the team and field 2 the pick count; a position holding neither returns at once.
    ColumnAnswer a = LayoutColumn(pool.Report.ColumnLayout[kChampionsReport - 1], 2, position);
    if (a.Field == 0) return a;
    if (mode == QLatin1Char('H')) {
        a.Text = a.Field == 1 ? QStringLiteral("Team Name") : QStringLiteral("# Times Picked");
    } else if (mode == QLatin1Char('D') && row >= 1 && row <= picks.ChampionCount) {
        const auto i = static_cast<std::size_t>(row - 1);
        a.Text = a.Field == 1 ? PageText(picks.ChampionTeams[i].Trimmed(), html) : picks.ChampionCounts[i].trimmed();
    }
    return a;
}

std::vector<ExportField> ChampionSummaryExport(const ChampionPicks& picks, int row) {
    // row must lie in 1..ChampionCount. picks must also outlive the returned fields, because their
    // getters read it by reference only when called.
    const auto i = static_cast<std::size_t>(row - 1);
    return {
        {"Team Name", "TEAM_NAME", 20, -1, [&picks, i] { return picks.ChampionTeams[i].Text(); }},
        // The count goes out as text, as the report shows it.
        {"# Times Picked", "TIMES_PICKED", 5, -1, [&picks, i] { return picks.ChampionCounts[i]; }},
    };
}

void WriteChampionsSummaryReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    const ChampionPicks& picks = engine.championPicks;
    TabularReport t(engine);
    const bool html = !t.Paper();
    t.columns = 2;
    t.pageFailure = t.rowFailure = QStringLiteral("An error occurred trying to print the Champions Summary.");
    t.getter = [&](int position, QChar mode, int row) {
        return ChampionSummaryColumn(ctx.pool, picks, position, mode, row, html);
    };
    // Nobody picked a champion: one "(None)" row.
    t.htmlEmptyTable = [&] {
        HtmlFrame& frame = t.Frame();
        frame.Row.NextRowClass();
        frame.writeLine(QStringLiteral("  <tr>"));
        for (int position = 1; position <= 2; ++position) {
            // Mode 'N' matches neither the heading nor the row branch, so only the layout answer
            // comes back. The first position then reads "(None)" and the second a blank HTML
            // space.
            const ColumnAnswer c = t.getter(position, QLatin1Char('N'), 0);
            if (c.Field <= 0) continue;
            t.HtmlCell(c, position == 1 ? QStringLiteral("(None)") : QStringLiteral("&nbsp;"));
        }
        frame.writeLine(QStringLiteral("  </tr>"));
        // The odd/even flag flips just as after a written row.
        frame.Row.FlipRow();
    };
    WriteSummaryPage(t, QStringLiteral("championssummary"), picks.ChampionCount, [&](int row) {
        // Empty HTML cells stay empty. WriteRow builds the export fields only on export runs.
        t.WriteRow(row, 2, QString(), QStringLiteral("SUMMARY"), [&] { return ChampionSummaryExport(picks, row); });
    });
}

// --- Tournament Summary

void CountPickDistributionStep(ReportEngine& engine) {
    engine.pickDistribution = CountPickDistribution(engine.Context().pool);
}

std::vector<int> TournamentSummaryOrder(const PickDistribution& d, int sortCode) {
    std::vector<int> order(64);
    std::iota(order.begin(), order.end(), 0);
    // Code 0 and any code outside 1..14 keep slot order 0-63.
    if (sortCode < 1 || sortCode > 14) return order;
    std::array<QString, 64> names;
    for (std::size_t i = 0; i < 64; ++i)
        names[i] = d.DistributionTeams[i].leftJustified(20, QLatin1Char(' '), true).toUpper();
    const auto byName = [&](int a, int b) {
        return names[static_cast<std::size_t>(a)] < names[static_cast<std::size_t>(b)];
    };
    if (sortCode == 1) {
        std::stable_sort(order.begin(), order.end(), byName);
    } else if (sortCode == 2) {
        // Descending by name; the stable sort keeps equal names in slot order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return byName(b, a); });
    } else {
        // Counts of the code's round, ascending for odd codes; equal counts in name order.
        const auto& counts = d.RoundPickCounts[static_cast<std::size_t>((sortCode - 1) / 2 - 1)];
        // Codes 3 and 4 read RoundPickCounts[0] ((3-1)/2-1 = 0), 5 and 6 read index 1, and so on
        // through 13 and 14 at index 5.
        const bool ascending = sortCode % 2 == 1;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int ca = counts[static_cast<std::size_t>(a)];
            const int cb = counts[static_cast<std::size_t>(b)];
            if (ca != cb) return ascending ? ca < cb : ca > cb;
            // Ties always fall back to ascending name, even when the counts descend.
            return byName(a, b);
        });
    }
    return order;
}

ColumnAnswer TournamentSummaryColumn(const Pool& pool, const PickDistribution& d, int position, QChar mode, int slot,
                                     bool html) {
    // Seven fields: the team, then one field per round.
    ColumnAnswer a = LayoutColumn(pool.Report.ColumnLayout[kTournamentSummaryReport - 1], 7, position);
    if (a.Field == 0) return a;
    if (mode == QLatin1Char('H')) {
        a.Text = a.Field == 1 ? QStringLiteral("Team Name")
                              : PageText(pool.Setup.RoundNames[static_cast<std::size_t>(a.Field - 2)].Trimmed(), html);
    } else if (mode == QLatin1Char('D') && slot >= 1 && slot <= 64) {
        a.Text = a.Field == 1 ? PageText(d.DistributionTeams[static_cast<std::size_t>(slot - 1)].trimmed(), html)
                              : QString::number(d.Count(a.Field - 1, slot));
    }
    return a;
}

std::vector<ExportField> TournamentSummaryExport(const Pool& pool, const PickDistribution& d, int slot) {
    std::vector<ExportField> f;
    f.push_back({"Team Name", "TEAM_NAME", 20, -1, [&d, slot] {
                     // The team is cut or padded to exactly 20 characters.
                     return d.DistributionTeams[static_cast<std::size_t>(slot - 1)].leftJustified(20, QLatin1Char(' '),
                                                                                                   true);
                 }});
    // Six round fields, ROUND1 to ROUND6, each titled with the round name and holding the count
    // right-justified to width 5.
    for (int round = 1; round <= 6; ++round)
        f.push_back({RoundName(pool, round), QStringLiteral("ROUND%1").arg(round), 5, 0,
                     [&d, slot, round] { return Right(d.Count(round, slot), 5); }});
    return f;
}

void WriteTournamentSummaryReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    const PickDistribution& d = engine.pickDistribution;
    TabularReport t(engine);
    const bool html = !t.Paper();
    t.columns = 7;
    t.pageFailure = t.rowFailure = QStringLiteral("An error occurred trying to print the Tournament Summary.");
    // Rows are handed to the getter as team slots.
    t.getter = [&](int position, QChar mode, int slot) {
        return TournamentSummaryColumn(ctx.pool, d, position, mode, slot, html);
    };
    // The sort code comes from the report record; order maps display rows to 0-based slots.
    const std::vector<int> order = TournamentSummaryOrder(d, ctx.pool.Report.SummarySortCode);
    // The row count is always 64, so the page loop's empty-table row is never written here.
    // Skipped slots only leave rows out.
    WriteSummaryPage(t, QStringLiteral("tournamentsummary"), 64, [&](int row) {
        // Row r shows slot order[r-1]+1. For example, if order starts with 17, row 1 is slot 18.
        const int slot = order[static_cast<std::size_t>(row - 1)] + 1;
        // Open slots and byes are no teams: no row, and the row colours go on as if they were not there.
        const QString name = d.DistributionTeams[static_cast<std::size_t>(slot - 1)].trimmed();
        if (name.isEmpty() || name.compare(QLatin1String("BYE"), Qt::CaseInsensitive) == 0) return;
        // WriteRow gets the slot rather than the display row, because the getter and the export
        // both index by slot.
        t.WriteRow(slot, 2, QString(), QStringLiteral("SUMMARY"),
                   [&] { return TournamentSummaryExport(ctx.pool, d, slot); });
    });
}

// --- Tournament History

namespace {

QString HistoryScore(const HistoryEntry& e) {
    // Both scores are trimmed and joined by a hyphen.
    return e.HistoryChampionScore.trimmed() + QLatin1Char('-') + e.HistoryRunnerUpScore.trimmed();
}

bool NoMvp(const HistoryEntry& e) {
    // An exact match after trimming; any other text counts as a named MVP.
    return e.HistoryMVP.trimmed() == QLatin1String("None Selected");
}

QString MvpTeam(const HistoryEntry& e) {
    // Otherwise the result is "name, team", built from the two trimmed fields.
    return NoMvp(e) ? QStringLiteral("None Selected") : e.HistoryMVP.trimmed() + ", " + e.HistoryMVPTeam.trimmed();
}

}  // namespace

ColumnAnswer TournamentHistoryColumn(const Pool& pool, const HistoryEntry& e, int position, QChar mode, bool html) {
    ColumnAnswer a = LayoutColumn(pool.Report.ColumnLayout[kHistoryReport - 1], 6, position);
    if (a.Field == 0) return a;
    static const char* const kHeadings[] = {"Year", "Champion", "Coach", "Score", "Runner-Up", "MVP, Team"};
    if (mode == QLatin1Char('H')) {
        // The heading comes from the table by field number 1-6.
        a.Text = QLatin1String(kHeadings[a.Field - 1]);
        return a;
    }
    // Modes other than 'H' and 'D' return the layout answer with no text.
    if (mode != QLatin1Char('D')) return a;
    switch (a.Field) {
        case 1:
            a.Text = e.HistoryYear.trimmed();
            break;
        case 2:
            a.Text = e.HistoryChampion;
            break;
        case 3:
            a.Text = e.HistoryCoach;
            break;
        case 4:
            a.Text = HistoryScore(e);
            break;
        case 5:
            a.Text = e.HistoryRunnerUp;
            break;
        default:
            // Field 6, the last of the six, is the MVP and team.
            a.Text = MvpTeam(e);
    }
    // Every data cell is trimmed, then escaped on HTML pages.
    a.Text = PageText(a.Text.trimmed(), html);
    return a;
}

std::vector<ExportField> TournamentHistoryExport(const HistoryEntry& e) {
    // leftJustified with truncation pads short text and cuts long text to exactly width.
    const auto fixed = [](const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); };
    return {
        {"Year", "YEAR", 4, 0, [&e, fixed] { return fixed(e.HistoryYear, 4); }},
        {"Champion", "CHAMPION", 20, -1, [&e, fixed] { return fixed(e.HistoryChampion, 20); }},
        {"Coach", "COACH", 30, -1, [&e, fixed] { return fixed(e.HistoryCoach, 30); }},
        {"Score", "SCORE", 7, -1, [&e, fixed] { return fixed(HistoryScore(e), 7); }},
        {"RunnerUp", "RUNNERUP", 20, -1, [&e, fixed] { return fixed(e.HistoryRunnerUp, 20); }},
        // No MVP: the 13 characters of "None Selected", not the field's 47.
        {"MVP, Team", "MVP_TEAM", 47, -1,
         [&e, fixed] { return NoMvp(e) ? MvpTeam(e) : fixed(MvpTeam(e), 47); }},
    };
}

void WriteTournamentHistoryReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    const QList<HistoryEntry>& entries = ctx.history.entries;
    // With 5 entries, row 1 reads entries[4] and row 5 reads entries[0].
    const int count = static_cast<int>(entries.size());
    TabularReport t(engine);
    const bool html = !t.Paper();
    t.columns = 6;
    t.pageFailure = t.rowFailure = QStringLiteral("An error occurred trying to print the Tournament History.");
    // Rows run from the last line of the file (the newest year) to the first.
    const auto entryOf = [&](int row) -> const HistoryEntry& { return entries[count - row]; };
    t.getter = [&](int position, QChar mode, int row) {
        // Row 0 (headings) and rows outside 1..count read this static empty entry, so the getter
        // never indexes outside the list.
        static const HistoryEntry kNone;
        return TournamentHistoryColumn(ctx.pool, row >= 1 && row <= count ? entryOf(row) : kNone, position, mode,
                                       html);
    };
    // No history: the heading row alone.
    t.htmlEmptyTable = [] {};
    // With no entries the row count is 0, so no row is written and the empty-table hook runs.
    WriteSummaryPage(t, QStringLiteral("tournamenthistory"), count, [&](int row) {
        t.WriteRow(row, 2, QString(), QStringLiteral("HISTORY"), [&] { return TournamentHistoryExport(entryOf(row)); });
    });
}

}  // namespace kv
