/*
 * Connects the main window's tool commands to their windows: Import, Preferences, Pool Organizer
 * and History, plus the board's offer to record a champion. Every modal window goes through
 * RunModal, so a showModal hook, when set, replaces exec for all of them, the import command's
 * windows included. Import modes map to menu items; installing a loader for T, W or R binds that
 * mode's item to ImportPlayers.
 */
#include "shell/ui/ToolCommands.h"

#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "board/PlayerCommands.h"
#include "core/AppContext.h"
#include "core/BracketState.h"
#include "shell/HistoryEditor.h"
#include "shell/PoolCommands.h"
#include "shell/ui/History.h"
#include "shell/ui/PoolOrg.h"
#include "shell/ui/Prefs.h"
#include "shell/ui/frmMain.h"

namespace kv {

ToolCommands::ToolCommands(AppContext& ctx, frmMain& window, BoardPane& pane, PoolCommands& commands)
    : ctx_(ctx),
      window_(window),
      pane_(pane),
      commands_(commands),
      import_(std::make_unique<ImportFileCommand>(ctx, &window)) {}

namespace {
// The menu item of each import mode.
QString ImportItem(const QString& mode) {
    if (mode == "I") return "MNU_Tools_Import";
    if (mode == "T") return "MNU_Game_ImportText";
    if (mode == "W") return "MNU_Load_Web_File";
    if (mode == "R") return "Deploy_Load_Picks";
    // Any other mode has no item, so SetImportLoader stores its loader without binding anything.
    return {};
}
}  // namespace

int ToolCommands::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

void ToolCommands::Install() {
    window_.SetCommand(ImportItem("I"), [this] { ImportPlayers("I"); });
    import_->showModal = [this](QDialog* d) { return RunModal(d); };
    // After an import, the player tree is reloaded and its Players node is clicked from code, with
    // the mouse-button field cleared first.
    import_->playersImported = [this] {
        PlayerView* tree = pane_.Tree();
        if (!tree) return;
        tree->LoadPlayerView();
        tree->TreeMouseButton = 0;
        tree->NodeClick(tree->PlayersNode());
    };
    window_.SetCommand("MNU_View_Preferences", [this] { ShowPreferences(); });
    window_.SetCommand("MNU_Tools_Pool_Organizer", [this] { SelectedPoolOrganizer(); });
    window_.SetCommand("MNU_Tools_History", [this] { EditHistory(); });
    pane_.board.offerHistoryUpdate = [this](const QString& champion) { OfferHistoryUpdate(champion); };
}

void ToolCommands::SetImportLoader(const QString& mode, ImportLoader loader) {
    import_->loaders.insert(mode, std::move(loader));
    const QString item = ImportItem(mode);
    // The item is bound only when the mode has one and the importer reports that it handles the
    // mode.
    if (!item.isEmpty() && import_->Handles(mode)) window_.SetCommand(item, [this, mode] { ImportPlayers(mode); });
}

void ToolCommands::ImportPlayers(const QString& mode) {
    // Every import adds or changes players: the lock refuses it before anything is asked.
    if (RefuseWhenPlayersLocked(ctx_, "import")) return;
    // Any status other than ALL only warns; the import still goes ahead.
    if (GetTeamEntryStatus(ctx_.pool) != "ALL") {
        ctx_.iface.ShowMessage(QString("Not all of the pairings have been entered yet.  You should go back and enter "
                                       "these first before ") +
                               (mode == "I" ? "importing" : "loading") +
                               " any players.\n\nIf you load players that have picks associated with them you will "
                               "get unexpected results.");
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    import_->Run(mode);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ToolCommands::ShowPreferences() {
    // This is read before the dialog so that AfterPreferences can compare it with the value after
    // OK. The layout is redone even after Cancel.
    const QString carryForwardBefore = ctx_.settings.CarryForwardWrongPicks;
    ctx_.iface.SetMousePointer(PointerHourglass);
    PrefsHooks hooks;
    hooks.applyBars = [this] { window_.SetBars(); };
    hooks.setBracketCursor = [this] { pane_.SetBracketCursor(); };
    Prefs dialog(ctx_, std::move(hooks), &window_);
    RunModal(&dialog);
    if (dialog.result() == QDialog::Accepted) pane_.AfterPreferences(carryForwardBefore);
    window_.SizeControls(window_.SplitterLeft());
}

void ToolCommands::SelectedPoolOrganizer() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    // An empty organizerFolder falls back to the interface's Windows directory.
    PoolOrg window(ctx_, organizerFolder.isEmpty() ? Interface::GetWindowsDir() : organizerFolder, &window_);
    window.showModal = [this](QDialog* d) { return RunModal(d); };
    window.failWrite = failOrganizerWrite;
    RunModal(&window);
    // Only an R action opens the chosen pool once the window has closed.
    if (window.OrganizerAction == "R") commands_.OpenOrganizerPool(window.OrganizerPath);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ToolCommands::EditHistory() {
    RunHistoryEditor(ctx_, [this] {
        History window(ctx_, false, &window_, runReport);
        RunModal(&window);
    });
}

void ToolCommands::OfferHistoryUpdate(const QString& champion) {
    const BracketBoard& model = pane_.board.model;
    // The runner-up is worked out from the champion and the two teams in the board model's slots
    // (6, 0) and (6, 1).
    const QString runnerUp = HistoryRunnerUp(champion, model.TeamText(6, 0), model.TeamText(6, 1));
    RunHistoryEditor(ctx_, [&] {
        // The offer passes true and sets the finalists; Tools > History passes false and sets
        // none.
        History window(ctx_, true, &window_, runReport);
        window.SetFinalists(champion, runnerUp);
        RunModal(&window);
    });
}

}  // namespace kv
