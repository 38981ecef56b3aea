/*
 * Connects the report engine to the pool manager's windows. The constructor gives the engine, the
 * report commands and the exporter their window hooks and registers the report writers. Install
 * then puts handlers on the menu and tree commands of each report that has a writer. Run writes
 * the report code, and for standings its type, into the shared report state before the engine runs
 * it. ShowReportSelection fills the selection window from the engine's current entry and the
 * scoring context's scenario counts.
 */
#include "shell/ui/ProgramReports.h"

#include <QTreeWidgetItem>

#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "output/ui/Export.h"
#include "output/ui/PrintIt.h"
#include "output/ui/PrtPicks.h"
#include "reports/ReportPackage.h"
#include "reports/TournamentTextReport.h"
#include "scoring/Scenarios.h"
#include "scoring/ScoringContext.h"
#include "scoring/ui/ScoringWindows.h"
#include "shell/ui/ToolCommands.h"
#include "shell/ui/frmMain.h"

namespace kv {

ProgramReports::ProgramReports(AppContext& ctx, ScoringContext& scoring, frmMain& window, BoardPane& pane,
                               ScoringWindows& scoringWindows, ToolCommands& tools)
    : engine(ctx, scoring),
      commands(engine),
      exporter(engine),
      ctx_(ctx),
      scoring_(scoring),
      window_(window),
      pane_(pane),
      scoringWindows_(scoringWindows),
      tools_(tools) {
    engine.owner = &window;
    engine.hooks.repaintMainWindow = [this] { window_.repaint(); };
    engine.hooks.showReportSelection = [this] { ShowReportSelection(); };
    commands.hooks.choosePlayerPicks = [this] {
        // The dialog lives on the stack, so it is destroyed as soon as the modal call returns.
        PrtPicks dialog(ctx_, &window_);
        if (showModal)
            showModal(&dialog);
        else
            dialog.exec();
    };
    exporter.showExportWindow = [this](ExportChoices& choices) {
        Export dialog(ctx_, choices, &window_);
        if (showModal)
            showModal(&dialog);
        else
            dialog.exec();
    };
    // The exporter's own commands are installed before any report writer is registered.
    exporter.Install();
    // This registers on the engine directly, not through RegisterWriter, so no command handlers
    // are attached here; they are attached only when Install is called.
    RegisterReportWriters(engine);
    engine.hooks.generateReportPackage = GenerateReportPackage;
    // ctx is the same object as ctx_, so capturing the parameter by reference stays valid for this
    // object's life.
    commands.hooks.readTournamentText = [&ctx](const QString& code) { return ReadTournamentText(ctx, code); };
}

void ProgramReports::RegisterWriter(const QString& code, ReportWriter writer, ReportWriter prepare) {
    engine.RegisterWriter(code, std::move(writer), std::move(prepare));
    Install();
}

void ProgramReports::Run(const QString& code, const QString& standingsType) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.report.ReportCode = code;
    // Other codes leave StandingsType as the last standings run set it.
    if (code == "ST") ctx_.report.StandingsType = standingsType;
    engine.RunReport();
}

void ProgramReports::ShowReportSelection() {
    ReportSelectionInput input;
    const ReportEntry* entry = engine.Entry();
    // With no current entry the window gets report number 0.
    input.reportNumber = entry ? entry->reportNumber : 0;
    // The Final Four scenarios are counted only when the window asks, and counted again on each
    // call.
    input.countFinalFourScenarios = [this] {
        CountFinalFourScenarios(ctx_.pool, scoring_.Scenarios);
        return scoring_.Scenarios.FinalFourScenarioCount;
    };
    input.playerScenarioCount = scoring_.Scenarios.ScenarioCount;
    input.showReportOptions = showReportOptions;
    input.exportAvailable = engine.CanExport();
    input.mailAvailable = engine.CanMail();
    PrintIt dialog(ctx_, ctx_.report, std::move(input), &window_);
    if (showModal)
        showModal(&dialog);
    else
        dialog.exec();
    // However the window went (a test closing it unseen included), only an output button goes on.
    if (!dialog.Selection().Closed()) dialog.Selection().Cancel();
}

void ProgramReports::Install() {
    commands.Install([this](const QString& control, std::function<void()> handler) {
        window_.SetCommand(control, std::move(handler));
    });
    if (commands.Available("MNU_Print_Tourney_Results")) {
        pane_.commands.SetHandler("TreeMenu_Results_Print",
                                  [this] { commands.Run("MNU_Print_Tourney_Results"); });
    }
    if (engine.HasWriter("PL") && engine.HasWriter("PP")) {
        window_.SetCommand("MNU_Players_Print", [this] {
            PlayerView* tree = pane_.Tree();
            const QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
            // Stays 0 when there is no tree or the current item is not a direct child of the
            // Players node.
            int player = 0;
            // The node key's first character is dropped and the rest read as the number; for
            // example, one character followed by "12" gives player 12.
            if (node && node->parent() == tree->PlayersNode()) player = PlayerView::KeyOf(node).mid(1).toInt();
            commands.PrintSelectedNode(player);
        });
    }
    // The standings windows pass their type as a char, for example 'P', which becomes the
    // one-character string "P".
    if (engine.HasWriter("ST"))
        scoringWindows_.runReport = [this](const QString& code, char type) { Run(code, QString(QChar(type))); };
    if (engine.HasWriter("TH")) tools_.runReport = [this](const QString& code) { Run(code); };
}

}  // namespace kv
