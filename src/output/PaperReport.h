#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/PaperRun.h"
#include "output/BracketPageHeader.h"
#include "platform/PaperDocument.h"

namespace kv {

struct AppContext;
class PaperDocument;
struct ReportFontStyle;

// One answer of a report's column getter for a heading: the field at the asked position (0 when
// none holds it), its heading text and its width in percent of the table, as text.
struct HeadingColumn {
    int field = 0;
    QString text;
    QString width;
};

// Geometry of the printed bracket, in twips. RoundColumnWidths: rounds 1 to 5 of the 64-team
// numbering, the centre column and the champion column.
struct BracketMetrics {
    std::array<qint32, 7> RoundColumnWidths{};
    qint32 GameHeight = 0;
    qint32 GameSpacing = 0;
    qint32 RegionSpacing = 0;
    double RegionColumnWidth = 0;
    double RegionHeight = 0;
    double RegionGamesHeight = 0;
};

// The paper side of every report: the document's life (start, new part, close, print, the
// saved orientation, the footer's room), the page frame (header, footer, page breaks, row
// colours and alignment, the title fit) and the column headings (table placement, the heading
// rows of every report, the pick sheet's round columns and bracket geometry, the bracket fit).
//
// How a report writer uses it: the run calls StartPaperReport; the writer sets what its pages
// need (headingColumn, footerText, bracketHeader, FirstRoundTeams, the player summary page, the
// scenario's teams), then per page: WritePaperHeader(code), its rows (SetRowColors,
// SetTextAlignment and the document's TextBox at PaperTableLeft/PaperRowTop, then
// AdvancePaperRow, which breaks the page and repeats the header when the next row would not fit),
// WritePaperFooter(code), NewReportPage before a page it begins itself. The run closes with
// InitPaperReport("CLOSE") and, when the run was written, PrintPaperReport, the preview or the
// PDF. Failures show their message and set the run's ReportStatus to "Y"; writers test it.
class PaperReport {
public:
    // Draws on `document`, or on the context's paper document (the preview's) when none is given.
    PaperReport(AppContext& ctx, PaperRun& run, PaperDocument* document = nullptr);

    PaperDocument& Document();

    // --- what the writer provides
    // The report's column getter for headings (position 1..n).
    std::function<HeadingColumn(int position)> headingColumn;
    // The footer line (the report engine's footer text on paper).
    std::function<QString()> footerText;
    // Today's date for the as-of lines.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // The current Tournament Scenarios scenario (F4 headers).
    QString ScenarioWinner;
    QString ScenarioLoser;
    BracketPageHeader bracketHeader;
    // The first-round team texts by slot ([0] = slot 1), for the pick sheet's column widths.
    std::array<QString, 64> FirstRoundTeams;
    // Player summary pages: the report's player IDs in print order, the first player of the
    // page (1-based position), and the report's page break setting.
    QStringList SummaryPlayerIds;
    int SummaryPageFirst = 1;
    QString PageBreakOn = "N";
    int PageBreakEvery = 0;

    // --- the document (run order: StartPaperReport, pages, InitPaperReport "CLOSE")
    void StartPaperReport();
    void InitPaperReport(const QString& action);
    // Prints the ended document, through the print dialog when the preferences ask for it; with
    // no printer at all it says so and offers the PDF instead. Says on the status bar where the
    // report went, or why it was not printed.
    void PrintPaperReport();
    // Runs the report again on its document, as the report runner runs it (StartPaperReport, the
    // writers, InitPaperReport "CLOSE"); true when its pages were written, false when they were
    // not (it told why). The print lays the report out so on the paper and orientation chosen in
    // the print dialog; without it a report prints as laid out, after a word.
    std::function<bool()> layOutAgain;
    // True while the print lays the report out again: the run's questions were asked and
    // answered already, and its answers hold for the new layout.
    bool LayingOutAgain() const { return layingOutAgain_; }
    void RestoreOrientation();
    void CalculateFooterHeight();

    // --- the page frame
    void WritePaperHeader(const QString& code);
    void WritePaperFooter(const QString& code);
    void NewReportPage();
    void AdvancePaperRow();
    qint32 UsablePageHeight();
    void SetRowColors();
    void SetTextAlignment(const QString& alignment);
    double CenterOffset(const QString& text, qint32 left);
    void SetStrikeFont(const QString& prefix, const QString& color);
    void VerifyTitleFits(double limit);

    // --- the column headings
    void PlaceReportTable(int usage, int wide, double required);
    // The width of a column of `percent` (a column getter's width) in the table of the page: its
    // share of the table's width, or, when the layout's columns add up to more than the whole
    // table, its share of that total, so that no column falls off the page.
    double ColumnWidth(const QString& percent) const;
    void SetupPlayerListingHeadings();
    void SetupPlayerScenarioHeadings();
    void SetupTournamentSummaryHeadings();
    void SetupChampionSummaryHeadings();
    void SetupTournamentHistoryHeadings();
    void SetupTournamentTextHeadings();
    void SetupReportPackageHeadings();
    void SetupPlayerSummaryHeadings();
    void SetupStandingsHeadings();
    void SetupPickSheetHeadings();
    void PrintPackageHeading(const QString& name);
    void BracketMetricsByOrientation(const QString& kind);
    void BracketRowHeight();
    void BracketColumnWidths();
    void VerifyBracketFits();

    // --- the paper layer state (twips)
    qint32 PaperTitleTop = 0;
    qint32 PaperTitleLeft = 0;
    qint32 PaperRowTop = 0;
    qint32 PaperNextRowBottom = 0;
    qint32 PaperBodyLeft = 0;
    double PaperRowHeight = 0;
    double PaperLineHeight = 0;
    double PaperFooterHeight = 0;
    int OddRow = -1;
    int TitleFitChecked = 0;
    int BracketFitChecked = 0;
    double PaperTableLeft = 0;
    double PaperTableWidth = 0;
    double PaperCharWidth = 0;
    BracketMetrics Bracket;
    double DataLineHeight = 0;
    // The size (points) the bracket's texts are drawn in on this page: the data font's, or smaller
    // where its rows are lower than a line of it (0 until the bracket fit was checked).
    double BracketTextSize = 0;
    int SummaryPageLast = 0;
    double SummaryColumnWidth = 0;
    double SummaryColumnLeft = 0;

    // The smallest size (points) the fit checks shrink a font to.
    static constexpr int kSmallestFontSize = kPaperSmallestFontSize;
    // The smallest size (points) a bracket page's title and tournament name are shrunk to beside
    // the player information, the size of the reports' own small print: rather than smaller, they
    // go below it.
    static constexpr int kSmallestReadableSize = 8;

private:
    void OfferPdfWithoutPrinter();
    // Follows the print system's job of a printed report; a stop, a wait on a printer that stopped
    // and how it ended, whenever that is, are told. held: why the printer was stopped as the job was
    // sent ("": it was not), which the user was told then.
    void FollowPrintJob(const PrintSystem::Job& job, const QString& title, const QString& printer, const QString& held);
    // Whether the page setup's margins leave the report room on the page it is laid out on now
    // (the setup's own orientation, or the report's, or the print dialog's); when they do not it
    // says so, naming the margins and the orientation, and the report is not laid out.
    bool MarginsLeaveRoom();
    void ApplyStyle(const ReportFontStyle& style, int colorIndex, int customEntry);
    void ApplyFont(const ReportFontStyle& style);
    qint32 Color(int colorIndex, int customEntry) const;
    double H();  // height of "X" in the current font
    // After a step: a bad stored value shows the step's message; a failure of the document (its
    // error event has reported it) only marks the run failed. True when the step failed.
    bool StepFailed(const QString& sentence);
    void ReportBadValue(const QString& sentence);
    void DrawRule(double y);
    // The heading row of a tabular report; the standings' Pick Breakdown gets its round sub-cells.
    void FamilyHeadings(int reportNumber, int positions, const QString& failure, bool pickBreakdown = false);
    // The page break of a row that would end below the usable height: footer, new page, header.
    void BreakPageWhenFull();
    void FinishHeadingRow(double height);
    bool FitQuestionsAllowed() const;
    // Whether the text fits `room` in the current font shrunk to no less than
    // kSmallestReadableSize.
    bool FitsAtReadableSize(const QString& text, double room);

    AppContext& ctx_;
    PaperRun& run_;
    PaperDocument& doc_;
    // The too-wide, too-many-players and too-small warnings are shown once per run, and the fit questions
    // asked once per run: a layout for the paper chosen in the print dialog takes the answers
    // given for the first one.
    bool tooWideShown_ = false;
    bool tooManyPlayersShown_ = false;
    bool tooSmallShown_ = false;
    int titleFitAnswer_ = 0;
    int bracketFitAnswer_ = 0;
    bool layingOutAgain_ = false;
    // The page setup's own orientation (0 portrait, 1 landscape), taken when the run starts.
    int setupOrientation_ = 0;
    // A stored font size no font can have was met since the last step's check.
    bool badValue_ = false;
    // The share of its percent a column gets (below 1 for a layout wider than the table).
    double columnScale_ = 1;
};

// A value stored into a whole-twip position: rounded to the nearest, halves to the even one.
qint32 RoundLong(double value);

}  // namespace kv
