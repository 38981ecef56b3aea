/*
 * Writes the common HTML framing of a report page: the head with its style sheet, the body tag, an
 * optional site menu bar and page selector, the title block or bracket page header, the column
 * headings, and the footer with its closing tags. Each line goes out through the writeLine
 * callback. The writeNavigation, writeEntryScripts, writeEntryFormHead and headingColumn callbacks
 * let the caller insert its own parts, and each is skipped when unset. WriteHtmlHeader must run
 * first, since it builds Rules, resets Row and opens the tables that WriteHtmlFooter closes after
 * the caller writes the page body. The TE entry page adds form markup, hidden inputs and, for the
 * hosted service, server-side script blocks.
 */
#include "reports/HtmlFrame.h"

#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "platform/SafeFile.h"
#include "reports/HtmlText.h"

namespace kv {

namespace {

// Product text used by the default footer, as a link when a site address is set.
const QString kProductText = QStringLiteral("Korvalt Pro 2002");
// A custom header or footer is a page's worth of markup; a larger file is not one.
constexpr qint64 kLargestCustomHtml = 4 * 1024 * 1024;

}  // namespace

// Gives the report's number (the index into PageUsage for the heading table's width) and how many
// heading positions to ask headingColumn for. A number of 0 means the code has no tabular
// headings.
std::pair<int, int> TabularHeadingLayout(const QString& code, const QString& standingsType) {
    if (code == QLatin1String("ST")) {
        // "C" gives 2 and "P" gives 3; "A" and any other type give 4.
        const int number = standingsType == QLatin1String("C") ? 2 : standingsType == QLatin1String("P") ? 3 : 4;
        return {number, 25};
    }
    if (code == QLatin1String("F4")) return {9, 20};
    if (code == QLatin1String("PL")) return {5, 7};
    if (code == QLatin1String("BF")) return {13, 13};
    if (code == QLatin1String("TS")) return {11, 7};
    if (code == QLatin1String("SU")) return {8, 2};
    if (code == QLatin1String("TH")) return {10, 6};
    if (code == QLatin1String("RU")) return {14, 0};
    if (code == QLatin1String("PZ")) return {15, 0};
    if (code == QLatin1String("NW")) return {16, 0};
    if (code == QLatin1String("RP")) return {99, 0};
    return {0, 0};
}

HtmlFrame::HtmlFrame(const Pool& pool, const ColorTables& tables, Interface& iface, QString productSiteAddress)
    : productSiteAddress(std::move(productSiteAddress)), pool_(pool), tables_(tables), iface_(iface) {}

void HtmlFrame::Line(const QString& text) const {
    // With no writeLine set, output is dropped.
    if (writeLine) writeLine(text);
}

void HtmlFrame::WriteHtmlHead(const HtmlPageRun& run) {
    const QString& code = run.ReportCode;
    // The hosted service's generic entry page starts with its server's common part.
    if (code == QLatin1String("TE") && entryHeader.Hosted)
        Line(QStringLiteral("<!--#include virtual=\"/cgi-bin/rarorovivor2002_common.asp\" -->"));
    Line(QStringLiteral("<html>"));
    Line(QStringLiteral("<head>"));
    // The entry page says which character set it is in, so that its form posts the players' text
    // in the one the entries are stored in, whatever the browser's or the server's default.
    if (code == QLatin1String("TE"))
        Line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
             QLatin1String(kEntryCharset) + QStringLiteral("\">"));
    // The title is trimmed and escaped, and the bracket header and title block repeat it.
    Line(QStringLiteral("<title>") + HtmlText(run.ReportTitle.trimmed()) + QStringLiteral("</title>"));
    Line(QString());
    Line(QStringLiteral("<style type=text/css>"));
    Line(QStringLiteral("<!--"));
    if (code == QLatin1String("TE")) {
        // Style "P" gives pick links the odd-row foreground colour in all four link states,
        // without underline. Any other style sizes the select lists and shows the no-pick option
        // in red.
        if (run.EntrySelectionStyle.trimmed() == QLatin1String("P")) {
            const QString color =
                ReportHtmlColor(tables_, pool_.Report, pool_.Report.ReportColors[kColorOddFore], kCustomOddFore)
                    .trimmed();
            for (const char* state : {"visited", "link", "hover", "active"})
                Line(QStringLiteral("A.pick:") + QLatin1String(state) + QStringLiteral(" {color: ") + color +
                     QStringLiteral("; text-decoration: none;}"));
            Line(QStringLiteral("A.pick {position:relative;}"));
        } else {
            Line(QStringLiteral("   SELECT {FONT-SIZE: xx-small}"));
            Line(QStringLiteral("   OPTION.NoPickMade {COLOR: red}"));
        }
    }
    // Each rule is right-trimmed; an empty rule still writes an empty line.
    const auto rule = [&](const QString& r) { Line(RightTrimmed(r)); };
    for (const QString* r : {&Rules.title, &Rules.subtitle, &Rules.asoftitle, &Rules.TH, &Rules.oddrow, &Rules.evenrow,
                             &Rules.footer, &Rules.links})
        rule(*r);
    // Bracket reports also get the instruction, tie-break, scoring, comment and player-header
    // rules, and TE adds the button rule. Only PP gets the correct, wrong and not-played pick cell
    // rules.
    if (IsBracketReportCode(code)) {
        for (const QString* r : {&Rules.instructions, &Rules.tiebreak, &Rules.scoring, &Rules.comments,
                                 &Rules.playerheading, &Rules.playerdata})
            rule(*r);
        if (code == QLatin1String("TE")) rule(Rules.btn);
    }
    if (code == QLatin1String("PP")) {
        for (const QString* r : {&Rules.oddcorrectpick, &Rules.oddwrongpick, &Rules.oddnotplayed,
                                 &Rules.evencorrectpick, &Rules.evenwrongpick, &Rules.evennotplayed})
            rule(*r);
    }
    Line(QStringLiteral("-->"));
    Line(QStringLiteral("</style>"));
    Line(QString());
    // Entry scripts are written only once pairings are set; the footer likewise leaves out the
    // submit form parts while pairings are pending.
    if (code == QLatin1String("TE") && !run.PairingsPending && writeEntryScripts) writeEntryScripts();
    Line(QStringLiteral("</head>"));
    // The custom header therefore lands between </head> and the body tag that WriteHtmlHeader
    // writes next.
    if (!pool_.Report.CustomHeaderFile.Trimmed().isEmpty()) IncludeCustomHtml(QStringLiteral("header"));
}

void HtmlFrame::IncludeCustomHtml(const QString& kind) {
    // Any kind other than "header" reads the footer file.
    const QString path = kind == QLatin1String("header") ? pool_.Report.CustomHeaderFile.Trimmed()
                                                         : pool_.Report.CustomFooterFile.Trimmed();
    // Only a regular file is read (a FIFO would hold the report up), and only up to a size markup has.
    const FileRead read = ReadRegularFile(path, kLargestCustomHtml);
    // A missing path and a path that is not a regular file both get the "could not be found"
    // message, and the file is skipped.
    if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::NotRegular) {
        iface_.ShowMessage(
            QStringLiteral("Your custom HTML ") + kind + QStringLiteral(" file could not be found.\n\n") + path +
            QStringLiteral("\n\nThe report will not include your custom HTML ") + kind + QStringLiteral("."));
        return;
    }
    // Any other failure skips the file; an over-size file is reported with the out-of-memory tail,
    // the rest with the read's own error tail.
    if (!read.Ok()) {
        const bool tooLarge = read.status == FileRead::Status::TooLarge;
        iface_.ShowMessage(QStringLiteral("An error occurred trying to include your custom HTML ") + kind +
                           QStringLiteral(" file and will not be included in the report.") +
                           (tooLarge ? FileErrorTail(FileFailure::OutOfMemory) : FileErrorTail(read)));
        return;
    }
    // The organiser's own markup, in the character set the file was written in: copied as it
    // stands, line by line, without trailing blanks.
    QStringList lines = FromTextFile(read.bytes).split(QLatin1Char('\n'));
    // A file ending in a line feed would leave an empty last piece, which would become an extra
    // blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines) {
        // CRLF files leave a carriage return on each piece, removed here before right-trimming.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        Line(RightTrimmed(l));
    }
}

QString HtmlFrame::BodyTag() const {
    const ReportRecord& report = pool_.Report;
    QString tag = QStringLiteral("<body");
    const int bg = report.ReportStyle.BodyBackgroundColor;
    // The default colour writes no bgcolor, leaving the browser's own background.
    if (bg != kColorDefault)
        tag += QStringLiteral(" bgcolor=\"") + ReportHtmlColor(tables_, report, bg, kCustomBodyBackground) +
               QStringLiteral("\"");
    const QString image = report.ReportBackgroundImage.Trimmed();
    // The image path is attribute-escaped and written only when set.
    if (!image.isEmpty()) tag += QStringLiteral(" background=\"") + HtmlAttribute(image) + QStringLiteral("\"");
    return tag + QStringLiteral(">");
}

QString HtmlFrame::LineHtml() const {
    const ReportRecord& report = pool_.Report;
    // Any LineOn value but "Y" gives a plain line break instead of a rule.
    if (!report.LineOn.Is("Y")) return QStringLiteral("<br>");
    return QStringLiteral("<hr noshade size=\"") + QString::number(report.LineSize) + QStringLiteral("\" color=\"") +
           ReportHtmlColor(tables_, report, report.LineColor, kCustomLine) + QStringLiteral("\">");
}

bool HtmlFrame::NavigationAt(const HtmlPageRun& run, bool top) const {
    const int location = pool_.Report.HyperlinkLocation;
    // Locations 0-2 place the selector at the top and 3-5 at the bottom; other values place it
    // nowhere. Single-file pages, hyperlink style 4 and an unset writeNavigation also get none.
    const bool here = top ? (location >= 0 && location <= 2) : (location >= 3 && location <= 5);
    return here && run.PageNumber < ReportRun::kSingleFilePage && pool_.Report.HyperlinkStyle != 4 && writeNavigation;
}

void HtmlFrame::WriteHtmlHeader(const HtmlPageRun& run) {
    const QString& code = run.ReportCode;
    // Rules must be built before WriteHtmlHead, which writes them into the style block; Row is
    // reset so each page starts its row count afresh.
    BuildStyleSheet(Rules, pool_.Report, tables_, code);
    Row.RowCount = 0;
    QString body = BodyTag();
    // -1 is the usual starting row state; the menu bar below replaces it.
    Row.OddRow = -1;
    WriteHtmlHead(run);
    // The top page selector follows the body tag: before it, browsers and validators would have
    // to move it out of the head into a body of their own.
    const bool topNavigation = NavigationAt(run, true);
    // The seventh site part is the switch of the site menu bar.
    if (run.SiteRun && pool_.Setup.WebSiteParts[6].Is("Y")) {
        // The menu bar counts as the page's first row, so the data rows carry no widths.
        Row.OddRow = 0;
        Row.NextRowClass();
        body += QStringLiteral("<table border=\"0\" align=\"center\" width=\"100%\">") +
                QStringLiteral("<tr><td class=\"links\"><div align=\"center\">");
        for (std::size_t i = 0; i < run.SiteMenu.size(); ++i) {
            // Entries are separated by a spaced bar, with none before the first.
            if (i > 0) body += QStringLiteral("&nbsp;&nbsp;|&nbsp;&nbsp;");
            body += QStringLiteral("<a href=\"") + HtmlAttribute(run.SiteMenu[i].first) + QStringLiteral("\">") +
                    HtmlText(run.SiteMenu[i].second) + QStringLiteral("</a>");
        }
        body += QStringLiteral("</div></td></tr></table><p>");
    }
    if (IsBracketReportCode(code)) {
        // Bracket reports write the body line indented and go straight to the bracket header.
        // Their grid table stays open for the caller's rows and the footer's </table>.
        Line(QStringLiteral("    ") + body);
        if (topNavigation) writeNavigation();
        // The entry page's block stands inside its form.
        if (code == QLatin1String("TE") && writeEntryFormHead) writeEntryFormHead();
        WriteBracketPageHeader(run);
        return;
    }
    // Tabular reports open a full-width outer table for the title block.
    Line(body + QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>"));
    if (topNavigation) writeNavigation();
    Line(QStringLiteral("<p class=\"title\">") + HtmlText(run.ReportTitle.trimmed()) + QStringLiteral("</p>"));
    // WS pages stop after the title, closing the outer table themselves, so the footer writes no
    // </table> for them.
    if (code == QLatin1String("WS")) {
        Line(QStringLiteral("</td></tr></table>"));
        return;
    }
    Line(QStringLiteral("<p class=\"subtitle\">") + HtmlText(RightTrimmed(pool_.Setup.TourneyName.Text())));
    if (code == QLatin1String("ST") || code == QLatin1String("BF")) {
        // The date is in month/day/year form, with the status text following it as given.
        Line(QStringLiteral("<br><span class=\"asoftitle\">As of ") + run.Today.toString(QStringLiteral("MM/dd/yyyy")) +
             HtmlText(RightTrimmed(run.StatusText)) + QStringLiteral("</span>"));
    } else if (code == QLatin1String("F4")) {
        Line(QStringLiteral("<br><span class=\"asoftitle\">If ") + HtmlText(RightTrimmed(run.ScenarioWinner)) +
             QStringLiteral(" beats ") + HtmlText(RightTrimmed(run.ScenarioLoser)) + QStringLiteral("</span>"));
    }
    Line(QStringLiteral("</p>"));
    Line(QStringLiteral("</td></tr></table><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
    // This cell of the second table holds the headings table, which the footer's </table> closes;
    // the trailing </td></tr></table> then closes this one.
    Line(QStringLiteral("<tr><td valign=\"top\">&nbsp;"));
    WriteTabularHeadings(run);
}

namespace {

// The comments text cut at its first two line feeds (a carriage return before one is dropped):
// the rest after the second is the third line. Each line trimmed.
std::array<QString, 3> CommentLines(const QString& text) {
    // Worked example: "One\r\nTwo\nThree\nFour" gives "One", "Two" and "Three\nFour". Text with no
    // line feed fills only the first line, and empty text gives three empty lines.
    std::array<QString, 3> lines;
    const qsizetype p = text.indexOf(QLatin1Char('\n'));
    if (p < 0) {
        lines[0] = text;
    } else {
        lines[0] = text.left(p);
        const qsizetype q = text.indexOf(QLatin1Char('\n'), p + 1);
        if (q < 0) {
            lines[1] = text.mid(p + 1);
        } else {
            lines[1] = text.mid(p + 1, q - p - 1);
            lines[2] = text.mid(q + 1);
        }
    }
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        l = l.trimmed();
    }
    return lines;
}

// The round headings of the bracket grid by pool size: round (7: the champion's column) and
// width in percent, from the left.
struct RoundHeading {
    int round;
    int width;
};
// Index i serves pool size 2^(i + 1): 2 uses entry 0, 64 uses entry 5. Dual rows mirror the rounds
// about the final (round 6) in the middle, and each adds up to 96, leaving room for the 2% region
// columns on both sides. Single rows run left to right to the champion's column 7. For 16 teams
// the dual row is 3, 4, 5, 6, 5, 4, 3 with widths 18 + 12 × 5 + 18.
const std::vector<RoundHeading>& RoundHeadings(int poolSize, bool singleSided) {
    static const std::vector<RoundHeading> none;
    static const std::vector<RoundHeading> dual[] = {
        {{6, 96}},
        {{5, 33}, {6, 30}, {5, 33}},
        {{4, 24}, {5, 16}, {6, 16}, {5, 16}, {4, 24}},
        {{3, 18}, {4, 12}, {5, 12}, {6, 12}, {5, 12}, {4, 12}, {3, 18}},
        {{2, 13}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {5, 10}, {4, 10}, {3, 10}, {2, 13}},
        {{1, 12}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 12}},
    };
    static const std::vector<RoundHeading> single[] = {
        {{6, 60}, {7, 40}},
        {{5, 40}, {6, 30}, {7, 30}},
        {{4, 31}, {5, 23}, {6, 23}, {7, 23}},
        {{3, 28}, {4, 18}, {5, 18}, {6, 18}, {7, 18}},
        {{2, 23}, {3, 15}, {4, 15}, {5, 15}, {6, 15}, {7, 15}},
        {{1, 20}, {2, 13}, {3, 13}, {4, 13}, {5, 13}, {6, 13}, {7, 13}},
    };
    // Tries sizes 2, 4, 8, 16, 32 and 64 in turn.
    for (int i = 0, size = 2; i < 6; ++i, size *= 2)
        if (poolSize == size) return singleSided ? single[i] : dual[i];
    return none;  // a size no pool has: no headings
}

}  // namespace

// Writes a nine-row header table in four column groups. On the left are the instructions, then the
// tie-break label and lines, then the scoring label and lines. The title spans rows 0-2 and the
// tourney name rows 3-5, the comments rows 6-8 when shown, and the player fields 0-5 fill rows 0-5
// on the right. Then it writes the separator line, opens the bracket grid table and writes its
// round headings.
void HtmlFrame::WriteBracketPageHeader(const HtmlPageRun& run) {
    const BracketPageHeader& page = bracketHeader;
    const ReportRecord& report = pool_.Report;
    const auto td = [](const QString& attributes, const QString& text) {
        return QStringLiteral("    <td ") + attributes + QLatin1Char('>') + text + QStringLiteral("</td>");
    };
    const QString empty10 = QStringLiteral("    <td width=\"10%\" nowrap></td>");
    const QString empty20 = QStringLiteral("    <td width=\"20%\" nowrap></td>");
    const auto instructions = [&](int i) {
        return td(QStringLiteral("class=\"instructions\" width=\"30%\" nowrap colspan=\"2\""),
                  HtmlText(RightTrimmed(page.InstructionLines[static_cast<std::size_t>(i)])));
    };
    const auto heading = [&](const QString& text) {
        return td(QStringLiteral("class=\"playerheading\" width=\"10%\" nowrap"), text);
    };
    const auto data = [&](const QString& text) {
        return td(QStringLiteral("class=\"playerdata\" width=\"20%\" nowrap"), text);
    };
    const bool entry = run.ReportCode == QLatin1String("TE");
    const EntryPageHeader& e = entryHeader;
    // The entry page: each field's control; an information field left off the page keeps its
    // hidden control under a blank heading. The hosted service's page asks the player's address
    // in row 1, the organiser's address and the pool ID in rows 2 and 3 (its server fills them).
    const auto entryField = [&](int f) {
        const auto i = static_cast<std::size_t>(f);
        const QString control = e.Controls[i];
        // The player ID (field 0) is always present; information field f is present when
        // Included[f - 1] is set.
        const bool present = f == 0 || e.Included[i - 1];
        const QString caption = HtmlText(page.HeaderCaptions[i].trimmed()) + QStringLiteral("&nbsp;");
        const QString dataOpen = QStringLiteral("    <td class=\"playerdata\" width=\"20%\" nowrap>");
        if (e.Hosted && f == 1 && !present)
            return QStringList{heading(QStringLiteral("E-Mail Address&nbsp;")), data(control)};
        if (e.Hosted && f == 2 && !present)
            return QStringList{heading(QStringLiteral("Send Picks To:&nbsp;")), dataOpen,
                               QStringLiteral("<% If AdminEmail = \"\" Then %>"),
                               QStringLiteral("    <input type=TEXT name=ADMINEMAIL size=30 maxlength=50 tabindex=3 value=\"\">"),
                               QStringLiteral("<% Else %>"),
                               QStringLiteral("    <%=AdminEmail%><input type=HIDDEN name=ADMINEMAIL value=\"<%=AdminEmail%>\">"),
                               QStringLiteral("<% End If %>"), QStringLiteral("    ") + control + QStringLiteral("</td>")};
        if (e.Hosted && f == 3 && present)
            return QStringList{heading(QStringLiteral("<%=PoolIDLab%>&nbsp;")), dataOpen,
                               QStringLiteral("<% If PoolID = \"\" Then %>"),
                               QStringLiteral("    <input type=TEXT name=POOLID size=4 maxlength=4 tabindex=4 value=\"\">"),
                               QStringLiteral("    (Optional)"), QStringLiteral("<% Else %>"),
                               QStringLiteral("    <%=PoolIDShow%><input type=HIDDEN name=POOLID value=\"<%=PoolID%>\">"),
                               QStringLiteral("<% End If %>"), QStringLiteral("    ") + control + QStringLiteral("</td>")};
        // For a field left off the page the heading is blank but the control is still written, so
        // its hidden value stays in the form.
        return QStringList{heading(present ? caption : QStringLiteral("&nbsp;")), data(control)};
    };
    // Field 0 the player ID, 1 to 5 the information fields; a field without caption is blank.
    const auto field = [&](int f) {
        if (entry) return entryField(f);
        const auto i = static_cast<std::size_t>(f);
        const QString caption = page.HeaderCaptions[i].trimmed();
        const QString value = page.HeaderValues[i].trimmed();
        // Information fields with no caption get a blank heading and an empty cell; the player ID
        // row is shown even without a caption.
        if (f > 0 && caption.isEmpty()) return QStringList{heading(QStringLiteral("&nbsp;")), data({})};
        QString shown = HtmlText(value);
        if (f == 0 && page.PlayerIDMailLink && !value.isEmpty()) shown = MailtoLink(value);
        // Only the field whose number equals InfoMailLinkField, if any, becomes a mailto link, and
        // only when it has a value.
        if (f > 0 && f == page.InfoMailLinkField && !value.isEmpty()) shown = MailtoLink(value);
        return QStringList{heading(HtmlText(caption) + QStringLiteral("&nbsp;")), data(shown)};
    };
    const auto labelled = [](const std::array<QString, 3>& lines, const char* label) {
        // The label appears only when the first of its three lines has text.
        return lines[0].trimmed().isEmpty() ? QString() : QString::fromLatin1(label);
    };
    const auto tiebreak = [&](int i) {
        return td(QStringLiteral("class=\"tiebreak\" width=\"20%\" nowrap"),
                  HtmlText(page.TieBreakLines[static_cast<std::size_t>(i)].trimmed()));
    };
    const auto scoring = [&](int i) {
        return td(QStringLiteral("class=\"scoring\" width=\"40%\" nowrap colspan=\"2\""),
                  HtmlText(page.ScoringLines[static_cast<std::size_t>(i)].trimmed()));
    };

    std::array<QStringList, 9> rows;
    rows[0] << instructions(0)
            << td(QStringLiteral("class=\"title\" width=\"40%\" rowspan=\"3\" nowrap colspan=\"2\""),
                  HtmlText(run.ReportTitle.trimmed()))
            << field(0);
    rows[1] << instructions(1) << field(1);
    rows[2] << empty10 << empty20 << field(2);
    rows[3] << td(QStringLiteral("class=\"tiebreak\" width=\"10%\" nowrap"),
                  labelled(page.TieBreakLines, "Tie Breaks:"))
            << tiebreak(0)
            << td(QStringLiteral("class=\"subtitle\" width=\"40%\" nowrap rowspan=\"3\" colspan=\"2\""),
                  HtmlText(RightTrimmed(pool_.Setup.TourneyName.Text())))
            << field(3);
    rows[4] << empty10 << tiebreak(1) << field(4);
    rows[5] << empty10 << tiebreak(2) << field(5);
    rows[6] << td(QStringLiteral("class=\"scoring\" width=\"10%\" nowrap"), labelled(page.ScoringLines, "Scoring:"))
            << scoring(0);
    // Only CommentsShown == -1 shows the comments block. It is added to row 6 alone, and its
    // rowspan of 3 covers rows 7 and 8. The entry page takes its text from CommentsBefore, the
    // other reports from the pool's report comments.
    if (page.CommentsShown == -1) {
        const auto comments = CommentLines(entry ? e.CommentsBefore : pool_.Setup.ReportComments.Text());
        rows[6] << QStringLiteral("    <td class=\"comments\" width=\"50%\" nowrap colspan=\"3\" rowspan=\"3\">")
                << HtmlText(comments[0]) + QStringLiteral("<br>")
                << QStringLiteral("    ") + HtmlText(comments[1]) + QStringLiteral("<br>")
                << QStringLiteral("    ") + HtmlText(comments[2]) + QStringLiteral("</td>");
    }
    rows[7] << empty10 << scoring(1);
    rows[8] << empty10 << scoring(2);

    Line(QStringLiteral("    <table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"));
    for (const QStringList& cells : rows) {
        Line(QStringLiteral("  <tr>"));
        for (const QString& cell : cells) Line(cell);
        Line(QStringLiteral("  </tr>"));
    }
    Line(QStringLiteral("</table>"));
    Line(LineHtml());
    Line(QStringLiteral("  <table border=\"") + QString::number(report.TableBorder) +
         QStringLiteral("\" cellspacing=\"") + QString::number(report.CellSpacing) +
         QStringLiteral("\" cellpadding=\"") + QString::number(report.CellPadding) +
         QStringLiteral("\" width=\"100%\">"));
    // An entry page whose pairings are pending gets no round headings and no hidden header fields.
    if (entry && run.PairingsPending) return;
    WriteRoundHeadings();
    if (entry) WriteEntryHeaderFields(run);
}

// Writes the header's tie-break, scoring and comments texts and styles, and the page background,
// as hidden form inputs, each value attribute-escaped.
void HtmlFrame::WriteEntryHeaderFields(const HtmlPageRun& run) {
    Q_UNUSED(run);
    const BracketPageHeader& page = bracketHeader;
    const auto hidden = [&](const QString& name, const QString& value) {
        Line(QStringLiteral("   <input type=hidden name=") + name + QStringLiteral(" value=\"") + HtmlAttribute(value) +
             QStringLiteral("\">"));
    };
    const auto flag = [](const std::array<QString, 3>& lines, const char* label) {
        return lines[0].trimmed().isEmpty() ? QString() : QString::fromLatin1(label);
    };
    hidden(QStringLiteral("TIEBREAKSFLAG"), flag(page.TieBreakLines, "Tie Breaks:"));
    hidden(QStringLiteral("TIEBREAKSTYLE"), Rules.tiebreak.trimmed());
    for (int i = 0; i < 3; ++i)
        hidden(QStringLiteral("TIEBREAK") + QString::number(i + 1), page.TieBreakLines[static_cast<std::size_t>(i)].trimmed());
    hidden(QStringLiteral("SCORINGFLAG"), flag(page.ScoringLines, "Scoring:"));
    for (int i = 0; i < 3; ++i)
        hidden(QStringLiteral("SCORINGTYPE") + QString::number(i + 1), page.ScoringLines[static_cast<std::size_t>(i)].trimmed());
    hidden(QStringLiteral("SCORINGSTYLE"), Rules.scoring.trimmed());
    const bool comments = page.CommentsShown == -1;
    hidden(QStringLiteral("COMMENTS"), comments ? QStringLiteral("Y") : QStringLiteral("N"));
    // Unlike the visible header, which uses CommentsBefore, the hidden lines come from
    // CommentsAfter, and they are three empty values when comments are not shown.
    const std::array<QString, 3> after = comments ? CommentLines(entryHeader.CommentsAfter) : std::array<QString, 3>{};
    for (int i = 0; i < 3; ++i) hidden(QStringLiteral("COMMENTS") + QString::number(i + 1), after[static_cast<std::size_t>(i)]);
    hidden(QStringLiteral("COMMENTSSTYLE"), Rules.comments.trimmed());
    const ReportRecord& report = pool_.Report;
    hidden(QStringLiteral("BACKGROUNDIMAGE"), report.ReportBackgroundImage.Trimmed());
    const int bg = report.ReportStyle.BodyBackgroundColor;
    hidden(QStringLiteral("BACKGROUNDCOLOR"),
           bg == kColorDefault ? QString() : ReportHtmlColor(tables_, report, bg, kCustomBodyBackground).trimmed());
}

void HtmlFrame::WriteRoundHeadings() {
    const ReportRecord& report = pool_.Report;
    const SetupRecord& setup = pool_.Setup;
    // A pool size with no table gives no round cells, leaving only the region cells, if any.
    const bool singleSided = SingleSidedBracket(report.WebBracketStyle);
    const QString region = QStringLiteral("    <th width=\"2%\" nowrap>&nbsp;</th>");
    const bool regions = report.IncludeRegionNames.Is("Y");
    Line(QStringLiteral("  <tr valign=\"middle\">"));
    // With region names on, a narrow blank column stands left of the rounds; a dual-sided bracket
    // gets one on the right too.
    if (regions) Line(region);
    for (const RoundHeading& h : RoundHeadings(setup.PoolSize, singleSided)) {
        const QString name = RightTrimmed(setup.RoundNames[static_cast<std::size_t>(h.round - 1)].Text());
        Line(QStringLiteral("    <th width=\"") + QString::number(h.width) + QStringLiteral("%\" nowrap>") +
             HtmlText(name) + QStringLiteral("</th>"));
    }
    if (regions && !singleSided) Line(region);
    Line(QStringLiteral("  </tr>"));
}

void HtmlFrame::WriteTabularHeadings(const HtmlPageRun& run) {
    const ReportRecord& report = pool_.Report;
    const QString& code = run.ReportCode;
    const QString border = QString::number(report.TableBorder);
    const QString spacing = QString::number(report.CellSpacing);
    const QString padding = QString::number(report.CellPadding);
    if (code == QLatin1String("PX")) {
        const int count = static_cast<int>(run.SummaryPlayerIds.size());
        // With page breaks on (any value but "N"), the page runs from SummaryPageFirst for
        // PageBreakEvery players, cut at the last. With first 21, every 10 and 25 players, it
        // covers players 21-25.
        const int last = run.PageBreakOn.trimmed() != QLatin1String("N")
                             ? qMin(run.SummaryPageFirst + run.PageBreakEvery - 1, count)
                             : count;
        Line(QStringLiteral("<table border=\"") + border + QStringLiteral("\" width=\"100%\" cellspacing=\"") +
             spacing + QStringLiteral("\" cellpadding=\"") + padding + QStringLiteral("\">"));
        Line(QStringLiteral("  <tr>"));
        Line(QStringLiteral("<th width=\"3%\">&nbsp;</th>"));
        for (int p = run.SummaryPageFirst; p <= last; ++p) {
            QString letters;
            // Player positions are 1-based. Each ID is written vertically, one uppercase character
            // per line, to keep its column narrow.
            for (const QChar c : RightTrimmed(run.SummaryPlayerIds[p - 1]).toUpper())
                letters += HtmlText(QString(c)) + QStringLiteral("<br>");
            Line(QStringLiteral("<th width=\"3%\">") + letters + QStringLiteral("</th>"));
        }
        Line(QStringLiteral("  </tr>"));
        return;
    }
    const auto [reportNumber, positions] = TabularHeadingLayout(code, run.StandingsType);
    // Codes without a layout write no heading table at all.
    if (reportNumber == 0) return;
    Line(QStringLiteral("<table border=\"") + border + QStringLiteral("\" align=\"center\" width=\"") +
         QString::number(report.PageUsage[reportNumber]) + QStringLiteral("%\" cellspacing=\"") + spacing +
         QStringLiteral("\" cellpadding=\"") + padding + QStringLiteral("\">"));
    Line(QStringLiteral("  <tr>"));
    const auto single = [&](const QString& heading) {
        Line(QStringLiteral("   <th width=\"100%\">") + heading + QStringLiteral("</th>"));
    };
    // Rules, prizes, news and report-name pages get a single full-width heading and end the row
    // there.
    if (code == QLatin1String("RU")) return single(QStringLiteral("Rules")), Line(QStringLiteral("  </tr>"));
    if (code == QLatin1String("PZ")) return single(QStringLiteral("Prizes")), Line(QStringLiteral("  </tr>"));
    if (code == QLatin1String("NW")) return single(QStringLiteral("News")), Line(QStringLiteral("  </tr>"));
    if (code == QLatin1String("RP")) return single(QStringLiteral("Report Name")), Line(QStringLiteral("  </tr>"));

    const bool standings = code == QLatin1String("ST") || code == QLatin1String("F4");
    const QString indent = (code == QLatin1String("TS") || code == QLatin1String("SU") || code == QLatin1String("TH"))
                               ? QStringLiteral("   ")
                               : QString();
    bool breakdownShown = false;
    double subWidth = 0;
    // Positions with Field <= 0 have no column. The loop is skipped entirely when headingColumn is
    // unset.
    for (int n = 1; n <= positions && headingColumn; ++n) {
        const ColumnAnswer c = headingColumn(n, QLatin1Char('H'), 0);
        if (c.Field <= 0) continue;
        if (standings) {
            // In the standings, field 8 is the Pick Breakdown column; its sub-column width is kept
            // for the second heading row.
            if (c.Field == 8) {
                breakdownShown = true;
                subWidth = c.SubColumnWidth;
            }
            // Standings heading text is written as given, after its row and column span
            // attributes, so it can span the second row. Other reports' text is trimmed.
            Line(QStringLiteral("<th width=\"") + c.Width.trimmed() + QStringLiteral("%\" ") +
                 c.HeadingRowSpan.trimmed() + RightTrimmed(c.HeadingColSpan) + QStringLiteral(">") + c.Text +
                 QStringLiteral("</th>"));
        } else {
            Line(indent + QStringLiteral("<th width=\"") + c.Width.trimmed() + QStringLiteral("%\">") +
                 c.Text.trimmed() + QStringLiteral("</th>"));
        }
    }
    Line(QStringLiteral("  </tr>"));
    // Standings always get a second heading row, even an empty one when no breakdown is shown.
    if (!standings) return;
    Line(QStringLiteral("  <tr>"));
    if (breakdownShown) {
        // The Pick Breakdown's sub-columns: the teams left after each round the pool began with.
        const int original = pool_.Setup.SetupPoolSize;
        // Example: a pool that began with 64 teams gets sub-columns 32, 16, 8, 4 and 2. A starting
        // size above 64 writes none.
        for (int teams = original / 2; teams >= 2 && original <= 64; teams /= 2)
            Line(QStringLiteral("<th width=\"") + QString::number(subWidth, 'g', 7) + QStringLiteral("%\">") +
                 QString::number(teams) + QStringLiteral("</th>"));
    }
    Line(QStringLiteral("  </tr>"));
}

QString HtmlFrame::GetFooterText(bool paper) const {
    const ReportRecord& report = pool_.Report;
    const SetupRecord& setup = pool_.Setup;
    const QString style = report.FooterMode.Trimmed();
    // "C" gives the organiser's own footer text, escaped for HTML and raw for paper. Any mode but
    // "C" or "D" gives no footer text.
    if (style == QLatin1String("C")) return paper ? report.FooterText.Trimmed() : HtmlText(report.FooterText.Trimmed());
    if (style != QLatin1String("D")) return {};
    QString product = kProductText;
    const QString site = productSiteAddress.trimmed();
    // The product text is a link only for HTML with a site address set.
    if (!paper && !site.isEmpty())
        product = QStringLiteral("<a href=\"") + HtmlAttribute(site) + QStringLiteral("\">") + kProductText +
                  QStringLiteral("</a>");
    const QString name = RightTrimmed(setup.ContactName.Text());
    // Without a contact name the footer names only the product; with one, the name is a mailto
    // link when HTML and an e-mail address are present.
    if (name.isEmpty()) return QStringLiteral("Powered by ") + product;
    const QString email = setup.ContactEmail.Trimmed();
    QString who = paper ? name : HtmlText(name);
    if (!paper && !email.isEmpty())
        who = QStringLiteral("<a href=\"") + MailtoHref(email) + QStringLiteral("\">") + who + QStringLiteral("</a>");
    return QStringLiteral("Powered by ") + who + QStringLiteral(" using ") + product;
}

void HtmlFrame::WriteHtmlFooter(const HtmlPageRun& run, const QString& reportCode) {
    const QString text = GetFooterText(false);
    // Closes the table the header left open: the bracket grid, or the headings table of a tabular
    // report. WS headers closed their own.
    if (reportCode != QLatin1String("WS")) Line(QStringLiteral("</table>"));
    Line(LineHtml());
    if (reportCode == QLatin1String("TE")) {
        // With pairings set, the entry form gets the footer text and style as hidden inputs, the
        // submit button (plus reset for selection style "D"), its closing tag and the onload hook.
        // With pairings pending, only the form is closed.
        if (!run.PairingsPending) {
            Line(QStringLiteral("   <input type=hidden name=FOOTER value=\"") + HtmlAttribute(text.trimmed()) +
                 QStringLiteral("\">"));
            Line(QStringLiteral("   <input type=hidden name=FOOTERSTYLE value=\"") +
                 HtmlAttribute(Rules.footer.trimmed()) + QStringLiteral("\">"));
            Line(QStringLiteral("<input class=\"btn\" type=\"Submit\" value=\"Submit Picks\" name=\"Submit\">"));
            if (run.EntrySelectionStyle.trimmed() == QLatin1String("D"))
                Line(QStringLiteral("<input class=\"btn\" type=\"reset\" value=\"Reset Picks\" name=\"Reset\">"));
            Line(QStringLiteral("</form>"));
            Line(QStringLiteral("<script language=\"javascript\">"));
            Line(QStringLiteral("<!--"));
            Line(QStringLiteral("   window.onload = InitWindow;"));
            Line(QStringLiteral("// -->"));
            Line(QStringLiteral("</script>"));
        } else {
            Line(QStringLiteral("</form>"));
        }
    }
    Line(QStringLiteral("<span class=\"footer\">") + RightTrimmed(text) + QStringLiteral("</span>"));
    if (NavigationAt(run, false)) writeNavigation();
    // Tabular pages also close the second header table around the report.
    if (IsBracketReportCode(reportCode) || reportCode == QLatin1String("WS"))
        Line(QStringLiteral("</body>"));
    else
        Line(QStringLiteral("</td></tr></table></body>"));
    // The custom footer goes after </body> and before </html>.
    if (!pool_.Report.CustomFooterFile.Trimmed().isEmpty()) IncludeCustomHtml(QStringLiteral("footer"));
    Line(QStringLiteral("</html>"));
}

}  // namespace kv
