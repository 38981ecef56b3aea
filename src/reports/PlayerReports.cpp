/*
 * Writes two tabular reports over the run's sorted players: the Player Listing (7 columns) and the
 * Player Scenarios (13 columns, adding best, worst and current finish and the teams to root for).
 * Each writer copies its paging settings into the run and asks the engine to sort the players,
 * stopping when the sort fails or the status is "Y". A columns object then answers TabularReport's
 * getter per layout position, giving a heading in mode 'H' or a cell in mode 'D', and builds each
 * row's export fields. The columns objects and the export getters hold references to the pool, the
 * run and its rows, so they must be used while those live.
 */
#include "reports/PlayerReports.h"

#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ReportRun.h"
#include "reports/HtmlText.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPlayers.h"
#include "reports/StandingsColumns.h"
#include "reports/TabularReport.h"
#include "scoring/ScenarioState.h"
#include "scoring/Scenarios.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

// Report numbers: the column layout list is read at number - 1, the page-break, break-every, row
// and place lists at the number itself.
constexpr int kListingReport = 5;
constexpr int kScenariosReport = 13;

const ReportPlayerRow& RowOf(const ReportRun& run, int row) {
    return run.ReportPlayerRows[static_cast<std::size_t>(row - 1)];
}

// The sorted row's player table row: row 1 gives an empty suffix, row 7 gives "7". The suffix goes
// to PlayerIdCell with the file extension.
QString PackageSuffix(const ReportRun& run, int row) {
    const int index = run.ReportPlayerOrder[static_cast<std::size_t>(row - 1)];
    return index > 1 ? QString::number(index) : QString();
}

// The cells the two reports share: the player ID (field `idField`), information 1-3 and the
// YES/NO flags 4 and 5 (fields `infoField` to `infoField` + 4). Empty when `field` is none of them.
QString PlayerCell(const Pool& pool, const ReportRun& run, int row, int field, int idField, int infoField, bool html,
                   bool packageRun, const QString& extension) {
    const ReportPlayerRow& r = RowOf(run, row);
    if (field == idField)
        return PlayerIdCell(pool, r.PlayerID.Trimmed(), html, packageRun, extension, PackageSuffix(run, row));
    // k numbers the information fields from infoField. With infoField 9, field 9 is information 1
    // and field 12 the YES/NO flag of information 4; in the listing, infoField 2 maps fields 2-6
    // the same way.
    const int k = field - infoField + 1;
    if (k >= 1 && k <= 3)
        return PlayerInfoCell(pool, k, (k == 1 ? r.PlayerInfo1 : k == 2 ? r.PlayerInfo2 : r.PlayerInfo3).Trimmed(),
                              html);
    if (k == 4) return YesNo(r.PlayerInfo4.Text());
    if (k == 5) return YesNo(r.PlayerInfo5.Text());
    return {};
}

QString InfoHeading(const Pool& pool, int k, bool html) {
    const QString caption = pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(k - 1)].Trimmed();
    return html ? HtmlText(caption) : caption;
}

// Any value but "Y" is "NO ". Both answers are three characters, the width the flag fields
// declare.
QString ExportYesNo(const FixedText<1>& flag) {
    return flag.Is("Y") ? QStringLiteral("YES") : QStringLiteral("NO ");
}

// The export fields of the player ID and the five information fields, with the "InfoN: " captions
// the Export dialog lists for these reports.
void AddPlayerExportFields(std::vector<ExportField>& f, const Pool& pool, const ReportPlayerRow& r, bool withId,
                           bool withInfo) {
    const SetupRecord& setup = pool.Setup;
    // Every getter captures the row by reference, so the fields must be read while that row of the
    // run still exists.
    if (withId) f.push_back({setup.PlayerIDCaption.Trimmed(), "PLAYERID", 50, -1, [&r] { return r.PlayerID.Text(); }});
    if (!withInfo) return;
    // Called at once for each field, so the reference to the setup is not kept. Caption 2 is
    // "Info2: " followed by the trimmed second caption.
    const auto caption = [&](int k) {
        return QStringLiteral("Info%1: ").arg(k) + setup.PlayerInfoCaptions[static_cast<std::size_t>(k - 1)].Trimmed();
    };
    f.push_back({caption(1), "PLAYERINFO1", 50, -1, [&r] { return r.PlayerInfo1.Text(); }});
    f.push_back({caption(2), "PLAYERINFO2", 50, -1, [&r] { return r.PlayerInfo2.Text(); }});
    f.push_back({caption(3), "PLAYERINFO3", 50, -1, [&r] { return r.PlayerInfo3.Text(); }});
    f.push_back({caption(4), "PLAYERINFO4", 3, -1, [&r] { return ExportYesNo(r.PlayerInfo4); }});
    f.push_back({caption(5), "PLAYERINFO5", 3, -1, [&r] { return ExportYesNo(r.PlayerInfo5); }});
}

// The first page: 1 for a paged report, else the one file.
int FirstPage(const ReportRun& run, int rowCount) {
    // Paging needs breaks on, every player shown ("C") and a step from 1 to one below the rows. 25
    // rows every 10 gives pages; every 25, or every 0, gives one file.
    const bool paged = run.PageBreakOn == QLatin1String("Y") && run.PlayersShown == QLatin1String("C") &&
                       run.PageBreakEvery > 0 && run.PageBreakEvery < rowCount;
    return paged ? 1 : ReportRun::kSingleFilePage;
}

}  // namespace

// --- Player Listing

PlayerListingColumns::PlayerListingColumns(const Pool& pool, const ReportRun& run, bool html, bool packageRun,
                                           const QString& extension)
    : pool_(pool), run_(run), html_(html), packageRun_(packageRun), extension_(extension) {}

ColumnAnswer PlayerListingColumns::Column(int position, QChar mode, int row) const {
    // LayoutColumn puts the organiser's field at this position. Field 0 is an empty position and
    // is answered as it stands, in any mode.
    ColumnAnswer a = LayoutColumn(pool_.Report.ColumnLayout[kListingReport - 1], 7, position);
    if (a.Field == 0) return a;
    if (mode == QLatin1Char('H')) {
        // Headings: field 1 is the ID caption, fields 2-6 the captions of information 1-5, field 7
        // the mail flag.
        if (a.Field == 1)
            a.Text = html_ ? HtmlText(pool_.Setup.PlayerIDCaption.Trimmed()) : pool_.Setup.PlayerIDCaption.Trimmed();
        else if (a.Field <= 6)
            a.Text = InfoHeading(pool_, a.Field - 1, html_);
        else
            a.Text = QStringLiteral("Route Mail?");
    } else if (mode == QLatin1Char('D') && row >= 1 && row <= run_.ReportPlayerCount) {
        a.Text = a.Field == 7 ? YesNo(RowOf(run_, row).RouteMail.Text())
                              : PlayerCell(pool_, run_, row, a.Field, 1, 2, html_, packageRun_, extension_);
    }
    return a;
}

std::vector<ExportField> PlayerListingColumns::ExportFields(int row) const {
    const ReportPlayerRow& r = RowOf(run_, row);
    std::vector<ExportField> f;
    AddPlayerExportFields(f, pool_, r, true, true);
    // The mail flag comes after the five information fields, written as a three-character YES or
    // NO.
    f.push_back({"Route Mail?", "ROUTE_MAIL", 3, -1, [&r] { return ExportYesNo(r.RouteMail); }});
    return f;
}

void WritePlayerListingReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = ctx.report;
    const ReportRecord& report = ctx.pool.Report;
    run.PageBreakOn = report.PageBreak[kListingReport].Trimmed();
    run.PageBreakEvery = report.BreakEvery[kListingReport];
    run.PlayersShown = QStringLiteral("C");
    run.PlacesShown = 0;
    // Everything below reads the rows the sort leaves in the run; a failed sort or a status of "Y"
    // writes nothing.
    if (!engine.SortReportPlayers() || run.ReportStatus == QLatin1String("Y")) return;

    TabularReport t(engine);
    // Cells are page text whenever the output is not paper. columns must outlive WritePages,
    // because the getter holds it by reference.
    const PlayerListingColumns columns(ctx.pool, run, !t.Paper(), run.PackageRun == "Y", engine.Files().Extension());
    t.columns = 7;
    t.pageFailure = QStringLiteral("An error occurred trying to print the Player Listing.");
    t.rowFailure = QStringLiteral("An error occurred printing the player data.");
    t.getter = [&columns](int position, QChar mode, int row) { return columns.Column(position, mode, row); };
    const int count = run.ReportPlayerCount;
    // Rows run 1 to count in sorted order; each writes its cells and its PLAYER export record.
    t.WritePages(QStringLiteral("playerlisting"), count, FirstPage(run, count), false, [&](int row) {
        t.WriteRow(row, 0, QStringLiteral("&nbsp;"), QStringLiteral("PLAYER"), [&] { return columns.ExportFields(row); });
    });
}

// --- Player Scenarios

PlayerScenarioColumns::PlayerScenarioColumns(const Pool& pool, const ReportRun& run, const ScenarioState& scenarios,
                                             bool html, bool packageRun, const QString& extension)
    : pool_(pool), run_(run), scenarios_(scenarios), html_(html), packageRun_(packageRun), extension_(extension) {}

ColumnAnswer PlayerScenarioColumns::Column(int position, QChar mode, int row) const {
    ColumnAnswer a = LayoutColumn(pool_.Report.ColumnLayout[kScenariosReport - 1], 13, position);
    if (a.Field == 0) return a;
    // The separator between heading words, chosen by paper or page output.
    const QString s = HeadingSeparator(!html_);
    if (mode == QLatin1Char('H')) {
        switch (a.Field) {
            case 1:
                a.Text = html_ ? HtmlText(pool_.Setup.PlayerIDCaption.Trimmed()) : pool_.Setup.PlayerIDCaption.Trimmed();
                break;
            case 2:
                a.Text = "Best" + s + "Finish" + s + "Place";
                break;
            case 3:
                a.Text = "Best" + s + "Finish" + s + "Points";
                break;
            case 4:
                a.Text = "Worst" + s + "Finish" + s + "Place";
                break;
            case 5:
                a.Text = "Worst" + s + "Finish" + s + "Points";
                break;
            case 6:
                a.Text = "Current" + s + "Place";
                break;
            case 7:
                a.Text = "Current" + s + "Points";
                break;
            case 8:
                // The root-for heading depends on how many scenarios the run has.
                a.Text = RootForHeading(pool_, scenarios_.ScenarioCount, html_);
                break;
            default:
                // Fields 9-13 are the captions of information 1-5.
                a.Text = InfoHeading(pool_, a.Field - 8, html_);
        }
        return a;
    }
    if (mode != QLatin1Char('D') || row < 1 || row > run_.ReportPlayerCount) return a;
    // The sort carried the results along: entry `row` belongs to the row's player.
    const bool hasResult = row <= scenarios_.Results.Count();
    if (a.Field == 1 || a.Field >= 9) {
        a.Text = PlayerCell(pool_, run_, row, a.Field, 1, 9, html_, packageRun_, extension_);
        return a;
    }
    if (!hasResult) return a;
    const BestFinish& b = scenarios_.Results[row];
    switch (a.Field) {
        case 2:
            // Places are Latin-1 bytes with trailing blanks trimmed; points are plain numbers.
            a.Text = RightTrimmed(QString::fromLatin1(b.BestPlace));
            break;
        case 3:
            a.Text = QString::number(b.BestPoints);
            break;
        case 4:
            a.Text = RightTrimmed(QString::fromLatin1(b.WorstPlace));
            break;
        case 5:
            a.Text = QString::number(b.WorstPoints);
            break;
        case 6:
            a.Text = RightTrimmed(QString::fromLatin1(b.CurrentPlace));
            break;
        case 7:
            a.Text = QString::number(b.CurrentPoints);
            break;
        default: {
            // The root-for text is trimmed, then escaped for pages.
            const QString root = BuildRootForText(scenarios_, row).trimmed();
            a.Text = html_ ? HtmlText(root) : root;
        }
    }
    return a;
}

std::vector<ExportField> PlayerScenarioColumns::ExportFields(int row) const {
    const ReportPlayerRow& r = RowOf(run_, row);
    // b stays null for a row without a result; each getter then writes an empty place or 0 points.
    const BestFinish* b = row <= scenarios_.Results.Count() ? &scenarios_.Results[row] : nullptr;
    const auto place = [](const QByteArray& p) {
        // A place is padded or cut to 6 characters; points are right-aligned in 6.
        return QString::fromLatin1(p).leftJustified(6, QLatin1Char(' '), true);
    };
    const auto points = [](qint64 v) { return QString::number(v).rightJustified(6, QLatin1Char(' ')); };
    std::vector<ExportField> f;
    // The record order: ID first, then results and root-for, then the five information fields at
    // the end.
    AddPlayerExportFields(f, pool_, r, true, false);
    f.push_back({"Best Finish Place", "BEST_FINISH_PLACE", 5, -1, [=] { return place(b ? b->BestPlace : ""); }});
    f.push_back({"Best Finish Points", "BEST_FINISH_POINTS", 6, 0, [=] { return points(b ? b->BestPoints : 0); }});
    f.push_back({"Worst Finish Place", "WORST_FINISH_PLACE", 5, -1, [=] { return place(b ? b->WorstPlace : ""); }});
    f.push_back({"Worst Finish Points", "WORST_FINISH_POINTS", 6, 0, [=] { return points(b ? b->WorstPoints : 0); }});
    f.push_back({"Current Place", "CURRENT_PLACE", 5, -1, [=] { return place(b ? b->CurrentPlace : ""); }});
    f.push_back({"Current Points", "CURRENT_POINTS", 6, 0, [=] { return points(b ? b->CurrentPoints : 0); }});
    // Written at its own length under fixed width: the text has no fixed size.
    const ScenarioState& sc = scenarios_;
    f.push_back({"Root For", "ROOT_FOR", 200, -1, [b, &sc, row] { return b ? BuildRootForText(sc, row) : QString(); }});
    AddPlayerExportFields(f, pool_, r, false, true);
    return f;
}

void WritePlayerScenariosReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = ctx.report;
    const ReportRecord& report = ctx.pool.Report;
    run.PageBreakOn = report.PageBreak[kScenariosReport].Trimmed();
    run.PageBreakEvery = report.BreakEvery[kScenariosReport];
    // Unlike the listing, the organiser picks the rows shown here. Any value but "C" fails
    // FirstPage's test and writes one file.
    run.PlayersShown = report.PlayerRows[kScenariosReport].Trimmed();
    run.PlacesShown = report.PlaceCount[kScenariosReport];
    // Every player, whatever the listing filter; the filter is the organiser's again afterwards.
    const ListingFilterKept filter(ctx.pool, QStringLiteral("A"));
    if (!engine.SortReportPlayers() || run.ReportStatus == QLatin1String("Y")) return;

    TabularReport t(engine);
    const ScenarioState& scenarios = engine.Scoring().Scenarios;
    const PlayerScenarioColumns columns(ctx.pool, run, scenarios, !t.Paper(), run.PackageRun == "Y",
                                       engine.Files().Extension());
    t.columns = 13;
    t.pageFailure = QStringLiteral("An error occurred trying to print the Player Scenarios.");
    t.rowFailure = QStringLiteral("An error occurred printing the player scenarios data.");
    t.getter = [&columns](int position, QChar mode, int row) { return columns.Column(position, mode, row); };
    const int count = run.ReportPlayerCount;
    t.WritePages(QStringLiteral("playerscenarios"), count, FirstPage(run, count), false, [&](int row) {
        // With "P", a player whose best place number exceeds PlacesShown is left out: with 3
        // places shown, a best place of 5 skips the row. Rows without a result are written.
        if (run.PlayersShown == QLatin1String("P") && row <= scenarios.Results.Count() &&
            scenarios.Results[row].BestPlaceNumber > run.PlacesShown)
            return;
        t.WriteRow(row, 0, QStringLiteral("&nbsp;"), QStringLiteral("SCENARIO"),
                   [&] { return columns.ExportFields(row); });
    });
}

}  // namespace kv
