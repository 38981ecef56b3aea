/*
 * Drives the tabular report writers in one of three media: HTML files, drawn paper pages, or paper
 * steps with nothing drawn. LayoutColumn maps a position to a layout field. WritePages runs
 * PageLoop, which for each page opens a file or paper header, writes the page's row range through
 * the writer's row callback or body callback, writes the footer, and moves on while pages remain.
 * The row pieces and WriteRow share the running paper left edge and the frame's odd/even row
 * class. The run's ReportStatus "Y", set by Fail or by a failing step, ends the loop at its next
 * check.
 */
#include "reports/TabularReport.h"

#include "core/AppContext.h"
#include "core/ReportRecord.h"
#include "core/ReportRun.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {

ColumnAnswer LayoutColumn(const ColumnLayoutFields& layout, int fields, int position) {
    ColumnAnswer a;
    // Positions 0 and below match no field.
    if (position <= 0) return a;
    // Only the first min(fields, layout entries) fields are checked. The first field whose
    // Position matches wins, so a duplicated position shows the lower field.
    for (int f = 1; f <= fields && f <= static_cast<int>(layout.Position.size()); ++f) {
        const auto i = static_cast<std::size_t>(f - 1);
        if (layout.Position[i] != position) continue;
        a.Field = f;
        a.Width = QString::number(layout.Width[i]);
        a.Align = layout.Alignment[i].Trimmed();
        break;
    }
    return a;
}

TabularReport::TabularReport(ReportEngine& engine) : engine_(engine) {}

ReportRun& TabularReport::Run() {
    return engine_.Run();
}

HtmlFrame& TabularReport::Frame() {
    return engine_.Frame();
}

bool TabularReport::Paper() const {
    // -1 selects paper; any other value writes HTML.
    return engine_.Context().report.PaperMode == -1;
}

bool TabularReport::PaperWithoutLayer() const {
    return Paper() && !engine_.DrawsPaper();
}

bool TabularReport::Export() const {
    return engine_.Context().report.OutputChoice == 2;
}

HtmlPageRun TabularReport::PageRun() {
    const ReportRun& run = Run();
    HtmlPageRun page;
    page.ReportCode = run.ReportCode;
    page.ReportTitle = run.ReportTitle;
    page.StandingsType = run.StandingsType;
    page.PageNumber = run.PageNumber;
    page.SiteRun = run.SiteRun == -1;
    page.SiteMenu = engine_.siteMenu;
    page.Today = Frame().today();
    // Only ST and BF reports carry the tournament status text.
    if (run.ReportCode == QLatin1String("ST") || run.ReportCode == QLatin1String("BF"))
        page.StatusText = engine_.TournamentStatusText();
    const ScenarioState& scenarios = engine_.Scoring().Scenarios;
    page.ScenarioWinner = scenarios.ScenarioChampion.Text();
    page.ScenarioLoser = scenarios.ScenarioRunnerUp.Text();
    page.PageBreakOn = run.PageBreakOn;
    page.PageBreakEvery = run.PageBreakEvery;
    return page;
}

void TabularReport::Fail(const QString& sentence, int number, const QString& description) {
    engine_.Context().iface.ShowMessage(sentence + ErrorTail(number, description));
    // Status "Y" is what each check in the page loop reads to stop.
    Run().ReportStatus = QStringLiteral("Y");
}

void TabularReport::WritePages(const QString& baseName, int rowCount, int firstPage, bool onePage,
                               const std::function<void(int row)>& writeRow) {
    try {
        // Failures in header, file or footer steps land here with the page sentence. Row and body
        // failures are caught inside the loop with the row sentence.
        PageLoop(baseName, rowCount, firstPage, onePage, writeRow);
    } catch (...) {
        Fail(pageFailure, kUnexpectedFailure, FailureText(std::current_exception()));
    }
}

void TabularReport::PageLoop(const QString& baseName, int rowCount, int firstPage, bool onePage,
                             const std::function<void(int row)>& writeRow) {
    ReportRun& run = Run();
    ReportFiles& files = engine_.Files();
    const bool paper = Paper();
    HtmlFrame& frame = Frame();
    // The HTML frame and the drawn paper both read headings from the getter's 'H' answers at row
    // 0.
    frame.headingColumn = getter;
    const bool drawn = paper && engine_.DrawsPaper();
    if (drawn) {
        engine_.Paper().headingColumn = [this](int position) {
            const ColumnAnswer a = getter ? getter(position, QLatin1Char('H'), 0) : ColumnAnswer{};
            return HeadingColumn{a.Field, a.Text, a.Width};
        };
        engine_.Paper().footerText = [&frame] { return frame.GetFooterText(true); };
        engine_.Paper().today = frame.today;
    }
    run.PageNumber = firstPage;
    // An HTML run with a base name prepares the report file first; a failure there ends the run
    // with no message from this class.
    if (!paper && !baseName.isEmpty() && !files.InitReportFile(baseName)) return;
    if (run.ReportStatus == QLatin1String("Y")) return;
    for (;;) {
        if (engine_.AbortCheck()) return;
        int first = 1;
        int last = rowCount;
        bool lastPage = true;
        // Paged runs with 50 rows at 20 a page give rows 1-20, then 21-40, then 41-60 cut to 41-50
        // with lastPage set. One-page and single-file runs take 1..rowCount.
        if (!onePage && run.PageNumber != ReportRun::kSingleFilePage) {
            first = (run.PageNumber - 1) * run.PageBreakEvery + 1;
            last = run.PageNumber * run.PageBreakEvery;
            lastPage = last >= rowCount;
            if (lastPage) last = rowCount;
        }
        HtmlPageRun page = PageRun();
        if (startPage) startPage(page, first);
        if (!paper) {
            // A one-file report is its base name (the paged ones' page 1 is named alike).
            run.CurrentPageFile = run.PageNumber == ReportRun::kSingleFilePage && !baseName.isEmpty()
                                      ? baseName + files.Extension()
                                      : files.PageFileName(run.PageNumber == ReportRun::kSingleFilePage ? 1
                                                                                                         : run.PageNumber);
            // A page file that fails to open ends the run before any header is written.
            if (!files.OpenHtmlFile(run.CurrentPageFile) || run.ReportStatus == QLatin1String("Y")) return;
            frame.WriteHtmlHeader(page);
        } else if (drawn) {
            // The scenario a Tournament Scenarios page is about, for its "If ... beats ..." line.
            engine_.Paper().ScenarioWinner = page.ScenarioWinner;
            engine_.Paper().ScenarioLoser = page.ScenarioLoser;
            engine_.Paper().WritePaperHeader(run.ReportCode);
        }
        if (run.ReportStatus == QLatin1String("Y")) return;
        if (writeBody) {
            // The first failure ends the page's body: one message, not one per cell.
            try {
                writeBody(first, last);
            } catch (...) {
                Fail(rowFailure, kUnexpectedFailure, FailureText(std::current_exception()));
            }
            if (run.ReportStatus == QLatin1String("Y")) return;
        } else {
            for (int row = first; row <= last; ++row) {
                try {
                    // Each row has its own catch, but a failure sets the status, so the check
                    // below returns before the page footer.
                    writeRow(row);
                } catch (...) {
                    Fail(rowFailure, kUnexpectedFailure, FailureText(std::current_exception()));
                }
                if (run.ReportStatus == QLatin1String("Y")) return;
            }
        }
        // Only a zero row count gets the empty table; a nonzero count whose rows were all skipped
        // writes nothing.
        if (rowCount == 0) WriteEmptyTable();
        if (!paper) {
            frame.WriteHtmlFooter(page, run.ReportCode);
            // A failed close sets the status without a message from this class.
            if (!files.CloseHtmlFile()) {
                run.ReportStatus = QStringLiteral("Y");
                return;
            }
        } else if (drawn) {
            engine_.Paper().WritePaperFooter(run.ReportCode);
        }
        if (run.ReportStatus == QLatin1String("Y")) return;
        // Stop after a one-page run, a single-file page or the last range; otherwise the next page
        // number selects the next range.
        if (onePage || run.PageNumber == ReportRun::kSingleFilePage || lastPage) return;
        ++run.PageNumber;
        // Drawn paper starts a new sheet only between pages, never after the last one.
        if (drawn) engine_.Paper().NewReportPage();
        if (run.ReportStatus == QLatin1String("Y")) return;
    }
}

void TabularReport::WriteEmptyTable() {
    if (PaperWithoutLayer()) return;
    if (Paper()) {
        PaperReport& p = engine_.Paper();
        // On paper nothing is written; only the row geometry moves: the next row bottom becomes
        // the row top plus one "X" line height, rounded.
        p.PaperLineHeight = p.Document().TextHeight(QStringLiteral("X"));
        p.PaperNextRowBottom = RoundLong(p.PaperRowTop + p.PaperLineHeight);
        p.Document().SetTextAlign(AlignLeftMiddle);
        return;
    }
    if (htmlEmptyTable) {
        htmlEmptyTable();
        return;
    }
    HtmlFrame& frame = Frame();
    frame.Row.NextRowClass();
    frame.writeLine(QStringLiteral("  <tr>"));
    // The default empty row: one cell in the current row class.
    frame.writeLine(QStringLiteral("<td class=\"") + frame.Row.RowClass +
                    QStringLiteral("\" width=\"26%\">No players found</td>"));
    frame.writeLine(QStringLiteral("  </tr>"));
}

void TabularReport::OpenRow(int indent) {
    if (PaperWithoutLayer()) return;
    if (Paper()) {
        engine_.Paper().SetRowColors();
        // Cells are placed rightward from the table's left edge.
        paperLeft_ = engine_.Paper().PaperTableLeft;
        return;
    }
    Frame().Row.NextRowClass();
    Frame().writeLine(QString(indent, QLatin1Char(' ')) + QStringLiteral("<tr>"));
}

void TabularReport::MeasurePaperRow(const std::function<ColumnAnswer(int position)>& cell) {
    if (PaperWithoutLayer()) return;
    PaperReport& p = engine_.Paper();
    PaperDocument& doc = p.Document();
    // The starting height is 1.5 times the "X" height. For example, an X of 10 gives 15, and any
    // taller cell box, such as 24, raises it.
    p.PaperRowHeight = 1.5 * doc.TextHeight(QStringLiteral("X"));
    for (int n = 1; n <= columns; ++n) {
        const ColumnAnswer c = cell(n);
        if (c.Field <= 0) continue;
        // Each shown cell is laid out at its column width only to read the height of its box.
        doc.TextBox(c.Text, p.PaperTableLeft, p.PaperRowTop, p.ColumnWidth(c.Width), 0, true, true, true);
        if (doc.TextBoxHeight() > p.PaperRowHeight) p.PaperRowHeight = doc.TextBoxHeight();
    }
}

void TabularReport::PaperCell(const ColumnAnswer& column, const QString& text) {
    if (PaperWithoutLayer()) return;
    PaperReport& p = engine_.Paper();
    p.SetTextAlignment(column.Align);
    const double width = p.ColumnWidth(column.Width);
    // Trimmed text is drawn at the running left within the measured row height. The left edge then
    // moves by the column width, so cells sit side by side in the order they are called.
    p.Document().TextBox(text.trimmed(), paperLeft_, p.PaperRowTop, width, p.PaperRowHeight, true, false, true);
    paperLeft_ += width;
}

void TabularReport::HtmlCell(const ColumnAnswer& column, const QString& text) {
    Frame().writeLine(HtmlCellLine(Frame().Row, column, column.Align, text));
}

void TabularReport::CloseRow() {
    if (PaperWithoutLayer()) {
        // Without a paper layer only the frame's flag flips, which keeps the odd/even alternation
        // going.
        Frame().Row.FlipRow();
        return;
    }
    if (Paper()) {
        PaperReport& p = engine_.Paper();
        // OddRow toggles between -1 and 0.
        p.OddRow = p.OddRow == -1 ? 0 : -1;
        p.AdvancePaperRow();
        return;
    }
    Frame().writeLine(QStringLiteral("  </tr>"));
    Frame().Row.FlipRow();
}

void TabularReport::WriteExportRecord(const QString& element, const std::vector<ExportField>& fields) {
    // A record needs both an export run and a line writer; otherwise nothing is written.
    if (!Export() || !engine_.writeExportLine) return;
    for (const QString& line : ExportRecordLines(engine_.exportSettings, element, fields))
        engine_.writeExportLine(line);
}

void TabularReport::WriteRow(int row, int indent, const QString& emptyHtml, const QString& element,
                             const std::function<std::vector<ExportField>()>& exportFields) {
    const bool paper = Paper();
    OpenRow(indent);
    // The row height is measured before any cell is drawn.
    if (paper) MeasurePaperRow([&](int position) { return getter(position, QLatin1Char('D'), row); });
    for (int position = 1; position <= columns; ++position) {
        const ColumnAnswer c = getter(position, QLatin1Char('D'), row);
        // Positions with no field are skipped, so a layout can hide columns.
        if (c.Field <= 0) continue;
        if (paper) {
            PaperCell(c, c.Text);
        } else {
            const QString text = c.Text.trimmed();
            HtmlCell(c, text.isEmpty() ? emptyHtml : text);
        }
    }
    CloseRow();
    // Export is checked here as well, so the export fields are only built on export runs.
    if (Export()) WriteExportRecord(element, exportFields());
}

}  // namespace kv
