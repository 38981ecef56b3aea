/*
 * Draws the fixed parts of each paper page and moves the row cursor down it. WritePaperHeader
 * chooses a layout by report code. Tabular codes get a centred title, tournament name and optional
 * as-of line. Bracket codes get a left block of instructions and rules, cut short before the
 * player information, title, tournament name and comments box placed to its right; they then go on
 * to the pick-sheet headings. AdvancePaperRow moves PaperRowTop on by a row, and BreakPageWhenFull
 * writes the footer, starts a page and writes the header again once the next row's bottom passes
 * the usable height. PaperRowTop, PaperLineHeight and PaperNextRowBottom carry the position
 * between these calls.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/TournamentStatus.h"
#include "output/PaperReport.h"

// The frame of every paper page: header, footer, page breaks, row colours and alignment, and the
// check that a bracket page's title fits beside the player information.

namespace kv {

namespace {

// Codes whose header is the centred title block. Together with IsBracket this chooses the header
// layout; a code in neither list draws no header and gets no table headings.
bool IsTabular(const QString& code) {
    static const QStringList kCodes = {"PL", "ST", "F4", "TS", "SU", "TH", "RP", "PX", "BF", "RU", "PZ", "NW"};
    return kCodes.contains(code);
}

// Bracket-page codes: their header ends by setting up the pick-sheet headings instead of a
// table's.
bool IsBracket(const QString& code) {
    return code == "PS" || code == "TR" || code == "PP" || code == "TE";
}

// The comments of a bracket page in at most three lines: up to the first line feed, up to the
// second, and the rest.
std::array<QString, 3> CommentLines(const QString& text) {
    // Only line feeds split the text. A CR before each of the first two is dropped, and the third
    // line keeps everything after the second line feed, further line feeds included. Example:
    // "a\r\nb\r\nc\nd" gives "a", "b" and "c\nd". Text with no line feed is trimmed into the first
    // line alone.
    std::array<QString, 3> lines;
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    if (first < 0) {
        lines[0] = text.trimmed();
        return lines;
    }
    auto withoutCr = [](QString s) {
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
        return s;
    };
    lines[0] = withoutCr(text.left(first));
    const qsizetype second = text.indexOf(QLatin1Char('\n'), first + 1);
    if (second < 0) {
        lines[1] = text.mid(first + 1);
    } else {
        lines[1] = withoutCr(text.mid(first + 1, second - first - 1));
        lines[2] = text.mid(second + 1);
    }
    return lines;
}

// The number a colour text stands for: its leading digits (with a sign), else 0.
qint32 ColourNumber(const QString& text) {
    // Example: " -16777216xyz" reads as -16777216. "abc", "", a lone "-" or digits beyond the
    // 64-bit range make toLongLong fail, giving 0. Only the low 32 bits are kept, so "4294967295"
    // becomes -1.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == '-' || t[end] == '+')) ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    bool ok = false;
    const qint64 v = t.left(end).toLongLong(&ok);
    return ok ? static_cast<qint32>(v & 0xFFFFFFFF) : 0;
}

// What stands to the right of a bracket page's left block, as boxes open to the right: a line of
// the block ends this far before any box beside it.
class HeaderObstacles {
public:
    // Space kept between a line's end and the box it stops at.
    static constexpr double kGap = 100;
    // Each box reaches from left to the page's right, over the span from top to bottom.
    void Add(double left, double top, double bottom) { boxes_.push_back({left, top, bottom}); }
    // The right end of a line from top to bottom: before the first box it meets, else `right`.
    double Limit(double top, double bottom, double right) const {
        double limit = right;
        // A box counts only when it overlaps the line by more than one unit vertically, so boxes
        // whose edges just touch the line do not shorten it. Of all boxes that count, the leftmost
        // sets the limit: a box at 5000 gives a limit of 4900.
        for (const Box& b : boxes_)
            if (b.top < bottom - 1 && top < b.bottom - 1) limit = std::min(limit, b.left - kGap);
        return limit;
    }

private:
    struct Box {
        double left, top, bottom;
    };
    std::vector<Box> boxes_;
};

}  // namespace

// The x at which the trimmed text starts so that it is centred between left and the right margin.
// Example: left 1000, right 11000 and text width 2000 give 1000 + 5000 − 1000 = 5000. A text wider
// than the room starts left of `left`.
double PaperReport::CenterOffset(const QString& text, qint32 left) {
    PaperDocument& doc = Document();
    const double right = doc.PageWidth() - doc.MarginRight();
    return left + (right - left) / 2 - doc.TextWidth(text.trimmed()) / 2;
}

// The pen is widened and coloured for the rule, then set back to width 1 and colour 0 so that
// later drawing keeps its usual pen.
void PaperReport::DrawRule(double y) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    doc.SetPenWidth(15 * report.LineSize);
    doc.SetPenColor(Color(report.LineColor, 15));
    doc.DrawLine(PaperTitleLeft, y, doc.LineRight(), y);
    doc.SetPenWidth(1);
    doc.SetPenColor(0);
}

void PaperReport::WritePaperHeader(const QString& code) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    const ReportStyleFields& styles = report.ReportStyle;
    const SetupRecord& setup = ctx_.pool.Setup;
    const auto& areas = report.PaperLayout.Areas;
    const QString title = run_.ReportTitle.trimmed();
    const QString tourney = RightTrimmed(setup.TourneyName.Text());

    // Row colouring restarts with each page: SetRowColors takes the first colour pair while OddRow
    // is -1.
    OddRow = -1;
    // The title and body areas are offsets from the margins. PaperRowTop starts as a bare offset,
    // and the header's bottom is added to it once the header is drawn.
    PaperTitleTop = RoundLong(areas[0] + static_cast<double>(doc.MarginTop()));
    PaperTitleLeft = RoundLong(areas[1] + static_cast<double>(doc.MarginLeft()));
    PaperRowTop = areas[2];
    PaperBodyLeft = RoundLong(areas[3] + static_cast<double>(doc.MarginLeft()));

    if (IsTabular(code)) {
        ApplyStyle(styles.Title, report.ReportColors[6], 7);
        doc.CurrentX = CenterOffset(title, PaperTitleLeft);
        doc.CurrentY = PaperTitleTop;
        doc.PrintText(title);
        // The title's line height is added first. Then one empty Arial 10 line is added as a gap
        // before the tournament name.
        doc.CurrentY += H();
        doc.SetFontName("Arial");
        doc.SetFontSize(10);
        doc.CurrentY += H();
        ApplyStyle(styles.SubTitle, styles.SubTitle.Color, 11);
        doc.CurrentX = CenterOffset(tourney, PaperTitleLeft);
        doc.PrintText(tourney);
        doc.CurrentY += H();
        ApplyStyle(styles.AsOfTitle, styles.AsOfTitle.Color, 12);
        QString asOf;
        // Only ST and BF print the date and status line, and only F4 the scenario line. For the
        // other tabular codes the third line stays empty and is not printed.
        if (code == "ST" || code == "BF") {
            asOf = RightTrimmed("As of " + today().toString("MM/dd/yyyy") + TournamentStatusText(ctx_.pool));
        } else if (code == "F4") {
            asOf = RightTrimmed("If " + RightTrimmed(ScenarioWinner) + " beats " + RightTrimmed(ScenarioLoser));
        }
        if (!asOf.isEmpty()) {
            doc.CurrentX = CenterOffset(asOf, PaperTitleLeft);
            doc.PrintText(asOf);
        }
        doc.SetFontName("Arial");
        doc.SetFontSize(12);
        PaperLineHeight = H();
        PaperRowTop = RoundLong(PaperRowTop + doc.CurrentY + PaperLineHeight);
    } else if (IsBracket(code)) {
        const BracketPageHeader& page = bracketHeader;
        const double right = doc.PageWidth() - doc.MarginRight();

        // The parts on the right are placed first (player information, title, tournament name,
        // comments box): the lines of the left block end before whatever stands beside them.
        HeaderObstacles obstacles;
        // The player captions end at anchor, infoLeft units left of the right margin. The single-
        // or dual-sided position is chosen by the bracket style.
        const int infoLeft = SingleSidedBracket(report.PaperBracketStyle)
                                 ? report.PaperLayout.SingleSidedPlayerInfoPosition
                                 : report.PaperLayout.DualSidedPlayerInfoPosition;
        const double anchor = right - infoLeft;
        ApplyStyle(styles.PlayerInfoHeading, styles.PlayerInfoHeading.Color, 20);
        const double hh = H();
        std::array<QString, 6> captions;
        std::array<double, 6> captionLeft{};
        double leftmost = std::numeric_limits<double>::max();
        // Caption lines are hh apart, starting at the title top. Each caption ends a space's width
        // before the anchor. leftmost keeps the smallest left edge over all six captions for the
        // title test. An empty caption blocks nothing.
        for (std::size_t i = 0; i < 6; ++i) {
            captions[i] = page.HeaderCaptions[i].trimmed();
            captionLeft[i] = anchor - doc.TextWidth(captions[i] + " ");
            leftmost = std::min(leftmost, captionLeft[i]);
            const double top = PaperTitleTop + static_cast<double>(i) * hh;
            if (!captions[i].isEmpty()) obstacles.Add(captionLeft[i], top, top + doc.TextHeight(captions[i]));
        }
        // Top of the sixth caption line. The comments box starts two comment lines below it, and
        // the left block's bottom is at least this line.
        const double lastLine = PaperTitleTop + 5 * hh;

        // The tournament name, centred, ends before the player information beside it: shrunk into
        // the room there, but not below a readable size; else it goes below the player
        // information, on a line of its own.
        ApplyStyle(styles.SubTitle, styles.SubTitle.Color, 11);
        const double subtitleHeight = H();
        // The tournament name stands two of its own lines below the title top, beside the third
        // caption line.
        const double subtitleTop = PaperTitleTop + 2 * subtitleHeight;
        const double centre = PaperTitleLeft + (right - PaperTitleLeft) / 2;
        const double subtitleLimit = obstacles.Limit(subtitleTop, subtitleTop + subtitleHeight, right);
        const double subtitleWidth = doc.TextWidth(tourney.trimmed());
        // The name is centred, so its room is twice the distance from the centre to the first
        // caption in its way. Example: centre 6000 and limit 9000 give 6000. A limit left of the
        // centre gives no room.
        const double subtitleRoom = std::max(0.0, 2 * (subtitleLimit - centre));
        const bool subtitleFits = subtitleWidth <= subtitleRoom;
        // FitsAtReadableSize tries the readable size only when the current size is larger, so a
        // name that already fits in a smaller size has been caught by subtitleFits.
        const bool subtitleBeside = subtitleFits || FitsAtReadableSize(tourney.trimmed(), subtitleRoom);

        // The title, centred, ends before the player information too, shrunk to fit when the
        // organiser agrees; one that would have to be smaller than a readable size goes below the
        // player information instead, in its own size.
        ApplyStyle(styles.Title, report.ReportColors[6], 7);
        // The title is tested at the readable size, or at its own size when that is smaller. If
        // even then it would end within 100 units of the leftmost caption, over any of the six
        // lines, it goes below the header. The cursor is then recentred at the real size for
        // VerifyTitleFits.
        doc.CurrentY = PaperTitleTop;
        const double titleSize = doc.FontSize();
        doc.SetFontSize(std::min<double>(titleSize, kSmallestReadableSize));
        doc.CurrentX = CenterOffset(title, PaperTitleLeft);
        const bool titleBeside = doc.CurrentX + doc.TextWidth(title) <= leftmost - 100;
        doc.SetFontSize(titleSize);
        doc.CurrentX = CenterOffset(title, PaperTitleLeft);
        if (titleBeside) VerifyTitleFits(leftmost);
        // Read after VerifyTitleFits, which may have shrunk the font and recentred the cursor. The
        // title is printed at this x only after the left block is drawn.
        const double titleLeft = doc.CurrentX;
        if (!title.isEmpty() && titleBeside)
            obstacles.Add(titleLeft, PaperTitleTop, PaperTitleTop + doc.TextHeight(title));
        // A name shrunk into its room blocks exactly that room, centred on the page's centre. A
        // name that fits as it is blocks only its own width.
        if (!tourney.trimmed().isEmpty() && subtitleBeside)
            obstacles.Add(subtitleFits ? CenterOffset(tourney, PaperTitleLeft) : centre - subtitleRoom / 2, subtitleTop,
                          subtitleTop + subtitleHeight);

        // When shown, the comments box is reserved from two to five comment lines below lastLine
        // over the right half, so lines of the left block beside it stop short of it.
        const bool comments = page.CommentsShown == -1;
        const double commentsLeft = PaperTitleLeft + (right - PaperTitleLeft) / 2;
        double hc = 0;
        if (comments) {
            ApplyStyle(styles.Comments, styles.Comments.Color, 19);
            hc = H();
            obstacles.Add(commentsLeft, lastLine + 2 * hc, lastLine + 5 * hc);
        }

        // A line of the left block at the cursor, ending before what stands beside it.
        auto leftLine = [&](const QString& text) {
            // The text is cut to end before the first obstacle that its own height overlaps at the
            // cursor. With no obstacle it may run to the right margin.
            const double limit = obstacles.Limit(doc.CurrentY, doc.CurrentY + doc.TextHeight(text), right);
            doc.PrintTextWithin(text, limit - doc.CurrentX);
        };
        // Instructions.
        ApplyStyle(styles.Instructions, styles.Instructions.Color, 16);
        double h = H();
        doc.CurrentX = PaperTitleLeft;
        doc.CurrentY = PaperTitleTop;
        if (!RightTrimmed(page.InstructionLines[0]).isEmpty()) leftLine(RightTrimmed(page.InstructionLines[0]));
        doc.CurrentX = PaperTitleLeft;
        // The cursor moves by a line whether or not the first instruction was printed, so an empty
        // instruction still keeps its place.
        doc.CurrentY += h;
        if (!RightTrimmed(page.InstructionLines[1]).isEmpty()) leftLine(RightTrimmed(page.InstructionLines[1]));
        // Tie breaks and scoring, their lines set off by the width of the longer label.
        ApplyStyle(styles.TieBreakerRules, styles.TieBreakerRules.Color, 17);
        h = H();
        // Both blocks' texts start at the width of the longer label plus two spaces, measured in
        // the tie-break style, so the scoring lines line up with the tie-break lines.
        const double labelWidth = doc.TextWidth("Tie Breaks:  ");
        // Each block starts two lines below the cursor. Its label is printed only with a non-empty
        // first line. The second and third lines take their height even when empty, so each block
        // advances the cursor four lines of its own style.
        auto labelledLines = [&](const QString& label, const std::array<QString, 3>& lines) {
            doc.CurrentX = PaperTitleLeft;
            doc.CurrentY += 2 * h;
            if (!RightTrimmed(lines[0]).isEmpty()) {
                leftLine(label);
                doc.CurrentX = PaperTitleLeft + labelWidth;
                leftLine(RightTrimmed(lines[0]));
            }
            for (int i = 1; i < 3; ++i) {
                doc.CurrentX = PaperTitleLeft + labelWidth;
                doc.CurrentY += h;
                if (!RightTrimmed(lines[static_cast<std::size_t>(i)]).isEmpty())
                    leftLine(RightTrimmed(lines[static_cast<std::size_t>(i)]));
            }
        };
        labelledLines("Tie Breaks:", page.TieBreakLines);
        ApplyStyle(styles.ScoringRules, styles.ScoringRules.Color, 18);
        h = H();
        labelledLines("Scoring:", page.ScoringLines);
        // The left block's bottom, which a tournament name printed beside it may push lower.
        double bottom = doc.CurrentY;

        // Player information: captions end at the anchor, values start there and end at the margin.
        ApplyStyle(styles.PlayerInfoHeading, styles.PlayerInfoHeading.Color, 20);
        doc.CurrentY = PaperTitleTop;
        // Each value starts at the anchor, vertically centred on its caption's line, and is no
        // wider than its own width or the room to the margin. The caption and value styles
        // alternate, so the caption style is reapplied before each move by hh, keeping the lines
        // spaced as the obstacle boxes above.
        for (std::size_t i = 0; i < 6; ++i) {
            doc.CurrentX = captionLeft[i];
            const double lineY = doc.CurrentY;
            const double ch = doc.TextHeight(captions[i]);
            doc.PrintText(captions[i]);
            ApplyStyle(styles.PlayerInfoData, styles.PlayerInfoData.Color, 21);
            const QString value = page.HeaderValues[i].trimmed();
            const double vh = doc.TextHeight(value);
            doc.FitTextBox(value, anchor, lineY + (ch - vh) / 2, std::min(doc.TextWidth(value), right - anchor), 0,
                           false);
            if (i < 5) {
                doc.CurrentY = lineY;
                ApplyStyle(styles.PlayerInfoHeading, styles.PlayerInfoHeading.Color, 20);
                doc.CurrentY += hh;
            }
        }

        // Title and tournament name, centred, where they have room beside the player information.
        ApplyStyle(styles.Title, report.ReportColors[6], 7);
        if (titleBeside) {
            doc.CurrentX = titleLeft;
            doc.CurrentY = PaperTitleTop;
            doc.PrintText(title);
        }
        ApplyStyle(styles.SubTitle, styles.SubTitle.Color, 11);
        PaperLineHeight = 2 * subtitleHeight;
        doc.CurrentY = subtitleTop;
        if (subtitleFits) {
            doc.CurrentX = CenterOffset(tourney, PaperTitleLeft);
            doc.PrintText(tourney);
        } else if (subtitleBeside) {
            // A shrunk name is fitted into its centred room with centre alignment. Left-middle
            // alignment is then restored, as the rest of the page expects.
            doc.SetTextAlign(AlignCenterMiddle);
            doc.FitTextBox(tourney.trimmed(), centre - subtitleRoom / 2, subtitleTop, subtitleRoom, 0, false);
            doc.SetTextAlign(AlignLeftMiddle);
        }
        // Only a name printed beside the player information can lower the bottom.
        if (subtitleBeside) bottom = std::max(bottom, doc.CurrentY);

        // The comments box below the player information.
        doc.CurrentY = lastLine;
        if (comments) {
            const std::array<QString, 3> lines = CommentLines(setup.ReportComments.Text());
            ApplyStyle(styles.Comments, styles.Comments.Color, 19);
            doc.SetFillStyle(FillNone);
            // The box runs from the middle of the area to the right margin and is three comment
            // lines high, the same box that was added as an obstacle.
            doc.DrawRectangle(commentsLeft, lastLine + 2 * hc, right, lastLine + 5 * hc);
            for (int i = 0; i < 3; ++i) {
                doc.CurrentX = commentsLeft;
                doc.CurrentY = lastLine + (2 + i) * hc;
                doc.PrintTextWithin(lines[static_cast<std::size_t>(i)].trimmed(), right - commentsLeft);
            }
        }
        doc.SetFontName("Arial");
        doc.SetFontSize(12);
        bottom = std::max(bottom, doc.CurrentY);
        PaperLineHeight = H();
        // One Arial 12 line is added as a gap below everything drawn so far.
        bottom += PaperLineHeight;
        // A title or tournament name without room beside the player information: each on a line of
        // its own below everything else, centred across the page.
        auto lineBelow = [&](const QString& text) {
            // The text is centred across the area from the title's left to the right margin. It is
            // shrunk, but not below the readable size, when wider than the area. bottom moves down
            // by the text's height, so a title and a name placed below stack one under the other.
            const double width = right - PaperTitleLeft;
            const double shown = std::min(doc.TextWidth(text), width);
            doc.SetTextAlign(AlignCenterMiddle);
            doc.FitTextBox(text, PaperTitleLeft + (width - shown) / 2, bottom, shown, 0, false, kSmallestReadableSize);
            doc.SetTextAlign(AlignLeftMiddle);
            bottom += doc.TextHeight(text);
        };
        if (!titleBeside && !title.isEmpty()) {
            ApplyStyle(styles.Title, report.ReportColors[6], 7);
            lineBelow(title);
        }
        if (!subtitleBeside && !tourney.trimmed().isEmpty()) {
            ApplyStyle(styles.SubTitle, styles.SubTitle.Color, 11);
            lineBelow(tourney.trimmed());
        }
        doc.SetFontName("Arial");
        doc.SetFontSize(12);
        // The rule goes under the whole header. PaperRowTop becomes its area offset plus that
        // bottom.
        if (report.LineOn.IsY()) DrawRule(bottom);
        PaperRowTop = RoundLong(bottom + PaperRowTop);
        // Bracket pages end here; their pick-sheet headings lay out the round columns.
        if (StepFailed("An error occurred writing the paper header.")) return;
        SetupPickSheetHeadings();
        return;
    }
    // For tabular codes a failed header skips the table headings.
    if (StepFailed("An error occurred writing the paper header.")) return;

    // ST and F4 share one setup, which picks its report number from the code and the standings
    // type.
    if (code == "ST" || code == "F4")
        SetupStandingsHeadings();
    else if (code == "PL")
        SetupPlayerListingHeadings();
    else if (code == "SU")
        SetupChampionSummaryHeadings();
    else if (code == "TH")
        SetupTournamentHistoryHeadings();
    else if (code == "TS")
        SetupTournamentSummaryHeadings();
    else if (code == "PX")
        SetupPlayerSummaryHeadings();
    else if (code == "BF")
        SetupPlayerScenarioHeadings();
    else if (code == "RU" || code == "PZ" || code == "NW")
        SetupTournamentTextHeadings();
    else if (code == "RP")
        SetupReportPackageHeadings();
}

// Measures at the smaller of the current and readable sizes, then puts the size back, so the
// caller's font is left unchanged.
bool PaperReport::FitsAtReadableSize(const QString& text, double room) {
    PaperDocument& doc = Document();
    const double size = doc.FontSize();
    doc.SetFontSize(std::min<double>(size, kSmallestReadableSize));
    const bool fits = doc.TextWidth(text) <= room;
    doc.SetFontSize(size);
    return fits;
}

// Runs once. Every way out after the first test sets TitleFitChecked to -1, so later pages keep
// the size the first page settled on. While fit questions are not allowed, nothing is checked or
// marked.
void PaperReport::VerifyTitleFits(double limit) {
    if (TitleFitChecked == -1 || !FitQuestionsAllowed()) return;
    PaperDocument& doc = Document();
    ReportFontStyle& style = ctx_.pool.Report.ReportStyle.Title;
    const QString title = run_.ReportTitle.trimmed();
    bool asked = false;
    bool shrunk = false;
    // Each pass shrinks the pool's title style by a point and recentres, until the title ends 100
    // units before the limit or a further step would go below the readable size. The user is asked
    // at most once, and titleFitAnswer_ keeps the answer, so a stored answer is reused without
    // asking again.
    while (doc.CurrentX + doc.TextWidth(title) > limit - 100) {
        // Below a readable size the title stays as it is.
        if (style.Size - 1 < kSmallestReadableSize) break;
        if (!asked) {
            asked = true;
            if (titleFitAnswer_ == 0)
                titleFitAnswer_ = ctx_.iface.Ask(
                    "It appears that your current title font size is too large to fit in the heading area." + CRLF +
                        CRLF + "Would you like " + ctx_.iface.ProgramName() +
                        " to automatically adjust the title font size in order to fit correctly?",
                    BoxButtons::YesNo, BoxIcon::Question, "Adjust Title Font Size?");
            if (titleFitAnswer_ == MsgNo) {
                TitleFitChecked = -1;
                return;
            }
        }
        style.Size = static_cast<int16_t>(style.Size - 1);
        doc.SetFontSize(style.Size);
        doc.CurrentX = CenterOffset(title, PaperTitleLeft);
        shrunk = true;
    }
    // The size was changed in the pool's own title style, so the pool is marked changed to keep
    // it.
    if (shrunk) ctx_.pool.PoolChanged = true;
    TitleFitChecked = -1;
}

// The footer starts at PaperNextRowBottom, with a rule there when lines are on. Its text comes
// from footerText, empty when none is set, and is cut at the line's right end.
void PaperReport::WritePaperFooter(const QString&) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    doc.CurrentX = PaperTitleLeft;
    doc.CurrentY = PaperNextRowBottom;
    if (report.LineOn.IsY()) DrawRule(doc.CurrentY);
    ApplyStyle(report.ReportStyle.Footer, report.ReportStyle.Footer.Color, 14);
    const QString text = footerText ? footerText() : QString();
    if (!text.isEmpty()) doc.PrintTextWithin(text, doc.LineRight() - doc.CurrentX);
    StepFailed("An error occurred writing the paper footer.");
}

void PaperReport::NewReportPage() {
    Document().NewPage();
    // A failed new page sets ReportStatus to "Y", which BreakPageWhenFull checks before writing
    // the next header.
    if (Document().ErrorNumber() != 0) run_.ReportStatus = "Y";
}

// The lowest y a row may reach: page height less bottom margin and footer height. Example: 15840 −
// 720 − 400 = 14720.
qint32 PaperReport::UsablePageHeight() {
    const PaperDocument& doc = Document();
    return RoundLong(doc.PageHeight() - doc.MarginBottom() - PaperFooterHeight);
}

// PaperRowHeight is the height of the row just written. The next row's bottom is its top plus one
// line of the current font, and BreakPageWhenFull tests that bottom against the usable height.
void PaperReport::AdvancePaperRow() {
    PaperDocument& doc = Document();
    PaperRowTop = RoundLong(PaperRowTop + PaperRowHeight);
    PaperLineHeight = H();
    PaperNextRowBottom = RoundLong(PaperRowTop + PaperLineHeight);
    doc.SetTextAlign(AlignLeftMiddle);
    if (StepFailed("An error occurred trying to adjust the bottom paper margins.")) return;
    BreakPageWhenFull();
}

void PaperReport::BreakPageWhenFull() {
    // A row still fits when its bottom is no lower than the usable height: with 14720 usable, a
    // bottom of 14720 fits and 14721 breaks the page.
    if (UsablePageHeight() >= PaperNextRowBottom) return;
    WritePaperFooter(run_.ReportCode);
    // A status of "Y" after the footer or the new page stops the break, so no header is written
    // after a failed step.
    if (run_.ReportStatus == "Y") return;
    NewReportPage();
    if (run_.ReportStatus == "Y") return;
    WritePaperHeader(run_.ReportCode);
}

void PaperReport::SetRowColors() {
    const auto& colors = ctx_.pool.Report.ReportColors;
    PaperDocument& doc = Document();
    // OddRow -1 takes the first text and fill pair; any other value takes the second.
    if (OddRow == -1) {
        doc.SetTextColor(Color(colors[2], 3));
        doc.SetFillColor(Color(colors[3], 4));
    } else {
        doc.SetTextColor(Color(colors[4], 5));
        doc.SetFillColor(Color(colors[5], 6));
    }
}

void PaperReport::SetTextAlignment(const QString& alignment) {
    const QString a = alignment.trimmed();
    // Any other text, an empty one included, leaves the alignment as it was.
    if (a == "Left")
        Document().SetTextAlign(AlignLeftMiddle);
    else if (a == "Right")
        Document().SetTextAlign(AlignRightMiddle);
    else if (a == "Center")
        Document().SetTextAlign(AlignCenterMiddle);
}

void PaperReport::SetStrikeFont(const QString& prefix, const QString& color) {
    // Strike-through is on only for an exact "<strike>" after trimming. An unreadable colour gives
    // colour 0 through ColourNumber.
    Document().SetFontStrikethru(prefix.trimmed() == "<strike>");
    Document().SetTextColor(ColourNumber(color));
}

}  // namespace kv
