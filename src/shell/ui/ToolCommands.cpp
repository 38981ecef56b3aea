#include "shell/ui/ToolCommands.h"

#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "shell/HistoryEditor.h"
#include "shell/PoolCommands.h"
#include "shell/ui/History.h"
#include "shell/ui/frmMain.h"

namespace kv {

ToolCommands::ToolCommands(AppContext& ctx, frmMain& window, BoardPane& pane, PoolCommands& commands)
    : ctx_(ctx), window_(window), pane_(pane), commands_(commands) {}

int ToolCommands::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

void ToolCommands::Install() {
    window_.SetCommand("MNU_Tools_History", [this] { EditHistory(); });
    pane_.board.offerHistoryUpdate = [this](const QString& champion) { OfferHistoryUpdate(champion); };
}

void ToolCommands::EditHistory() {
    RunHistoryEditor(ctx_, [this] {
        History window(ctx_, false, &window_, runReport);
        RunModal(&window);
    });
}

void ToolCommands::OfferHistoryUpdate(const QString& champion) {
    const BracketBoard& model = pane_.board.model;
    const QString runnerUp = HistoryRunnerUp(champion, model.TeamText(6, 0), model.TeamText(6, 1));
    RunHistoryEditor(ctx_, [&] {
        History window(ctx_, true, &window_, runReport);
        window.SetFinalists(champion, runnerUp);
        RunModal(&window);
    });
}

}  // namespace kv
