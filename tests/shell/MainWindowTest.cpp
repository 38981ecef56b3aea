/*
 * Drives frmMain over a real pool file through its menu items, toolbar buttons, status panel and
 * splitter, and checks the pool, the files and the widgets that follow. The fixture wires the
 * window to its session and commands. Its poolReplaced hook counts each replacement in laidOut and
 * lays the new pool into the window, and its recentFilesChanged hook rebuilds the recent-file
 * menu. Modal dialogs are opened and rejected at once. Answers to questions and paths for file
 * choosers are queued on the FakeUserInterface ahead of each click, and TearDown checks that every
 * one was used.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "shell/CorePoolSession.h"
#include "shell/PoolCommands.h"
#include "shell/Startup.h"
#include "shell/ui/StatusPanel.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// The main window over a real pool and its file, driven through its menu items.
class MainWindowTest : public ::testing::Test {
protected:
    // Members are built in this order, so the context exists before the session, the commands and
    // the window that take it.
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    CorePoolSession session{ctx};
    PoolCommands commands{ctx, session};
    frmMain window{ctx, session, commands};
    // Counts the pools laid into the window, which tells whether a command replaced the pool.
    int laidOut = 0;

    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        // The commands need the window as their owner before any menu item runs.
        commands.owner = &window;
        commands.poolReplaced = [this] {
            ++laidOut;
            window.LayPoolIntoWindow();
        };
        commands.recentFilesChanged = [this] { window.BuildRecentFilesMenu(); };
        // Dialogs shown by the window are opened and rejected at once, returning 0, so no click
        // waits on a dialog.
        window.showModal = [](QDialog* d) {
            d->open();
            d->reject();
            return 0;
        };
    }
    // A queued answer or path left over means a question or chooser that was expected never came.
    void TearDown() override { ui.ExpectQueuesEmpty(); }

    // A disabled item fails the test here, where a bare trigger would pass without running the
    // command.
    void Click(const QString& item) {
        QAction* a = window.Item(item);
        ASSERT_TRUE(a) << item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }
    // Saves through a separate context, so the pool under test is untouched; returns the full path
    // of the new file.
    QString SavedPool(const QString& name, const QString& tourney) {
        FakeUserInterface u;
        AppContext other(u);
        NewPool(other);
        other.pool.Setup.TourneyName.Set(tourney);
        other.pool.PoolPath = folder.Path(name);
        EXPECT_TRUE(SavePoolFile(other));
        return other.pool.PoolPath;
    }
    // Asks the window to close as its close box would; true when it agreed.
    bool RequestClose() {
        // A new QCloseEvent starts out accepted, so the result is false only when the window's
        // close handling ignored it.
        QCloseEvent event;
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }
};

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
    struct Case {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Case cases[] = {
        {"MNU_Game_Open", "&Open...", "Ctrl+O"},       {"MNU_Game_Save", "&Save", "Ctrl+S"},
        {"MNU_Exit", "E&xit", "Ctrl+X"},               {"MNU_Tournament_Options", "&Options...", "F2"},
        {"MNU_Calculate_Standings", "&Current Standings...", "F5"},
        {"MNU_Tools_Setup_Wizard", "Setup Wi&zard...", "Ctrl+Z"},
        {"MNU_DeployNetworker", "Deploy via &Network", "Ctrl+N"},
        {"MNU_Contents", "&Contents", "F1"},           {"MNU_Product_Info", "&About Korvalt Pro...", ""},
        {"MNU_Help_Web", "Korvalt Pro on the &Web", ""}, {"MNU_Export_Email", "E&xport E-Mail ID's", ""},
    };
    // Each menu item is checked for its caption with the "&" mark and its shortcut in portable
    // text; an empty shortcut means none.
    for (const auto& c : cases) {
        QAction* a = window.Item(c.name);
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(a->text(), c.caption) << c.name;
        EXPECT_EQ(a->shortcut().toString(), c.shortcut) << c.name;
    }
    const QStringList menus = {"&File", "&View", "&Players", "&Tournament", "&Reports", "T&ools", "R&emote", "We&b",
                               "&Help"};
    QStringList shown;
    for (QAction* a : window.menuBar()->actions()) shown << a->text();
    // The order of the top-level menus is part of the check, not only their captions.
    EXPECT_EQ(shown, menus);
    // Toolbar: 32 buttons and the separators between their groups.
    auto* bar = window.findChild<QToolBar*>("Toolbar");
    int buttons = 0;
    for (QAction* a : bar->actions()) buttons += a->isSeparator() ? 0 : 1;
    // Separators are skipped, so only buttons count toward the 32.
    EXPECT_EQ(buttons, 32);
    EXPECT_EQ(window.findChild<QAction*>("CreateRepickPool")->toolTip(), "Create Repick Pool");
    // Mail needs the mail part of the program: present but disabled.
    EXPECT_FALSE(window.Item("MN_File_Send")->isEnabled());
    // The item exists but is listed among the commands with no handler, which is why it is
    // disabled.
    EXPECT_TRUE(window.CommandsWithoutHandler().contains("MN_File_Send"));
}

// On a machine without a desktop icon theme (the run list brings none) every toolbar button still
// shows a picture, one of those built into the program.
TEST_F(MainWindowTest, ToolbarPicturesComeWithTheProgram) {
    const QString theme = QIcon::themeName();
    const QStringList themeFolders = QIcon::themeSearchPaths();
    // The window is built while no icon theme can be found; the old theme and its folders are then
    // restored, so later tests see them unchanged.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName("kv-no-such-theme");
    const frmMain bare(ctx, session, commands);
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(themeFolders);
    QList<QImage> builtIn;
    for (QDirIterator it(":/kv/icons/24", {"*.png"}); it.hasNext();)
        builtIn << QImage(it.next()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // More than 30 built-in pictures must be found, or the resource path is wrong and the check
    // below would prove nothing.
    ASSERT_GT(builtIn.size(), 30);
    int buttons = 0;
    for (QAction* a : bare.findChild<QToolBar*>("Toolbar")->actions()) {
        if (a->isSeparator()) continue;
        ++buttons;
        const QImage shown = a->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(builtIn.contains(shown)) << a->objectName().toStdString() << " shows no built-in picture";
    }
    EXPECT_EQ(buttons, 32);
}

TEST_F(MainWindowTest, OpenSaveAsAndRecentFiles) {
    const QString family = SavedPool("family.kv", "Family Pool");
    // The queued path answers the next file chooser, which the Open item shows.
    ui.QueuePath(family);
    Click("MNU_Game_Open");
    EXPECT_EQ(ctx.pool.PoolPath, family);
    EXPECT_EQ(ctx.pool.Setup.TourneyName.Trimmed(), "Family Pool");
    // After one open, only the first recent entry and its separator show; the second stays hidden.
    QAction* first = window.Item("mnuSelect(0)");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "&1 " + family);
    EXPECT_TRUE(window.Item("mnuSelect_Dash")->isVisible());
    EXPECT_FALSE(window.Item("mnuSelect(1)")->isVisible());

    const QString copy = folder.Path("copy.kv");
    ui.QueuePath(copy);
    // Save As puts the copy at the top of the list and moves the opened pool to second place.
    Click("MNU_Game_SaveAs");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(ctx.pool.PoolPath, copy);
    EXPECT_EQ(window.Item("mnuSelect(0)")->text(), "&1 " + copy);
    EXPECT_EQ(window.Item("mnuSelect(1)")->text(), "&2 " + family);

    // Choosing the second entry opens it and moves it back to the top.
    Click("mnuSelect(1)");
    EXPECT_EQ(ctx.pool.PoolPath, family);
    EXPECT_EQ(window.Item("mnuSelect(0)")->text(), "&1 " + family);
    // No message box came up anywhere in the sequence.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// A menu takes "&" as the mark of its shortcut letter; a recent file's own shows as it is.
TEST_F(MainWindowTest, ARecentFileShowsItsAmpersand) {
    const QString bakery = SavedPool("B\u00e4ckerei & S\u00f6hne Pool.kv", "Bakery Pool");
    ui.QueuePath(bakery);
    Click("MNU_Game_Open");
    ASSERT_EQ(ctx.pool.PoolPath, bakery);
    // What the menu shows is the item's text without its marks.
    EXPECT_EQ(window.Item("mnuSelect(0)")->iconText(), "1 " + bakery);
    // The mnemonic stays Alt+1, so the "&" in the file name did not become a shortcut mark.
    EXPECT_EQ(QKeySequence::mnemonic(window.Item("mnuSelect(0)")->text()), QKeySequence(Qt::ALT | Qt::Key_1));
    // Closing first, then reopening from the list, checks that the entry holds the real path,
    // ampersand included.
    Click("MNU_Game_Close");
    Click("mnuSelect(0)");
    EXPECT_EQ(ctx.pool.PoolPath, bakery);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(MainWindowTest, NewWithChangesAsksAndCancelKeepsThePool) {
    const QString path = SavedPool("office.kv", "Office Pool");
    ASSERT_TRUE(LoadPoolFile(ctx, path));
    // Locking results changes the pool, so the New item that follows has to ask about saving.
    Click("MNU_Tournament_Lock_Results");
    EXPECT_TRUE(window.Item("MNU_Tournament_Lock_Results")->isChecked());
    EXPECT_TRUE(ctx.pool.Setup.LockResults.IsY());
    EXPECT_TRUE(ctx.pool.PoolChanged);

    // Cancel leaves the pool, its path and its changed mark as they were, and nothing is laid out.
    ui.QueueAnswer(MsgCancel);
    Click("MNU_Game_New");
    EXPECT_EQ(ui.LastBox().text, "Save changes to Office Pool?");
    EXPECT_EQ(ctx.pool.PoolPath, path);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(laidOut, 0);

    ui.QueueAnswer(MsgYes);
    Click("MNU_Game_New");
    // Two boxes in total: the second New asked once more.
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ctx.pool.PoolPath, QString(kUntitledPool));
    EXPECT_FALSE(window.Item("MNU_Tournament_Lock_Results")->isChecked());
    // The answer Yes saved the lock into the file.
    FakeUserInterface u;
    // The file is read back in a fresh context, so the check sees what was written to disk, not
    // the pool in memory.
    AppContext reread(u);
    ASSERT_TRUE(LoadPoolFile(reread, path));
    EXPECT_TRUE(reread.pool.Setup.LockResults.IsY());
}

TEST_F(MainWindowTest, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
    int shutdowns = 0;
    // onShutdown runs only when the window really closes.
    window.onShutdown = [&] { ++shutdowns; };
    ctx.pool.PoolChanged = true;
    ui.QueueAnswer(MsgCancel);
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(ui.LastBox().text, "Save changes to Office Pool?");
    EXPECT_EQ(shutdowns, 0);
    EXPECT_TRUE(ctx.pool.PoolChanged);

    // No discards the changes and lets the window close, which runs the shutdown hook once.
    ui.QueueAnswer(MsgNo);
    EXPECT_TRUE(RequestClose());
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(shutdowns, 1);
}

TEST_F(MainWindowTest, FailedSaveToAReadOnlyFileKeepsThePoolOpenAndChanged) {
    const QString path = SavedPool("locked.kv", "Office Pool");
    ASSERT_TRUE(LoadPoolFile(ctx, path));
    const QByteArray before = test::ReadAll(path);
    // Read rights only, so the save after the Yes answer must fail.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ctx.pool.Setup.TourneyName.Set("Renamed Pool");
    ctx.pool.PoolChanged = true;

    int shutdowns = 0;
    window.onShutdown = [&] { ++shutdowns; };
    ui.QueueAnswer(MsgYes);
    // A failed save refuses the close: the message follows the question, the pool stays changed
    // and the file's bytes stay as before.
    EXPECT_FALSE(RequestClose());
    const QStringList texts = ui.BoxTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Save changes to Renamed Pool?");
    EXPECT_EQ(texts[1], path + " is marked as read-only, hidden, or system and cannot be saved.");
    EXPECT_EQ(shutdowns, 0);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.PoolPath, path);
    EXPECT_EQ(test::ReadAll(path), before);

    // Opening another pool is refused the same way.
    ui.QueueAnswer(MsgYes);
    Click("MNU_Game_Close");
    // Four boxes in total: Close asked again and reported the same failure, and the pool stayed
    // open.
    EXPECT_EQ(ui.Boxes().size(), 4);
    EXPECT_EQ(ctx.pool.PoolPath, path);
    EXPECT_EQ(ctx.pool.Setup.TourneyName.Trimmed(), "Renamed Pool");
}

TEST_F(MainWindowTest, ViewItemsToggleTheBarsAndThePreferences) {
    // The bars are set from the preferences before the item toggles them.
    window.SetBars();
    Click("MNU_View_StatusBar");
    // The preference holds "N" or "Y", written each time the item is toggled.
    EXPECT_EQ(ctx.settings.StatusBar, "N");
    EXPECT_FALSE(window.Item("MNU_View_StatusBar")->isChecked());
    Click("MNU_View_StatusBar");
    EXPECT_EQ(ctx.settings.StatusBar, "Y");
}

// The first status panel keeps the last message: a long one shows its start and its file name with
// the middle elided, without widening the window. Hovering a toolbar button shows the button's
// description there, and the message again when the mouse leaves.
TEST_F(MainWindowTest, TheLastStatusMessageStaysWholeAndInSight) {
    window.SetBars();
    // A fixed window size, so the long message must be elided to fit.
    window.resize(945, 529);
    window.show();
    QCoreApplication::processEvents();
    auto* panel = window.findChild<StatusPanel*>("Panel1");
    ASSERT_NE(panel, nullptr);
    // The 60-character folder name makes the path far wider than the panel.
    const QString message = " Current Standings written to /home/organiser/Documents/" + QString(60, 'd') +
                            "/2026 Tournament/standings.htm";
    panel->setText(message);
    QCoreApplication::processEvents();
    // The window kept its width: the long text did not push the status bar wider.
    EXPECT_EQ(window.width(), 945);
    EXPECT_LE(panel->geometry().right(), window.statusBar()->width());
    const QString shown = panel->ShownText();
    EXPECT_TRUE(shown.startsWith(" Current Standings written to ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("standings.htm")) << shown.toStdString();
    // U+2026 is the ellipsis that marks the elided middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // Only the shown text is shortened; the panel still holds the full message.
    EXPECT_EQ(panel->text(), message);

    // The mouse over the Save button and off it again.
    QWidget* button = window.findChild<QToolBar*>("Toolbar")->widgetForAction(window.findChild<QAction*>("Save"));
    ASSERT_NE(button, nullptr);
    QStatusTipEvent over("Saves current pool");
    QCoreApplication::sendEvent(button, &over);
    EXPECT_TRUE(panel->isVisible());
    // The tip shows in the panel, not as the status bar's temporary message.
    EXPECT_EQ(window.statusBar()->currentMessage(), "");
    EXPECT_EQ(panel->ShownText(), " Saves current pool");
    // An empty status tip is what leaving the button sends; the panel goes back to the last
    // message, elided as before.
    QStatusTipEvent off(QString{});
    QCoreApplication::sendEvent(button, &off);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), message);
    EXPECT_EQ(panel->ShownText(), shown);

    // A short message shows whole.
    panel->setText(" Ready");
    // A short message needs no ellipsis.
    EXPECT_EQ(panel->ShownText(), " Ready");
}

// Dragging the splitter moves only its drag bar; the release lays the window out, so that neither
// the tree nor the bracket side ends narrower than 1750 twips, however far the bar went.
TEST_F(MainWindowTest, SplitterDragKeepsBothSidesAtTheirLeastWidth) {
    window.resize(945, 529);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* splitter = window.findChild<QSplitter*>("imgSplitter");
    ASSERT_NE(splitter, nullptr);
    // The tree starts at 300 pixels, so both drags move the bar a long way.
    window.SizeControls(300);
    // The least width of each side, 1750 twips turned into pixels.
    const int least = 1750 / kShellTwipsPerPixel;
    const struct {
        const char* way;
        int to;  // x in the splitter
    } cases[] = {{"to the right edge", 940}, {"to the left edge", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        QSplitterHandle* handle = splitter->handle(1);
        const int treeBefore = splitter->sizes().at(0);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // The target point is mapped from splitter to handle coordinates, and to global ones for
        // the event.
        QMouseEvent move(QEvent::MouseMove, handle->mapFromParent(QPoint(c.to, grip.y())),
                         handle->mapToGlobal(handle->mapFromParent(QPoint(c.to, grip.y()))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        // While the button is held, the tree keeps its width; only the drag bar has moved.
        EXPECT_EQ(splitter->sizes().at(0), treeBefore);  // the tree waits for the release
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromParent(QPoint(c.to, grip.y())));
        const QList<int> sizes = splitter->sizes();
        EXPECT_GE(sizes.at(0), least);
        EXPECT_GE(sizes.at(1), least);
        // The release did lay the window out again, so the tree's width changed.
        EXPECT_NE(sizes.at(0), treeBefore);
    }
}

TEST_F(MainWindowTest, ToolbarButtonsRunTheMenuCommands) {
    // New on a pool without changes asks nothing and lays the new pool into the window once.
    window.findChild<QAction*>("New")->trigger();
    EXPECT_EQ(laidOut, 1);
    // An empty path answers the chooser as if it were cancelled, so Open changes nothing.
    ui.QueuePath("");
    window.Dispatch("Open");
    EXPECT_EQ(ui.lastChooserTitle, "File Open");
    // laidOut stays at 1, so the unknown key replaced no pool.
    window.Dispatch("NoSuchKey");  // an unknown key does nothing
    EXPECT_EQ(laidOut, 1);
}

TEST_F(MainWindowTest, HelpItemsAndAbout) {
    Click("MNU_Help_Support");
    EXPECT_EQ(ctx.iface.HelpContextID, 197);
    Click("MNU_RemoteOverview");
    EXPECT_EQ(ctx.iface.HelpContextID, 185);
    // Each of the two help items either opens a help page or shows a box.
    EXPECT_EQ(ui.helpPages.size() + ui.Boxes().size(), 2);
    Click("MNU_Product_Info");
    Click("MBU_Tip_Of_The_Day");
    // After About and the tip dialog, the mouse pointer is back at its default.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

}  // namespace
}  // namespace kv
