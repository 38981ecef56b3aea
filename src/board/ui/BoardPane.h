#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "board/Board.h"
#include "board/BoardCommands.h"
#include "board/CustomSites.h"
#include "board/Launchers.h"

class QAction;
class QDialog;
class QWidget;

namespace kv {

struct AppContext;
class BoardEntry;
class BoardWidget;
class PlayerCommandRunner;
class PlayerView;

// Everything of the board that the main window hosts: the board's state and canvas, the player
// tree, the custom web sites and the commands whose state they set. The main window places
// Widget() in its bracket viewport and Tree() at its left, binds its menu items with BindHost
// and runs the refresh steps after a pool is opened or created. Built without a parent, the pane
// deletes its own widget and tree unless a host has taken them in.
class BoardPane : public QObject {
    Q_OBJECT
public:
    BoardPane(AppContext& ctx, QWidget* parent = nullptr);
    ~BoardPane() override;

    Board board;
    CustomSites sites;
    BoardCommands commands;
    LauncherState launchers;

    BoardWidget* Widget() const { return widget_; }
    // Entering picks on the board and the tree's Cut/Clear, Copy and Paste.
    BoardEntry* Entry() const { return entry_.get(); }
    PlayerView* Tree() const { return tree_; }
    // New Player, Update, Delete, Entry Style and Pick Verification.
    PlayerCommandRunner* Players() const { return players_.get(); }

    // Start-up: the custom web sites, the board's labels laid out for 64 teams, the tree's roots.
    void Startup();
    // Exit: the custom web sites are written back.
    void Shutdown();

    // The refresh steps, in the order a pool is laid into the window.
    void RefreshMainWindow();  // the board's part: champion caption and layout
    void ShowPlayerCount();
    void LoadPlayerView();
    void ShowPairingsView();
    QList<std::function<void()>> PoolLaidOutSteps();
    // The board's part of making a new pool: the history menus for its template, the bracket
    // cleared.
    void AfterNewPool();

    // The "Mouse Icon" file becomes the team labels' custom pointer (shown when "Pointer" is 99).
    // A blank name, a missing file or one that is no picture Qt reads changes nothing.
    void SetBracketCursor();

    // After the Preferences window: the background again, and the last player's picks recoloured
    // when "Carry Forward Wrong Picks" changed. (The window itself reloads a changed pointer file.)
    void AfterPreferences(const QString& carryForwardBefore);

    // Ties the board's commands to the host's menu items and toolbar buttons: item(name) finds
    // an action (nullptr when the host has none), hasCommand and dispatch run the host's
    // handlers, setCommand installs the board's own.
    void BindHost(std::function<QAction*(const QString&)> item, std::function<bool(const QString&)> hasCommand,
                  std::function<void(const QString&)> dispatch,
                  std::function<void(const QString&, std::function<void()>)> setCommand);

    // Opens a modal window; tests replace it so that nothing blocks.
    std::function<int(QDialog*)> showModal;
    // Opens the game summary of launchers.GameInfoRound / GameInfoIndex (the right button on a
    // game's winner while the results are shown); installed by the program.
    std::function<void()> showGameInfo;

private:
    void SyncHostItem(const QString& name);

    AppContext& ctx_;
    QPointer<BoardWidget> widget_;
    QPointer<PlayerView> tree_;
    std::function<QAction*(const QString&)> item_;
    // Declared after the board, so it goes first: it refers to the board.
    std::unique_ptr<BoardEntry> entry_;
    std::unique_ptr<PlayerCommandRunner> players_;
};

}  // namespace kv
