/*
 * Writes the table rows of an HTML bracket grid through the writeLine callback, one string per
 * line; with no callback set the lines are dropped. The three row writers walk the four region
 * blocks row by row. LeftCells emits a row's game cells from the outermost round inward, and
 * RightCells mirrors them from the centre outward, so on a two-sided grid two regions share each
 * row. RowWritten drops the rows a pool size does not draw. Guard wraps each writer, and
 * RegionColumn sets the shared failed flag on an error, so the writer finishes its rows but
 * answers false.
 */
#include "bracketreports/BracketGrid.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "reports/HtmlText.h"

namespace kv {
namespace {

const QString kTdEnd = QStringLiteral("</td>");

}  // namespace

BracketHtml::BracketHtml(const Pool& pool, const BracketPage& page, const BracketRunInfo& info, Interface& iface)
    : pool_(pool), page_(page), info_(info), iface_(iface) {}

void BracketHtml::Line(const QString& text) const {
    if (writeLine) writeLine(text);
}

bool BracketHtml::OneSided() const {
    return SingleSidedBracket(pool_.Report.WebBracketStyle);
}

bool BracketHtml::Guard(const QString& sentence, const std::function<void()>& body) {
    // Reset before each writer so that a region-name failure from an earlier writer cannot fail
    // this one; RegionColumn may set it again while body runs.
    failed_ = false;
    try {
        body();
        return !failed_;
    } catch (const std::exception& e) {
        iface_.ShowMessage(sentence + ErrorTail(5, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

QString BracketHtml::CellBody(int game) const {
    const BracketCell& c = page_.Cells[static_cast<std::size_t>(game)];
    // The parts are trimmed so the markup joins without stray blanks; the points are only
    // right-trimmed because they begin with their own separating blank, as in " (4, 8)".
    return c.Prefix.trimmed() + c.Text.trimmed() + c.Suffix.trimmed() + RightTrimmed(c.Points);
}

// The opening cells of a 16-, 8- or 4-team grid stand one to a row. Each of them makes its row as
// high as the rows of a 64-team region block together (16 lines of its pair column), so that a
// region name or a centre cell spanning the rows never stretches some rows and not others.
QString BracketHtml::OpeningRowHeight(int game) const {
    const int size = pool_.Setup.PoolSize;
    // Only cells of the round just before the pool's first board round get a height. The height
    // doubles each time the pool halves (4.6em, 9.2em, 18.4em); any other size gets no style.
    if (BoardRoundOfGame(game) != PoolFirstBoardRound(size) - 1) return {};
    switch (size) {
        case 16:
            return QStringLiteral(" style=\"height:4.6em\"");
        case 8:
            return QStringLiteral(" style=\"height:9.2em\"");
        case 4:
            return QStringLiteral(" style=\"height:18.4em\"");
        default:
            return {};
    }
}

void BracketHtml::GameCell(int game, const QString& parity, const QString& span) const {
    // The class is the parity joined to the cell's row class: "odd" + "row" gives "oddrow", and
    // "even" + "correctpick" gives "evencorrectpick".
    const QString cls = parity + page_.Cells[static_cast<std::size_t>(game)].RowClass;
    if (span.isEmpty())
        Line(QStringLiteral("    <td class=\"") + cls + QStringLiteral("\" nowrap>") + CellBody(game) + kTdEnd);
    else
        Line(QStringLiteral("    <td class=\"") + cls + QStringLiteral("\" rowspan=\"") + span + QStringLiteral("\"") +
             OpeningRowHeight(game) + QStringLiteral(" nowrap>") + CellBody(game) + kTdEnd);
}

int BracketHtml::LongestRegionNameLength() const {
    int longest = 0;
    for (const auto& name : pool_.Setup.RegionNames) longest = std::max(longest, static_cast<int>(name.Trimmed().size()));
    return longest;
}

QString BracketHtml::CenterRegionName(const QString& name) const {
    const int longest = LongestRegionNameLength();
    const int n = static_cast<int>(name.trimmed().size());
    // Halves go to the even neighbour (the default rounding mode of rint).
    const int blanks = std::max(0, static_cast<int>(std::rint((longest - n) / 2.0)));
    // Padding to 15 lets the cut to longest reach full length whenever longest is at most 15.
    // Worked example: longest 7 and "East" give rint(1.5) = 2 blanks, then "  East" padded and cut
    // to 7 gives "  East ". Longest 8 and a 3-letter name give rint(2.5) = 2.
    const QString stored = name.leftJustified(15, QLatin1Char(' '));
    return (QString(blanks, QLatin1Char(' ')) + stored).left(longest);
}

void BracketHtml::WriteRegionNameDown(const QString& name) {
    const int longest = LongestRegionNameLength();
    const QString centred = RightTrimmed(CenterRegionName(name)).toUpper();
    // Always writes longest lines, one character per line down the column. Positions past the
    // right-trimmed text write only "<br>", so every region column has the same height.
    for (int i = 0; i < longest; ++i)
        Line((i < centred.size() ? HtmlText(QString(centred[i])) : QString()) + QStringLiteral("<br>"));
}

void BracketHtml::RegionColumn(int region) {
    const int size = pool_.Setup.PoolSize;
    const QString cls = (size == 32 || size == 8 || size == 2) ? QStringLiteral("evenrow") : QStringLiteral("oddrow");
    // RowSpans[0] (set by SetBracketRowSpans) makes the column cover every drawn row of the block:
    // 8 rows for 32 or 64 teams, 4 for 16.
    Line(QStringLiteral("    <td class=\"") + cls + QStringLiteral("\" align=\"Center\" rowspan=\"") + page_.RowSpans[0] +
         QStringLiteral("\" nowrap>"));
    const QString sentence = QStringLiteral("An error occurred printing the ") +
                             RegionWord(pool_.Setup.TemplateID).toLower() + QStringLiteral(" name.");
    try {
        WriteRegionNameDown(pool_.Setup.RegionNames[At(region)].Text());
    } catch (const std::exception& e) {
        // The column is closed and the rows go on; the page counts as failed.
        iface_.ShowMessage(sentence + ErrorTail(5, QString::fromLocal8Bit(e.what())));
        failed_ = true;
    }
    Line(QStringLiteral("    </td>"));
}

bool BracketHtml::RowWritten(int region, int row) const {
    const int size = pool_.Setup.PoolSize;
    // Rows drawn per size: 64 and 32 draw all eight, 16 draws rows 1, 3, 5 and 7, 8 draws rows 1
    // and 5, 4 and 2 draw only row 1. A 2-team pool draws nothing in regions 2 and 4.
    if (size == 2 && (region == 2 || region == 4)) return false;
    if (row % 2 == 0) return size > 16;
    if (row == 3 || row == 7) return size > 8;
    if (row == 5) return size > 4;
    return true;
}

// The two opening teams of row r of region k in the 64-team pair column.
void BracketHtml::PairCell(int k, int r) {
    // Region k's slots start at 16(k-1)+1 and row r holds its r-th pair; region 2, row 3 gives
    // slots 21 and 22.
    const int first = 16 * (k - 1) + 2 * r - 1;
    Line(QStringLiteral("    <td class=\"evenrow\" nowrap>") + page_.FirstRoundTeamCells[At(first)].trimmed() +
         page_.TeamPairSeparator + page_.FirstRoundTeamCells[At(first + 1)].trimmed() + kTdEnd);
}

void BracketHtml::LeftCells(int k, int r) {
    const int size = pool_.Setup.PoolSize;
    if (r == 1 && pool_.Report.IncludeRegionNames.Is("Y")) RegionColumn(k);
    if (size == 64) PairCell(k, r);
    // Game numbers by round: 1..32 (8 per region, one per row), 33..48 (4 per region, odd rows),
    // 49..56 (rows 1 and 5) and 57..60 (row 1). Region 2, row 5 gives games 13, 39 and 52.
    if (size > 16) GameCell(8 * (k - 1) + r, QStringLiteral("odd"), QString());
    if (size > 8 && r % 2 == 1) GameCell(32 + 4 * (k - 1) + (r + 1) / 2, QStringLiteral("even"), page_.RowSpans[1]);
    if (size > 4 && (r == 1 || r == 5)) GameCell(48 + 2 * (k - 1) + (r + 3) / 4, QStringLiteral("odd"), page_.RowSpans[2]);
    if (size > 2 && r == 1) GameCell(56 + k, QStringLiteral("even"), page_.RowSpans[3]);
}

void BracketHtml::RightCells(int k, int r) {
    const int size = pool_.Setup.PoolSize;
    if (size > 2 && r == 1) GameCell(56 + k, QStringLiteral("even"), page_.RowSpans[3]);
    if (size > 4 && (r == 1 || r == 5)) GameCell(48 + 2 * (k - 1) + (r + 3) / 4, QStringLiteral("odd"), page_.RowSpans[2]);
    if (size > 8 && r % 2 == 1) GameCell(32 + 4 * (k - 1) + (r + 1) / 2, QStringLiteral("even"), page_.RowSpans[1]);
    if (size > 16) GameCell(8 * (k - 1) + r, QStringLiteral("odd"), QString());
    if (size == 64) PairCell(k, r);
    if (r == 1 && pool_.Report.IncludeRegionNames.Is("Y")) RegionColumn(k);
}

// Rows fromRow..8 of region `left`, each with the mirrored row of region `right` (0: none).
void BracketHtml::BlockRows(int left, int right, int fromRow) {
    for (int r = fromRow; r <= 8; ++r) {
        // Undrawn rows get no <tr> at all, which matches the row spans because they count only
        // drawn rows.
        if (!RowWritten(left, r)) continue;
        Line(QStringLiteral("  <tr>"));
        LeftCells(left, r);
        if (right) RightCells(right, r);
        Line(QStringLiteral("  </tr>"));
    }
}

void BracketHtml::WriteChampionCell(const QString& word) {
    const QString w = word.trimmed();
    const QString c63 = page_.Cells[kFinalGame].RowClass;
    bool finalTotal = false;
    for (int16_t t : pool_.Setup.TieBreakers) finalTotal = finalTotal || t == 1;
    // The tie breaker block appears only when some tie breaker is code 1 (the final's total, in
    // BuildTieBreakLines' wording) and LastPickRound gives 6.
    finalTotal = finalTotal && LastPickRound(pool_.Setup) == 6;
    // The entry page's TIEBREAKER field: after its caption when players guess the final's total,
    // else hidden inside the champion's span.
    const bool entry = info_.ReportCode == QLatin1String("TE");
    const QString champion = QStringLiteral("<span class=\"") + w + c63 + QStringLiteral("\">") + CellBody(kFinalGame) +
                             (entry && !finalTotal ? page_.EntryTieBreakerField : QString()) + QStringLiteral("</span>");
    const QString tieBreak = entry ? page_.EntryTieBreakerField : RightTrimmed(page_.Header.TieBreakText);
    if (!finalTotal) {
        if (!OneSided()) {
            Line(QStringLiteral("    <p>&nbsp;</p>"));
            Line(QStringLiteral("    <p>&nbsp;</p>"));
        }
        Line(QStringLiteral("    ") + champion);
    } else {
        Line(QStringLiteral("    <p>&nbsp;</p>"));
        Line(QStringLiteral("    <p>&nbsp;</p>"));
        Line(QStringLiteral("    <p>") + champion + QStringLiteral("</p>"));
        Line(QStringLiteral("    <p>&nbsp;</p>"));
        const bool two = pool_.Setup.PoolSize == 2;
        if (two) Line(QStringLiteral("    <center>"));
        Line(QStringLiteral("    <p><span class=\"") + w + QStringLiteral("row\">Tie Breaker: ") + tieBreak +
             QStringLiteral("</span></p>"));
        Line(QStringLiteral("    <p><span class=\"") + w + QStringLiteral("row\">(Total points<br>in final game)</span>"));
        if (two) Line(QStringLiteral("    </center>"));
    }
    // Closes the td the caller opened: the centre cell that already holds the semifinals on a
    // two-sided grid, or the champion cell on a one-sided one.
    Line(QStringLiteral("  </td>"));
}

bool BracketHtml::WriteBracketRows2A() {
    return Guard(QStringLiteral("An error occurred moving the tourney data2A HTML."), [&] {
        // Row 1 of region 1 carries the grid's centre. Two-sided, one tall cell holds both
        // semifinals and the champion between regions 1 and 3, left open for WriteChampionCell to
        // finish. One-sided, it holds the first semifinal and a champion cell spanning
        // RowSpans[5].
        const bool two = !OneSided();
        Line(QStringLiteral("  <tr>"));
        LeftCells(1, 1);
        if (two) {
            const auto span = [&](int g) {
                return QStringLiteral("<span class=\"odd") + page_.Cells[static_cast<std::size_t>(g)].RowClass +
                       QStringLiteral("\">") + CellBody(g) + QStringLiteral("</span>");
            };
            Line(QStringLiteral("    <td class=\"oddrow\" rowspan=\"") + page_.RowSpans[4] + QStringLiteral("\" nowrap><br>") +
                 span(kSemifinal1) + QStringLiteral("<br>") + span(kSemifinal2));
            WriteChampionCell(QStringLiteral("odd"));
            RightCells(3, 1);
        } else {
            GameCell(kSemifinal1, QStringLiteral("odd"), page_.RowSpans[4]);
            Line(QStringLiteral("    <td class=\"evenrow\" rowspan=\"") + page_.RowSpans[5] + QStringLiteral("\" nowrap>"));
            WriteChampionCell(QStringLiteral("even"));
        }
        Line(QStringLiteral("  </tr>"));
        BlockRows(1, two ? 3 : 0, 2);
    });
}

bool BracketHtml::WriteBracketRows2B() {
    return Guard(QStringLiteral("An error occurred moving the tourney data2B HTML."),
                 [&] { BlockRows(2, OneSided() ? 0 : 4, 1); });
}

bool BracketHtml::WriteBracketRows3S() {
    // Used one-sided only: region 3 starts with the second semifinal spanning from its first row,
    // then its remaining rows and all of region 4 follow.
    return Guard(QStringLiteral("An error occurred moving the tourney data3S."), [&] {
        Line(QStringLiteral("  <tr>"));
        LeftCells(3, 1);
        GameCell(kSemifinal2, QStringLiteral("odd"), page_.RowSpans[4]);
        Line(QStringLiteral("  </tr>"));
        BlockRows(3, 0, 2);
        BlockRows(4, 0, 1);
    });
}

}  // namespace kv
