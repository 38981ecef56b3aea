/*
 * Writes the standings report, or one Tournament Scenarios (F4) page per call, through a
 * TabularReport. It picks a report number from the run's code and standings type and copies that
 * report's page settings from the pool's report record into the run. For the configurable
 * standings it sorts the rows first. It then hands a StandingsColumns getter and a row writer to
 * WritePages; the row writer may repeat one column over sub-columns and adds a STANDING export
 * record for each row it shows.
 */
#include "reports/StandingsReport.h"

#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/ReportRun.h"
#include "reports/ReportEngine.h"
#include "reports/TabularReport.h"
#include "scoring/ScoringContext.h"
#include "scoring/StandingsSort.h"

namespace kv {

void WriteStandingsReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = ctx.report;
    ScoringContext& scoring = engine.Scoring();
    std::vector<StandingsRow>& rows = scoring.Standings.StandingsRows;
    const ReportRecord& report = ctx.pool.Report;
    const bool f4 = run.ReportCode == QLatin1String("F4");
    const QString type = run.StandingsType;
    // F4 uses report 9; otherwise type "C" gives 2, "P" gives 3 and any other type 4. The number
    // indexes the record's per-report arrays below.
    const int reportNumber = f4 ? 9 : type == QLatin1String("C") ? 2 : type == QLatin1String("P") ? 3 : 4;
    const int playerCount = static_cast<int>(rows.size());

    // Page settings of the report.
    if (f4) {
        run.PageBreakOn = QStringLiteral("N");
        run.PlayersShown = report.PlayerRows[9].Trimmed();
        run.PageBreakEvery = 0;
        run.PlacesShown = report.PlaceCount[9];
    } else if (reportNumber == 4) {
        run.PageBreakOn = report.PageBreak[4].Trimmed();
        // Report 4 shows every player with no place limit; only its page-break values come from
        // the record.
        run.PlayersShown = QStringLiteral("C");
        run.PageBreakEvery = report.BreakEvery[4];
        run.PlacesShown = 0;
    } else {
        run.PageBreakOn = report.PageBreak[reportNumber].Trimmed();
        run.PlayersShown = report.PlayerRows[reportNumber].Trimmed();
        run.PageBreakEvery = report.BreakEvery[reportNumber];
        run.PlacesShown = report.PlaceCount[reportNumber];
    }
    run.ReportPlayerCount = playerCount;
    // Paging needs breaks on, all players shown and a break size below the player count. For
    // example, 50 players broken every 20 give pages 1-3, while every 50 or every 0 gives one
    // file.
    const bool paged = run.PageBreakOn == QLatin1String("Y") && run.PlayersShown == QLatin1String("C") &&
                       run.PageBreakEvery > 0 && run.PageBreakEvery < playerCount;
    // F4 scenario n (ScenarioCounter n) is written as page n+1.
    const int firstPage = paged ? 1 : (f4 ? run.ScenarioCounter + 1 : ReportRun::kSingleFilePage);
    if (!f4 && reportNumber == 4) SortStandings(rows, report);

    TabularReport t(engine);
    const bool paper = t.Paper();
    StandingsColumns columns(ctx.pool, rows, scoring.Scenarios, reportNumber, !paper, run.PackageRun == "Y",
                             engine.Files().Extension());
    t.columns = columns.Fields();
    // Heading calls pass sub-column 0 and no player suffix.
    t.getter = [&columns](int position, QChar mode, int row) {
        return columns.StandingsColumn(position, mode, 0, row, {});
    };
    t.pageFailure = QStringLiteral("An error occurred trying to print the standings.");
    t.rowFailure = QStringLiteral("An error occurred printing the standings data.");
    const int subCount = columns.SubColumnCount();

    const auto WriteStandingsRows = [&](int row) {
        const StandingsRow& r = rows[static_cast<std::size_t>(row - 1)];
        // A player's second and later entries carry their index as a suffix; the first entry
        // carries none.
        const QString suffix = r.PlayerIndex > 1 ? QString::number(r.PlayerIndex) : QString();
        // With PlayersShown "P", a row placed beyond PlacesShown is skipped whole: no row, no
        // cells and no export record.
        if (run.PlayersShown == QLatin1String("P") && run.PlacesShown < PlaceNumber(r.Place)) return;
        t.OpenRow();
        if (paper)
            t.MeasurePaperRow(
                [&](int position) { return columns.StandingsColumn(position, QLatin1Char('D'), 0, row, suffix); });
        for (int position = 1; position <= columns.Fields(); ++position) {
            int sub = 0;
            for (;;) {
                const ColumnAnswer c = columns.StandingsColumn(position, QLatin1Char('D'), sub, row, suffix);
                if (c.Field == 0) break;
                if (paper)
                    t.PaperCell(c, c.Text);
                else
                    t.HtmlCell(c, RightTrimmed(c.Text));
                // Only field 8 repeats. With subCount 3 it writes subs 0, 1 and 2, then moves to
                // the next position.
                if (c.Field != 8 || sub >= subCount - 1) break;
                ++sub;
            }
        }
        t.CloseRow();
        t.WriteExportRecord(QStringLiteral("STANDING"), columns.ExportFields(row));
    };

    QString base;
    if (f4)
        base = run.ScenarioCounter == 0 ? QStringLiteral("tournamentscenarios") : QString();
    else
        base = type == QLatin1String("C")   ? QStringLiteral("currentstandings")
               : type == QLatin1String("P") ? QStringLiteral("projectedstandings")
                                            : QStringLiteral("configurablestandings");
    t.WritePages(base, playerCount, firstPage, f4, WriteStandingsRows);
}

}  // namespace kv
