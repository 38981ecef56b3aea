/*
 * Assembles the board pane and wires it together. The canvas and player tree are created under the
 * host's parent, and then the pick entry, the tree commands and the player command runner are
 * attached to them and to one shared command table. The host calls Startup, the pool refresh steps
 * and AfterNewPool. BindHost connects the command table to the host's actions, and a listener
 * keeps their enabled, visible and caption state in step. On destruction the entry and the runner
 * are released before any widget the pane still owns.
 */
#include "board/ui/BoardPane.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>

#include "board/ui/BoardEntry.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerCommandsUi.h"
#include "board/ui/PlayerView.h"
#include "board/ui/frmSite.h"
#include "core/AppContext.h"
#include "platform/SafeFile.h"

namespace kv {

// widget_ and tree_ are QPointer guards: if their Qt parent deletes them first, they read as null,
// and the checks in onChanged and the destructor skip them.
BoardPane::BoardPane(AppContext& ctx, QWidget* parent) : QObject(parent), board(ctx), ctx_(ctx) {
    widget_ = new BoardWidget(board.model, board.background, parent);
    tree_ = new PlayerView(ctx, board, sites, commands, parent);
    // By default a dialog blocks on exec(); the site window and the player runner's dialogs both
    // go through this, so replacing it covers all of them.
    showModal = [](QDialog* dialog) { return dialog->exec(); };

    board.onChanged = [this] {
        if (widget_) widget_->Refresh();
    };
    tree_->openSiteWindow = [this] {
        frmSite window(ctx_, *tree_, tree_->window());
        showModal(&window);
    };
    entry_ = std::make_unique<BoardEntry>(*widget_, board, ctx);
    entry_->BindTreeCommands(commands, tree_->pasteGridName);
    connect(widget_, &BoardWidget::LabelPressed, this, [this](BoardHit hit, Qt::MouseButton button, QPoint) {
        // Only right or middle presses on a team label lead to a game summary; left presses and
        // any other kind of hit are ignored here.
        if (button == Qt::LeftButton || hit.kind != BoardHit::Kind::TeamLabel) return;
        // The last argument is true only for the right button; an empty result means no summary
        // applies and nothing opens.
        const auto target = entry_->entry.GameSummaryFromLabel(hit.round, hit.index, button == Qt::RightButton);
        if (!target) return;
        // The round is stored in the shared launcher state before ShowGameInfo receives the index.
        launchers.GameInfoRound = target->round;
        ShowGameInfo(ctx_, launchers, target->index, showGameInfo);
    });
    // Created after the tree and board exist, because it is given both; its dialogs are routed
    // through showModal on the next line.
    players_ = std::make_unique<PlayerCommandRunner>(ctx, *tree_, board, parent);
    players_->execDialog = [this](QDialog& dialog) { return showModal(&dialog); };
    players_->Register(commands);
}

BoardPane::~BoardPane() {
    // The commands refer to the board widget and the tree: they go first. A widget that no host
    // took in (no parent) is the pane's own.
    entry_.reset();
    players_.reset();
    // Deleted only when unparented; a widget the host took in is deleted by its Qt parent instead.
    if (widget_ && !widget_->parent()) delete widget_.data();
    if (tree_ && !tree_->parent()) delete tree_.data();
}

void BoardPane::Startup() {
    sites.ReadCustomSites(ctx_.iface);
    board.InitBracketLabels();
    board.SetupGrid(64);
    tree_->BuildTreeRoots();
    // Runs after the widget exists; a blank Mouse Icon setting leaves the pointer unset.
    SetBracketCursor();
}

void BoardPane::Shutdown() {
    sites.WriteCustomSites(ctx_.iface);
}

void BoardPane::RefreshMainWindow() {
    board.RefreshMainWindow();
    // The second argument is false when no history-file callback is installed; otherwise it is the
    // callback's answer.
    ShowHistoryItems(commands, board.templateNamesHistoryFile && board.templateNamesHistoryFile());
}

void BoardPane::ShowPlayerCount() {
    kv::ShowPlayerCount(ctx_);
}

void BoardPane::LoadPlayerView() {
    tree_->LoadPlayerView();
}

void BoardPane::ShowPairingsView() {
    board.ShowPairingsView();
}

// Each step captures this, so the list must not be run after the pane is gone; the order is board
// layout, player count, tree, pairings.
QList<std::function<void()>> BoardPane::PoolLaidOutSteps() {
    return {[this] { RefreshMainWindow(); }, [this] { ShowPlayerCount(); }, [this] { LoadPlayerView(); },
            [this] { ShowPairingsView(); }};
}

void BoardPane::AfterNewPool() {
    // Without an installed callback, the board's current template history file is used.
    ShowHistoryMenus(ctx_, commands, board.templateNamesHistoryFile ? board.templateNamesHistoryFile()
                                                                    : board.CurrentTemplateNamesHistoryFile());
    board.ClearBracket("ALL");
}

void BoardPane::SetBracketCursor() {
    const QString file = ctx_.settings.MouseIcon.trimmed();
    if (file.isEmpty() || !widget_) return;
    // An icon or cursor file is small; anything that is not a regular file is not looked at.
    const FileRead read = ReadRegularFile(file, 1 << 20);
    QPixmap picture;
    // A failed read, or bytes that QPixmap cannot decode, return before the pointer is touched, so
    // any pointer set earlier stays.
    if (!read.Ok() || !picture.loadFromData(read.bytes)) return;
    widget_->SetCustomPointer(QCursor(picture));
}

void BoardPane::AfterPreferences(const QString& carryForwardBefore) {
    board.ApplyBackground();
    // The setting is compared with its value from before the dialog; only a change replays a click
    // on the last player node.
    if (ctx_.settings.CarryForwardWrongPicks == carryForwardBefore) return;
    QTreeWidgetItem* last = tree_->LastPlayerNode();
    // The node must still belong to this tree; a missing or detached node ends the method here.
    if (!last || last->treeWidget() != tree_) return;
    // The flag and the zero mouse button are set before NodeClick so that the replay runs as a
    // forced click with no button.
    tree_->ForceNodeClick = true;
    tree_->TreeMouseButton = 0;
    tree_->NodeClick(last);
}

void BoardPane::SyncHostItem(const QString& name) {
    // Does nothing before BindHost installs item_, or when the host has no action for this name.
    if (!item_) return;
    QAction* action = item_(name);
    if (!action) return;
    action->setEnabled(commands.IsEnabled(name));
    action->setVisible(commands.IsVisible(name));
    // An empty caption keeps the action's own text.
    if (!commands.Caption(name).isEmpty()) action->setText(commands.Caption(name));
}

void BoardPane::BindHost(std::function<QAction*(const QString&)> item, std::function<bool(const QString&)> hasCommand,
                         std::function<void(const QString&)> dispatch,
                         std::function<void(const QString&, std::function<void()>)> setCommand) {
    item_ = std::move(item);
    commands.hasExternal = std::move(hasCommand);
    commands.runExternal = std::move(dispatch);
    // The autosave of an untitled pool runs the host's Save As.
    players_->saveFileAs = [this] {
        if (commands.hasExternal && commands.hasExternal("MNU_Game_SaveAs")) commands.runExternal("MNU_Game_SaveAs");
    };
    // Without setCommand the host keeps its own handlers, and only the listener and the first sync
    // below are installed.
    if (setCommand) {
        setCommand("MNU_Game_Results", [this] { tree_->SelectResultsNode(); });
        for (const char* name : {"MNU_Players_New", "MNU_Players_Update", "MNU_Players_Delete", "MNU_Players_EMail"}) {
            const QString n = name;
            setCommand(n, [this, n] { commands.Run(n); });
        }
        setCommand("MNU_Tournament_Entry", [this] { players_->ShowEntryStyle(); });
        setCommand("MNU_Tools_Pick_Verify", [this] { players_->ShowVerify(); });
        for (const char* name : {"MNU_Web_Site_New", "MNU_Web_Site_Update", "MNU_Web_Site_Delete", "MNU_Web_Site_GoTo"}) {
            const QString n = name;
            setCommand(n, [this, n] { commands.Run(n); });
        }
        // Custom links are numbered from 1 to kMaxCustomSites, the same numbers OpenCustomLink
        // receives.
        for (int i = 1; i <= kMaxCustomSites; ++i) {
            setCommand(QString("MNU_Web_Custom(%1)").arg(i), [this, i] { tree_->OpenCustomLink(i); });
        }
    }
    // The listener follows later changes; the loop brings every command's item up to date now,
    // since nothing was heard before binding.
    commands.AddListener([this](const QString& name) { SyncHostItem(name); });
    for (const QString& name : commands.Names()) SyncHostItem(name);
}

}  // namespace kv
