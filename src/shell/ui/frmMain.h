#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "shell/PoolSession.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;

namespace kv {

struct AppContext;
class BoardCommands;
class PoolCommands;

// The pool manager's main window: the player tree, the splitter and the bracket viewport, the
// toolbar, the status bar and the menu bar. Every menu item and toolbar button goes through
// Dispatch; a command whose subsystem is not part of the program yet is shown disabled.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(AppContext& ctx, PoolSession& session, PoolCommands& commands, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs the command of a menu item (by control name) or a toolbar button (by key).
    void Dispatch(const QString& name);
    // Installs the handler of a menu control name and enables its item and toolbar button.
    void SetCommand(const QString& controlName, std::function<void()> handler);
    bool HasCommand(const QString& controlName) const { return handlers_.contains(controlName); }
    // The menu controls still without a handler, for the record.
    QStringList CommandsWithoutHandler() const;

    QAction* Item(const QString& controlName) const;

    void SetBars();
    void BuildRecentFilesMenu();
    void SetLockMenuChecks();
    // The caption: the program's title, " - " and the tournament's name.
    void SetMainCaption();
    // Lays the open pool into the window: the caption, the count of players added since the
    // last save back to 0, the lock checks, the player count and the board's refresh steps.
    void LayPoolIntoWindow();
    // Steps of the board and the player tree that join LayPoolIntoWindow, in order.
    QList<std::function<void()>> poolLaidOutSteps;

    // The bracket board and player tree are hosted here; the window starts with its own.
    void SetBoardWidget(QWidget* board);
    void SetPlayerTree(QTreeWidget* tree);
    QTreeWidget* PlayerTree() const { return tvPlayerView; }
    // The board and the player tree decide whether their items are enabled, shown and how they
    // read; commands they run themselves are dispatched to them.
    void AttachBoardCommands(BoardCommands* commands);
    void UpdateItemState(const QString& controlName);
    QScrollArea* BracketViewport() const { return frmMainPicBottom; }

    // Placement from the preferences, and back into them at the close. With no placement stored
    // yet (placementStored false) the window opens large enough for the whole board and the
    // tree's captions, within the screen's available area.
    void ApplyPlacement();
    bool placementStored = true;
    // The width the tree needs for its captions and a player's name.
    int FirstStartTreeWidth() const;
    void StorePlacement();
    int SplitterLeft() const;
    void SizeControls(int x);

    // Runs at a close that was not refused, after the placement was stored: the preferences
    // are written there.
    std::function<void()> onShutdown;
    // Shows a modal window (tests replace it so that nothing blocks).
    std::function<int(QDialog*)> showModal;
    // Runs after every command of a menu item or toolbar button.
    std::function<void()> commandDone;

    QTimer NewUser;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void InstallOwnCommands();
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {});
    void ToggleLock(const QString& name, PoolSession::Lock which);
    void ToggleBar(bool toolbar);
    int RunModal(QDialog* dialog);

    AppContext& ctx_;
    PoolSession& session_;
    PoolCommands& commands_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<QString, QAction*> items_;
    QHash<QString, QString> toolbarCommand_;  // toolbar key -> menu control name
    QHash<QString, QAction*> toolButtons_;

    QTreeWidget* tvPlayerView;
    QSplitter* imgSplitter;
    QScrollArea* frmMainPicBottom;
    QPointer<QWidget> frmMainPicTop;
    QToolBar* Toolbar;
    QLabel* panels_[4] = {};
    QTimer clock_;
    BoardCommands* boardCommands_ = nullptr;
};

}  // namespace kv
