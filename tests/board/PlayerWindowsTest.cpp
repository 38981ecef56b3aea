/*
 * Drives the player dialogs, the duplicate, entry-style, site and verify windows, and the player
 * commands through a fake user interface that records every message box and answers queued
 * questions and file prompts. The fixture wires a pool, board, player view and command runner
 * together. Each test then either opens a window directly and clicks its named child widgets, or
 * runs a menu command while the runner's dialog hook stands in for a modal exec. Results are
 * checked on the pool tables, the tree nodes, the enabled commands and the recorded boxes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/Board.h"
#include "board/BoardCommands.h"
#include "board/CustomSites.h"
#include "board/ui/PlayerA.h"
#include "board/ui/PlayerCommandsUi.h"
#include "board/ui/PlayerView.h"
#include "board/ui/Verify.h"
#include "board/ui/frmDuplicate.h"
#include "board/ui/frmEntry.h"
#include "board/ui/frmSite.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Looks a child up by object name and records a non-fatal failure naming it when absent, so the
// test keeps running; the result is then null.
template <class T>
T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// What a widget draws of itself on white, without its background.
QImage TextPicture(QWidget& w) {
    // The white fill is the only background, because rendering with DrawChildren alone leaves out
    // DrawWindowBackground; two widgets with the same text, font and alignment therefore give
    // equal pictures whatever their palettes would paint behind them.
    QImage picture(w.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    w.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Fills the player dialog's boxes and presses OK.
void FillAndOk(PlayerA& d, const QString& id, const QString& standard = "0") {
    // The boxes are found by name on each call, so the helper serves the new and update dialogs
    // alike; clicking OK leaves the dialog's result for the caller's hook to return.
    Child<QLineEdit>(d, "PlayerID")->setText(id);
    Child<QLineEdit>(d, "txt_StandardPointAdjust")->setText(standard);
    Child<QPushButton>(d, "BUT_Ok")->click();
}

// Members are built in declaration order and later ones take earlier ones by reference, so the
// fake interface must precede the context, and the context must precede the board, view and
// runner; reordering them hands unbuilt objects to constructors.
class PlayerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from a pool with no players; tests that need players rebuild the pool
        // and reload the view themselves.
        test::MakeBoardPool(ctx.pool, 16, 0);
        ctx.settings.AutoSaveWarn = "N";
        view.LoadPlayerView();
        // Registration lets commands.Run reach the runner's player handlers and lets IsEnabled
        // report the state those handlers set.
        runner.Register(commands);
        // Save As as the File menu runs it: a name is asked, the pool saved there.
        runner.saveFileAs = [this] {
            const QString path = ctx.iface.ShowSaveDialog(nullptr, "Pool Files|*.kv", "Save File As", {}, 1);
            // An empty path is a cancelled prompt: the pool path stays as it was and nothing is
            // written, which the cancelled-Save-As test relies on.
            if (path.isEmpty()) return;
            ctx.pool.PoolPath = path;
            SavePoolFile(ctx, SaveMode::Normal);
        };
    }
    FakeUserInterface ui;
    AppContext ctx{ui};
    Board board{ctx};
    CustomSites sites;
    BoardCommands commands;
    PlayerView view{ctx, board, sites, commands};
    PlayerCommandRunner runner{ctx, view, board, nullptr};
};

TEST_F(PlayerWindowsTest, DialogCaptionsAndOkFollowTheIdBox) {
    ctx.pool.Setup.PlayerInfoCaptions[0].Set("E-Mail & Phone");
    ctx.pool.Setup.RouteUsing = 1;
    PlayerA d(ctx, true, 0);
    EXPECT_EQ(d.windowTitle(), "New Player");
    EXPECT_EQ(Child<QLabel>(d, "LAB_PlayerID")->text(), "Name Last,First:");
    // The caption's single ampersand is doubled in the label text so that it is shown rather than
    // taken as a shortcut mark.
    EXPECT_EQ(Child<QLabel>(d, "LAB_PlayerInfo1")->text(), "E-Mail && Phone:");
    EXPECT_EQ(Child<QLabel>(d, "RouteUsing")->text(), "(Route Using:  PlayerInfo1)");
    auto* ok = Child<QPushButton>(d, "BUT_Ok");
    // OK is enabled only while the ID box holds text: empty, then "x", then empty again turns it
    // off, on and off.
    EXPECT_FALSE(ok->isEnabled());
    Child<QLineEdit>(d, "PlayerID")->setText("x");
    EXPECT_TRUE(ok->isEnabled());
    Child<QLineEdit>(d, "PlayerID")->setText("");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(d, "PlayerID")->maxLength(), 50);
    EXPECT_EQ(Child<QLineEdit>(d, "txt_SeedPointAdjust")->maxLength(), 5);
}

// The pool's captions appear on the labels as typed: an "&" shows once, not doubled and not as a
// shortcut mark. Each label is compared, pixel for pixel, with a label that shows its text as it
// stands.
TEST_F(PlayerWindowsTest, LabelsShowAnAmpersandOfACaptionOnce) {
    SetupRecord& s = ctx.pool.Setup;
    s.PlayerIDCaption.Set("Name & Nick");
    s.PlayerInfoCaptions[0].Set("E-Mail & Phone");
    s.PlayerInfoCaptions[1].Set("&Fax");
    s.PlayerInfoCaptions[2].Set("A&&B");
    PlayerA d(ctx, true, 0);
    d.show();
    const struct {
        const char* label;
        QString shown;
    } cases[] = {{"LAB_PlayerID", "Name & Nick:"},
                 {"LAB_PlayerInfo1", "E-Mail & Phone:"},
                 {"LAB_PlayerInfo2", "&Fax:"},
                 {"LAB_PlayerInfo3", "A&&B:"}};
    for (const auto& c : cases) {
        QLabel* label = Child<QLabel>(d, c.label);
        ASSERT_TRUE(label);
        // Labels that show their text character for character: the caption once, and doubled.
        QLabel once(c.shown), doubled(label->text());
        for (QLabel* plain : {&once, &doubled}) {
            plain->setFont(label->font());
            plain->setPalette(label->palette());
            plain->setAlignment(label->alignment());
            plain->resize(label->size());
        }
        // Guards the comparison: if the two plain pictures matched, a label drawing either form
        // would pass, and the test would prove nothing about the ampersand.
        ASSERT_NE(TextPicture(once), TextPicture(doubled)) << c.label;
        // Passes only when the label, with its own font, palette, alignment and size, draws the
        // same pixels as the text shown once.
        EXPECT_EQ(TextPicture(*label), TextPicture(once)) << c.label << " shows " << label->text().toStdString();
    }
}

TEST_F(PlayerWindowsTest, NewPlayerAddsANodeShowsThePicksAndEnablesTheCommands) {
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Update"));
    // The hook takes the place of the modal exec: it fills the dialog, presses OK and hands back
    // whatever result the OK handler set, as exec would.
    runner.execDialog = [](QDialog& d) {
        FillAndOk(static_cast<PlayerA&>(d), "Zoe");
        return d.result();
    };
    commands.Run("MNU_Players_New");
    ASSERT_EQ(ctx.pool.Players.PlayerCount, 1);
    EXPECT_EQ(view.PlayersNode()->childCount(), 1);
    // Node keys are "P" followed by the player's row, so the first player added is "P1".
    EXPECT_EQ(PlayerView::KeyOf(view.PlayersNode()->child(0)), "P1");
    EXPECT_EQ(ctx.CurrentGrid, "Picks");
    EXPECT_EQ(ctx.SelectedPlayer, 1);
    EXPECT_TRUE(commands.IsEnabled("MNU_Players_Update"));
    EXPECT_TRUE(commands.IsEnabled("MNU_Players_Delete"));
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(PlayerWindowsTest, RefusedFirstPlayerLeavesUpdateAndDeleteDisabled) {
    runner.execDialog = [this](QDialog& d) {
        // 99999 is above the 9999 limit, so OK shows the message and does not accept; the hook
        // then answers Rejected as a user cancelling would, and no player is added.
        FillAndOk(static_cast<PlayerA&>(d), "Zoe", "99999");
        EXPECT_EQ(ui.LastBox().text, "Standard Point adjustment must no more than 9999.");
        EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
        return static_cast<int>(QDialog::Rejected);
    };
    commands.Run("MNU_Players_New");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 0);
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Update"));
    EXPECT_FALSE(commands.IsEnabled("MNU_Players_Delete"));
}

TEST_F(PlayerWindowsTest, AutosaveEveryThreeAsksForANameOnAnUntitledPoolAndSaves) {
    test::TempFolder dir;
    // With AutosavePlayers at "3" the first two additions ask nothing; the third reaches the count
    // and, the pool having no path yet, explains why and then runs Save As with the queued path.
    ctx.settings.Autosave = "Y";
    ctx.settings.AutosavePlayers = "3";
    int added = 0;
    runner.execDialog = [&added](QDialog& d) {
        FillAndOk(static_cast<PlayerA&>(d), "Player " + QString::number(++added));
        return d.result();
    };
    runner.NewPlayer();
    runner.NewPlayer();
    EXPECT_TRUE(ui.Boxes().isEmpty());
    ui.QueuePath(dir.Path("auto.kv"));
    runner.NewPlayer();
    EXPECT_EQ(ui.BoxTexts().value(0),
              "Based on your settings, it is now time to AUTOSAVE your pool.  Since you have not saved your file "
              "before, you must now provide a file name where you would like to save your pool.");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
    // A completed save resets the added-since-save counter and clears PoolChanged.
    EXPECT_EQ(ctx.files.PlayersAddedSinceSave, 0);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    // The expected length is 35000 + 3 * 500, the 3 being the three players now in the pool.
    EXPECT_EQ(test::ReadAll(dir.Path("auto.kv")).size(), 35000 + 3 * 500);
    // Confirms the queued path was consumed, that is, Save As was really asked for.
    ui.ExpectQueuesEmpty();
}

TEST_F(PlayerWindowsTest, CancelledSaveAsIsTriedAgainOnTheNextNewPlayer) {
    test::TempFolder dir;
    ctx.settings.Autosave = "Y";
    ctx.settings.AutosavePlayers = "1";
    runner.execDialog = [](QDialog& d) {
        FillAndOk(static_cast<PlayerA&>(d), "Only");
        return d.result();
    };
    // The empty path makes the first autosave's Save As a cancel, so nothing is written and the
    // counter stays at 1.
    ui.QueuePath("");  // Save As cancelled
    runner.NewPlayer();
    EXPECT_EQ(ctx.files.PlayersAddedSinceSave, 1);
    // This dialog adds nothing, yet the save is retried because the counter left at 1 still meets
    // the threshold of 1.
    runner.execDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    ui.QueuePath(dir.Path("later.kv"));
    runner.NewPlayer();  // cancelled dialog, still saves
    EXPECT_EQ(ctx.files.PlayersAddedSinceSave, 0);
    EXPECT_FALSE(test::ReadAll(dir.Path("later.kv")).isEmpty());
    ui.BoxTexts();
    ui.ExpectQueuesEmpty();
}

TEST_F(PlayerWindowsTest, DeletingTheMiddlePlayerKeepsTreeAndTableAligned) {
    // Rebuilds with five players named "Name 1" to "Name 5" and reloads the tree so the nodes
    // match the new table.
    test::MakeBoardPool(ctx.pool, 16, 5);
    for (int n = 1; n <= 5; ++n) ctx.pool.Players.PlayerID[n].Set(QString("Name %1").arg(n));
    view.LoadPlayerView();
    view.SelectPlayerNode(3);
    // The queued Yes answers the confirmation question checked below.
    ui.QueueAnswer(MsgYes);
    commands.Run("MNU_Players_Delete");
    EXPECT_EQ(ui.LastBox().title, "Delete Player");
    EXPECT_EQ(ui.LastBox().text, "Are you sure you want to delete Name 3?");
    ASSERT_EQ(ctx.pool.Players.PlayerCount, 4);
    ASSERT_EQ(view.PlayersNode()->childCount(), 4);
    // Each remaining node's key is read back to a row, which must fall in 1..4, and the node's
    // text must equal that row's ID; a tree still pointing at rows from before the shift fails
    // here.
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* node = view.PlayersNode()->child(i);
        // mid(1) drops the "P" of the key, so "P3" gives row 3.
        const int row = PlayerView::KeyOf(node).mid(1).toInt();
        ASSERT_GE(row, 1);
        ASSERT_LE(row, 4);
        EXPECT_EQ(node->text(0), ctx.pool.Players.PlayerID[row].Trimmed());
    }
    // Rows above the deleted one move down: row 3 now holds the former player 4.
    EXPECT_EQ(ctx.pool.Players.PlayerID[3].Trimmed(), "Name 4");

    // Without the confirmation preference nothing is asked.
    ctx.settings.DeletePlayerConfirmation = "N";
    view.SelectPlayerNode(1);
    commands.Run("MNU_Players_Delete");
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
    // The single box is still the question from the first delete; the second delete asked nothing.
    EXPECT_EQ(ui.Boxes().size(), 1);
}

TEST_F(PlayerWindowsTest, LockedPlayersRefuseDeleteAndUpdateBeforeAnyDialog) {
    test::MakeBoardPool(ctx.pool, 16, 2);
    ctx.pool.Setup.LockPlayers.Set("Y");
    view.LoadPlayerView();
    view.SelectPlayerNode(1);
    // Any dialog opened here fails the test, so the lock check must come before the dialog.
    runner.execDialog = [](QDialog&) {
        ADD_FAILURE() << "no dialog while the players are locked";
        return 0;
    };
    commands.Run("MNU_Players_Delete");
    commands.Run("MNU_Players_Update");
    runner.NewPlayer();
    // One message per refused action, in the order the actions were run.
    EXPECT_EQ(ui.BoxTexts(), QStringList({PlayersLockedMessage("delete"), PlayersLockedMessage("update"),
                                          PlayersLockedMessage("add")}));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
}

TEST_F(PlayerWindowsTest, SendEMailFollowsTheRoutingField) {
    test::MakeBoardPool(ctx.pool, 16, 2);
    // Only player 1 gets a PlayerInfo2 value; player 2's stays empty for the missing-address case.
    ctx.pool.Players.PlayerInfo2[1].Set("one@example.com");
    QStringList mailed;
    runner.sendMail = [&](const QString& mode, const QString& address) { mailed << mode + " " + address; };
    view.LoadPlayerView();

    // With RouteUsing at 4 no player field is chosen, so the command asks the user to pick one in
    // the options instead of mailing.
    ctx.pool.Setup.RouteUsing = 4;
    view.SelectPlayerNode(1);
    commands.Run("MNU_Players_EMail");
    EXPECT_EQ(ui.LastBox().text,
              "You have not selected which player field to use as an E-mail address.\n\nPlease go to the Tournament "
              "Options and select which player field to use as the E-mail address.");

    // RouteUsing 2 routes by PlayerInfo2; the tree-menu command works like the main-menu one and
    // hands the sender the mode "PLAYER" and the address.
    ctx.pool.Setup.RouteUsing = 2;
    EXPECT_TRUE(mailed.isEmpty());
    commands.Run("TreeMenu_Players_EMail");
    EXPECT_EQ(mailed, QStringList({"PLAYER one@example.com"}));

    view.SelectPlayerNode(2);
    commands.Run("MNU_Players_EMail");
    EXPECT_EQ(ui.LastBox().text, "Player 2 does not have an E-mail address entered.");
    // The send count stays at one: a player whose routing field is empty gets a message, not a
    // send.
    EXPECT_EQ(mailed.size(), 1);
}

TEST_F(PlayerWindowsTest, UpdateRenamesTheNode) {
    test::MakeBoardPool(ctx.pool, 16, 2);
    view.LoadPlayerView();
    // With node 2 selected, Update opens the dialog titled for updating and filled from row 2.
    view.SelectPlayerNode(2);
    runner.execDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Update Player");
        EXPECT_EQ(d.findChild<QLineEdit*>("PlayerID")->text(), "Player 2");
        FillAndOk(static_cast<PlayerA&>(d), "Renamed");
        return d.result();
    };
    commands.Run("MNU_Players_Update");
    EXPECT_EQ(view.NodeWithKey("P2")->text(0), "Renamed");
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "Renamed");
}

TEST_F(PlayerWindowsTest, DuplicateDialogAnswersCarryTheComboAndName) {
    struct Case {
        bool found;
        const char* button;
        DuplicateAnswer::Kind kind;
        const char* caption;
    };
    const Case cases[] = {{true, "BUT_AddUpdate", DuplicateAnswer::AddUpdate, "&Update"},
                          {false, "BUT_AddUpdate", DuplicateAnswer::AddUpdate, "&Add New"},
                          {true, "BUT_Skip", DuplicateAnswer::Skip, "&Skip"},
                          {false, "BUT_TryAgain", DuplicateAnswer::TryAgain, "Try Again"}};
    for (const auto& c : cases) {
        // The ID passed carries trailing spaces, which the found case shows trimmed in the box.
        frmDuplicate d(ctx, c.found, "Joe Smith  ", 0);
        EXPECT_EQ(d.windowTitle(), c.found ? "Duplicate Found" : "Duplicate Not Found");
        // Found: the incoming ID to edit; not found: blank.
        EXPECT_EQ(Child<QLineEdit>(d, "txt_NewPlayerID")->text(), c.found ? "Joe Smith" : "");
        // Item 2 of the action list reads "Always Update" or "Always Add New" to match the button
        // that the found state offers.
        EXPECT_EQ(Child<QComboBox>(d, "lstAction")->itemText(2), c.found ? "Always Update" : "Always Add New");
        // Index 1 is chosen in every case so the answer can be checked to carry the action setting
        // unchanged, whichever button closes the dialog.
        Child<QComboBox>(d, "lstAction")->setCurrentIndex(1);
        Child<QLineEdit>(d, "txt_NewPlayerID")->setText("Joe Smith (2)  ");
        auto* button = Child<QPushButton>(d, c.button);
        EXPECT_EQ(button->text(), c.caption);
        button->click();
        EXPECT_EQ(d.Answer().kind, c.kind);
        EXPECT_EQ(d.Answer().actionSetting, 1);
        // Only Try Again carries the typed name, trimmed of its trailing spaces; the other answers
        // leave it empty.
        EXPECT_EQ(d.Answer().newPlayerId, c.kind == DuplicateAnswer::TryAgain ? "Joe Smith (2)" : "");
    }
}

// Not found: Try Again without a new name gives a blank answer, which the duplicate check takes as
// a skip (it asks "Are you sure you want to skip ...?").
TEST_F(PlayerWindowsTest, DuplicateNotFoundTryAgainWithoutANameIsBlank) {
    frmDuplicate d(ctx, false, "Joe Smith", 0);
    Child<QPushButton>(d, "BUT_TryAgain")->click();
    EXPECT_EQ(d.Answer().kind, DuplicateAnswer::TryAgain);
    EXPECT_EQ(d.Answer().newPlayerId, "");
}

// Every box of the player windows that takes a name refuses a letter the pool file cannot store,
// each with a message that says so, and keeps a name in letters it can store exactly.
TEST_F(PlayerWindowsTest, NameBoxesRefuseLettersThePoolCannotStore) {
    // The first string has eleven characters, of which only the comma can be stored; every letter
    // of the second can be stored.
    const QString cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432,\u041f\u0451\u0442\u0440");
    const QString latin = QString::fromUtf8("\u00d1\u00fa\u00f1ez,In\u00e9s");
    PlayerA player(ctx, true, 0);
    frmDuplicate duplicate(ctx, false, "Ann", 0);
    frmSite site(ctx, view);
    const struct {
        QWidget* window;
        const char* box;
    } boxes[] = {{&player, "PlayerID"},      {&player, "PlayerInfo1"},        {&player, "PlayerInfo2"},
                 {&player, "PlayerInfo3"},   {&duplicate, "txt_NewPlayerID"}, {&site, "TXT_CustomWebSite"},
                 {&site, "TXT_CustomWebURL"}};
    // Each of the seven boxes, across the player, duplicate and site windows, gets the same pair
    // of inputs.
    for (const auto& b : boxes) {
        auto* box = Child<QLineEdit>(*b.window, b.box);
        ASSERT_NE(box, nullptr);
        box->clear();
        // Box counts are taken relative to this point because the fake interface keeps every box
        // shown by earlier iterations.
        const qsizetype before = ui.Boxes().size();
        test::TypeKeys(box, cyrillic);
        // Ten of the eleven characters are refused, each with its own message, which leaves only
        // the comma in the box.
        EXPECT_EQ(box->text(), ",") << b.box;
        const QStringList shown = ui.BoxTexts().mid(before);
        ASSERT_EQ(shown.size(), 10) << b.box;
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8("The character '\u0418' cannot be stored in this pool")))
            << shown.first().toStdString();
        box->clear();
        test::TypeKeys(box, latin);
        EXPECT_EQ(box->text(), latin) << b.box;
        // Typing the storable name adds no box, so the total stays ten above the count taken
        // before this box.
        EXPECT_EQ(ui.Boxes().size(), before + 10) << b.box;
    }
    // The name typed is the name stored.
    Child<QPushButton>(player, "BUT_Ok")->click();
    ASSERT_EQ(ctx.pool.Players.PlayerCount, 1);
    EXPECT_EQ(ctx.pool.Players.PlayerID[1].Trimmed(), latin);
    EXPECT_EQ(ctx.pool.Players.PlayerInfo3[1].Trimmed(), latin);
}

TEST_F(PlayerWindowsTest, EntryStyleDialogOffersRoundsAndEnablesWithTheStyle) {
    // With entry style "N" the rounds list and the reseed box start disabled; choosing round by
    // round enables them.
    ctx.pool.Setup.EntryStyle.Set("N");
    frmEntry d(ctx);
    auto* rounds = Child<QComboBox>(d, "lstRoundsAtATime");
    EXPECT_EQ(rounds->count(), 4);
    EXPECT_FALSE(rounds->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(d, "cbReSeed")->isEnabled());
    Child<QRadioButton>(d, "rbRoundByRound")->click();
    EXPECT_TRUE(rounds->isEnabled());
    Child<QCheckBox>(d, "cbReSeed")->setChecked(true);
    rounds->setCurrentIndex(1);
    Child<QPushButton>(d, "BUT_Ok")->click();
    // Reseed combined with index 1 of the rounds list is refused with the message, and nothing is
    // stored yet.
    EXPECT_EQ(ui.LastBox().text, "You can only select Reseed Pairings when picking 1 round at a time.");
    Child<QRadioButton>(d, "rbStandardBracket")->click();
    // Switching back to the standard bracket clears reseed, so the second OK passes and stores the
    // duplicate-player choice of 2.
    EXPECT_FALSE(Child<QCheckBox>(d, "cbReSeed")->isChecked());
    Child<QComboBox>(d, "lstDuplicatePlayer")->setCurrentIndex(2);
    Child<QPushButton>(d, "BUT_Ok")->click();
    EXPECT_EQ(ctx.pool.Setup.DuplicatePlayerAction, 2);
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(PlayerWindowsTest, VerifyListsErrorsAndFixShowsThePlayer) {
    test::MakeBoardPool(ctx.pool, 2, 2);
    ctx.pool.Setup.TieBreakers = {0, 0, 0};
    ctx.pool.Players.Picks[1][62] = 0;  // player 1 picked the final
    view.LoadPlayerView();
    // ShowVerify opens the window and marks it open in the context; Fix stays off until a verify
    // run lists an error.
    runner.ShowVerify();
    Verify* v = runner.VerifyWindow();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ctx.VerifyWindowOpen, "Y");
    auto* fix = Child<QPushButton>(*v, "BUT_Fix");
    EXPECT_FALSE(fix->isEnabled());
    Child<QPushButton>(*v, "BUT_Verify")->click();
    auto* list = Child<QListView>(*v, "Errors");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "Player 2-No  pick");
    EXPECT_EQ(Child<QPushButton>(*v, "BUT_Verify")->text(), "&Refresh");
    ASSERT_TRUE(fix->isEnabled());
    // Fix selects the listed player, shows the Picks grid with the error code stored, and disables
    // the window until FlashFinished is called.
    fix->click();
    EXPECT_EQ(ctx.SelectedPlayer, 2);
    EXPECT_EQ(ctx.CurrentGrid, "Picks");
    EXPECT_EQ(ctx.VerifyErrorCode, "61");
    EXPECT_FALSE(v->isEnabled());
    v->FlashFinished();
    EXPECT_TRUE(v->isEnabled());

    // Giving player 2 a pick at the same index clears the one listed error.
    ctx.pool.Players.Picks[2][62] = 1;
    Child<QPushButton>(*v, "BUT_Verify")->click();
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "No errors were found");
    EXPECT_FALSE(fix->isEnabled());
    // With no errors, the list itself is disabled along with Fix.
    EXPECT_FALSE(list->isEnabled());

    v->move(700, 20);
    const QPointer<Verify> closed(v);
    v->close();
    // The position is stored as pixels times 15, so an x of 700 stores "10500".
    EXPECT_EQ(ctx.settings.VerifyLeft, QString::number(v->x() * 15));
    EXPECT_TRUE(ctx.VerifyWindowOpen.isEmpty());
    // The closed window deletes itself; it must go while this test's pool and settings live, not
    // in a later test's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

TEST(VerifyPosition, StoredTwipsOrNothing) {
    ProgramSettings s;
    // Nothing stored gives no position; stored values are divided by 15, so 15000 and 1500 give
    // (1000, 100), and a value that does not parse gives none.
    EXPECT_FALSE(StoredVerifyPosition(s).has_value());
    s.VerifyLeft = "15000";
    s.VerifyTop = "1500";
    EXPECT_EQ(StoredVerifyPosition(s), QPoint(1000, 100));
    s.VerifyLeft = "junk";
    EXPECT_FALSE(StoredVerifyPosition(s).has_value());
}

}  // namespace
}  // namespace kv
