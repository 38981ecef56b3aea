#include "reports/HtmlFrame.h"

#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "platform/SafeFile.h"
#include "reports/HtmlText.h"

namespace kv {

namespace {

const QString kProductText = QStringLiteral("Korvalt Pro 2002");
// A custom header or footer is a page's worth of markup; a larger file is not one.
constexpr qint64 kLargestCustomHtml = 4 * 1024 * 1024;

}  // namespace

std::pair<int, int> TabularHeadingLayout(const QString& code, const QString& standingsType) {
    if (code == QLatin1String("ST")) {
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
    if (writeLine) writeLine(text);
}

void HtmlFrame::WriteHtmlHead(const HtmlPageRun& run) {
    const QString& code = run.ReportCode;
    Line(QStringLiteral("<html>"));
    Line(QStringLiteral("<head>"));
    Line(QStringLiteral("<title>") + HtmlText(run.ReportTitle.trimmed()) + QStringLiteral("</title>"));
    Line(QString());
    Line(QStringLiteral("<style type=text/css>"));
    Line(QStringLiteral("<!--"));
    if (code == QLatin1String("TE")) {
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
    const auto rule = [&](const QString& r) { Line(RightTrimmed(r)); };
    for (const QString* r : {&Rules.title, &Rules.subtitle, &Rules.asoftitle, &Rules.TH, &Rules.oddrow, &Rules.evenrow,
                             &Rules.footer, &Rules.links})
        rule(*r);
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
    if (code == QLatin1String("TE") && !run.PairingsPending && writeEntryScripts) writeEntryScripts();
    Line(QStringLiteral("</head>"));
    if (!pool_.Report.CustomHeaderFile.Trimmed().isEmpty()) IncludeCustomHtml(QStringLiteral("header"));
}

void HtmlFrame::IncludeCustomHtml(const QString& kind) {
    const QString path = kind == QLatin1String("header") ? pool_.Report.CustomHeaderFile.Trimmed()
                                                         : pool_.Report.CustomFooterFile.Trimmed();
    // Only a regular file is read (a FIFO would hold the report up), and only up to a size markup has.
    const FileRead read = ReadRegularFile(path, kLargestCustomHtml);
    if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::NotRegular) {
        iface_.ShowMessage(
            QStringLiteral("Your custom HTML ") + kind + QStringLiteral(" file could not be found.\n\n") + path +
            QStringLiteral("\n\nThe report will not include your custom HTML ") + kind + QStringLiteral("."));
        return;
    }
    if (!read.Ok()) {
        const bool tooLarge = read.status == FileRead::Status::TooLarge;
        iface_.ShowMessage(QStringLiteral("An error occurred trying to include your custom HTML ") + kind +
                           QStringLiteral(" file and will not be included in the report.") +
                           (tooLarge ? ErrorTail(7, QStringLiteral("Out of memory")) : ErrorTail(75, read.errorString)));
        return;
    }
    // The organiser's own markup: copied as it stands, line by line, without trailing blanks.
    const QByteArray& bytes = read.bytes;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines) {
        if (l.endsWith('\r')) l.chop(1);
        Line(RightTrimmed(FromCp1252(l)));
    }
}

QString HtmlFrame::BodyTag() const {
    const ReportRecord& report = pool_.Report;
    QString tag = QStringLiteral("<body");
    const int bg = report.ReportStyle.BodyBackgroundColor;
    if (bg != kColorDefault)
        tag += QStringLiteral(" bgcolor=\"") + ReportHtmlColor(tables_, report, bg, kCustomBodyBackground) +
               QStringLiteral("\"");
    const QString image = report.ReportBackgroundImage.Trimmed();
    if (!image.isEmpty()) tag += QStringLiteral(" background=\"") + HtmlAttribute(image) + QStringLiteral("\"");
    return tag + QStringLiteral(">");
}

QString HtmlFrame::LineHtml() const {
    const ReportRecord& report = pool_.Report;
    if (!report.LineOn.Is("Y")) return QStringLiteral("<br>");
    return QStringLiteral("<hr noshade size=\"") + QString::number(report.LineSize) + QStringLiteral("\" color=\"") +
           ReportHtmlColor(tables_, report, report.LineColor, kCustomLine) + QStringLiteral("\">");
}

bool HtmlFrame::NavigationAt(const HtmlPageRun& run, bool top) const {
    const int location = pool_.Report.HyperlinkLocation;
    const bool here = top ? (location >= 0 && location <= 2) : (location >= 3 && location <= 5);
    return here && run.PageNumber < ReportRun::kSingleFilePage && pool_.Report.HyperlinkStyle != 4 && writeNavigation;
}

void HtmlFrame::WriteHtmlHeader(const HtmlPageRun& run) {
    const QString& code = run.ReportCode;
    BuildStyleSheet(Rules, pool_.Report, tables_, code);
    Row.RowCount = 0;
    QString body = BodyTag();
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
            if (i > 0) body += QStringLiteral("&nbsp;&nbsp;|&nbsp;&nbsp;");
            body += QStringLiteral("<a href=\"") + HtmlAttribute(run.SiteMenu[i].first) + QStringLiteral("\">") +
                    HtmlText(run.SiteMenu[i].second) + QStringLiteral("</a>");
        }
        body += QStringLiteral("</div></td></tr></table><p>");
    }
    if (IsBracketReportCode(code)) {
        // The bracket page's own header (player and rules block, grid) follows from its writer.
        Line(QStringLiteral("    ") + body);
        if (topNavigation) writeNavigation();
        return;
    }
    Line(body + QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>"));
    if (topNavigation) writeNavigation();
    Line(QStringLiteral("<p class=\"title\">") + HtmlText(run.ReportTitle.trimmed()) + QStringLiteral("</p>"));
    if (code == QLatin1String("WS")) {
        Line(QStringLiteral("</td></tr></table>"));
        return;
    }
    Line(QStringLiteral("<p class=\"subtitle\">") + HtmlText(RightTrimmed(pool_.Setup.TourneyName.Text())));
    if (code == QLatin1String("ST") || code == QLatin1String("BF")) {
        Line(QStringLiteral("<br><span class=\"asoftitle\">As of ") + run.Today.toString(QStringLiteral("MM/dd/yyyy")) +
             HtmlText(RightTrimmed(run.StatusText)) + QStringLiteral("</span>"));
    } else if (code == QLatin1String("F4")) {
        Line(QStringLiteral("<br><span class=\"asoftitle\">If ") + HtmlText(RightTrimmed(run.ScenarioWinner)) +
             QStringLiteral(" beats ") + HtmlText(RightTrimmed(run.ScenarioLoser)) + QStringLiteral("</span>"));
    }
    Line(QStringLiteral("</p>"));
    Line(QStringLiteral("</td></tr></table><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
    Line(QStringLiteral("<tr><td valign=\"top\">&nbsp;"));
    WriteTabularHeadings(run);
}

void HtmlFrame::WriteTabularHeadings(const HtmlPageRun& run) {
    const ReportRecord& report = pool_.Report;
    const QString& code = run.ReportCode;
    const QString border = QString::number(report.TableBorder);
    const QString spacing = QString::number(report.CellSpacing);
    const QString padding = QString::number(report.CellPadding);
    if (code == QLatin1String("PX")) {
        const int count = static_cast<int>(run.SummaryPlayerIds.size());
        const int last = run.PageBreakOn.trimmed() != QLatin1String("N")
                             ? qMin(run.SummaryPageFirst + run.PageBreakEvery - 1, count)
                             : count;
        Line(QStringLiteral("<table border=\"") + border + QStringLiteral("\" width=\"100%\" cellspacing=\"") +
             spacing + QStringLiteral("\" cellpadding=\"") + padding + QStringLiteral("\">"));
        Line(QStringLiteral("  <tr>"));
        Line(QStringLiteral("<th width=\"3%\">&nbsp;</th>"));
        for (int p = run.SummaryPageFirst; p <= last; ++p) {
            QString letters;
            for (const QChar c : RightTrimmed(run.SummaryPlayerIds[p - 1]).toUpper())
                letters += HtmlText(QString(c)) + QStringLiteral("<br>");
            Line(QStringLiteral("<th width=\"3%\">") + letters + QStringLiteral("</th>"));
        }
        Line(QStringLiteral("  </tr>"));
        return;
    }
    const auto [reportNumber, positions] = TabularHeadingLayout(code, run.StandingsType);
    if (reportNumber == 0) return;
    Line(QStringLiteral("<table border=\"") + border + QStringLiteral("\" align=\"center\" width=\"") +
         QString::number(report.PageUsage[reportNumber]) + QStringLiteral("%\" cellspacing=\"") + spacing +
         QStringLiteral("\" cellpadding=\"") + padding + QStringLiteral("\">"));
    Line(QStringLiteral("  <tr>"));
    const auto single = [&](const QString& heading) {
        Line(QStringLiteral("   <th width=\"100%\">") + heading + QStringLiteral("</th>"));
    };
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
    for (int n = 1; n <= positions && headingColumn; ++n) {
        const ColumnAnswer c = headingColumn(n, QLatin1Char('H'), 0);
        if (c.Field <= 0) continue;
        if (standings) {
            if (c.Field == 8) {
                breakdownShown = true;
                subWidth = c.SubColumnWidth;
            }
            Line(QStringLiteral("<th width=\"") + c.Width.trimmed() + QStringLiteral("%\" ") +
                 c.HeadingRowSpan.trimmed() + RightTrimmed(c.HeadingColSpan) + QStringLiteral(">") + c.Text +
                 QStringLiteral("</th>"));
        } else {
            Line(indent + QStringLiteral("<th width=\"") + c.Width.trimmed() + QStringLiteral("%\">") +
                 c.Text.trimmed() + QStringLiteral("</th>"));
        }
    }
    Line(QStringLiteral("  </tr>"));
    if (!standings) return;
    Line(QStringLiteral("  <tr>"));
    if (breakdownShown) {
        // The Pick Breakdown's sub-columns: the teams left after each round the pool began with.
        const int original = pool_.Setup.SetupPoolSize;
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
    if (style == QLatin1String("C")) return paper ? report.FooterText.Trimmed() : HtmlText(report.FooterText.Trimmed());
    if (style != QLatin1String("D")) return {};
    QString product = kProductText;
    const QString site = productSiteAddress.trimmed();
    if (!paper && !site.isEmpty())
        product = QStringLiteral("<a href=\"") + HtmlAttribute(site) + QStringLiteral("\">") + kProductText +
                  QStringLiteral("</a>");
    const QString name = RightTrimmed(setup.ContactName.Text());
    if (name.isEmpty()) return QStringLiteral("Powered by ") + product;
    const QString email = setup.ContactEmail.Trimmed();
    QString who = paper ? name : HtmlText(name);
    if (!paper && !email.isEmpty())
        who = QStringLiteral("<a href=\"") + MailtoHref(email) + QStringLiteral("\">") + who + QStringLiteral("</a>");
    return QStringLiteral("Powered by ") + who + QStringLiteral(" using ") + product;
}

void HtmlFrame::WriteHtmlFooter(const HtmlPageRun& run, const QString& reportCode) {
    const QString text = GetFooterText(false);
    if (reportCode != QLatin1String("WS")) Line(QStringLiteral("</table>"));
    Line(LineHtml());
    if (reportCode == QLatin1String("TE")) {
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
    if (IsBracketReportCode(reportCode) || reportCode == QLatin1String("WS"))
        Line(QStringLiteral("</body>"));
    else
        Line(QStringLiteral("</td></tr></table></body>"));
    if (!pool_.Report.CustomFooterFile.Trimmed().isEmpty()) IncludeCustomHtml(QStringLiteral("footer"));
    Line(QStringLiteral("</html>"));
}

}  // namespace kv
