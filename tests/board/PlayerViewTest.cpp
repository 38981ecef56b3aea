/*
 * Tests the tree of tournament, player and custom web site nodes beside the board, the commands
 * and popup menu it drives, in-place player renaming, the site window and the fixed-width custom
 * sites file. The PlayerTree fixture builds a three-player pool, loads the tree and shows it so
 * that real mouse and key events reach it; SiteTree adds numbered custom sites on top of that.
 * Each test works through the tree or the site window and then checks the board grid, the command
 * states, the stored pool or sites, and what the fake user interface recorded as message boxes,
 * beeps, status texts and opened targets.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/Board.h"
#include "board/CustomSites.h"
#include "board/PlayerCommands.h"
#include "board/PlayerTreeRules.h"
#include "board/ui/PlayerView.h"
#include "board/ui/frmSite.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"

namespace kv {
namespace {

using test::Advance;
using test::FakeUserInterface;
using test::MakeBoardPool;

// Fixture with three players whose IDs differ in letter case and in surrounding blanks, so that
// the tree's sorting and trimming can be seen.
class PlayerTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The third argument gives the player count here: a later test passes zero and gets no
        // player nodes.
        MakeBoardPool(ctx.pool, 64, 3);
        ctx.pool.Players.PlayerID[1].Set("zed");
        ctx.pool.Players.PlayerID[2].Set("  Amy ");
        ctx.pool.Players.PlayerID[3].Set("bob");
        board.InitBracketLabels();
        board.RefreshMainWindow();
        // The tree is sized and shown so that every node has a visible rectangle for QTest mouse
        // clicks to land on.
        tree.resize(300, 600);
        tree.show();
        tree.LoadPlayerView();
        board.ShowPairingsView();
    }

    // Clicks a node the way a user would: it is scrolled into view first, then clicked at the
    // centre of its rectangle, so the tree's own click handling runs and not just a selection
    // change.
    void ClickNode(QTreeWidgetItem* node, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(node, nullptr);
        tree.scrollToItem(node);
        QTest::mouseClick(tree.viewport(), button, {}, tree.visualItemRect(node).center());
    }
    // Player nodes carry the key "P" followed by the player's number, as in "P3" for player 3.
    QTreeWidgetItem* Player(int n) { return tree.NodeWithKey("P" + QString::number(n)); }
    // Collects the Players branch's captions in display order, which lets a test check the sorting
    // and trimming.
    QStringList PlayerTexts() {
        QStringList texts;
        for (int i = 0; i < tree.PlayersNode()->childCount(); ++i) texts << tree.PlayersNode()->child(i)->text(0);
        return texts;
    }
    // Starts an in-place rename of the selected node and types a new name.
    void Rename(const QString& text) {
        // A refused rename ends the helper here; the editor lookup below assumes the in-place
        // editor now exists.
        ASSERT_TRUE(tree.BeginRename());
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits through a queued call
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // and drops the editor
    }

    // Declaration order matters: members are built in this order and each one takes references to
    // those above it.
    FakeUserInterface ui;
    AppContext ctx{ui};
    Board board{ctx};
    CustomSites sites;
    BoardCommands commands;
    PlayerView tree{ctx, board, sites, commands};
};

// After loading, the Players branch is sorted without regard to letter case and shows trimmed IDs,
// so "  Amy " becomes "Amy" and comes first; its key is still that of player 2.
TEST_F(PlayerTree, LoadBuildsTheBranchesAndShowsThePairings) {
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.TournamentNode()->text(0), "Tournament");
    EXPECT_EQ(tree.TournamentNode()->child(0)->text(0), "Results");
    EXPECT_EQ(tree.TournamentNode()->child(1)->text(0), "Default Picks");
    EXPECT_EQ(tree.TournamentNode()->child(2)->text(0), "Korvalt Pro");
    EXPECT_EQ(tree.PlayersNode()->text(0), "Players");
    EXPECT_EQ(PlayerTexts(), (QStringList{"Amy", "bob", "zed"}));
    EXPECT_EQ(PlayerView::KeyOf(tree.PlayersNode()->child(0)), "P2");
    EXPECT_EQ(ctx.CurrentGrid, "Clear");
    EXPECT_EQ(tree.currentItem(), tree.TournamentNode());
    // Both status texts go to panel 1: the wait message when loading starts and "Ready" at the
    // end, with the mouse pointer back to the default.
    EXPECT_EQ(ui.statusTexts.first(), qMakePair(1, QString(" Loading player view, Please wait...")));
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, QString(" Ready")));
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

// Each data source is advanced differently, so that row 3, column 0 shows a different team for
// Results, Default Picks and player 3's picks, and each switch can be seen.
TEST_F(PlayerTree, ClickingResultsDefaultAndAPlayerSwitchesTheBoard) {
    Advance(ctx.pool.Pairings.GameResults, 33, 2);
    Advance(ctx.pool.Setup.DefaultPicks, 33, 0);
    Advance(ctx.pool.Players.Picks[3], 33, 3);

    ClickNode(tree.ResultsNode());
    EXPECT_EQ(ctx.CurrentGrid, "Results");
    EXPECT_EQ(board.model.TeamText(3, 0), "T3");

    ClickNode(tree.DefaultNode());
    EXPECT_EQ(ctx.CurrentGrid, "Default");
    EXPECT_EQ(board.model.TeamText(3, 0), "T1");

    ClickNode(Player(3));
    EXPECT_EQ(ctx.CurrentGrid, "Picks");
    EXPECT_EQ(ctx.SelectedPlayer, 3);
    EXPECT_EQ(board.model.TeamText(3, 0), "T4");
    EXPECT_TRUE(board.CanvasEnabled);

    // Clicking the Players branch itself clears the grid and turns the canvas off in both the
    // board and its model, and leaves the pool unchanged.
    ClickNode(tree.PlayersNode());
    EXPECT_EQ(ctx.CurrentGrid, "Clear");
    EXPECT_EQ(board.model.TeamText(3, 0), "");
    EXPECT_FALSE(board.CanvasEnabled);
    EXPECT_FALSE(board.model.canvasEnabled);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_TRUE(tree.PopupMenu()->isHidden());
}

// A command is enabled only when the selected node calls for it and a handler is set.
TEST_F(PlayerTree, CommandsFollowTheSelectedNodeAndNeedAHandler) {
    int updates = 0;
    commands.SetHandler("MNU_Players_Update", [&] { ++updates; });
    commands.SetHandler("MNU_Players_Print", [] {});
    ClickNode(tree.ResultsNode());
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Update"));
    // Print depends on the pool having players, not on the selected node, so it is already enabled
    // on Results.
    EXPECT_TRUE(commands.IsEnabled("MNU_Players_Print"));  // there are players
    ClickNode(Player(1));
    EXPECT_TRUE(commands.IsEnabled("MNU_Players_Update"));
    EXPECT_TRUE(commands.Run("MNU_Players_Update"));
    EXPECT_EQ(updates, 1);
    // Wanted, but nothing can run it yet: stays disabled.
    EXPECT_TRUE(commands.IsWanted("MNU_Players_Delete"));
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Delete"));
    EXPECT_FALSE(commands.Run("MNU_Players_Delete"));
}

// When the host sets onStateChanged, the popup actions still follow the command states, and the
// host is told each time a command's state changes.
TEST_F(PlayerTree, PopupItemsFollowTheCommandsWhenTheHostTakesTheHook) {
    QStringList hostSaw;
    commands.onStateChanged = [&](const QString& name) { hostSaw << name; };
    commands.SetHandler("TreeMenu_Copy", [] {});
    auto* copy = tree.PopupMenu()->findChild<QAction*>("TreeMenu_Copy");
    ClickNode(tree.TournamentNode());
    EXPECT_FALSE(copy->isEnabled());
    ClickNode(tree.ResultsNode());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(hostSaw.contains("TreeMenu_Copy"));
}

// With zero players and a reload, the Players branch is empty, and the player commands and
// printing stay disabled even though handlers are set.
TEST_F(PlayerTree, PoolWithoutPlayersDisablesPlayerCommandsAndPrinting) {
    commands.SetHandler("MNU_Players_Update", [] {});
    commands.SetHandler("MNU_Players_Print", [] {});
    MakeBoardPool(ctx.pool, 16, 0);
    tree.LoadPlayerView();
    EXPECT_EQ(tree.PlayersNode()->childCount(), 0);
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Update"));
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Print"));
}

// A second click on the player already shown must not redraw, so a marker written into the grid
// must still be there afterwards.
TEST_F(PlayerTree, RightClickOpensThePopupAndReclickingTheShownPlayerRedrawsNothing) {
    ClickNode(Player(1));
    board.model.SetTeamText(2, 0, "marker");
    ClickNode(Player(1));
    EXPECT_EQ(board.model.TeamText(2, 0), "marker");  // not redrawn
    EXPECT_TRUE(tree.PopupMenu()->isHidden());
    // A right click opens the popup with only the items for a player node visible; Paste stays
    // disabled with its plain caption because no grid is held for pasting.
    ClickNode(Player(1), Qt::RightButton);
    EXPECT_TRUE(tree.PopupMenu()->isVisible());
    auto* print = tree.PopupMenu()->findChild<QAction*>("TreeMenu_Players_Print");
    auto* resultsPrint = tree.PopupMenu()->findChild<QAction*>("TreeMenu_Results_Print");
    auto* paste = tree.PopupMenu()->findChild<QAction*>("TreeMenu_Paste");
    auto* siteNew = tree.PopupMenu()->findChild<QAction*>("TreeMenu_Site_New");
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(resultsPrint->isVisible());
    EXPECT_FALSE(siteNew->isVisible());
    EXPECT_EQ(paste->text(), "Paste");
    EXPECT_FALSE(paste->isEnabled());
    tree.PopupMenu()->hide();

    // A forced click redraws (the colour preference changed).
    tree.ForceNodeClick = true;
    // Zero stands for a button that opens no popup, so the forced NodeClick only redraws.
    tree.TreeMouseButton = 0;
    tree.NodeClick(Player(1));
    EXPECT_EQ(board.model.TeamText(2, 0), "");  // redrawn: player 1 picked nothing
    EXPECT_TRUE(tree.PopupMenu()->isHidden());
}

// With LockPlayers set to "Y", BeginRename refuses, shows the locked message for the "rename"
// action and leaves the stored ID as it was.
TEST_F(PlayerTree, LockedPlayersCannotBeRenamed) {
    ClickNode(Player(2));
    ctx.pool.Setup.LockPlayers.Set("Y");
    EXPECT_FALSE(tree.BeginRename());
    EXPECT_EQ(ui.LastBox().text, PlayersLockedMessage("rename"));
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "Amy");
}

// The node must be the shown player, so the grid is "Picks", before a rename is allowed.
TEST_F(PlayerTree, RenameChecksTheNewID) {
    ClickNode(Player(2));
    ASSERT_EQ(ctx.CurrentGrid, "Picks");

    // Another player's ID in other letter case and with blanks around it.
    Rename("  BOB ");
    // The duplicate test ignores letter case and surrounding blanks, so "  BOB " clashes with
    // "bob"; the message drops the trailing blank but keeps the leading ones.
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "  BOB is already on file.\nPlease change the Name Last,First and try again.");
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Message");
    EXPECT_EQ(ui.beeps, 2);  // the refusal's own beep and the message box's
    // After the refusal both the node's caption and the stored ID keep the old name.
    EXPECT_EQ(Player(2)->text(0), "Amy");
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "Amy");

    // A name of blanks alone counts as blank and is refused with its own message.
    Rename("   ");
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.LastBox().text, "The Name Last,First cannot be blank.\nPlease change the Name Last,First and try again.");
    EXPECT_EQ(Player(2)->text(0), "Amy");

    // The box takes no more than a player ID holds; a longer name is refused all the same.
    ASSERT_TRUE(tree.BeginRename());
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor's maxLength of 50 matches the limit CheckPlayerRename reports, so a 51-character
    // name is tested by calling the check directly.
    EXPECT_EQ(editor->maxLength(), 50);
    // Escape cancels the edit; the deferred delete then removes the editor so a later Rename can
    // find a fresh one.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CheckPlayerRename(ctx.pool, 2, QString(51, 'x')),
              QString(51, 'x') + " contains too many characters. (limit=50)");
    EXPECT_FALSE(ctx.pool.PoolChanged);

    // Its own name in other letter case is fine; the branch is sorted again.
    Rename("AMY");
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "AMY");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    // The trailing blank is dropped, and the branch is sorted again so "Zack" moves between "bob"
    // and "zed".
    Rename("Zack ");
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Text().trimmed(), "Zack");
    EXPECT_EQ(PlayerTexts(), (QStringList{"bob", "Zack", "zed"}));
}

// A name typed in place refuses a letter the pool cannot store, as the player window's box does,
// and the name stored is the one the tree shows.
TEST_F(PlayerTree, RenameRefusesLettersThePoolCannotStore) {
    ClickNode(Player(2));
    ASSERT_TRUE(tree.BeginRename());
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Four letters that Windows-1252 cannot hold.
    const QString cyrillic = QString::fromUtf8("\u041f\u0451\u0442\u0440");
    test::TypeKeys(editor, QString::fromUtf8("Zo\u00eb ") + cyrillic);
    test::PasteInto(editor, " " + cyrillic);
    EXPECT_EQ(editor->text(), QString::fromUtf8("Zo\u00eb "));
    // Five boxes: one for each of the four refused typed letters, then one for the refused paste;
    // the storable "Zoë " typed before them stays.
    ASSERT_EQ(ui.Boxes().size(), 5);
    // The first box names the first letter that was refused while typing.
    EXPECT_TRUE(ui.BoxTexts()[0].startsWith(QString::fromUtf8("The character '\u041f' cannot be stored in this pool")));
    // The text quoted as it was pasted, its blank too.
    EXPECT_TRUE(ui.LastBox().text.startsWith("The text \" " + cyrillic + "\" was not entered"))
        << ui.LastBox().text.toStdString();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the accepted letters are stored, trimmed, and the tree shows the same name.
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), QString::fromUtf8("Zo\u00eb"));
    EXPECT_EQ(Player(2)->text(0), QString::fromUtf8("Zo\u00eb"));
}

// A paste longer than a player ID into the name edited in place is refused whole, saying how much
// the name takes, and the edit goes on: Enter then renames the player to what was typed.
TEST_F(PlayerTree, ARenamePasteLongerThanTheNameIsRefusedWhole) {
    ClickNode(Player(2));
    ASSERT_TRUE(tree.BeginRename());
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    test::TypeKeys(editor, "Zoe ");
    test::PasteInto(editor, QString(60, 'x'));
    EXPECT_EQ(ui.BoxTexts(), QStringList{TooLongRefusalMessage(50)});
    // The refusal does not end the in-place edit: the editor is still there and keeps what was
    // typed.
    ASSERT_TRUE(tree.viewport()->findChild<QLineEdit*>());
    EXPECT_EQ(editor->text(), "Zoe ");
    test::TypeKeys(editor, "Ray");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "Zoe Ray");
    // Only the paste's refusal box was shown; the rename itself raised none.
    EXPECT_EQ(ui.Boxes().size(), 1);
}

// Neither the Results node nor a player merely made current without a click, so not the player
// being shown, can be renamed.
TEST_F(PlayerTree, OnlyTheShownPlayerCanBeRenamed) {
    ClickNode(tree.ResultsNode());
    EXPECT_FALSE(tree.BeginRename());
    tree.setCurrentItem(Player(1));
    EXPECT_FALSE(tree.BeginRename());
}

// '+' runs the New command from any node; '-' runs Delete only once a player is selected.
TEST_F(PlayerTree, PlusAndMinusRunNewAndDeleteWhenEnabled) {
    int added = 0;
    int deleted = 0;
    commands.SetHandler("MNU_Players_New", [&] { ++added; });
    commands.SetHandler("MNU_Players_Delete", [&] { ++deleted; });
    ClickNode(tree.ResultsNode());
    QTest::keyClick(&tree, '+');
    QTest::keyClick(&tree, '-');
    EXPECT_EQ(added, 1);
    EXPECT_EQ(deleted, 0);  // no player selected
    ClickNode(Player(1));
    QTest::keyClick(&tree, '-');
    EXPECT_EQ(deleted, 1);
}

// Adds sites named "Site 1" to "Site n" and reloads the tree, so that nodes "W1" to "Wn" exist.
class SiteTree : public PlayerTree {
protected:
    void AddSites(int count) {
        for (int n = 1; n <= count; ++n) sites.Add(QString("Site %1").arg(n), QString("https://example.org/%1").arg(n));
        tree.LoadPlayerView();
    }
};

// The custom web menu has one visible entry per site, each captioned with the site's name; entry 3
// stays hidden when there are two sites.
TEST_F(SiteTree, SiteNodesSetTheWebMenu) {
    AddSites(2);
    EXPECT_TRUE(commands.IsVisible("MNU_Web_Custom_Dash"));
    EXPECT_EQ(commands.Caption("MNU_Web_Custom(2)"), "Site 2");
    EXPECT_FALSE(commands.IsVisible("MNU_Web_Custom(3)"));

    // The home site node shows the web sites grid and allows only GoTo, as there is no single site
    // to update or delete.
    ClickNode(tree.HomeSiteNode());
    EXPECT_EQ(ctx.CurrentGrid, "WebSites");
    EXPECT_FALSE(commands.IsEnabled("MNU_Web_Site_Update"));
    EXPECT_FALSE(commands.IsEnabled("MNU_Web_Site_Delete"));
    EXPECT_TRUE(commands.IsEnabled("MNU_Web_Site_GoTo"));

    // A right click on a custom site selects it, enables all three site commands and opens the
    // popup with an enabled Update item.
    ClickNode(tree.NodeWithKey("W2"), Qt::RightButton);
    EXPECT_TRUE(commands.IsEnabled("MNU_Web_Site_Update"));
    EXPECT_TRUE(commands.IsEnabled("MNU_Web_Site_Delete"));
    EXPECT_TRUE(commands.IsEnabled("MNU_Web_Site_GoTo"));
    EXPECT_TRUE(tree.PopupMenu()->findChild<QAction*>("TreeMenu_Site_Update")->isVisible());
    EXPECT_TRUE(tree.PopupMenu()->findChild<QAction*>("TreeMenu_Site_Update")->isEnabled());
    tree.PopupMenu()->hide();
}

// A menu takes "&" as the mark of a shortcut letter: a player's or a site's own "&" shows as it is.
TEST_F(SiteTree, MenuCaptionsShowAnAmpersandOfTheNames) {
    sites.Add("Tom & Jerry", "https://example.org/tj");
    tree.LoadPlayerView();
    QAction site("");
    site.setText(commands.Caption("MNU_Web_Custom(1)"));
    EXPECT_EQ(site.iconText(), "Tom & Jerry");

    board.PasteBufferFull = true;
    // The pasted grid's name keeps its ampersand in the Paste caption, and its trailing blanks are
    // dropped.
    tree.pasteGridName = [] { return QStringLiteral("Smith & Sons  "); };
    ClickNode(Player(1), Qt::RightButton);
    EXPECT_EQ(tree.PopupMenu()->findChild<QAction*>("TreeMenu_Paste")->iconText(), "Paste (Smith & Sons)");
    tree.PopupMenu()->hide();
}

TEST_F(SiteTree, DoubleClickOnACustomSiteOpensIt) {
    AddSites(2);
    QTreeWidgetItem* node = tree.NodeWithKey("W2");
    // The first click of a double click selects the node; the double click then opens it.
    ClickNode(node);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    EXPECT_EQ(ui.openedTargets, QStringList{"https://example.org/2"});
    // Double-clicking empty space with the site still selected does nothing.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(250, 580));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(250, 580));
    EXPECT_EQ(ui.openedTargets.size(), 1);
}

// Twenty sites fill the list, so NewCustomSite refuses with a message and never calls the
// openSiteWindow hook.
TEST_F(SiteTree, TheTwentyFirstSiteIsRefused) {
    AddSites(20);
    int opened = 0;
    tree.openSiteWindow = [&] { ++opened; };
    tree.NewCustomSite();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"You have reached the maximum number of custom web sites (20).  You must "
                                         "delete a site before you can add more."});
}

TEST_F(SiteTree, SiteWindowAddsAndUpdatesASite) {
    AddSites(1);
    // "A" puts the site window in add mode and "U" in update mode; the mode is read when the
    // window is built, as the titles show.
    tree.SiteEditMode = "A";
    frmSite add(ctx, tree);
    EXPECT_EQ(add.windowTitle(), "New Web Site");
    add.open();
    auto* name = add.findChild<QLineEdit*>("TXT_CustomWebSite");
    auto* url = add.findChild<QLineEdit*>("TXT_CustomWebURL");
    ASSERT_TRUE(name && url);
    // These lengths match the file record: a 25-character name and a 200-character address.
    EXPECT_EQ(name->maxLength(), 25);
    EXPECT_EQ(url->maxLength(), 200);
    QStringList captions;
    for (const QLabel* label : add.findChildren<QLabel*>()) captions << label->text();
    EXPECT_EQ(captions, (QStringList{"Name:", "URL:"}));
    EXPECT_EQ(add.findChild<QPushButton*>("BUT_Ok")->text(), "&Ok");
    EXPECT_EQ(add.findChild<QPushButton*>("BUT_Cancel")->text(), "&Cancel");
    // OK checks the name before the address, so an empty form first reports the missing name.
    QTest::mouseClick(add.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"A web site name must be entered."});
    name->setText("News  ");
    QTest::mouseClick(add.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    EXPECT_EQ(ui.LastBox().text, "A web site URL must be entered.");
    url->setText("https://news.example.org");
    QTest::mouseClick(add.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    // Only the two earlier refusals were shown; on the valid entry the window accepts, the site is
    // added with its trailing blanks dropped, its node becomes current and the menu entry takes
    // its name.
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(add.result(), QDialog::Accepted);
    ASSERT_EQ(sites.CustomSiteCount(), 2);
    EXPECT_EQ(sites.Site(2), (CustomSite{"News", "https://news.example.org"}));
    EXPECT_EQ(tree.currentItem(), tree.NodeWithKey("W2"));
    EXPECT_EQ(ctx.CurrentGrid, "WebSites");
    EXPECT_EQ(commands.Caption("MNU_Web_Custom(2)"), "News");

    tree.SiteEditMode = "U";
    frmSite update(ctx, tree);
    EXPECT_EQ(update.windowTitle(), "Update Web Site");
    update.open();
    auto* newName = update.findChild<QLineEdit*>("TXT_CustomWebSite");
    auto* newUrl = update.findChild<QLineEdit*>("TXT_CustomWebURL");
    EXPECT_EQ(newName->text(), "News");
    // Each box selects its text when it gets the focus.
    for (QLineEdit* box : {newName, newUrl}) {
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focus);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
    // Only trailing blanks are dropped.
    newName->setText("  Daily News  ");
    QTest::mouseClick(update.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    // The stored name, the node caption and the menu caption all keep the leading blanks.
    EXPECT_EQ(sites.Site(2).name, "  Daily News");
    EXPECT_EQ(tree.NodeWithKey("W2")->text(0), "  Daily News");
    EXPECT_EQ(commands.Caption("MNU_Web_Custom(2)"), "  Daily News");
}

TEST_F(SiteTree, DeletingASiteMovesTheLaterOnesDown) {
    AddSites(4);
    ClickNode(tree.NodeWithKey("W2"));
    // "Y" makes deletion ask first; the queued answers are given to the confirmation boxes in
    // order.
    ctx.settings.DeleteSiteConfirmation = "Y";
    ui.QueueAnswer(MsgNo);
    tree.DeleteCustomSite();
    EXPECT_EQ(ui.LastBox().text, "Are you sure you want to delete \"Site 2\"?");
    EXPECT_EQ(ui.LastBox().title, "Delete Web Site");
    // Answering No leaves all four sites.
    EXPECT_EQ(sites.CustomSiteCount(), 4);

    ui.QueueAnswer(MsgYes);
    tree.DeleteCustomSite();
    ASSERT_EQ(sites.CustomSiteCount(), 3);
    EXPECT_EQ(ui.Boxes().size(), 2);
    // The later sites move down one place and keep their keys by position, so "W2" now holds Site
    // 3 and "W4" no longer exists.
    EXPECT_EQ(tree.NodeWithKey("W2")->text(0), "Site 3");
    EXPECT_EQ(tree.NodeWithKey("W3")->text(0), "Site 4");
    EXPECT_EQ(tree.NodeWithKey("W4"), nullptr);
    EXPECT_EQ(sites.Site(2).url, "https://example.org/3");
    EXPECT_EQ(commands.Caption("MNU_Web_Custom(2)"), "Site 3");
    EXPECT_EQ(commands.Caption("MNU_Web_Custom(3)"), "Site 4");
    EXPECT_FALSE(commands.IsVisible("MNU_Web_Custom(4)"));
    // After deleting, the selection goes back to the Tournament root and the grid is cleared.
    EXPECT_EQ(ctx.CurrentGrid, "Clear");  // back on the Tournament root

    // Without the confirmation no question; with no site selected an error.
    ctx.settings.DeleteSiteConfirmation = "N";
    ClickNode(tree.NodeWithKey("W1"));
    tree.DeleteCustomSite();
    EXPECT_EQ(sites.CustomSiteCount(), 2);
    // With no site node selected, the delete reports error 9 instead of removing a site.
    tree.DeleteCustomSite();  // the Tournament root is selected now
    EXPECT_EQ(ui.LastBox().text, "An error occurred trying to delete the custom web site.\n\nError: 9/Subscript out of range");
}

TEST(CustomSitesFile, SitesPersistAcrossRuns) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    const QString path = folder.Path("WEBSITES.DAT");
    CustomSites first;
    // A missing file is not an error: reading creates it empty.
    ASSERT_TRUE(first.ReadCustomSites(ctx.iface, path));  // missing: created empty
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(first.CustomSiteCount(), 0);
    first.Add("Scores", "https://scores.example.org/");
    first.Add(QString(30, 'n'), "https://x.example.org/");
    ASSERT_TRUE(first.WriteCustomSites(ctx.iface, path));
    const QByteArray bytes = test::ReadAll(path);
    // Each record is 225 characters, a 25-character name then a 200-character address, plus
    // "\r\n": two sites make 2 × 227 = 454 bytes, and the first line break sits at bytes 225 and
    // 226.
    EXPECT_EQ(bytes.size(), 2 * 227);
    EXPECT_TRUE(bytes.startsWith("Scores                   https://scores.example.org/ "));
    EXPECT_EQ(bytes.mid(225, 2), "\r\n");

    CustomSites second;
    ASSERT_TRUE(second.ReadCustomSites(ctx.iface, path));
    ASSERT_EQ(second.CustomSiteCount(), 2);
    EXPECT_EQ(second.Site(1), (CustomSite{"Scores", "https://scores.example.org/"}));
    // The 30-character name is cut to the 25 characters the name field holds.
    EXPECT_EQ(second.Site(2).name, QString(25, 'n'));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST(CustomSitesFile, OnlyTheFirstTwentyOfMoreAreLoaded) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    QByteArray text;
    // Twenty-five sites, with two blank lines after the third; the blank lines are skipped, so
    // Site 4 is still the fourth site.
    for (int n = 1; n <= 25; ++n) {
        text += QString("Site %1").arg(n).leftJustified(25).toLatin1() + "http://s" + QByteArray::number(n) + "\r\n";
        if (n == 3) text += "      \r\n\r\n";  // blank lines do not count
    }
    ASSERT_TRUE(test::WriteAll(folder.Path("WEBSITES.DAT"), text));
    CustomSites sites;
    ASSERT_TRUE(sites.ReadCustomSites(ctx.iface, folder.Path("WEBSITES.DAT")));
    // Only the first twenty are kept, and a single box says the rest were dropped.
    EXPECT_EQ(sites.CustomSiteCount(), 20);
    EXPECT_EQ(sites.Site(4), (CustomSite{"Site 4", "http://s4"}));
    EXPECT_EQ(sites.Site(20).name, "Site 20");
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"More than 20 custom web sites were found.  Only the first 20 will be loaded."});
}

// A FIFO under the file's name would make the start-up wait for a writer: it is refused at once.
TEST(CustomSitesFile, AFifoIsNotWaitedOn) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    // The FIFO is made by the POSIX mkfifo call with owner read and write permission only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("WEBSITES.DAT")).constData(), 0600), 0);
    CustomSites sites;
    EXPECT_FALSE(sites.ReadCustomSites(ctx.iface, folder.Path("WEBSITES.DAT")));
    ASSERT_EQ(ui.Boxes().size(), 1);
    // The message shows the path with native separators and error 75 naming the FIFO, and no sites
    // are loaded.
    EXPECT_EQ(ui.LastBox().text, "The custom web sites file (" + QDir::toNativeSeparators(folder.Path("WEBSITES.DAT")) +
                                     ") could not be read or you do not have appropriate permissions to access this "
                                     "file.\n\nError: 75/Path/File access error: not a file but a FIFO (named pipe)");
    EXPECT_EQ(sites.CustomSiteCount(), 0);
}

TEST(CustomSitesFile, AFileThatCannotBeReadIsReported) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    // A folder where the file should be cannot be read as one.
    QDir(folder.Path()).mkdir("WEBSITES.DAT");
    CustomSites sites;
    EXPECT_FALSE(sites.ReadCustomSites(ctx.iface, folder.Path("WEBSITES.DAT")));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The custom web sites file (" +
                                             QDir::toNativeSeparators(folder.Path("WEBSITES.DAT")) +
                                             ") could not be read or you do not have appropriate permissions to "
                                             "access this file.\n\nError: "));
    EXPECT_FALSE(sites.WriteCustomSites(ctx.iface, folder.Path("WEBSITES.DAT")));
    // The write message quotes only the file name, where the read message quotes the full path.
    EXPECT_TRUE(ui.LastBox().text.startsWith("The custom web sites file (WEBSITES.DAT) could not be written to or you "
                                             "do not have appropriate permissions to access this file."));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(CustomSitesFile, EveryByteSurvivesReadingAndWriting) {
    QByteArray line;
    // Every byte value except the two line-break bytes, 254 bytes in all.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\r') line += static_cast<char>(b);
    }
    QByteArray text;
    // 254 bytes in chunks of 60 start at 0, 60, 120, 180 and 240, giving five lines, the last of
    // 14 bytes; the leading "x" keeps each name from being blank.
    for (int start = 0; start < line.size(); start += 60) text += "x" + line.mid(start, 60) + "\r\n";
    const std::vector<CustomSite> sites = ParseCustomSites(text);
    ASSERT_EQ(sites.size(), 5u);
    // Formatting the five parsed sites and parsing them again gives the same sites, so no byte is
    // lost or changed.
    EXPECT_EQ(ParseCustomSites(FormatCustomSites(sites).value()), sites);
    // Text only beyond the 225 characters that are read makes no site.
    EXPECT_TRUE(ParseCustomSites(QByteArray(245, ' ') + "x\r\n").empty());
}

// A site whose name or address has a letter the file's code page lacks is not written with a '?':
// the file stays as it was and the message names the letter.
TEST(CustomSitesFile, ALetterTheFileCannotHoldKeepsTheOldFile) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    const QString path = folder.Path("WEBSITES.DAT");
    ASSERT_TRUE(test::WriteAll(path, "old"));
    CustomSites sites;
    // The address holds six letters outside Windows-1252, one of them twice.
    sites.Add("Scores", QString::fromUtf8("https://\u043f\u0440\u0438\u043c\u0435\u0440.example/"));
    EXPECT_FALSE(sites.WriteCustomSites(ctx.iface, path));
    // The failed write leaves the old contents in place, not a partly written file.
    EXPECT_EQ(test::ReadAll(path), "old");
    // The message lists each letter that cannot be stored once, in order of first appearance, so
    // six letters give five.
    EXPECT_TRUE(ui.LastBox().text.endsWith(QString::fromUtf8(
        "\n\nThe characters '\u043f', '\u0440', '\u0438', '\u043c', '\u0435' cannot be stored in the Western "
        "European character set (Windows-1252).")))
        << ui.LastBox().text.toStdString();
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The pool's template ID alone decides whether Results shows the update button and whether
// entering a result offers to update the history file.
TEST_F(PlayerTree, TheTemplateDecidesTheUpdateButtonAndTheHistoryOffer) {
    ctx.pool.Setup.TemplateID = 1;  // results download and a history file
    ClickNode(tree.ResultsNode());
    EXPECT_TRUE(board.model.updateButton.visible);
    EXPECT_TRUE(board.CurrentTemplateNamesHistoryFile());
    ClickNode(tree.DefaultNode());
    // The update button appears only on the Results grid, not on Default Picks, even with template
    // 1.
    EXPECT_FALSE(board.model.updateButton.visible);

    ctx.pool.Setup.TemplateID = 2;  // no download, a history file
    ClickNode(tree.ResultsNode());
    EXPECT_FALSE(board.model.updateButton.visible);
    board.SetShownCode(7, 0, 0);
    // The queued No answers the history question that entering a result on Results raises with
    // template 2, and it is the only box shown.
    ui.QueueAnswer(MsgNo);
    board.SetTeamText(7, 0, "T1");
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Would you like to update the Tournament History file?"});

    ctx.pool.Setup.TemplateID = 1000;  // the custom template has neither
    EXPECT_FALSE(board.CurrentTemplateNamesHistoryFile());
    EXPECT_FALSE(board.CurrentTemplateOffersResultDownload());
}

}  // namespace
}  // namespace kv
