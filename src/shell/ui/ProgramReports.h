#pragma once

#include <QString>
#include <functional>

#include "bracketreports/ReportWriters.h"
#include "reports/ReportCommands.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"

class QDialog;

namespace kv {

struct AppContext;
class BoardPane;
class ScoringWindows;
struct ScoringContext;
class ToolCommands;
class frmMain;

// The report engine as the pool manager runs it: the Report Selection window, the Reports menu,
// the results node's Print, the player tree's Print and the Print buttons of the Standings and
// History windows, each switched on once its report has a writer.
class ProgramReports {
public:
    ProgramReports(AppContext& ctx, ScoringContext& scoring, frmMain& window, BoardPane& pane,
                   ScoringWindows& scoringWindows, ToolCommands& tools);

    ReportEngine engine;
    ReportCommands commands;
    // The export medium: the Export Properties window and the export file.
    ReportExport exporter;
    // Shows a modal window (tests replace it so that nothing blocks).
    std::function<int(QDialog*)> showModal;
    // The report options window at a report index with the dialog's title; answers the index it
    // left (99 without Ok).
    std::function<int(int reportIndex, const QString& title)> showReportOptions;

    // Puts the handlers on every command whose report has a writer; again after registering more.
    void Install();
    // Registers a writer and switches its commands on.
    void RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare = {});

private:
    void ShowReportSelection();
    void Run(const QString& code, const QString& standingsType = {});

    AppContext& ctx_;
    ScoringContext& scoring_;
    frmMain& window_;
    BoardPane& pane_;
    ScoringWindows& scoringWindows_;
    ToolCommands& tools_;
};

}  // namespace kv
