/*
 * Lays out the heading row of each paper report's table and, for the pick sheet, the round columns
 * and the bracket's sizes. PlaceReportTable sets the table's width and left edge from a page-usage
 * percent and applies the heading colours and font. Each report's setup then places its captions
 * with FitTextBox, and FinishHeadingRow moves PaperRowTop below the heading and switches to the
 * data font. For a standard pick sheet the column widths are computed before the table is placed
 * and the row heights after the heading row, from the room left on the page. VerifyBracketFits
 * then checks the data font against those rows.
 */
#include <algorithm>
#include <vector>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/LineEnds.h"
#include "output/PaperReport.h"

// The table of a paper report across the page and its heading row; the pick sheet's round
// columns, the bracket's geometry and the check that a bracket fits one page.

namespace kv {

namespace {

// The smallest size (points) a pick sheet's round name shrinks to in its column.
constexpr double kSmallestRoundHeadingSize = 1;

// Stored values 0, 1 and 2 give left, right and centre. Any other value gives -1, and callers then
// keep the current alignment.
int HeadingAlign(int stored) {
    switch (stored) {
        case 0:
            return AlignLeftMiddle;
        case 1:
            return AlignRightMiddle;
        case 2:
            return AlignCenterMiddle;
        default:
            return -1;
    }
}

// A width in percent as the column getters give it.
double Percent(const QString& text) {
    // Unreadable text counts as 0%, so such a column takes no width.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace

// usage is a percent of the printable width. Below 100 the table is centred in that width, offset
// from PaperBodyLeft: printable 10000 and usage 80 give width 8000 and a left of PaperBodyLeft +
// 1000. At 100 or more the table starts at PaperBodyLeft.
void PaperReport::PlaceReportTable(int usage, int wide, double required) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    const double printable = doc.PageWidth() - doc.MarginLeft() - doc.MarginRight();
    PaperTableWidth = printable * usage / 100;
    // Reset on each call so that a scale from an earlier table never carries over. FamilyHeadings
    // sets it again after this call.
    columnScale_ = 1;
    if (usage >= 100) {
        if (wide == -1) {
            // An export run's pages are never shown: no advice about how they fit.
            if (PaperTableWidth < required && !tooWideShown_ && run_.OutputChoice != 2) {
                tooWideShown_ = true;
                ctx_.iface.ShowMessage(
                    "It appears that the Pick Sheet is too wide to fit on the page based on your page settings." + LF +
                    LF + "Here are some suggestions to make the Pick Sheet fit on the page:" + LF + LF +
                    "1)  Try reducing your left and right page margins.  Select File...Page Setup to modify your "
                    "margin settings." +
                    LF + LF +
                    "2) If you are printing in Portrait mode, try changing the mode to Landscape.  Select File...Page "
                    "Orientation to modify the page orientation." +
                    LF + LF + "3) Try reducing the size of the " + RegionWord(ctx_.pool.Setup.TemplateID) +
                    " columns or the body left setting.  Select Reports...Report Options... Paper/PDF tab to modify "
                    "these settings." +
                    LF + LF + "Your report will try to be displayed anyway.");
            }
            // The body moves by half the slack so that the columns are centred in the table. Width
            // 10000 with 9000 required moves it right by 500; a required width above the table's
            // moves it left.
            PaperBodyLeft = RoundLong(PaperBodyLeft + (PaperTableWidth - required) / 2);
        }
        PaperTableLeft = PaperBodyLeft;
    } else {
        PaperTableLeft = PaperBodyLeft + (printable - PaperTableWidth) / 2;
    }
    doc.SetFillStyle(FillSolid);
    doc.SetFillColor(Color(report.ReportColors[0], 1));
    doc.SetTextColor(Color(report.ReportColors[1], 2));
    ApplyFont(report.ReportStyle.ColumnHeading);
    const int align = HeadingAlign(report.ReportStyle.ColumnHeadingAlignment);
    if (align >= 0) doc.SetTextAlign(align);
}

// Example: "25" with a table 8000 wide and scale 1 gives 2000. With shown columns totalling 125%,
// the scale is 0.8 and the result is 1600.
double PaperReport::ColumnWidth(const QString& percent) const {
    return Percent(percent) / 100 * PaperTableWidth * columnScale_;
}

// The heading's height plus 15 becomes PaperLineHeight, and PaperRowTop moves below it. The data
// font is applied for the rows that follow.
void PaperReport::FinishHeadingRow(double height) {
    PaperDocument& doc = Document();
    doc.SetFillStyle(FillSolid);
    PaperLineHeight = height + 15;
    PaperRowTop = RoundLong(PaperRowTop + PaperLineHeight);
    ApplyFont(ctx_.pool.Report.ReportStyle.DataRows);
}

// Asks headingColumn for each position, and for none when it is not set. Columns with field 0 or
// less are hidden: they take no width and stay out of the total. When the shown widths exceed
// 100%, all are scaled down in proportion so the table keeps its width.
void PaperReport::FamilyHeadings(int reportNumber, int positions, const QString& failure, bool pickBreakdown) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    PlaceReportTable(report.PageUsage[reportNumber], 0, 0);
    std::vector<HeadingColumn> columns;
    double total = 0;
    for (int n = 1; n <= positions && headingColumn; ++n) {
        columns.push_back(headingColumn(n));
        if (columns.back().field > 0) total += Percent(columns.back().width);
    }
    if (total > 100) columnScale_ = 100 / total;
    const double h = H();
    double x = PaperTableLeft;
    for (const HeadingColumn& column : columns) {
        if (column.field <= 0) continue;
        const double width = ColumnWidth(column.width);
        if (pickBreakdown && column.field == 8) {
            // Pick Breakdown: the caption over one sub-column per round the pool began with.
            doc.FitTextBox(column.text.trimmed(), x, PaperRowTop, width, 1.5 * h, true);
            doc.SetTextAlign(AlignCenterMiddle);
            QStringList labels;
            // Sub-columns are labelled by team counts halving from half the pool size down to 2:
            // 64 gives 32, 16, 8, 4 and 2. When PoolFirstBoardRound gives 0, no labels are drawn.
            // The caption takes the top 1.5 lines and the labels the next 1.5, matching the
            // three-line row of the other columns.
            const int original = ctx_.pool.Setup.SetupPoolSize;
            if (PoolFirstBoardRound(original) != 0)
                for (int teams = original / 2; teams >= 2; teams /= 2) labels << QString::number(teams);
            for (qsizetype i = 0; i < labels.size(); ++i) {
                const double sub = width / static_cast<double>(labels.size());
                doc.FitTextBox(labels[i], x + sub * static_cast<double>(i), PaperRowTop + 1.5 * h, sub, 1.5 * h, true);
            }
            // The stored heading alignment is restored after the centred sub-labels.
            const int align = HeadingAlign(report.ReportStyle.ColumnHeadingAlignment);
            if (align >= 0) doc.SetTextAlign(align);
        } else {
            doc.FitTextBox(column.text.trimmed(), x, PaperRowTop, width, 3 * h, true);
        }
        x += width;
    }
    // Every family heading row is three lines of the heading font high.
    FinishHeadingRow(3 * h);
    StepFailed(failure);
}

void PaperReport::SetupPlayerListingHeadings() {
    // The first number indexes PageUsage; the second is how many column positions headingColumn is
    // asked for.
    FamilyHeadings(5, 7, "An error occurred trying to setup the player listing headings.");
}
void PaperReport::SetupPlayerScenarioHeadings() {
    FamilyHeadings(13, 13, "An error occurred trying to setup the player scenario headings.");
}
void PaperReport::SetupTournamentSummaryHeadings() {
    FamilyHeadings(11, 7, "An error occurred trying to setup the tournament summary headings.");
}
void PaperReport::SetupChampionSummaryHeadings() {
    FamilyHeadings(8, 2, "An error occurred trying to setup the champion summary headings.");
}
void PaperReport::SetupTournamentHistoryHeadings() {
    FamilyHeadings(10, 6, "An error occurred trying to setup the tournament history headings.");
}

void PaperReport::SetupTournamentTextHeadings() {
    const QString& code = run_.ReportCode;
    // Rules, Prizes and News share one layout: their word across the whole table. Any code other
    // than RU or PZ takes the News word and report 16.
    const QString word = code == "RU" ? "Rules" : code == "PZ" ? "Prizes" : "News";
    const int reportNumber = code == "RU" ? 14 : code == "PZ" ? 15 : 16;
    PlaceReportTable(ctx_.pool.Report.PageUsage[reportNumber], 0, 0);
    const double h = H();
    Document().FitTextBox(word, PaperTableLeft, PaperRowTop, PaperTableWidth, 3 * h, true);
    FinishHeadingRow(3 * h);
    StepFailed("An error occurred trying to setup the Tournament " + word + ".");
}

void PaperReport::SetupReportPackageHeadings() {
    PaperDocument& doc = Document();
    PlaceReportTable(ctx_.pool.Report.PageUsage[kReportPackage], 0, 0);
    const double h = H();
    // Two heading lines high. Left alignment is then set for the package's name rows.
    doc.FitTextBox("Report Name", PaperTableLeft, PaperRowTop, PaperTableWidth, 2 * h, true);
    FinishHeadingRow(2 * h);
    doc.SetTextAlign(AlignLeftMiddle);
    StepFailed("An error occurred trying to setup the report package headings.");
}

// Each name gets a row 1.5 lines high across the table, in the row colours. The next bottom is one
// line lower, so BreakPageWhenFull starts a new page when no line fits under the name.
void PaperReport::PrintPackageHeading(const QString& name) {
    PaperDocument& doc = Document();
    SetRowColors();
    const double h = H();
    doc.FitTextBox(name.trimmed(), PaperTableLeft, PaperRowTop, PaperTableWidth, 1.5 * h, true);
    PaperRowTop = RoundLong(PaperRowTop + 1.5 * h);
    PaperLineHeight = h;
    PaperNextRowBottom = RoundLong(PaperRowTop + h);
    if (StepFailed("An error occurred trying to package the report heading.")) return;
    BreakPageWhenFull();
}

void PaperReport::SetupPlayerSummaryHeadings() {
    PaperDocument& doc = Document();
    const int count = static_cast<int>(SummaryPlayerIds.size());
    const int first = std::max(1, SummaryPageFirst);
    // Shows players from SummaryPageFirst (at least 1): all remaining ones up to the count when
    // breaks are "N", else PageBreakEvery at a time. Example: 30 players, first 11 and every 10
    // give players 11 to 20.
    SummaryPageLast = PageBreakOn == "N" ? count : std::min(first + PageBreakEvery - 1, count);
    // When first is past the count, last becomes first − 1, so no player is shown and the column
    // divisor below stays 1.
    SummaryPageLast = std::max(SummaryPageLast, first - 1);
    PlaceReportTable(100, 0, 0);
    qsizetype longest = 0;
    for (int i = first; i <= SummaryPageLast; ++i)
        longest = std::max(longest, RightTrimmed(SummaryPlayerIds.at(i - 1)).size());
    // One column per shown player plus a first blank column: players 11 to 20 give 11 columns of a
    // table's width / 11.
    SummaryColumnWidth = PaperTableWidth / (SummaryPageLast - first + 2);
    const double h = H();
    PaperCharWidth = doc.TextWidth("X");
    // As above: an export run's pages are never printed.
    if (PaperCharWidth > SummaryColumnWidth && !tooManyPlayersShown_ && run_.OutputChoice != 2) {
        tooManyPlayersShown_ = true;
        ctx_.iface.ShowMessage(
            "There are too many players to fit on one page and the report will not print correctly." + CRLF + CRLF +
            "Please go to the Report Options for this report and add a page break for the number of players that will "
            "fit on one page or reduce the font size of the Body Data information.");
    }
    SummaryColumnLeft = PaperTableLeft;
    // Each id is written downwards, one upper-case character per line, so the row is as high as
    // the longest shown id plus one line: a 6-character id gives 7 lines.
    const double height = static_cast<double>(longest + 1) * h;
    PaperLineHeight = height;
    // The first column is an empty box over the row's full height.
    doc.TextBox(QString(), PaperTableLeft, PaperRowTop, SummaryColumnWidth, height, false, false, true);
    for (int i = first; i <= SummaryPageLast; ++i) {
        QString downwards;
        for (const QChar c : RightTrimmed(SummaryPlayerIds.at(i - 1))) downwards += c.toUpper() + LF;
        doc.FitTextBox(downwards, PaperTableLeft + SummaryColumnWidth * (i - first + 1), PaperRowTop,
                       SummaryColumnWidth, height, true);
    }
    PaperRowTop = RoundLong(PaperRowTop + height);
    doc.SetFillStyle(FillSolid);
    ApplyFont(ctx_.pool.Report.ReportStyle.DataRows);
    StepFailed("An error occurred trying to setup the player summary headings.");
}

// F4 takes 20 column positions and report 9. ST takes 25 positions and the report number of its
// standings type (C, P or A). Any other code or type leaves reportNumber 0, and no heading is
// drawn or failure reported.
void PaperReport::SetupStandingsHeadings() {
    int positions = 0;
    int reportNumber = 0;
    if (run_.ReportCode == "F4") {
        positions = 20;
        reportNumber = 9;
    } else if (run_.ReportCode == "ST") {
        positions = 25;
        if (run_.StandingsType == "C")
            reportNumber = 2;
        else if (run_.StandingsType == "P")
            reportNumber = 3;
        else if (run_.StandingsType == "A")
            reportNumber = 4;
    }
    if (reportNumber == 0) return;
    FamilyHeadings(reportNumber, positions, "An error occurred trying to setup the standings headings.", true);
}

// The region column is two X's wide in the data font when region names are included, else 0.
// required is single-sided: region plus seven round columns; dual-sided: a region column each
// side, rounds 1–5 twice and column 6 once. Example dual with region 200 and widths 1500, 1000 ×4,
// 1200: 200 + 2·5500 + 1200 + 200 = 12600.
void PaperReport::SetupPickSheetHeadings() {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    const SetupRecord& setup = ctx_.pool.Setup;
    ApplyFont(report.ReportStyle.DataRows);
    Bracket.RegionColumnWidth = report.IncludeRegionNames.IsY() ? doc.TextWidth("XX") : 0;
    const bool standard = report.CustomBracket.Is("N");
    // A standard bracket computes column widths here, before the table is placed. Row heights come
    // after the heading row, as they depend on PaperRowTop below it.
    if (standard) BracketMetricsByOrientation("W");
    const bool dual = !SingleSidedBracket(report.PaperBracketStyle);
    const auto& w = Bracket.RoundColumnWidths;
    double required = Bracket.RegionColumnWidth;
    if (!dual) {
        for (int i = 0; i < 7; ++i) required += w[static_cast<std::size_t>(i)];
    } else {
        for (int i = 0; i < 5; ++i) required += 2.0 * w[static_cast<std::size_t>(i)];
        required += w[5] + Bracket.RegionColumnWidth;
    }
    PlaceReportTable(100, -1, required);
    const double h = H();
    double x = PaperTableLeft;
    // A round's name is never cut: a narrow column (two-sided on upright paper) takes it whole in
    // a size as small as it needs, below the usual smallest size if need be. A round the pool
    // does not play has no room at all: its empty cell stays as any other text box.
    auto cell = [&](const QString& text, double width) {
        doc.FitTextBox(text, x, PaperRowTop, width, 0, true,
                       width > 0 ? kSmallestRoundHeadingSize : kPaperSmallestFontSize);
        x += width;
    };
    auto round = [&](int r) { return RightTrimmed(setup.RoundNames[static_cast<std::size_t>(r - 1)].Text()); };
    cell("  ", Bracket.RegionColumnWidth);
    // Rounds 1 to 6 run left to right. Single-sided adds round 7; dual-sided mirrors rounds 5 down
    // to 1 and adds a second region column on the right.
    for (int r = 1; r <= 6; ++r) cell(round(r), w[static_cast<std::size_t>(r - 1)]);
    if (!dual) {
        cell(round(7), w[6]);
    } else {
        for (int r = 5; r >= 1; --r) cell(round(r), w[static_cast<std::size_t>(r - 1)]);
        cell("  ", Bracket.RegionColumnWidth);
    }
    doc.SetFillStyle(FillNone);
    doc.SetTextAlign(AlignLeftMiddle);
    // The heading row is one data line plus 15 high.
    PaperLineHeight = h + 15;
    PaperRowTop = RoundLong(PaperRowTop + PaperLineHeight);
    if (standard) BracketMetricsByOrientation("H");
    if (StepFailed("An error occurred trying to setup the pick sheet headings.")) return;
    VerifyBracketFits();
}

// Any kind other than "W" sets the heights. Example: GameHeight 200 gives a region 8·200 + 8·25 +
// 50 = 1850 high, with games taking 8·200 + 7·25 = 1775.
void PaperReport::BracketMetricsByOrientation(const QString& kind) {
    if (kind == "W") {
        BracketColumnWidths();
        return;
    }
    Bracket.RegionSpacing = 50;
    Bracket.GameSpacing = 25;
    BracketRowHeight();
    Bracket.RegionHeight = 8.0 * Bracket.GameHeight + 8.0 * Bracket.GameSpacing + Bracket.RegionSpacing;
    Bracket.RegionGamesHeight = 8.0 * Bracket.GameHeight + 7.0 * Bracket.GameSpacing;
}

void PaperReport::BracketRowHeight() {
    // The room from PaperRowTop to the usable bottom is shared among the game rows. Single-sided:
    // 32 rows, 31 game gaps, 3 region gaps and 50 spare. Dual-sided: 16 rows, 15 gaps and 1 region
    // gap. Example dual, room 9000: (9000 − 375 − 50 − 50) / 16 = 532.8, rounded to 533. The
    // spacings must be set before this call.
    const double room = UsablePageHeight() - static_cast<double>(PaperRowTop);
    if (SingleSidedBracket(ctx_.pool.Report.PaperBracketStyle)) {
        Bracket.GameHeight = RoundLong((room - 31.0 * Bracket.GameSpacing - 3.0 * Bracket.RegionSpacing - 50) / 32);
    } else {
        Bracket.GameHeight = RoundLong((room - 15.0 * Bracket.GameSpacing - Bracket.RegionSpacing - 50) / 16);
    }
}

void PaperReport::BracketColumnWidths() {
    PaperDocument& doc = Document();
    const bool dual = !SingleSidedBracket(ctx_.pool.Report.PaperBracketStyle);
    // With PoolFirstBoardRound 0, every width is left as it was; columns before the first played
    // round are never set.
    const int first = PoolFirstBoardRound(ctx_.pool.Setup.PoolSize);
    if (first == 0) return;
    const double right = doc.PageWidth() - doc.MarginRight();
    // Room from PaperBodyLeft to the right margin, less one region column per side and 50 units.
    const double available = right - PaperBodyLeft - Bracket.RegionColumnWidth * (dual ? 2 : 1) - 50;
    double c = 0;
    for (const QString& team : FirstRoundTeams) c = std::max(c, doc.TextWidth(RightTrimmed(team)));
    // c is the widest first-round team name, or 1500 when that is under 1000.
    if (c < 1000) c = 1500;
    auto& w = Bracket.RoundColumnWidths;
    auto set = [&](int column, double value) { w[static_cast<std::size_t>(column - 1)] = RoundLong(value); };
    if (dual) {
        if (first == 6) {
            set(6, available);  // a two-team pool has only its final in the middle
        } else {
            // k counts the columns after the first round: rounds first+1 to 5 on both sides plus
            // the final. Example first 1: k = 9; available 11000 and c 1500 give share 8000 / 9 ≈
            // 889, less than c. Round 1 then takes 1500 and rounds 2–6 take 889. With c below the
            // share, all columns get available / (k + 2).
            const int k = 2 * (5 - first) + 1;
            const double share = (available - 2 * c) / k;
            if (c < share) {
                for (int col = first; col <= 6; ++col) set(col, available / (k + 2));
            } else {
                set(first, c);
                for (int col = first + 1; col <= 6; ++col) set(col, share);
            }
        }
        set(7, 0);
    } else {
        // Example first 2: k = 5. Available 10000 and c 1500 give share 1700, more than c, so
        // columns 2 to 7 all get 10000 / 6 ≈ 1667.
        const int k = 7 - first;
        const double share = (available - c) / k;
        if (c < share) {
            for (int col = first; col <= 7; ++col) set(col, available / (k + 1));
        } else {
            set(first, c);
            for (int col = first + 1; col <= 7; ++col) set(col, share);
        }
    }
}

void PaperReport::VerifyBracketFits() {
    PaperDocument& doc = Document();
    ReportFontStyle& data = ctx_.pool.Report.ReportStyle.DataRows;
    ApplyFont(data);
    double h = H();
    // The line height and size at the data font are kept for the bracket's texts, and may be
    // lowered below.
    DataLineHeight = h;
    BracketTextSize = doc.FontSize();
    // A bad value noted earlier is reported here once, in place of the fit check.
    if (badValue_) {
        badValue_ = false;
        BracketFitChecked = -1;
        ReportBadValue("An error occurred trying to verify the bracket will fit on one page.");
        return;
    }
    if (!FitQuestionsAllowed()) return;
    const double gameHeight = Bracket.GameHeight;
    double room = 0;
    // The height one data line may take at each pool size: 16 teams get one game row, 32 and 64
    // half a row, smaller pools more. Any other size is reported once as a bad value.
    switch (ctx_.pool.Setup.PoolSize) {
        case 2:
            room = 8 * gameHeight;
            break;
        case 4:
            room = 4 * gameHeight;
            break;
        case 8:
            room = 2 * gameHeight;
            break;
        case 16:
            room = gameHeight;
            break;
        case 32:
        case 64:
            room = gameHeight / 2;
            break;
        default:
            if (BracketFitChecked == -1) return;
            // No pool has this size: nothing can be fitted to it.
            BracketFitChecked = -1;
            ReportBadValue("An error occurred trying to verify the bracket will fit on one page.");
            return;
    }
    auto ask = [&] {
        if (bracketFitAnswer_ == 0)
            bracketFitAnswer_ = ctx_.iface.Ask(
                "It appears that your current data font size is too large to allow the entire bracket to print on "
                "one page." +
                    CRLF + CRLF + "Would you like " + ctx_.iface.ProgramName() +
                    " to automatically adjust the data font size in order to fit the bracket on one page?",
                BoxButtons::YesNo, BoxIcon::Question, "Adjust Data Font Size?");
        return bracketFitAnswer_ == MsgYes;
    };
    // The first check may shrink the pool's data font a point at a time, asking once.
    // bracketFitAnswer_ keeps the answer for later calls. A No leaves the size as it is and ends
    // the check.
    if (BracketFitChecked != -1) {
        bool asked = false;
        bool shrunk = false;
        while (h > room) {
            // Below the smallest size the data font stays as it is.
            if (data.Size - 1 < kSmallestFontSize) break;
            if (!asked) {
                asked = true;
                if (!ask()) {
                    BracketFitChecked = -1;
                    return;
                }
            }
            data.Size = static_cast<int16_t>(data.Size - 1);
            doc.SetFontSize(data.Size);
            h = H();
            DataLineHeight = h;
            BracketTextSize = data.Size;
            shrunk = true;
        }
        // The size was changed in the pool's own data style, so the pool is marked changed to keep
        // it.
        if (shrunk) ctx_.pool.PoolChanged = true;
        BracketFitChecked = -1;
    }
    // Rows lower than a line of the smallest size would have their texts run over the lines
    // between them: on such a page the bracket's texts are drawn smaller still, to fit their rows
    // (the pool keeps the smallest size). A line's box keeps room above its capitals, so a line a
    // tenth higher than its row still keeps its letters inside.
    const double fits = room * 1.1;
    // Only the page's text size drops here, by half points down to 0.5 at least, until a line is
    // within a tenth of the room. Example: room 100 needs h ≤ 110. ask() reuses a stored answer
    // without asking again.
    if (h <= fits || !ask()) return;
    double size = doc.FontSize();
    while (h > fits && size > 0.5) {
        size -= 0.5;
        doc.SetFontSize(size);
        h = H();
    }
    DataLineHeight = h;
    BracketTextSize = size;
    // The warning is shown only when the page size ends below the smallest data font size, and
    // only while tooSmallShown_ is unset.
    if (size >= kSmallestFontSize || tooSmallShown_) return;
    tooSmallShown_ = true;
    ctx_.iface.ShowMessage(
        "It appears that the Pick Sheet is too tall to print its team names at a readable size based on your page "
        "settings: they are printed at " +
        QString::number(size) + (size == 1 ? " point" : " points") + ", smaller than the smallest data font size of " +
        QString::number(kSmallestFontSize) + " points." + LF + LF +
        "Here are some suggestions to make the Pick Sheet readable:" + LF + LF +
        "1)  Try reducing your top and bottom page margins.  Select File...Page Setup to modify your margin "
        "settings." +
        LF + LF +
        "2) If you are printing in Landscape mode, try changing the mode to Portrait.  Select File...Page "
        "Orientation to modify the page orientation." +
        LF + LF +
        (SingleSidedBracket(ctx_.pool.Report.PaperBracketStyle)
             ? "3) Try the Dual Sided bracket style, or a larger paper.  Select Reports...Report Options... General "
               "tab to modify the bracket style."
             : "3) Try a larger paper.  Select File...Page Setup to choose it.") +
        LF + LF + "Your report will try to be displayed anyway.");
}

}  // namespace kv
