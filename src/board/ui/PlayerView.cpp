/*
 * Shows the tournament and its players as a tree with two roots and turns node clicks into what
 * the board shows. NodeClick sets ctx_.CurrentGrid and ctx_.SelectedPlayer, enables the matching
 * commands and asks the board to show the grid. Each node keeps a key under kKeyRole, such as "P"
 * + row for players, "W" + index for custom sites, "Results" and "Default"; the numbered keys must
 * be renumbered whenever a row or site is removed. Command states live in BoardCommands, and the
 * popup's actions mirror them through a listener. A press only records the button and node, and
 * the click is acted on at release.
 */
#include "board/ui/PlayerView.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "board/Board.h"
#include "board/PlayerCommands.h"
#include "board/PlayerTreeRules.h"
#include "board/ui/frmSite.h"
#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"

namespace kv {

namespace {

// Player nodes sort by their text without regard to case, as the tree's sorted branch does.
class PlayerNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        // Ties between names that differ only in case fall back to a case-sensitive compare, so
        // "ABC" sorts before "abc" and the order stays fixed.
        const int c = text(0).compare(other.text(0), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text(0) < other.text(0);
    }
};

// A player's name edited in place refuses what the pool cannot store and what is longer than the
// player ID holds, as the player window's box does: a paste too long is refused whole, and the
// edit goes on.
class NameEditing : public QStyledItemDelegate {
public:
    NameEditing(Interface& iface, QObject* parent) : QStyledItemDelegate(parent), iface_(iface) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor is restricted, to the width of the PlayerID field; any other
        // editor is returned unchanged.
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            RestrictToField(box, static_cast<int>(decltype(PlayerRecord::PlayerID)::Width), iface_);
        return editor;
    }

private:
    Interface& iface_;
};

// Commands that need a selected player. The print commands are listed apart because they stay
// enabled while the pool has players.
const char* const kPlayerCommands[] = {"MNU_Players_Update",     "MNU_Players_Delete",      "MNU_Players_EMail",
                                       "TreeMenu_Players_Update", "TreeMenu_Players_Delete", "TreeMenu_Players_EMail",
                                       "UpdatePlayer",            "DeletePlayer"};
const char* const kPlayerPrinting[] = {"MNU_Players_Print", "TreeMenu_Players_Print"};
const char* const kClipboard[] = {"TreeMenu_Clear", "TreeMenu_Copy", "TreeMenu_Paste"};

QIcon StyleImage(int image) {
    // Pictures of the tree's image list: 1 tournament, 4 players, 5 player, 6 results,
    // 7 default picks, 8 web site.
    QStyle* style = QApplication::style();
    // Numbers without a case, such as 2 or 3, give an empty icon.
    switch (image) {
        case 1: return style->standardIcon(QStyle::SP_DirIcon);
        case 4: return style->standardIcon(QStyle::SP_DirHomeIcon);
        case 5: return style->standardIcon(QStyle::SP_FileIcon);
        case 6: return style->standardIcon(QStyle::SP_DialogApplyButton);
        case 7: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case 8: return style->standardIcon(QStyle::SP_DriveNetIcon);
        default: return {};
    }
}

}  // namespace

PlayerView::PlayerView(AppContext& ctx, Board& board, CustomSites& sites, BoardCommands& commands, QWidget* parent)
    : QTreeWidget(parent), ctx_(ctx), board_(board), sites_(sites), commands_(commands) {
    setObjectName("tvPlayerView");
    setHeaderHidden(true);
    setColumnCount(1);
    // Editing starts from the edit key or a click on an already selected node, and the edit
    // override then narrows which nodes may be edited.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new NameEditing(ctx.iface, this));
    BuildPopup();

    // Menu and popup names of each site command share one handler.
    commands_.SetHandler("MNU_Web_Site_New", [this] { NewCustomSite(); });
    commands_.SetHandler("TreeMenu_Site_New", [this] { NewCustomSite(); });
    commands_.SetHandler("MNU_Web_Site_Update", [this] { UpdateCustomSite(); });
    commands_.SetHandler("TreeMenu_Site_Update", [this] { UpdateCustomSite(); });
    commands_.SetHandler("MNU_Web_Site_Delete", [this] { DeleteCustomSite(); });
    commands_.SetHandler("TreeMenu_Site_Delete", [this] { DeleteCustomSite(); });
    commands_.SetHandler("MNU_Web_Site_GoTo", [this] { GoToCustomSite(); });
    commands_.SetHandler("TreeMenu_Site_GoTo", [this] { GoToCustomSite(); });
    // One handler per custom link slot, from 1 to kMaxCustomSites; each lambda keeps its own n.
    for (int n = 1; n <= kMaxCustomSites; ++n) {
        commands_.SetHandler(QString("MNU_Web_Custom(%1)").arg(n), [this, n] { OpenCustomLink(n); });
    }

    // Default callbacks, which the owner may replace; NodeClick and NewCustomSite/UpdateCustomSite
    // skip them when empty.
    templateOffersResultDownload = [this] { return board_.CurrentTemplateOffersResultDownload(); };
    openSiteWindow = [this] {
        frmSite window(ctx_, *this, this->window());
        window.exec();
    };

    // itemChanged fires on every change of an item, but only the node under an in-place edit is
    // handled. Changes made by code here run under a QSignalBlocker, so they do not reach this
    // handler.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (item == editingNode_) AfterLabelEdit(item);
    });
}

void PlayerView::BuildPopup() {
    popup_ = new QMenu(this);
    // The popup is built once. Separators get names too, so that sync can show or hide them, but
    // they get no handler.
    popup_->setObjectName("MNU_Treeview");
    struct Item {
        const char* name;
        const char* caption;
    };
    const Item items[] = {
        {"TreeMenu_Players_New", "New Player..."},   {"TreeMenu_Players_Update", "Update..."},
        {"TreeMenu_Players_Delete", "Delete"},       {"TreeMenu_Players_EMail", "Send E-Mail..."},
        {"TreeMenu_Players_Print", "Print..."},      {"TreeMenu_Results_Print", "Print..."},
        {"TreeMenu_Divider", nullptr},               {"TreeMenu_Clear", "Cut/Clear"},
        {"TreeMenu_Copy", "Copy"},                   {"TreeMenu_Paste", "Paste"},
        {"TreeMenu_Site_Divider1", nullptr},         {"TreeMenu_Site_New", "New Web Site..."},
        {"TreeMenu_Site_Update", "Update Web Site..."}, {"TreeMenu_Site_Delete", "Delete Web Site"},
        {"TreeMenu_Site_Divider2", nullptr},         {"TreeMenu_Site_GoTo", "Go To Web Site"},
    };
    for (const Item& item : items) {
        QAction* action = item.caption ? popup_->addAction(item.caption) : popup_->addSeparator();
        action->setObjectName(item.name);
        if (!item.caption) continue;
        const QString name = item.name;
        // Each action runs the command by its own name, so the popup and the menus share handlers
        // and states.
        connect(action, &QAction::triggered, this, [this, name] { commands_.Run(name); });
    }
    // Keep every popup action in step with the command states.
    auto sync = [this](const QString& name) {
        QAction* action = popup_->findChild<QAction*>(name);
        if (!action) return;
        if (!action->isSeparator()) action->setEnabled(commands_.IsEnabled(name));
        action->setVisible(commands_.IsVisible(name));
        if (!commands_.Caption(name).isEmpty()) action->setText(commands_.Caption(name));
    };
    commands_.AddListener(sync);
    // A first pass over all actions puts the popup in step before any command changes.
    for (QAction* action : popup_->actions()) sync(action->objectName());
}

const QIcon& PlayerView::TreeImage(int image) {
    static const QIcon none;
    // Icons are made on first use per image number and cached in images_. A number out of range
    // returns a static empty icon, so the returned reference stays valid either way.
    if (image < 0 || image >= static_cast<int>(images_.size())) return none;
    const auto i = static_cast<std::size_t>(image);
    if (!imageMade_[i]) {
        images_[i] = StyleImage(image);
        imageMade_[i] = true;
    }
    return images_[i];
}

QTreeWidgetItem* PlayerView::MakeNode(const QString& key, const QString& text, int image) {
    // Only player nodes (image 5) get the case-insensitive sort and the editable flag.
    QTreeWidgetItem* node = image == 5 ? new PlayerNode() : new QTreeWidgetItem();
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    node->setIcon(0, TreeImage(image));
    if (image == 5) node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

QTreeWidgetItem* PlayerView::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image) {
    QTreeWidgetItem* node = MakeNode(key, text, image);
    if (parent) {
        parent->addChild(node);
    } else {
        addTopLevelItem(node);
    }
    return node;
}

QString PlayerView::KeyOf(const QTreeWidgetItem* node) {
    // A null node gives an empty key, which matches no player or site key.
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem* PlayerView::NodeWithKey(const QString& key) const {
    // Only the direct children of the two roots are searched, one by one; the players root is
    // searched after the tournament root.
    for (QTreeWidgetItem* root : {tournamentNode_, playersNode_}) {
        if (!root) continue;
        for (int i = 0; i < root->childCount(); ++i) {
            if (KeyOf(root->child(i)) == key) return root->child(i);
        }
    }
    return nullptr;
}

void PlayerView::BuildTreeRoots() {
    ForceNodeClick = false;
    // Signals are blocked so that building the roots fires no itemChanged. The players root is
    // added last, so it becomes the second top-level node.
    QSignalBlocker block(this);
    tournamentNode_ = AddNode(nullptr, QString(), "Tournament", 1);
    resultsNode_ = AddNode(tournamentNode_, "Results", "Results", 6);
    defaultNode_ = AddNode(tournamentNode_, "Default", "Default Picks", 7);
    homeSiteNode_ = AddNode(tournamentNode_, kHomeSiteKey, ctx_.iface.ProgramName(), 8);
    AddSiteNodes();
    tournamentNode_->setExpanded(true);
    playersNode_ = AddNode(nullptr, QString(), "Players", 4);
}

void PlayerView::AddSiteNodes() {
    // Every custom link is hidden first and then shown once per stored site through UpdateSiteNode
    // "A", so links left over from an earlier load do not stay.
    commands_.SetVisible("MNU_Web_Custom_Dash", false);
    for (int n = 1; n <= kMaxCustomSites; ++n) commands_.SetVisible(QString("MNU_Web_Custom(%1)").arg(n), false);
    for (int n = 1; n <= sites_.CustomSiteCount(); ++n) {
        UpdateSiteNode("A", sites_.CustomSiteName(n), sites_.CustomSiteURL(n), n);
    }
}

void PlayerView::LoadPlayerView() {
    ctx_.iface.SetStatusText(1, "Loading player view, Please wait...");
    // The stored node pointers are cleared before clear() deletes every item, so none of them is
    // left pointing at a deleted node.
    lastPlayerNode_ = nullptr;
    pressedNode_ = nullptr;
    editingNode_ = nullptr;
    clear();
    BuildTreeRoots();
    playersNode_->setExpanded(true);
    SetSiteMenus(sites_.CustomSiteCount() != 0 ? "ENABLE" : "DISABLE", false);
    const PlayerTable& players = ctx_.pool.Players;
    if (players.PlayerCount > 0) {
        SetPlayerButtons("ENABLE");
        // The nodes go in as one batch, sorted once.
        QList<QTreeWidgetItem*> nodes;
        // The count is capped at the table's rows, so a PlayerCount larger than the table never
        // indexes past it.
        const int count = std::min(players.PlayerCount, players.PlayerID.Rows());
        nodes.reserve(count);
        for (int n = 1; n <= count; ++n)
            nodes.append(MakeNode("P" + QString::number(n), players.PlayerID[n].Text().trimmed(), 5));
        QSignalBlocker block(this);
        playersNode_->addChildren(nodes);
        if (!nodes.isEmpty()) lastPlayerNode_ = nodes.last();
    } else {
        SetPlayerButtons("DISABLE");
    }
    // The branch is sorted once after the batch. The tournament root is then clicked, which shows
    // the cleared state with the commands disabled.
    playersNode_->sortChildren(0, Qt::AscendingOrder);
    TreeMouseButton = 0;
    NodeClick(tournamentNode_);
    setFocus();
    ctx_.iface.SetStatusReady();
}

void PlayerView::AddPlayerNode(const QString& playerID, int n) {
    if (!playersNode_) return;
    QSignalBlocker block(this);
    // The new node has key "P" + n and is not sorted here; callers sort the branch afterwards.
    lastPlayerNode_ = AddNode(playersNode_, "P" + QString::number(n), playerID.trimmed(), 5);
}

void PlayerView::SelectPlayerNode(int n) {
    QTreeWidgetItem* node = NodeWithKey("P" + QString::number(n));
    // Rows with no node are ignored.
    if (!node) return;
    lastPlayerNode_ = node;
    TreeMouseButton = 0;
    NodeClick(node);
}

void PlayerView::SelectResultsNode() {
    TreeMouseButton = 0;
    NodeClick(resultsNode_);
}

void PlayerView::NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    SiteClickState = "X";
    QString& grid = ctx_.CurrentGrid;
    const QString key = KeyOf(node);
    bool alreadyShown = false;

    // A root node clears the bracket and sets the grid to "Clear".
    if (!node->parent()) {
        SetPlayerButtons("DISABLE");
        SetSiteMenus("DISABLE", false);
        SetClipboardMenus("DISABLE");
        board_.model.updateButton.visible = false;
        board_.CanvasEnabled = false;
        board_.ClearBracket("PICKS");
        grid = "Clear";
    } else if (node->parent() == tournamentNode_) {
        SetClipboardMenus("ENABLE");
        if (key == "Results") {
            // Clicking Results or Default again while it is shown skips the redraw.
            if (grid == "Results") {
                alreadyShown = true;
            } else {
                // The download button shows only when the callback is set and returns true.
                board_.model.updateButton.visible = templateOffersResultDownload && templateOffersResultDownload();
                SetPlayerButtons("DISABLE");
                SetSiteMenus("DISABLE", false);
                grid = "Results";
                board_.ShowSelectedGrid();
            }
        } else if (key == "Default") {
            if (grid == "Default") {
                alreadyShown = true;
            } else {
                SetPlayerButtons("DISABLE");
                SetSiteMenus("DISABLE", false);
                board_.model.updateButton.visible = false;
                grid = "Default";
                board_.ShowSelectedGrid();
            }
        } else {
            // Any other tournament child is a web site. SiteClickState "N" becomes "W" in the
            // Click that follows the release, which lets a double click open the site.
            SetPlayerButtons("DISABLE");
            SetClipboardMenus("DISABLE");
            if (node == homeSiteNode_) {
                SetSiteMenus("DISABLE", true);
            } else {
                SetSiteMenus("ENABLE", false);
            }
            board_.model.updateButton.visible = false;
            board_.CanvasEnabled = false;
            // The bracket is cleared only when switching to the web sites from another grid.
            if (grid != "WebSites") {
                board_.ClearBracket("PICKS");
                grid = "WebSites";
            }
            SiteClickState = "N";
        }
    } else if (node->parent() == playersNode_) {
        SetClipboardMenus("ENABLE");
        bool ok = false;
        const int n = key.mid(1).toInt(&ok);
        // The redraw is skipped only in VerifyMode "NV", with the picks shown for this same player
        // and no forced click. For example, clicking player 3 twice in "NV" draws the picks once;
        // in any other mode every click redraws them.
        if (!ForceNodeClick && ctx_.VerifyMode == "NV" && grid == "Picks" && ok && n == ctx_.SelectedPlayer) {
            alreadyShown = true;
        } else {
            SetPlayerButtons("ENABLE");
            SetSiteMenus("DISABLE", false);
            board_.model.updateButton.visible = false;
            // A key whose number does not parse sets SelectedPlayer to 0.
            ctx_.SelectedPlayer = ok ? n : 0;
            grid = "Picks";
            ForceNodeClick = false;
            board_.ShowSelectedGrid();
        }
    }

    if (alreadyShown) {
        ctx_.iface.SetMousePointer(PointerDefault);
    } else {
        {
            // Making the node current under a blocker fires no itemChanged.
            QSignalBlocker block(this);
            setCurrentItem(node);
        }
        scrollToItem(node);
        // In "VP" mode StartAutoFix runs, and the pointer is not reset here.
        if (ctx_.VerifyMode == "VP") {
            board_.StartAutoFix();
        } else {
            ctx_.iface.SetMousePointer(PointerDefault);
        }
    }
    // Changed and the right-click popup run even when the grid was already shown.
    board_.Changed();
    if (TreeMouseButton == 2) ShowPopup();
}

void PlayerView::ShowPopup() {
    // The site entries show only while the web sites are shown, and Update/Delete are disabled for
    // the home site node.
    const bool sites = ctx_.CurrentGrid == "WebSites";
    for (const char* name : {"TreeMenu_Site_Divider1", "TreeMenu_Site_New", "TreeMenu_Site_Update",
                             "TreeMenu_Site_Delete", "TreeMenu_Site_Divider2", "TreeMenu_Site_GoTo"}) {
        commands_.SetVisible(name, sites);
    }
    if (sites) {
        const bool custom = currentItem() != homeSiteNode_;
        commands_.SetEnabled("TreeMenu_Site_Update", custom);
        commands_.SetEnabled("TreeMenu_Site_Delete", custom);
    }
    commands_.SetVisible("TreeMenu_Players_Print", ctx_.CurrentGrid != "Results");
    commands_.SetVisible("TreeMenu_Results_Print", ctx_.CurrentGrid == "Results");
    if (commands_.IsWanted("TreeMenu_Paste")) {
        if (board_.PasteBufferFull) {
            // The caption names the grid in the paste buffer; without a pasteGridName callback it
            // becomes "Paste ()".
            const QString name = pasteGridName ? WithoutTrailingWhiteSpace(pasteGridName()) : QString();
            commands_.SetCaption("TreeMenu_Paste", "Paste (" + ShownInMenu(name) + ")");
        } else {
            commands_.SetEnabled("TreeMenu_Paste", false);
            commands_.SetCaption("TreeMenu_Paste", "Paste");
        }
    }
    popup_->popup(QCursor::pos());
}

void PlayerView::SetPlayerButtons(const QString& action) {
    // Any action other than "DISABLE" enables the commands. Printing stays enabled while the pool
    // has players, even when the other player commands are off.
    const bool enable = action != "DISABLE";
    for (const char* name : kPlayerCommands) commands_.SetEnabled(name, enable);
    const bool print = enable || ctx_.pool.Players.PlayerCount != 0;
    for (const char* name : kPlayerPrinting) commands_.SetEnabled(name, print);
}

void PlayerView::SetSiteMenus(const QString& action, bool homeSiteSelected) {
    const bool enable = action != "DISABLE";
    commands_.SetEnabled("MNU_Web_Site_Update", enable);
    commands_.SetEnabled("MNU_Web_Site_Delete", enable);
    // Go To stays enabled for the home site, which has no update or delete.
    commands_.SetEnabled("MNU_Web_Site_GoTo", enable || homeSiteSelected);
}

void PlayerView::SetClipboardMenus(const QString& action) {
    const bool enable = action != "DISABLE";
    for (const char* name : kClipboard) commands_.SetEnabled(name, enable);
}

void PlayerView::NewCustomSite() {
    // At kMaxCustomSites sites the site window is not opened.
    if (sites_.CustomSiteCount() >= kMaxCustomSites) {
        ctx_.iface.ShowMessage(
            "You have reached the maximum number of custom web sites (20).  You must delete a site before you can add "
            "more.");
        return;
    }
    // SiteEditMode is set before the site window opens: "A" here and "U" in UpdateCustomSite.
    SiteEditMode = "A";
    if (openSiteWindow) openSiteWindow();
}

void PlayerView::UpdateCustomSite() {
    SiteEditMode = "U";
    if (openSiteWindow) openSiteWindow();
}

int PlayerView::GetSelectedSiteIndex() const {
    // Callers take 0 as "no custom site selected".
    return SiteIndexOfKey(KeyOf(currentItem()), sites_.CustomSiteCount());
}

void PlayerView::UpdateSiteNode(const QString& action, const QString& name, const QString& url, int n) {
    Q_UNUSED(url);
    const QString caption = WithoutTrailingWhiteSpace(name);
    // A menu takes "&" as the mark of its shortcut letter; the site's own show as they are.
    const QString menuCaption = ShownInMenu(caption);
    const QString link = QString("MNU_Web_Custom(%1)").arg(n);
    // The action is "A", "U" or "D", and n is a site index. The checks run before anything
    // changes, so a bad n or a tree without roots leaves the tree and the commands untouched.
    if (n < 1 || n > kMaxCustomSites || !tournamentNode_) {
        ctx_.iface.ShowMessage("An error occurred trying to add/update/delete a custom web site." +
                               ErrorTail(9, "Subscript out of range"));
        return;
    }
    QSignalBlocker block(this);
    if (action == "A") {
        // Adding appends a node keyed "W" + n and shows its link and the separator before the
        // links.
        AddNode(tournamentNode_, "W" + QString::number(n), caption, 8);
        commands_.SetVisible("MNU_Web_Custom_Dash", true);
        commands_.SetVisible(link, true);
        commands_.SetCaption(link, menuCaption);
    } else if (action == "U") {
        commands_.SetCaption(link, menuCaption);
        // An update renames the current node, so the site being updated must be the one selected.
        if (QTreeWidgetItem* node = currentItem()) node->setText(0, caption);
    } else if (action == "D") {
        QTreeWidgetItem* node = currentItem();
        // A delete goes ahead only when the current node is a custom site under the tournament
        // root.
        if (!node || node->parent() != tournamentNode_ || KeyOf(node).left(1) != "W") {
            ctx_.iface.ShowMessage("An error occurred trying to add/update/delete a custom web site." +
                                   ErrorTail(35600, "Index out of bounds"));
            return;
        }
        const int count = sites_.CustomSiteCount();
        delete node;
        // Later sites move one place down: their links, names and node keys.
        for (int m = n + 1; m <= count; ++m) {
            if (QTreeWidgetItem* later = NodeWithKey("W" + QString::number(m))) {
                later->setData(0, kKeyRole, "W" + QString::number(m - 1));
            }
            commands_.SetCaption(QString("MNU_Web_Custom(%1)").arg(m - 1), ShownInMenu(sites_.CustomSiteName(m)));
        }
        sites_.Remove(n);
        const QString last = QString("MNU_Web_Custom(%1)").arg(count);
        commands_.SetCaption(last, QString());
        commands_.SetVisible(last, false);
        // The separator before the links hides once no site remains.
        if (sites_.CustomSiteCount() == 0) commands_.SetVisible("MNU_Web_Custom_Dash", false);
    }
}

void PlayerView::DeleteCustomSite() {
    const int n = GetSelectedSiteIndex();
    if (n == 0) {
        ctx_.iface.ShowError("An error occurred trying to delete the custom web site." +
                             ErrorTail(9, "Subscript out of range"));
        return;
    }
    if (ctx_.settings.DeleteSiteConfirmation == "Y") {
        const int answer = ctx_.iface.Ask("Are you sure you want to delete \"" + sites_.CustomSiteName(n) + "\"?",
                                          BoxButtons::YesNo, BoxIcon::Question, "Delete Web Site");
        // Only MsgNo cancels; any other answer goes on with the delete.
        if (answer == MsgNo) return;
    }
    UpdateSiteNode("D", QString(), QString(), n);
    TreeMouseButton = 0;
    // After a delete, the tournament root is clicked, since the deleted node was the selected one.
    NodeClick(tournamentNode_);
    setFocus();
}

void PlayerView::GoToCustomSite() {
    // The home site node opens the program's own home page instead of a stored URL.
    if (currentItem() == homeSiteNode_) {
        ctx_.iface.OpenProductPage("HOME");
        return;
    }
    const int n = GetSelectedSiteIndex();
    if (n == 0) return;
    ctx_.iface.OpenInBrowser(WithoutTrailingWhiteSpace(sites_.CustomSiteURL(n)));
}

void PlayerView::OpenCustomLink(int n) {
    // Link numbers beyond the current site count are ignored.
    if (n < 1 || n > sites_.CustomSiteCount()) return;
    ctx_.iface.OpenInBrowser(WithoutTrailingWhiteSpace(sites_.CustomSiteURL(n)));
}

bool PlayerView::BeginRename() {
    QTreeWidgetItem* node = currentItem();
    if (!node) return false;
    // Starts an edit as if the edit key were pressed, so it passes through the checks of the edit
    // override.
    return edit(indexFromItem(node), QAbstractItemView::EditKeyPressed, nullptr);
}

bool PlayerView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // These triggers pass straight to the base class without the player checks.
    if (trigger == QAbstractItemView::AllEditTriggers || trigger == QAbstractItemView::NoEditTriggers ||
        trigger == QAbstractItemView::CurrentChanged) {
        return QTreeWidget::edit(index, trigger, event);
    }
    QTreeWidgetItem* node = itemFromIndex(index);
    // Only the shown player's name can be edited in place.
    if (!node || ctx_.CurrentGrid != "Picks" || node->parent() != playersNode_) return false;
    // A locked pool refuses the rename before any edit starts.
    if (RefuseWhenPlayersLocked(ctx_, "rename")) return false;
    // editingNode_ lets the itemChanged handler recognise the end of this edit, and
    // textBeforeEdit_ is put back if the new name is refused.
    editingNode_ = node;
    textBeforeEdit_ = node->text(0);
    return QTreeWidget::edit(index, trigger, event);
}

void PlayerView::AfterLabelEdit(QTreeWidgetItem* item) {
    editingNode_ = nullptr;
    const QString text = item->text(0);
    Pool& pool = ctx_.pool;
    // CheckPlayerRename gives an empty message when the name is accepted. The row it checks is
    // ctx_.SelectedPlayer, not a row read from the node.
    const QString message = CheckPlayerRename(pool, ctx_.SelectedPlayer, text);
    QSignalBlocker block(this);
    if (!message.isEmpty()) {
        ctx_.ui.Beep();
        ctx_.iface.ShowMessage(PlayerRenameRefusal(pool, message));
        // Resetting the text under the blocker keeps itemChanged from running this handler again.
        item->setText(0, textBeforeEdit_);
        return;
    }
    const int n = ctx_.SelectedPlayer;
    // The node shows the name without trailing white space, while the table stores it trimmed at
    // both ends.
    item->setText(0, WithoutTrailingWhiteSpace(text));
    playersNode_->sortChildren(0, Qt::AscendingOrder);
    // The table changes only for a row in range; the node text and sort above happen either way.
    if (n >= 1 && n <= pool.Players.PlayerCount) {
        pool.Players.PlayerID[n].Set(text.trimmed());
        pool.PoolChanged = true;
    }
}

void PlayerView::mousePressEvent(QMouseEvent* event) {
    // TreeMouseButton is 1 for the left button, 2 for the right and 4 for any other.
    TreeMouseButton = event->button() == Qt::RightButton ? 2 : event->button() == Qt::LeftButton ? 1 : 4;
    pressedNode_ = itemAt(event->position().toPoint());
    // Selection follows the node click, not the press.
    if (event->button() == Qt::RightButton) return;
    QTreeWidget::mousePressEvent(event);
}

void PlayerView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    QTreeWidgetItem* pressed = pressedNode_;
    pressedNode_ = nullptr;
    if (event->button() != Qt::RightButton) QTreeWidget::mouseReleaseEvent(event);
    // NodeClick runs only when the button goes up over the same node it went down on, so dragging
    // off a node cancels the click.
    if (node && node == pressed) NodeClick(node);
    // Click runs after every release. In a double click it runs before DblClick, so DblClick sees
    // the "W" it leaves behind.
    Click();
}

void PlayerView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    DblClick();
}

void PlayerView::Click() {
    // "N" from a site node's NodeClick becomes "W"; any other state becomes "X".
    SiteClickState = SiteClickState == "N" ? "W" : "X";
}

void PlayerView::DblClick() {
    if (ctx_.CurrentGrid == "WebSites" && SiteClickState == "W") GoToCustomSite();
}

void PlayerView::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        // Outside an edit, "+" and "-" run New and Delete; while editing, they reach the editor as
        // text.
        if (event->text() == "+") {
            commands_.Run("MNU_Players_New");
            return;
        }
        if (event->text() == "-") {
            commands_.Run("MNU_Players_Delete");
            return;
        }
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Moving through the tree with the keys selects nodes as clicks do.
    if (currentItem() && currentItem() != before) {
        // Keyboard moves never open the popup.
        TreeMouseButton = 0;
        NodeClick(currentItem());
    }
}

void PlayerView::focusOutEvent(QFocusEvent* event) {
    // Losing focus clears the button, so a later NodeClick called from code opens no popup.
    TreeMouseButton = 0;
    QTreeWidget::focusOutEvent(event);
}

}  // namespace kv
