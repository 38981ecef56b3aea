/*
 * Draws a tournament bracket on a paper document, either single-sided (all four regions stacked,
 * ending in a champion column) or dual-sided (two mirrored halves meeting at a central final).
 * LoadBracketMetrics turns the pool's paper layout into row heights, spacings and column widths
 * stored on the PaperReport, and BracketDrawing reads them when PrintBracket builds it. Draw walks
 * the columns left to right: it shades the column backgrounds, then draws region names,
 * first-round teams, later-round pick or result cells and the final. Each step moves a shared x
 * position past the previous column. Each step shows its own exception and sets the shared status
 * to "Y", but only a failed shading stops the rest.
 */
#include "bracketreports/PrintedBracket.h"

#include <QRegularExpression>
#include <exception>
#include <functional>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/ReportColors.h"

namespace kv {
namespace {

// A bracket caption's parts: a leading seed ("(3) "), the team's name, and the bracketed parts
// after it (its record, its score, a pick's points). Only the name may be shortened to fit.
struct CaptionParts {
    QString seed, name, tail;
};

// Takes the seed from the front and every trailing bracketed group from the end. For example, "(3)
// Duke (25-6) (72)" gives seed "(3) ", name "Duke" and tail " (25-6) (72)".
CaptionParts SplitCaption(const QString& text) {
    static const QRegularExpression seed(QStringLiteral("^\\(\\d+\\) *"));
    static const QRegularExpression tail(QStringLiteral("( *\\([^()]*\\))+ *$"));
    CaptionParts parts;
    QString rest = text;
    if (const QRegularExpressionMatch m = seed.match(rest); m.hasMatch()) {
        parts.seed = m.captured();
        rest = rest.mid(m.capturedLength());
    }
    // A bracketed group at position 0 is kept as the name, so a caption made only of bracketed
    // text, such as "(bye)", is not moved entirely into the tail.
    if (const QRegularExpressionMatch m = tail.match(rest); m.hasMatch() && m.capturedStart() > 0) {
        parts.tail = m.captured();
        rest.truncate(m.capturedStart());
    }
    parts.name = rest;
    return parts;
}

// Holds one page's drawing state. x_ is the left edge of the column being drawn, and each round
// method advances it, so the methods must run in Draw's order.
class BracketDrawing {
public:
    BracketDrawing(PaperReport& paper, const Pool& pool, const ColorTables& colors, const BracketPage& page,
                   const BracketRunInfo& info, Interface& iface, QString& status)
        : paper_(paper),
          doc_(paper.Document()),
          pool_(pool),
          colors_(colors),
          page_(page),
          info_(info),
          iface_(iface),
          status_(status),
          m_(paper.Bracket) {
        single_ = SingleSidedBracket(pool.Report.PaperBracketStyle);
        size_ = pool.Setup.PoolSize;
        h_ = m_.GameHeight;
        s_ = m_.GameSpacing;
        r_ = m_.RegionSpacing;
        R_ = m_.RegionHeight;
        G_ = m_.RegionGamesHeight;
        wr_ = m_.RegionColumnWidth;
        // T_ is the top of the bracket rows and th_ is one text line's height. Texts placed at y -
        // th_ sit just above their line.
        T_ = paper.PaperRowTop;
        th_ = paper.DataLineHeight;
        x_ = paper.PaperBodyLeft;
        // finalTotal_ is set when any tie breaker equals 1 and picks run through round 6. It
        // decides whether the final-game tie-break lines are printed.
        for (int16_t t : pool.Setup.TieBreakers) finalTotal_ = finalTotal_ || t == 1;
        finalTotal_ = finalTotal_ && LastPickRound(pool.Setup) == 6;
    }

    void Draw() {
        Step(QStringLiteral("An error occurred trying to setup the report grid color."), [&] { GridColor(); });
        // Only a failed grid shading ends the page. Later failed steps set the status but the next
        // steps still draw.
        if (status_ == QLatin1String("Y")) return;
        // Regions(true) must run before Round6 because it sets championTop_ and tieBreakTop_ for
        // the dual-sided final.
        Regions(true);
        Round1(true, 0);
        RoundFamily(2, true, 0);
        // Cell numbers run by round. In the dual layout the left side gets 1–16 in round 2, 33–40
        // in round 3, 49–52 in round 4 and 57–58 in round 5.
        RoundFamily(3, true, 32);
        RoundFamily(4, true, 48);
        Round5(true, 56);
        Round6();
        if (single_) {
            Champion();
        } else {
            // The right side mirrors the left with the other half of each round's cells (59–60,
            // 53–56, 41–48, 17–32), so x_ moves on by the widths in reverse order.
            Round5(false, 58);
            RoundFamily(4, false, 52);
            RoundFamily(3, false, 40);
            RoundFamily(2, false, 16);
            Round1(false, 32);
            Regions(false);
        }
        doc_.SetFontStrikethru(false);
    }

private:
    // k is 1-based. W(7) is the champion column, which LoadBracketMetrics sets to 0 for dual-sided
    // brackets.
    double W(int k) const { return m_.RoundColumnWidths[static_cast<std::size_t>(k - 1)]; }

    // Turns an exception from the body into a message and the "Y" status, so one broken part does
    // not abort the page.
    void Step(const QString& sentence, const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            iface_.ShowMessage(sentence + ErrorTail(5, QString::fromLocal8Bit(e.what())));
            status_ = QStringLiteral("Y");
        }
        if (failAfter && failAfter(sentence)) {
            iface_.ShowMessage(sentence + ErrorTail(5, QStringLiteral("Failed")));
            status_ = QStringLiteral("Y");
        }
    }

    qint32 ReportColor(ReportColorEntry entry, CustomColorEntry custom) const {
        return ReportColorValue(colors_, pool_.Report, pool_.Report.ReportColors[entry], custom);
    }

    void DataFont() {
        const ReportFontStyle& style = pool_.Report.ReportStyle.DataRows;
        doc_.SetFontName(RightTrimmed(style.Font.Text()));
        // The paper report's bracket text size overrides the style size. A style size outside
        // 1–500 leaves the current size in place.
        if (paper_.BracketTextSize > 0)
            doc_.SetFontSize(paper_.BracketTextSize);
        else if (style.Size >= 1 && style.Size <= 500)
            doc_.SetFontSize(style.Size);
        doc_.SetFontBold(style.Bold.IsY());
        doc_.SetFontItalic(style.Italic.IsY());
        doc_.SetFontStrikethru(false);
        doc_.SetTextColor(ReportColor(kColorOddFore, kCustomOddFore));
    }

    void Text(const QString& text, double x, double y) {
        doc_.CurrentX = x;
        doc_.CurrentY = y;
        if (!text.isEmpty()) doc_.PrintText(text);
    }

    // A text that stays in its column: from x, at most `width` wide (shrunk, then cut).
    void TextWithin(const QString& text, double x, double y, double width) {
        doc_.CurrentX = x;
        doc_.CurrentY = y;
        if (!text.isEmpty()) doc_.PrintTextWithin(text, width);
    }

    // A team's caption in its column: shrunk, then its name shortened; its seed, record, score
    // and points stay whole.
    void CaptionWithin(const QString& text, double x, double y, double width) {
        doc_.CurrentX = x;
        doc_.CurrentY = y;
        if (text.isEmpty()) return;
        const CaptionParts parts = SplitCaption(text);
        doc_.PrintTextWithin(parts.seed, parts.name, parts.tail, width);
    }

    // A pick or result cell of a column `width` wide: its colour, struck through only when its
    // prefix says so.
    void Cell(int game, double x, double y, double width) {
        // Game numbers outside 1..kGameCount print nothing.
        if (game < 1 || game > kGameCount) return;
        const BracketCell& c = page_.Cells[static_cast<std::size_t>(game)];
        // SetStrikeFont may change the strike and colour, so strikethrough is reset after printing
        // to keep it off the next text.
        paper_.SetStrikeFont(c.Prefix, c.Color);
        CaptionWithin(c.Text.trimmed() + RightTrimmed(c.Points), x, y, width);
        doc_.SetFontStrikethru(false);
    }

    void GridColor() {
        doc_.SetFillStyle(FillSolid);
        doc_.SetPenStyle(PenNone);
        const bool regions = pool_.Report.IncludeRegionNames.IsY();
        // Columns are numbered 1 (left region names) through 13 (right region names). The
        // single-sided layout stops at 8, the champion column, and without region names shading
        // starts at column 2.
        const int last = single_ ? 8 : (regions ? 13 : 12);
        // Single-sided columns cover 32 game rows with 31 spacings and three region gaps.
        // Dual-sided columns cover 16 rows, 15 spacings and one gap.
        const double height = single_ ? 32 * h_ + 31 * s_ + 3 * r_ : 16 * h_ + 15 * s_ + r_;
        // Columns 2–7 are rounds 1–6. In the dual layout columns 8–12 repeat rounds 5 down to 1.
        const auto width = [&](int column) {
            if (column == 1 || column == 13) return wr_;
            if (column <= 7) return W(column - 1);
            if (single_) return W(7);
            return W(13 - column);  // 8..12: rounds 5..1
        };
        double x = paper_.PaperBodyLeft;
        for (int column = regions ? 1 : 2; column <= last; ++column) {
            bool odd = column % 2 == 1;
            // For pool sizes 32, 8 and 2 the region-name columns take the even colour whatever
            // their position.
            if ((column == 1 || column == 13) && (size_ == 32 || size_ == 8 || size_ == 2)) odd = false;
            doc_.SetFillColor(odd ? ReportColor(kColorOddBack, kCustomOddBack)
                                  : ReportColor(kColorEvenBack, kCustomEvenBack));
            // Each rectangle reaches one unit into the next column, so adjacent fills meet without
            // a gap.
            doc_.DrawRectangle(x, T_, x + width(column) + 1, T_ + height);
            x += width(column);
        }
        doc_.SetFillStyle(FillNone);
        doc_.SetPenStyle(PenSolid);
    }

    void Regions(bool left) {
        const QString word = RegionWord(pool_.Setup.TemplateID).toLower();
        Step(QStringLiteral("An error occurred trying to print the ") + word + QStringLiteral("s."), [&] {
            // On the right side the names column follows round 1, so x_ moves past it first.
            if (!left) x_ += W(1);
            // Set even when region names are off, because the next row's position depends on the
            // bracket's height, not on the names.
            paper_.PaperNextRowBottom =
                static_cast<qint32>(single_ ? T_ + 3 * R_ + G_ + r_ + 50 : T_ + R_ + G_ + r_ + 50);
            if (!single_) {
                championTop_ = T_ + R_ + G_ / 2 + h_;
                tieBreakTop_ = championTop_ + 2 * h_;
            }
            if (!pool_.Report.IncludeRegionNames.IsY()) return;
            DataFont();
            std::vector<std::pair<double, int>> boxes;  // top, region
            // A 2-team pool draws one taller box per side for regions 1 and 3. A single-sided page
            // stacks both boxes on the left.
            if (size_ == 2) {
                boxes.push_back({T_, left ? 1 : 3});
                if (single_ && left) boxes.push_back({T_ + 2 * R_, 3});
            } else {
                const int count = single_ ? 4 : 2;
                for (int k = 0; k < count; ++k) boxes.push_back({T_ + k * R_, (left ? 1 : 3) + k});
            }
            for (const auto& [top, region] : boxes) {
                // Size-2 boxes span a whole region plus its games height; others cover just one
                // region's games.
                const double bottom = size_ == 2 ? top + R_ + G_ : top + G_;
                doc_.DrawRectangle(x_, top, x_ + wr_, bottom);
                const QString name =
                    RightTrimmed(pool_.Setup.RegionNames[static_cast<std::size_t>(region - 1)].Text()).toUpper();
                const double lh = doc_.TextHeight(QStringLiteral("X"));
                // Letters are stacked one per line and centred as a block. A 4-letter name starts
                // two line heights above the box's middle.
                double y = (top + bottom) / 2 - name.size() * lh / 2;
                for (const QChar ch : name) {
                    Text(QString(ch), x_ + (wr_ - doc_.TextWidth(QString(ch))) / 2, y);
                    y += lh;
                }
            }
        });
    }

    void Round1(bool left, int base) {
        Step(QStringLiteral("An error occurred trying to print the round 1 report."), [&] {
            // Round 1 sits just inside the left names column or just past the right side's round 2
            // column.
            x_ = left ? paper_.PaperBodyLeft + wr_ : x_ + W(2);
            // First-round team boxes are drawn only for 64-team pools. Smaller pools start their
            // names in a later round.
            if (size_ != 64) return;
            DataFont();
            double y = T_;
            const int pairs = single_ ? 64 : 32;
            // Each box holds two teams, one in each half of the box.
            for (int g = 1; g < pairs; g += 2) {
                doc_.DrawRectangle(x_, y, x_ + W(1), y + h_);
                doc_.DrawLine(x_, y + h_ / 2, x_ + W(1), y + h_ / 2);
                const auto team = [&](int slot) {
                    return slot >= 1 && slot <= 64 ? page_.FirstRoundTeams[static_cast<std::size_t>(slot - 1)].trimmed()
                                                   : QString();
                };
                CaptionWithin(team(base + g), x_, y + h_ / 4 - th_ / 2, W(1));
                CaptionWithin(team(base + g + 1), x_, y + 3 * h_ / 4 - th_ / 2, W(1));
                y += h_ + s_;
                // A region gap follows every 8 boxes, which is after teams 16, 32 and 48 on a
                // single-sided page and after team 16 on each dual side.
                if ((single_ && (g == 15 || g == 31 || g == 47)) || (!single_ && g == 15)) y += r_;
            }
        });
    }

    // Rounds 2 to 4: pairs of cells joined on the column's outer side.
    void RoundFamily(int round, bool left, int base) {
        Step(QStringLiteral("An error occurred trying to print the round ") + QString::number(round) +
                 QStringLiteral(" report."),
             [&] {
                 x_ += left ? W(round - 1) : W(round + 1);
                 // fold is how many round-1 rows each cell of this round spans. For round 3 (fold
                 // 2) the first line falls at T_ + (2h + s)/2, midway between the first two
                 // round-2 lines.
                 const int fold = 1 << (round - 2);  // 1, 2, 4
                 const double span = fold * (h_ + s_);
                 const double step = 2 * span;
                 double y = T_ + (fold * h_ + (fold - 1) * s_) / 2.0;
                 if (round == 2) y = T_ + h_ / 2;
                 // Rounds that the pool size never reaches draw nothing, though x_ has already
                 // moved past their column.
                 const int minSize = round == 2 ? 32 : (round == 3 ? 16 : 8);
                 if (size_ < minSize) return;
                 // Despite its name, pairs counts cells. The loop draws two per pass, one joined
                 // bracket.
                 const int pairs = (single_ ? 32 : 16) / fold;
                 const double w = W(round);
                 // Round 2's right-side stroke lies 5 twips inside the column's outer edge.
                 const double outer = (!left && round == 2) ? x_ + w - 5 : (left ? x_ : x_ + w);
                 const double inner = left ? x_ + w : x_;
                 const int regionPairs = pairs / (single_ ? 4 : 2);
                 for (int g = 1; g < pairs; g += 2) {
                     // Cell can leave the font struck through or recoloured, so the data font is
                     // restored before each connector is drawn.
                     DataFont();
                     doc_.DrawLine(inner, y, outer, y);
                     doc_.DrawLine(outer, y, outer, y + span);
                     doc_.DrawLine(outer, y + span, inner, y + span);
                     Cell(base + g, x_, y - th_, w);
                     Cell(base + g + 1, x_, y + span - th_, w);
                     y += step;
                     // regionPairs is one region's cells, so the gap comes between regions and
                     // never after the last.
                     if ((g + 1) % regionPairs == 0 && g + 1 < pairs) y += r_;
                 }
             });
    }

    void Round5(bool left, int base) {
        Step(QStringLiteral("An error occurred trying to print the round 5 report."), [&] {
            x_ += left ? W(4) : W(6);
            if (size_ < 4) return;
            const double w = W(5);
            // Round 5's first line sits at the middle of the first region's eight games, and its
            // partner lies one region height lower.
            const double y = T_ + (8 * h_ + 7 * s_) / 2;
            const double outer = left ? x_ : x_ + w;
            const double inner = left ? x_ + w : x_;
            DataFont();
            doc_.DrawLine(inner, y, outer, y);
            doc_.DrawLine(outer, y, outer, y + R_);
            doc_.DrawLine(outer, y + R_, inner, y + R_);
            Cell(base + 1, x_, y - th_, w);
            Cell(base + 2, x_, y + R_ - th_, w);
            // The single-sided layout has two more regions below, which form a second semifinal
            // pair two region heights down.
            if (single_) {
                doc_.DrawLine(x_, y + 2 * R_, x_ + w, y + 2 * R_);
                doc_.DrawLine(x_ + w, y + 2 * R_, x_ + w, y + 3 * R_);
                doc_.DrawLine(x_ + w, y + 3 * R_, x_, y + 3 * R_);
                Cell(base + 3, x_, y + 2 * R_ - th_, w);
                Cell(base + 4, x_, y + 3 * R_ - th_, w);
            }
        });
    }

    // The tie-breaker lines of the column at x, `width` wide. The note goes on two lines where
    // the column is too narrow for it on one.
    void TieBreakLines(double x, double y, double width, bool split) {
        doc_.SetFontStrikethru(false);
        doc_.SetTextColor(ReportColor(kColorOddFore, kCustomOddFore));
        // The tie-break value is padded or cut to exactly 5 characters so the label has a fixed
        // length.
        TextWithin(QStringLiteral("Tie Breaker: ") + page_.Header.TieBreakText.leftJustified(5, QLatin1Char(' '), true),
                   x, split ? y + 4 * th_ : y, width);
        doc_.SetFontItalic(true);
        const QString note = QStringLiteral("(Total points in final game)");
        // In the split form the label and note sit lower, leaving room for the champion cell above
        // them.
        if (split) {
            TextWithin(QStringLiteral("(Total points"), x, y + 6 * th_, width);
            TextWithin(QStringLiteral("in final game)"), x, y + 7 * th_, width);
        } else if (doc_.TextWidth(note) > width) {
            TextWithin(QStringLiteral("(Total points"), x, y + th_, width);
            TextWithin(QStringLiteral("in final game)"), x, y + 2 * th_, width);
        } else {
            TextWithin(note, x, y + th_, width);
        }
        doc_.SetFontItalic(false);
    }

    void Round6() {
        Step(QStringLiteral("An error occurred trying to print the round 6 report."), [&] {
            x_ += W(5);
            // The final sits at the vertical middle of one side's 16 game rows.
            const double y = T_ + (16 * h_ + 15 * s_) / 2;
            const double w6 = W(6);
            DataFont();
            if (single_) {
                doc_.DrawLine(x_, y, x_ + w6, y);
                Cell(kSemifinal1, x_, y - th_, w6);
                doc_.DrawLine(x_ + w6, y, x_ + w6, y + 2 * R_);
                doc_.DrawLine(x_, y + 2 * R_, x_ + w6, y + 2 * R_);
                Cell(kSemifinal2, x_, y + 2 * R_ - th_, w6);
                return;
            }
            // The two semifinal lines are staggered by one "X" width, and the lower cell is
            // narrowed to match.
            const double wx = doc_.TextWidth(QStringLiteral("X"));
            doc_.DrawLine(x_, y - 2 * th_, x_ + w6 - wx, y - 2 * th_);
            doc_.DrawLine(x_ + wx, y + 2 * th_, x_ + w6, y + 2 * th_);
            Cell(kSemifinal1, x_, y - 3 * th_, w6);
            Cell(kSemifinal2, x_ + wx, y + th_, w6 - wx);
            doc_.SetFontStrikethru(false);
            doc_.SetTextColor(ReportColor(kColorOddFore, kCustomOddFore));
            doc_.DrawLine(x_, championTop_, x_ + w6, championTop_);
            doc_.SetTextAlign(AlignCenterMiddle);
            // The round name is printed centred on the champion line, and alignment goes back to
            // left-middle for later text.
            doc_.FitTextBox(RightTrimmed(pool_.Setup.RoundNames[6].Text()), x_, championTop_, w6, 0, false);
            doc_.SetTextAlign(AlignLeftMiddle);
            // The blank pick sheet (PS) leaves the champion slot empty. Other reports fill it from
            // the final game's cell.
            if (info_.ReportCode != QLatin1String("PS")) Cell(kFinalGame, x_, championTop_ - th_, w6);
            if (finalTotal_) TieBreakLines(x_, tieBreakTop_, w6, false);
        });
    }

    void Champion() {
        Step(QStringLiteral("An error occurred trying to print the Champion report."), [&] {
            x_ += W(6);
            // The champion line lies two region heights down, level with the boundary between the
            // upper and lower region pairs.
            const double y = T_ + 2 * R_;
            DataFont();
            doc_.DrawLine(x_, y, x_ + W(7), y);
            Cell(kFinalGame, x_, y - th_, W(7));
            if (finalTotal_) TieBreakLines(x_, y, W(7), true);
        });
    }

public:
    // Tests make a step fail after it drew (by its sentence).
    std::function<bool(const QString& sentence)> failAfter;

private:
    PaperReport& paper_;
    PaperDocument& doc_;
    const Pool& pool_;
    const ColorTables& colors_;
    const BracketPage& page_;
    const BracketRunInfo& info_;
    Interface& iface_;
    QString& status_;
    const BracketMetrics& m_;
    bool single_ = false;
    bool finalTotal_ = false;
    int size_ = 0;
    double h_ = 0, s_ = 0, r_ = 0, R_ = 0, G_ = 0, wr_ = 0, T_ = 0, th_ = 0, x_ = 0;
    double championTop_ = 0, tieBreakTop_ = 0;
};

}  // namespace

// Fills paper.Bracket, which BracketDrawing reads in its constructor, so this must run before
// PrintBracket.
void LoadBracketMetrics(PaperReport& paper, const Pool& pool) {
    const PaperLayoutFields& layout = pool.Report.PaperLayout;
    BracketMetrics& m = paper.Bracket;
    const bool single = SingleSidedBracket(pool.Report.PaperBracketStyle);
    for (std::size_t i = 0; i < 6; ++i)
        m.RoundColumnWidths[i] = single ? layout.SingleSidedWidths[i] : layout.DualSidedWidths[i];
    // Only the single-sided layout has a seventh (champion) column.
    m.RoundColumnWidths[6] = single ? layout.SingleSidedWidths[6] : 0;
    const auto& spacing = single ? layout.SingleSidedSpacing : layout.DualSidedSpacing;
    m.GameHeight = spacing[0];
    m.GameSpacing = spacing[1];
    m.RegionSpacing = spacing[2];
    // One region plus the gap to the next. With h=300, s=60 and r=120, RegionHeight is 3000 and
    // RegionGamesHeight is 2820.
    m.RegionHeight = 8.0 * m.GameHeight + 8.0 * m.GameSpacing + m.RegionSpacing;
    m.RegionGamesHeight = 8.0 * m.GameHeight + 7.0 * m.GameSpacing;
}

void PrintBracket(PaperReport& paper, const Pool& pool, const ColorTables& colors, const BracketPage& page,
                  const BracketRunInfo& info, Interface& iface, QString& status,
                  const std::function<bool(const QString&)>& failAfter) {
    // Also catches exceptions raised outside a Step, such as during construction, and reports them
    // with the same "Y" status.
    try {
        BracketDrawing drawing(paper, pool, colors, page, info, iface, status);
        drawing.failAfter = failAfter;
        drawing.Draw();
    } catch (const std::exception& e) {
        iface.ShowMessage(QStringLiteral("An error occurred moving the tourney data2 paper.") +
                          ErrorTail(5, QString::fromLocal8Bit(e.what())));
        status = QStringLiteral("Y");
    }
}

}  // namespace kv
