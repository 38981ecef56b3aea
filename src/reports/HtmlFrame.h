#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/ReportRun.h"
#include "output/BracketPageHeader.h"
#include "reports/ReportColors.h"
#include "reports/ReportRows.h"

namespace kv {

class Interface;
struct Pool;

// What the page frame reads of the running report for one HTML page.
struct HtmlPageRun {
    QString ReportCode;
    QString ReportTitle;
    QString StandingsType;                        // "C", "P", "A" with ST
    int PageNumber = ReportRun::kSingleFilePage;  // below it: one page file of a paged report
    bool SiteRun = false;                         // the web site is being built
    QDate Today;                                  // the as-of date
    QString StatusText;                           // the tournament status suffix of the as-of line
    QString ScenarioWinner;                       // F4: the scenario's champion and the finalist it beats
    QString ScenarioLoser;
    // The web site's menu bar while the site is built: (address, caption).
    std::vector<std::pair<QString, QString>> SiteMenu;
    // Player summary pages: the player IDs in print order and the first position on the page.
    QStringList SummaryPlayerIds;
    int SummaryPageFirst = 1;
    QString PageBreakOn = QStringLiteral("N");
    int PageBreakEvery = 0;
    // The entry page: pairings not all entered; team selection style ("P" point-and-click).
    bool PairingsPending = false;
    QString EntrySelectionStyle = QStringLiteral("D");
};

// The entry page's header block: the player fields' controls and what decides their cells.
struct EntryPageHeader {
    std::array<QString, 6> Controls;  // player ID, information fields 1-5
    std::array<bool, 5> Included{};   // information fields 1-5 shown on the page
    bool Hosted = false;              // the hosted entry service's generic page
    QString CommentsBefore;           // the header's comments cell
    QString CommentsAfter;            // posted as COMMENTS1-3
};

// The frame of every HTML report page: style sheet, head, header (title block and column
// headings of the tabular reports), footer, and the row state the rows share with the header.
//
// A tabular writer, per page file: WriteHtmlHeader(run) (leaves the page inside the report's
// table after its heading row), one line per data row through writeLine (HtmlCellLine,
// Row.NextRowClass/FlipRow), then WriteHtmlFooter(run, code), which closes the tables. Lines are
// handed to writeLine without their CR LF; the page file adds it and writes Windows-1252.
class HtmlFrame {
public:
    HtmlFrame(const Pool& pool, const ColorTables& tables, Interface& iface, QString productSiteAddress);

    // --- provided by the run
    std::function<void(const QString& line)> writeLine;
    // Writes the page selector of a paged report into the page (the report files').
    std::function<void()> writeNavigation;
    // The report's column getter for the heading row (mode 'H').
    ColumnGetter headingColumn;
    // Extra lines of the entry page's head (its scripts), written when its pairings are entered.
    std::function<void()> writeEntryScripts;
    // The rules and player block of a bracket page, filled by its writer per page.
    BracketPageHeader bracketHeader;
    // The entry page (TE): its form head, written after the body tag, and its player fields.
    std::function<void()> writeEntryFormHead;
    EntryPageHeader entryHeader;

    // The maker's site the credit line links to (a setting; empty: no link).
    QString productSiteAddress;
    // Today's date for the as-of lines.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    StyleRules Rules;
    HtmlRowState Row;

    // The head: html/head tags, title, the style block, the custom header file.
    void WriteHtmlHead(const HtmlPageRun& run);
    // Copies the custom "header" or "footer" file into the page, lines right-trimmed; a missing
    // or unreadable file gets its message and the page goes on.
    void IncludeCustomHtml(const QString& kind);
    // Style sheet, head, body tag, top navigation, then the title block with the column headings
    // of a tabular report, or on a bracket page (PS, TR, PP) the rules and player block of
    // bracketHeader, the line and the bracket grid's table with its round headings.
    void WriteHtmlHeader(const HtmlPageRun& run);
    // The footer line of the report options ("D" credit line, "C" custom text, "N" none); HTML
    // text unless paper.
    QString GetFooterText(bool paper) const;
    // Closes the report's table, the line, the footer line, bottom navigation, closing tags and
    // the custom footer file.
    void WriteHtmlFooter(const HtmlPageRun& run, const QString& reportCode);

    // The horizontal line of the report options ("<hr ...>" or "<br>").
    QString LineHtml() const;
    // The body tag with background colour and image.
    QString BodyTag() const;

private:
    void Line(const QString& text) const;
    void WriteTabularHeadings(const HtmlPageRun& run);
    void WriteBracketPageHeader(const HtmlPageRun& run);
    void WriteRoundHeadings();
    void WriteEntryHeaderFields(const HtmlPageRun& run);
    bool NavigationAt(const HtmlPageRun& run, bool top) const;

    const Pool& pool_;
    const ColorTables& tables_;
    Interface& iface_;
};

// The page usage report number and the column count of a tabular code; {0, 0} for others.
std::pair<int, int> TabularHeadingLayout(const QString& code, const QString& standingsType);

}  // namespace kv
