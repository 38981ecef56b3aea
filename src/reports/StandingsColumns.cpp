/*
 * Produces the headings and cells of the standings and Tournament Scenarios tables from rows that
 * are already calculated. The constructor fixes the field count (20 for report 9, else 25), the
 * Pick Breakdown sub-column count and every heading. StandingsColumn maps an asked column position
 * to a field through the report's column layout, fills in width and alignment, and calls Cell for
 * a data row's text. ExportFields gives the same row's values as export fields for
 * ExportRecordLines. The object keeps references to the pool, rows and scenario state, so these
 * must outlive it and any export values it returns.
 */
#include "reports/StandingsColumns.h"

#include <cmath>

#include "core/Interface.h"
#include "core/Pool.h"
#include "reports/HtmlText.h"
#include "scoring/ScenarioState.h"
#include "scoring/Scenarios.h"
#include "scoring/StandingsRows.h"

namespace kv {

namespace {

QString Number(qint64 value) {
    return QString::number(value);
}

QString Rtrim(const QString& s) {
    return RightTrimmed(s);
}

}  // namespace

QString PlayerIdCell(const Pool& pool, const QString& id, bool html, bool packageRun, const QString& extension,
                     const QString& suffix) {
    // Plain output takes the ID as is; for HTML the package link is tried first, then a mailto
    // link when mail routes to the ID (RouteUsing 0), then escaped text.
    if (!html) return id;
    // Character 6 of the package flags decides whether the player's page is linked; a suffix of 3
    // links to playerpicks3 followed by the extension.
    if (packageRun && pool.Report.ReportPackageFlags.Text().mid(5, 1) == QLatin1String("Y"))
        return QStringLiteral("     <a href=\"playerpicks") + suffix + HtmlAttribute(extension) + QStringLiteral("\">") +
               HtmlText(id) + QStringLiteral("</a>");
    if (pool.Setup.RouteUsing == 0) return MailtoLink(id);
    return HtmlText(id);
}

QString PlayerInfoCell(const Pool& pool, int k, const QString& value, bool html) {
    if (!html) return value;
    // An empty value gets no link even when mail routes to field k.
    if (pool.Setup.RouteUsing == k && !value.isEmpty()) return MailtoLink(value);
    return HtmlText(value);
}

QString YesNo(const QString& flag) {
    return flag == QLatin1String("Y") ? QStringLiteral("YES") : QStringLiteral("NO");
}

QString RootForHeading(const Pool& pool, int scenarioCount, bool html) {
    // HeadingSeparator takes "paper", so plain text breaks with a newline and HTML with <br>.
    const QString s = HeadingSeparator(!html);
    const auto text = [&](const QString& t) { return html ? HtmlText(t) : t; };
    const QString champion = text(Rtrim(pool.Setup.RoundNames[6].Text()));
    const QString round4 = text(Rtrim(pool.Setup.RoundNames[3].Text()));
    QString scenario;
    // Two scenarios name only the champion and eight name champion and runner-up; any other count
    // is described as the fourth-round teams scenario.
    if (scenarioCount == 2)
        scenario = "(" + champion + ")";
    else if (scenarioCount == 8)
        scenario = "(" + champion + " over Runner-Up)";
    else
        scenario = "(" + round4 + " Teams Scenario)" + s + "[" + champion + ", Runnerup, Other " + round4 + " Teams]";
    return "Root For" + s + scenario;
}

int PickBreakdownColumns(int originalPoolSize) {
    switch (originalPoolSize) {
        case 64:
            return 5;
        case 32:
            return 4;
        case 16:
            return 3;
        case 8:
            return 2;
        case 4:
            return 1;
        case 2:
            return 0;
        default:
            return -1;
    }
}

StandingsColumns::StandingsColumns(const Pool& pool, const std::vector<StandingsRow>& rows,
                                   const ScenarioState& scenarios, int reportNumber, bool html, bool packageRun,
                                   const QString& extension)
    : pool_(pool),
      rows_(rows),
      scenarios_(scenarios),
      reportNumber_(reportNumber),
      fields_(reportNumber == 9 ? 20 : 25),
      html_(html),
      packageRun_(packageRun),
      extension_(extension) {
    const int sub = PickBreakdownColumns(pool.Setup.SetupPoolSize);
    // A pool size outside the table gets the full five sub-columns.
    subColumnCount_ = sub < 0 ? 5 : sub;
    const SetupRecord& setup = pool.Setup;
    const QString s = HeadingSeparator(!html);
    const auto text = [&](const QString& t) { return html ? HtmlText(t) : t; };
    const QString champion = text(Rtrim(setup.RoundNames[6].Text()));
    // Report 3 labels field 3 "Possible Points" and field 4 "Total Points", the reverse of the
    // other reports; Cell fills both fields the same way for every report.
    const bool projected = reportNumber == 3;
    auto& h = headings_;
    h[1] = QStringLiteral("Place");
    h[2] = text(setup.PlayerIDCaption.Trimmed());
    h[3] = projected ? "Possible" + s + "Points" : "Total" + s + "Points";
    h[4] = projected ? "Total" + s + "Points" : "Possible" + s + "Points";
    h[5] = "Predicted" + s + champion;
    h[6] = "Pick" + s + "Pct.";
    h[7] = "Tie" + s + "Break";
    h[8] = QStringLiteral("Final");
    h[9] = "Picked" + s + champion;
    h[10] = "Standard" + s + "Points";
    h[11] = "Seed" + s + "Points";
    h[12] = "Underdog" + s + "Points";
    h[13] = "Possible" + s + "Standard" + s + "Points";
    h[14] = "Possible" + s + "Seed" + s + "Points";
    h[15] = "Possible" + s + "Underdog" + s + "Points";
    for (int k = 0; k < 5; ++k)
        h[static_cast<std::size_t>(16 + k)] = text(setup.PlayerInfoCaptions[static_cast<std::size_t>(k)].Trimmed());
    // Fields 21 to 25 exist only in the 25-field standings, not on the Tournament Scenarios page.
    if (fields_ == 25) {
        h[21] = "Best" + s + "Finish" + s + "Place";
        h[22] = "Best" + s + "Finish" + s + "Points";
        h[23] = "Worst" + s + "Finish" + s + "Place";
        h[24] = "Worst" + s + "Finish" + s + "Points";
        h[25] = RootForHeading(pool, scenarios.ScenarioCount, html);
    }
}

ColumnAnswer StandingsColumns::StandingsColumn(int position, QChar mode, int subColumn, int row,
                                               const QString& suffix) const {
    ColumnAnswer a;
    // Headings default to two rows tall, leaving room for the breakdown's sub-headings under field
    // 8; without a breakdown one row is enough.
    a.HeadingRowSpan = QStringLiteral("rowspan=\"2\"");
    const ColumnLayoutFields& layout = pool_.Report.ColumnLayout[static_cast<std::size_t>(reportNumber_ - 1)];
    // A pool that began with two teams has no round before the final to break down: the Pick
    // Breakdown has no column there, whatever the layout holds.
    const bool breakdown = layout.Position[7] != 0 && subColumnCount_ > 0;
    if (mode == QLatin1Char('H') && !breakdown) a.HeadingRowSpan = QStringLiteral("rowspan=\"1\"");
    int field = 0;
    // The first field whose layout position equals the asked one is taken.
    for (int f = 1; f <= fields_; ++f) {
        if (layout.Position[static_cast<std::size_t>(f - 1)] == position) {
            field = f;
            break;
        }
    }
    // A layout position of 0 means the field is not shown, so position 0 must never match it.
    if (field == 0 || position <= 0 || (field == 8 && !breakdown)) return a;
    const auto i = static_cast<std::size_t>(field - 1);
    a.Field = field;
    a.Width = Number(layout.Width[i]);
    a.Align = layout.Alignment[i].Trimmed();
    if (field == 8) {
        if (mode == QLatin1Char('H')) {
            // Field 8's heading spans one column per breakdown round in the top heading row, so it
            // drops the rowspan.
            a.HeadingColSpan = QStringLiteral(" colspan=\"") + Number(subColumnCount_) + QStringLiteral("\"");
            a.HeadingRowSpan.clear();
        }
        // Each data cell gets an equal share of the field's width: 20 over 3 sub-columns gives
        // 6.666667, written with seven significant digits.
        a.SubColumnWidth = subColumnCount_ > 0 ? layout.Width[i] / static_cast<double>(subColumnCount_) : 0;
        if (mode == QLatin1Char('D')) a.Width = QString::number(a.SubColumnWidth, 'g', 7);
    }
    if (mode == QLatin1Char('H')) {
        a.Text = headings_[static_cast<std::size_t>(field)];
        return a;
    }
    // A row outside 1..rows_.size() still answers with width and alignment, but no text.
    if (row >= 1 && row <= static_cast<int>(rows_.size()))
        a.Text = Cell(field, subColumn, rows_[static_cast<std::size_t>(row - 1)], suffix);
    return a;
}

QString StandingsColumns::Cell(int field, int subColumn, const StandingsRow& r, const QString& suffix) const {
    const auto text = [&](const QString& t) { return html_ ? HtmlText(t) : t; };
    const BestFinish* best = nullptr;
    // Scenario results are indexed by player from 1; the 20-field page and players out of range
    // get empty best/worst cells.
    if (fields_ == 25 && r.PlayerIndex >= 1 && r.PlayerIndex <= scenarios_.Results.Count())
        best = &scenarios_.Results[r.PlayerIndex];
    switch (field) {
        case 1:
            return QString::fromLatin1(r.Place);
        case 2:
            return PlayerIdCell(pool_, r.PlayerID.Trimmed(), html_, packageRun_, extension_, suffix);
        case 3:
            return Number(r.TotalPoints);
        case 4:
            return Number(r.PossiblePoints);
        case 5:
            return text(r.PickedChampion.Trimmed());
        case 6:
            // PickPercentage is a fraction: 0.456 rounds to "46%".
            return Number(std::lround(r.PickPercentage * 100.0)) + QStringLiteral("%");
        case 7:
            return Number(r.Prediction);
        case 8: {
            // The sub-columns end at round 5: a 16-team pool has 3, so first is 3 and sub-columns
            // 0..2 show RoundPicks[3..5]; a 64-team pool starts at round 1.
            const int first = 6 - qMax(0, subColumnCount_);  // the pool's first round on the 64 scale
            const int round = first + subColumn;
            return round >= 1 && round <= 6 ? Number(r.RoundPicks[static_cast<std::size_t>(round)]) : QString();
        }
        case 9: {
            const int c = r.RoundPicks[6];
            return c == 2 ? QStringLiteral("??") : c == 1 ? QStringLiteral("YES!") : QStringLiteral("NO");
        }
        case 10:
            return Number(r.StandardPoints);
        case 11:
            return Number(r.SeedPoints);
        case 12:
            return Number(r.UnderdogPoints);
        case 13:
            return Number(r.PossibleStandardPoints);
        case 14:
            return Number(r.PossibleSeedPoints);
        case 15:
            return Number(r.PossibleUnderdogPoints);
        case 16:
        case 17:
        case 18: {
            // Fields 16..18 map to information fields 1..3, the only ones that can become mailto
            // links.
            const int k = field - 15;
            return PlayerInfoCell(pool_, k, (k == 1 ? r.PlayerInfo1 : k == 2 ? r.PlayerInfo2 : r.PlayerInfo3).Trimmed(),
                                  html_);
        }
        case 19:
            return text(r.PlayerInfo4.Trimmed());
        case 20:
            return text(r.PlayerInfo5.Trimmed());
        case 21:
            return best ? Rtrim(QString::fromLatin1(best->BestPlace)) : QString();
        case 22:
            return best ? Number(best->BestPoints) : QString();
        case 23:
            return best ? Rtrim(QString::fromLatin1(best->WorstPlace)) : QString();
        case 24:
            return best ? Number(best->WorstPoints) : QString();
        case 25:
            return best ? text(BuildRootForText(scenarios_, r.PlayerIndex).trimmed()) : QString();
        default:
            return {};
    }
}

std::vector<ExportField> StandingsColumns::ExportFields(int row) const {
    // row is 1-based, as in StandingsColumn.
    const StandingsRow& r = rows_[static_cast<std::size_t>(row - 1)];
    const SetupRecord& setup = pool_.Setup;
    // Numbers are padded on the left but never cut: right(42, 6) gives four blanks, then 42.
    const auto right = [](qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char(' ')); };
    const QString champion = Rtrim(setup.RoundNames[6].Text());
    // The value functions capture the row and scenario state by reference and best by pointer, so
    // they read the data only when called.
    std::vector<ExportField> f;
    f.push_back({"Place", "PLACE", 5, -1, [&r] {
                     QString p = QString::fromLatin1(r.Place);
                     while (p.startsWith(QLatin1Char(' '))) p.remove(0, 1);
                     return p.leftJustified(5, QLatin1Char(' '), true);
                 }});
    f.push_back({setup.PlayerIDCaption.Trimmed(), "PLAYERID", 50, -1, [&r] { return r.PlayerID.Text(); }});
    f.push_back({setup.PlayerInfoCaptions[0].Trimmed(), "PLAYERINFO1", 50, -1, [&r] { return r.PlayerInfo1.Text(); }});
    f.push_back({setup.PlayerInfoCaptions[1].Trimmed(), "PLAYERINFO2", 50, -1, [&r] { return r.PlayerInfo2.Text(); }});
    f.push_back({setup.PlayerInfoCaptions[2].Trimmed(), "PLAYERINFO3", 50, -1, [&r] { return r.PlayerInfo3.Text(); }});
    // Only an exact "Y" reads YES; the blank in "NO " keeps both answers three characters wide.
    f.push_back({setup.PlayerInfoCaptions[3].Trimmed(), "PLAYERINFO4", 3, -1,
                 [&r] { return r.PlayerInfo4.Is("Y") ? QStringLiteral("YES") : QStringLiteral("NO "); }});
    f.push_back({setup.PlayerInfoCaptions[4].Trimmed(), "PLAYERINFO5", 3, -1,
                 [&r] { return r.PlayerInfo5.Is("Y") ? QStringLiteral("YES") : QStringLiteral("NO "); }});
    f.push_back({"Total Points", "TOTAL_POINTS", 6, 0, [&r, right] { return right(r.TotalPoints, 6); }});
    f.push_back({"Possible Points", "POSSIBLE_POINTS", 6, 0, [&r, right] { return right(r.PossiblePoints, 6); }});
    f.push_back({"Predicted " + champion, "PREDICTION", 20, -1, [&r] { return r.PickedChampion.Text(); }});
    f.push_back({"Pick Percentage", "PICK_PERCENTAGE", 4, -1, [&r] {
                     return (QString::number(std::lround(r.PickPercentage * 100.0)) + QStringLiteral("%"))
                         .leftJustified(4, QLatin1Char(' '));
                 }});
    f.push_back({"Tie Breaker", "TIE_BREAKER", 4, 0, [&r, right] { return right(r.Prediction, 4); }});
    // All five rounds before the final are listed whatever the pool size; RoundNames counts from
    // 0, RoundPicks from 1.
    for (int k = 1; k <= 5; ++k)
        f.push_back({Rtrim(setup.RoundNames[static_cast<std::size_t>(k - 1)].Text()) + " Picks",
                     QStringLiteral("ROUND%1_PICKS").arg(k), 2, 0,
                     [&r, right, k] { return right(r.RoundPicks[static_cast<std::size_t>(k)], 2); }});
    // The same states as Cell's field 9, padded to four characters.
    f.push_back({"Picked " + champion, "PICKED_CHAMPION", 4, -1, [&r] {
                     const int c = r.RoundPicks[6];
                     return c == 2 ? QStringLiteral("??  ") : c == 1 ? QStringLiteral("YES!") : QStringLiteral("NO  ");
                 }});
    f.push_back({"Standard Points", "STANDARD_POINTS", 6, 0, [&r, right] { return right(r.StandardPoints, 6); }});
    f.push_back({"Seed Points", "SEED_POINTS", 6, 0, [&r, right] { return right(r.SeedPoints, 6); }});
    f.push_back({"Underdog Points", "UNDERDOG_POINTS", 6, 0, [&r, right] { return right(r.UnderdogPoints, 6); }});
    f.push_back({"Possible Standard Points", "POSSIBLE_STANDARD_POINTS", 6, 0,
                 [&r, right] { return right(r.PossibleStandardPoints, 6); }});
    f.push_back(
        {"Possible Seed Points", "POSSIBLE_SEED_POINTS", 6, 0, [&r, right] { return right(r.PossibleSeedPoints, 6); }});
    f.push_back({"Possible Underdog Points", "POSSIBLE_UNDERDOG_POINTS", 6, 0,
                 [&r, right] { return right(r.PossibleUnderdogPoints, 6); }});
    const ScenarioState& sc = scenarios_;
    // The scenario line is the same on every row, padded or cut to 50 characters.
    f.push_back({"Scenario", "SCENARIO", 50, -1, [&sc] {
                     return ("If " + Rtrim(sc.ScenarioChampion.Text()) + " beats " + Rtrim(sc.ScenarioRunnerUp.Text()))
                         .leftJustified(50, QLatin1Char(' '), true);
                 }});
    const BestFinish* best =
        r.PlayerIndex >= 1 && r.PlayerIndex <= sc.Results.Count() ? &sc.Results[r.PlayerIndex] : nullptr;
    // Places are padded or cut to six characters; a player without results gets six blanks and
    // zero points.
    const auto place = [](const QByteArray& p) {
        return QString::fromLatin1(p).leftJustified(6, QLatin1Char(' '), true);
    };
    f.push_back({"Best Finish Place", "BEST_FINISH_PLACE", 5, -1,
                 [best, place] { return best ? place(best->BestPlace) : QString(6, QLatin1Char(' ')); }});
    f.push_back({"Best Finish Points", "BEST_FINISH_POINTS", 6, 0,
                 [best, right] { return right(best ? best->BestPoints : 0, 6); }});
    f.push_back({"Worst Finish Place", "WORST_FINISH_PLACE", 5, -1,
                 [best, place] { return best ? place(best->WorstPlace) : QString(6, QLatin1Char(' ')); }});
    f.push_back({"Worst Finish Points", "WORST_FINISH_POINTS", 6, 0,
                 [best, right] { return right(best ? best->WorstPoints : 0, 6); }});
    // Written at its own length under fixed width: the text has no fixed size.
    f.push_back({"Root For", "ROOT_FOR", 200, -1,
                 [best, &sc, &r] { return best ? BuildRootForText(sc, r.PlayerIndex) : QString(); }});
    return f;
}

}  // namespace kv
