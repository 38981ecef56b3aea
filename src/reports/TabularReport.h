#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "reports/HtmlFrame.h"
#include "reports/ReportRows.h"

namespace kv {

class ReportEngine;
struct ReportRun;
struct ColumnLayoutFields;

// The field of a layout at a position (1..n): Field, Width and Align of the answer; Field 0 when
// no field of the first `fields` stands there.
ColumnAnswer LayoutColumn(const ColumnLayoutFields& layout, int fields, int position);

// The common shapes of the tabular writers (standings, scenarios, listing, summaries, history):
// a page loop that writes header, rows and footer in the run's medium, and a row writer that asks
// the report's column getter for every column and writes each cell to HTML, paper and export.
//
// How a writer uses it:
//     TabularReport t(engine);
//     t.getter = ...;  t.columns = n;  (the getter answers mode 'H' and 'D', see ColumnAnswer)
//     t.pageFailure = "An error occurred trying to print the ...";  t.rowFailure = ...;
//     run.PageBreakOn/PageBreakEvery/PlayersShown/PlacesShown = the report's page settings;
//     t.WritePages(base, rowCount, firstPage, onePage, writeRow);
// where writeRow(row) calls t.OpenRow(), on paper t.MeasurePaperRow(...), then per cell
// t.PaperCell(...) or t.HtmlCell(...), then t.CloseRow() and t.WriteExportRecord(element, fields)
// (written on export runs only). WriteStandingsReport is the worked example. Every failure shows the writer's
// message with the error tail and sets ReportStatus "Y"; a row that fails ends the page without
// its footer.
class TabularReport {
public:
    explicit TabularReport(ReportEngine& engine);

    ReportEngine& Engine() { return engine_; }
    ReportRun& Run();
    HtmlFrame& Frame();
    bool Paper() const;   // the run lays out paper pages
    // A paper run in a program without a paper layer: the paper steps are made (the row's
    // column texts, the odd/even flag) but nothing is drawn and no page is framed.
    bool PaperWithoutLayer() const;
    bool Export() const;  // the run writes export records (on paper mode)

    // The report's column getter and its number of positions.
    ColumnGetter getter;
    int columns = 0;
    // The writer's own failure sentences: of its pages (frame, page loop) and of its rows. A step
    // that fails on its own (a page file, the paper document) has shown its message already.
    QString pageFailure;
    QString rowFailure;
    // The run values of the page frame (as-of status, scenario teams) for the HTML header.
    HtmlPageRun PageRun();
    // The HTML table of a page without rows; unset: the "No players found" row.
    std::function<void()> htmlEmptyTable;
    // A report whose pages cut its columns rather than its rows (the player summary): called
    // before each page's header with the page's run values and its first row (player position),
    // then writeBody(first, last) writes the page's body instead of the rows one by one.
    std::function<void(HtmlPageRun& page, int first)> startPage;
    std::function<void(int first, int last)> writeBody;

    // The page loop. baseName empty: the report folder was prepared by an earlier call (F4's
    // later scenarios). firstPage: PageNumber to start with (1 paged, ReportRun::kSingleFilePage
    // one file, or the scenario's page); onePage: write every row on the one page and stop after it.
    void WritePages(const QString& baseName, int rowCount, int firstPage, bool onePage,
                    const std::function<void(int row)>& writeRow);

    // Row writer pieces. OpenRow: paper row colours, or the HTML row class and "<tr>" after
    // `indent` blanks.
    void OpenRow(int indent = 3);
    // Paper: the row's height from its tallest cell (measured with the getter's 'D' texts).
    void MeasurePaperRow(const std::function<ColumnAnswer(int position)>& cell);
    // One cell: paper text box at the running left, or the HTML cell line (text as given).
    void PaperCell(const ColumnAnswer& column, const QString& text);
    void HtmlCell(const ColumnAnswer& column, const QString& text);
    // Paper: next row (page break when full); HTML: "  </tr>". The odd/even flag flips.
    void CloseRow();
    void WriteExportRecord(const QString& element, const std::vector<ExportField>& fields);
    // A whole row over positions 1..columns from the getter's 'D' answers: the row opened after
    // `indent` blanks, trimmed cell texts (an empty HTML cell reads `emptyHtml`), the row closed,
    // then in an export run the record of `element` with the row's fields.
    void WriteRow(int row, int indent, const QString& emptyHtml, const QString& element,
                  const std::function<std::vector<ExportField>()>& exportFields);
    // The writer's failure message with the tail, ReportStatus "Y".
    void Fail(const QString& sentence, int number, const QString& description);
    // The error number a failure the writer did not foresee is told with.
    static constexpr int kUnexpectedFailure = 5;

private:
    void PageLoop(const QString& baseName, int rowCount, int firstPage, bool onePage,
                  const std::function<void(int row)>& writeRow);
    void WriteEmptyTable();

    ReportEngine& engine_;
    double paperLeft_ = 0;
};

}  // namespace kv
