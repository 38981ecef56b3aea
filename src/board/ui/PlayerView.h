#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <array>
#include <functional>

#include "board/BoardCommands.h"
#include "board/CustomSites.h"

class QMenu;
class QAction;

namespace kv {

struct AppContext;
class Board;

// The player tree (tvPlayerView): the Tournament branch with the Results, the Default Picks, the
// program's own web site and the custom sites, and the Players branch. A node click chooses the
// grid the board shows and the commands that apply; a right click opens the popup menu.
class PlayerView : public QTreeWidget {
    Q_OBJECT
public:
    // Key of the program's own web-site node (its address is a preference).
    static constexpr const char* kHomeSiteKey = "HOME";
    static constexpr int kKeyRole = Qt::UserRole + 1;

    PlayerView(AppContext& ctx, Board& board, CustomSites& sites, BoardCommands& commands, QWidget* parent = nullptr);

    QTreeWidgetItem* TournamentNode() const { return tournamentNode_; }
    QTreeWidgetItem* ResultsNode() const { return resultsNode_; }
    QTreeWidgetItem* DefaultNode() const { return defaultNode_; }
    QTreeWidgetItem* HomeSiteNode() const { return homeSiteNode_; }
    QTreeWidgetItem* PlayersNode() const { return playersNode_; }
    QTreeWidgetItem* LastPlayerNode() const { return lastPlayerNode_; }
    QTreeWidgetItem* NodeWithKey(const QString& key) const;
    static QString KeyOf(const QTreeWidgetItem* node);

    void BuildTreeRoots();
    void AddSiteNodes();
    void LoadPlayerView();
    void AddPlayerNode(const QString& playerID, int n);
    void SelectPlayerNode(int n);
    void SelectResultsNode();
    // The tree's node click; other windows call it to re-select a node after they changed the pool.
    void NodeClick(QTreeWidgetItem* node);

    void SetPlayerButtons(const QString& action);
    void SetSiteMenus(const QString& action, bool homeSiteSelected);
    void SetClipboardMenus(const QString& action);

    // Custom web sites.
    void NewCustomSite();
    void UpdateCustomSite();
    void DeleteCustomSite();
    void GoToCustomSite();
    int GetSelectedSiteIndex() const;
    void UpdateSiteNode(const QString& action, const QString& name, const QString& url, int n);
    // The Web menu's link n.
    void OpenCustomLink(int n);

    // Starts an in-place rename of the selected node (refused unless a player's picks are shown).
    bool BeginRename();

    int TreeMouseButton = 0;
    bool ForceNodeClick = false;
    QString SiteClickState = "X";
    QString SiteEditMode;

    QMenu* PopupMenu() const { return popup_; }
    CustomSites& Sites() { return sites_; }
    BoardCommands& Commands() { return commands_; }

    // Hooks to windows outside the tree: the site window (mode in SiteEditMode) and the popup
    // opener (tests replace it). Paste's caption reads the copied grid's name.
    std::function<void()> openSiteWindow;
    std::function<QString()> pasteGridName;
    std::function<bool()> templateOffersResultDownload;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void AfterLabelEdit(QTreeWidgetItem* item);
    void ShowPopup();
    void BuildPopup();
    // A node of the tree; a player node (image 5) is made but left to the caller to place.
    QTreeWidgetItem* MakeNode(const QString& key, const QString& text, int image);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image);
    const QIcon& TreeImage(int image);
    void Click();
    void DblClick();

    AppContext& ctx_;
    Board& board_;
    CustomSites& sites_;
    BoardCommands& commands_;
    QTreeWidgetItem* tournamentNode_ = nullptr;
    QTreeWidgetItem* resultsNode_ = nullptr;
    QTreeWidgetItem* defaultNode_ = nullptr;
    QTreeWidgetItem* homeSiteNode_ = nullptr;
    QTreeWidgetItem* playersNode_ = nullptr;
    QTreeWidgetItem* lastPlayerNode_ = nullptr;
    QTreeWidgetItem* pressedNode_ = nullptr;
    QTreeWidgetItem* editingNode_ = nullptr;
    QString textBeforeEdit_;
    QMenu* popup_ = nullptr;
    // One picture per kind of node, shared by every node of that kind (a pool may have 32,767
    // players).
    std::array<QIcon, 9> images_;
    std::array<bool, 9> imageMade_{};
};

}  // namespace kv
