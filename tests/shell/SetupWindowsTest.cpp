/*
 * Drives the pool manager's Setup and Pairings windows end to end, through a real Program built
 * with test options over a FakeUserInterface. Each test sets `script`. The showModal hook runs it
 * once the modal dialog is open and active, then rejects whatever the script left visible, so no
 * dialog ever blocks the test. Tests then check the pool in the AppContext, the board model, the
 * message boxes the fake recorded, and `shown`, the names of the dialogs opened. The random source
 * is fixed, and TearDown clears the changed flags so the program is destroyed with no pending
 * edits.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "core/PoolImage.h"
#include "setup/ui/Pairings.h"
#include "setup/ui/frmSetup.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Builds the object name the windows give a row's control. For example, Indexed("Round1_Team", 3)
// gives "Round1_Team(3)".
QString Indexed(const char* name, int row) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

// The pool manager started on a new pool; each modal window runs the script the test set for it.
class SetupWindowsTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    // Built in SetUp, after the options hold the fixed random source and the showModal hook.
    std::unique_ptr<Program> program;
    // Runs inside the showModal hook on every dialog. When it is empty, a dialog is simply opened
    // and rejected.
    std::function<void(QDialog*)> script;
    // Object names of the modal dialogs, in the order they were shown, accumulated over the whole
    // test.
    QStringList shown;

    void SetUp() override {
        Program::Options o = test::TestProgramOptions(folder);
        // A fixed random source, so anything the program draws at random repeats from run to run.
        o.random = [] { return 0.0; };
        // The hook records the name and opens the dialog without blocking. It waits for activation
        // so that key clicks reach the dialog, runs the script, and returns the dialog's result as
        // the modal call's result.
        o.showModal = [this](QDialog* d) {
            shown << d->objectName();
            d->open();
            d->activateWindow();
            (void)QTest::qWaitForWindowActive(d);
            if (script) script(d);
            // A script that pressed Ok or Cancel has already hidden the dialog. Otherwise this
            // reject stands in for closing it.
            if (d->isVisible()) d->reject();
            return d->result();
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(""));
        // Stopping the splash timer leaves start-up to the explicit InitializeProgram call below,
        // so no timer fires in the middle of a test.
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so these flags are set while the Program
        // still exists and its shutdown finds no unsaved edits.
        ui.allowUnseenBoxes = true;
        program->Context().pool.PoolChanged = false;
        program->Context().PairingsEdited = false;
    }
    AppContext& Ctx() { return program->Context(); }
    // The pool serialized to bytes. Comparing the bytes before and after a window shows whether
    // anything was stored.
    QByteArray ReadPoolBytes() { return WritePoolImage(Ctx().pool); }
    Board& TheBoard() { return program->MainWindow()->findChild<BoardPane*>()->board; }
    QAction* Item(const QString& name) { return program->MainWindow()->Item(name); }

    // Returns null if the dialog has no such row.
    static QLineEdit* Box(QDialog* d, const char* name, int row) {
        return d->findChild<QLineEdit*>(Indexed(name, row));
    }
    // Selecting all first makes the typed text replace the box's contents instead of being added
    // to them.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Clicks But_Region<k>, which switches the Pairings window to region page k.
    static void Region(QDialog* d, int k) { d->findChild<QRadioButton*>(QString("But_Region%1").arg(k))->click(); }
};

TEST_F(SetupWindowsTest, TournamentMenuAndToolbarReachTheWindows) {
    // On a new pool, both tournament menu entries must be enabled.
    for (const char* name : {"MNU_Tournament_Setup", "MNU_Enter_Pairings"}) {
        ASSERT_TRUE(Item(name));
        EXPECT_TRUE(Item(name)->isEnabled()) << name;
    }
    // No script is set, so each window is opened and rejected at once. `shown` proves that the
    // short command names reach both windows, in this order.
    program->MainWindow()->Dispatch("Setup");
    program->MainWindow()->Dispatch("Pairings");
    EXPECT_EQ(shown, (QStringList{"frmSetup", "Pairings"}));
    EXPECT_EQ(Item("MNU_Tournament_Setup")->text(), "&Setup...");
    EXPECT_EQ(Item("MNU_Enter_Pairings")->text(), "P&airings...");
}

// A new pool has 64 pool slots and 65 tournament teams. Four region pages of 16 rows fill the 64
// slots, and page 3 row 1 holds the play-in game's two teams.
TEST_F(SetupWindowsTest, SixtyFourTeamsAndThePlayInGameReachTheBoardAndTheFile) {
    ASSERT_EQ(Ctx().pool.Setup.PoolSize, 64);
    ASSERT_EQ(Ctx().pool.Setup.TourneySize, 65);
    QStringList fromList;
    script = [&](QDialog* d) {
        ASSERT_EQ(d->objectName(), "Pairings");
        auto* list = d->findChild<QListWidget*>("TeamList");
        for (int page = 1; page <= 4; ++page) {
            Region(d, page);
            for (int r = 0; r < 16; ++r) {
                QLineEdit* team = Box(d, "Round1_Team", r);
                // Ticking Use65Teams makes rows 16 and 17 of the page usable for the play-in pair.
                // The slot's own short name is left untyped because of the continue.
                if (page == 3 && r == 1) {
                    // The play-in game's slot: the game's two teams, without short names.
                    d->findChild<QCheckBox*>("Use65Teams")->click();
                    Type(Box(d, "Round1_Team", 16), "Alpha");
                    Type(Box(d, "Round1_Team", 17), "Bravo State");
                    continue;
                }
                if (page <= 2) {
                    // Half the teams from the team list: the first letters, then Enter takes the entry.
                    team->setFocus();
                    QTest::keyClicks(team, QString(QChar('A' + (page - 1) * 8 + r / 2)));
                    // Odd rows move the list selection on by one before Return, so the two rows
                    // that share a letter do not both take the first match.
                    if (r % 2) QTest::keyClick(team, Qt::Key_Down);
                    QTest::keyClick(team, Qt::Key_Return);
                    fromList << team->text();
                    // Return copies the team list's current entry into the box.
                    EXPECT_EQ(team->text(), list->currentItem()->text());
                } else {
                    Type(team, QString("Team P%1R%2").arg(page).arg(r));
                }
                // Page 1 rows 0 and 1 both get "DUP". Every other row gets page and row as digits,
                // for example "307" for page 3 row 7.
                Type(Box(d, "TXT_ShortName", r),
                     page == 1 && r < 2 ? QString("DUP") : QString("%1%2").arg(page).arg(r, 2, 10, QChar('0')));
            }
        }
        d->findChild<QPushButton*>("BUT_Ok")->click();
    };
    program->MainWindow()->Dispatch("MNU_Enter_Pairings");
    ASSERT_EQ(shown, QStringList{"Pairings"});
    // The two DUP boxes of page 1 warn once each when the page is left.
    const QString warn =
        "A team with the same short name as DUP was found.\n\nYou should probably change this short "
        "name to avoid confusion.";
    EXPECT_EQ(ui.BoxTexts(), (QStringList{warn, warn}));
    // 32 is two pages of 16 rows each.
    EXPECT_EQ(fromList.size(), 32);
    EXPECT_FALSE(fromList.contains(""));

    // A board slot is (page - 1) * 16 + row. Slot 32 is page 3 row 0, slot 33 is the play-in slot
    // shown as "Alph/Brav", and slot 63 is page 4 row 15.
    const auto checkBoard = [&] {
        const BracketBoard& board = TheBoard().model;
        EXPECT_EQ(board.TeamText(1, 0), fromList[0]);
        EXPECT_EQ(board.TeamText(1, 17), fromList[17]);
        EXPECT_EQ(board.TeamText(1, 32), "Team P3R0");
        EXPECT_EQ(board.TeamText(1, 33), "Alph/Brav");
        EXPECT_EQ(board.TeamText(1, 63), "Team P4R15");
        EXPECT_TRUE(Ctx().pool.Setup.PlayInRegion.Is("3"));
        EXPECT_EQ(Ctx().pool.Pairings.PlayInTeams[1].Name.Trimmed(), "Bravo State");
        EXPECT_EQ(Ctx().pool.Pairings.TeamAbbreviations[33].Trimmed(), "16?");
        EXPECT_EQ(Ctx().pool.Setup.TourneySize, 65);
    };
    checkBoard();
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    // Ok stored the pairings, so the pool is changed while no pairing edits remain pending.
    EXPECT_FALSE(Ctx().PairingsEdited);

    // Save, then open the file again.
    const QString path = folder.Path("office.kv");
    // Supplies the path that the save dialog would otherwise ask for.
    ui.QueuePath(path);
    program->MainWindow()->Dispatch("MNU_Game_Save");
    ASSERT_FALSE(Ctx().pool.PoolChanged);
    program->MainWindow()->Dispatch("MNU_Game_Close");
    // Closing blanks the team names, so the second checkBoard proves the data came back from the
    // file.
    EXPECT_TRUE(Ctx().pool.Pairings.TeamNames[0].IsBlank());
    ui.QueuePath(path);
    program->MainWindow()->Dispatch("MNU_Game_Open");
    ASSERT_EQ(Ctx().pool.PoolPath, path);
    checkBoard();
    // Every queued path and answer must have been used.
    ui.ExpectQueuesEmpty();
}

TEST_F(SetupWindowsTest, CustomTwentyTeamsPutTwelveByesOnTheBoard) {
    script = [&](QDialog* d) {
        auto* setup = qobject_cast<frmSetup*>(d);
        ASSERT_TRUE(setup);
        // The window fills its template tree from the AfterLoad timer, so the tree is only
        // searched after that timer has stopped.
        ASSERT_TRUE(test::WaitUntil([&] { return !setup->AfterLoad.isActive(); }));
        auto* tree = d->findChild<QTreeWidget*>("TourneyTree");
        const auto custom = tree->findItems("Custom Tournament", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(custom.size(), 1);
        tree->setCurrentItem(custom[0]);
        auto* size = d->findChild<QLineEdit*>("TXT_TourneySize");
        EXPECT_TRUE(size->isEnabled());
        size->setText("20");
        d->findChild<QPushButton*>("BUT_Ok")->click();
    };
    program->MainWindow()->Dispatch("MNU_Tournament_Setup");
    // Changing the template asks nothing while no teams have been entered.
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << "no teams entered: no question";
    const Pool& pool = Ctx().pool;
    // 20 teams are laid out on a 32-slot board. The 32 - 20 = 12 spare slots become BYEs, as
    // counted below.
    ASSERT_EQ(pool.Setup.PoolSize, 32);
    EXPECT_EQ(pool.Setup.TourneySize, 20);
    // 1000 is the ID that the custom template is stored under.
    EXPECT_EQ(pool.Setup.TemplateID, 1000);
    EXPECT_EQ(TheBoard().model.LayoutSize(), 32);
    int byes = 0;
    for (int k = 0; k < 64; ++k) byes += TheBoard().model.TeamText(1, k) == "BYE" ? 1 : 0;
    EXPECT_EQ(byes, 12);
    EXPECT_EQ(TheBoard().model.TeamText(1, 2), "BYE");

    // Their opponents are through in the results: game 33 (slots 1 and 3) goes to slot 1.
    program->MainWindow()->Dispatch("MNU_Game_Results");
    ASSERT_EQ(Ctx().CurrentGrid, "Results");
    // For j = 0, 1 and 2, the expected codes are 0, 4 and 8. At j = 3, the code is 16 rather than
    // 12.
    for (int j : {0, 1, 2}) EXPECT_EQ(TheBoard().ShownCode(3, j), (4 * j) % 16) << j;
    EXPECT_EQ(TheBoard().ShownCode(3, 3), 16) << "game 36 has no BYE";
    EXPECT_TRUE(pool.PoolChanged);
}

// A tournament of 65 teams (its play-in game) has no custom equal: choosing the custom template
// offers the 64 it allows, and Ok takes that without a refusal. The note "(between 2 and 64)" is
// greyed with the box while the template's own number stands there.
TEST_F(SetupWindowsTest, TheCustomTemplateOffersAtMost64Teams) {
    SetupRecord& setup = Ctx().pool.Setup;
    setup.TemplateID = 1;
    setup.PoolSize = 64;
    setup.TourneySize = 65;
    setup.PlayInRegion.Set("3");
    QStringList sizes;  // the pool's template, then the custom one: the box, and whether it is usable
    script = [&](QDialog* d) {
        auto* setupWindow = qobject_cast<frmSetup*>(d);
        ASSERT_TRUE(setupWindow);
        ASSERT_TRUE(test::WaitUntil([&] { return !setupWindow->AfterLoad.isActive(); }));
        auto* size = d->findChild<QLineEdit*>("TXT_TourneySize");
        auto* note = d->findChild<QLabel*>("LAB_SizeNote");
        ASSERT_TRUE(note);
        // The note must follow the box's enabled state on every read.
        const auto shown = [&] {
            EXPECT_EQ(note->isEnabled(), size->isEnabled());
            return size->text() + (size->isEnabled() ? " usable" : " greyed");
        };
        sizes << shown();
        auto* tree = d->findChild<QTreeWidget*>("TourneyTree");
        const auto custom = tree->findItems("Custom Tournament", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(custom.size(), 1);
        tree->setCurrentItem(custom[0]);
        sizes << shown();
        d->findChild<QPushButton*>("BUT_Ok")->click();
    };
    program->MainWindow()->Dispatch("MNU_Tournament_Setup");
    // The template's own 65 is shown greyed; after the switch to the custom template, 64 is shown
    // and can be edited.
    EXPECT_EQ(sizes, (QStringList{"65 greyed", "64 usable"}));
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
    EXPECT_EQ(setup.TemplateID, 1000);
    EXPECT_EQ(setup.TourneySize, 64);
    EXPECT_EQ(setup.PoolSize, 64);
}

// A double click on a folder of the template tree does nothing: the folder stays open or closed
// and the window stays; on a template it is Ok.
TEST_F(SetupWindowsTest, DoubleClickActsOnATemplateOnly) {
    // One case for a folder that is open, one for a folder that is closed, and one for a template.
    const struct {
        const char* node;
        bool folder;
        bool expandedBefore;
    } cases[] = {{"College Basketball", true, true},
                 {"College Basketball", true, false},
                 {"NCAA Women's Basketball", false, false}};
    const int before = Ctx().pool.Setup.TemplateID;
    // The template case expects ID 51 afterwards, so the pool must not already hold it.
    ASSERT_NE(before, 51);
    for (const auto& c : cases) {
        bool expandedAfter = false;
        bool stayed = false;
        script = [&](QDialog* d) {
            auto* setup = qobject_cast<frmSetup*>(d);
            ASSERT_TRUE(setup);
            ASSERT_TRUE(test::WaitUntil([&] { return !setup->AfterLoad.isActive(); }));
            auto* tree = d->findChild<QTreeWidget*>("TourneyTree");
            const auto nodes = tree->findItems(c.node, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(nodes.size(), 1) << c.node;
            if (c.folder) nodes[0]->setExpanded(c.expandedBefore);
            // Scrolling first puts the item's rectangle inside the viewport, so the click lands on
            // it.
            tree->scrollToItem(nodes[0]);
            // The second press of a double click comes as the double-click event.
            const QPoint at = tree->visualItemRect(nodes[0]).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(tree->viewport(), &twice);
            expandedAfter = nodes[0]->isExpanded();
            // Read inside the script, before the hook rejects a dialog still showing.
            stayed = d->isVisible();
        };
        program->MainWindow()->Dispatch("MNU_Tournament_Setup");
        EXPECT_EQ(stayed, c.folder) << c.node << " " << c.expandedBefore;
        if (c.folder) {
            EXPECT_EQ(expandedAfter, c.expandedBefore) << c.node;
        }
        // A double click on a folder leaves the template alone; on the template, it acts as Ok and
        // stores 51.
        EXPECT_EQ(Ctx().pool.Setup.TemplateID, c.folder ? before : 51) << c.node;
    }
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join("|").toStdString();
}

// Every template name reads whole with the pool size at its end: the shipped names without a scroll
// bar across, a name longer than the tree with one, and each in its tool tip.
TEST_F(SetupWindowsTest, TemplateNamesReadWhole) {
    QByteArray file = test::ReadAll(test::SourceDataDir() + "TEMPLATE.DAT");
    ASSERT_FALSE(file.isEmpty());
    const QString longName =
        "The Office Pool of the Northern and Southern Regional Sales Departments Championship (16 Team Pool)";
    const QString shipped = "World Match Play Championship (32 Team Pool)";
    for (const bool withLongName : {false, true}) {
        if (withLongName) {
            // Appends a folder line and a 16-team template line in the file's semicolon layout.
            // The copy is then used as the program's template file for the second pass.
            file += "#Office Pools;1\r\n9000;" + longName.toLatin1() + ";16;16;A long name.;N;N;<EOL>;\r\n";
            ASSERT_TRUE(test::WriteAll(folder.Path("TEMPLATE.DAT"), file));
            Ctx().files.TemplateFile = folder.Path("TEMPLATE.DAT");
        }
        script = [&](QDialog* d) {
            auto* tree = d->findChild<QTreeWidget*>("TourneyTree");
            ASSERT_TRUE(tree);
            const int column = tree->header()->sectionSize(0);
            // The column holds every name whole, with its indentation.
            EXPECT_GE(column, static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0)) << withLongName;
            // The tree shows all of the column, scrolled across where it must be.
            const int across = tree->viewport()->width() + tree->horizontalScrollBar()->maximum();
            EXPECT_GE(across, column) << withLongName;
            EXPECT_EQ(tree->horizontalScrollBar()->maximum() > 0, withLongName);
            for (const QString& name : withLongName ? QStringList{shipped, longName} : QStringList{shipped}) {
                const auto nodes = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(nodes.size(), 1) << name.toStdString();
                EXPECT_EQ(nodes[0]->toolTip(0), name);
            }
        };
        program->MainWindow()->Dispatch("MNU_Tournament_Setup");
        // `shown` keeps growing across both passes, so the count is 1 after the first and 2 after
        // the second.
        EXPECT_EQ(shown.count("frmSetup"), withLongName ? 2 : 1);
    }
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join("|").toStdString();
}

TEST_F(SetupWindowsTest, PairingsLeftByTheCloseBoxMakeExitAsk) {
    const QByteArray before = ReadPoolBytes();
    script = [&](QDialog* d) {
        // Leaving by the close box after an edit asks whether to discard; the queued Yes answers
        // it.
        Type(Box(d, "Round1_Team", 0), "Edited");
        ui.QueueAnswer(MsgYes);  // close and discard
        d->close();
    };
    program->MainWindow()->Dispatch("MNU_Enter_Pairings");
    EXPECT_TRUE(ui.LastBox().text.startsWith("The changes you have made to the pairings have not been stored."));
    // The discarded edit still leaves PairingsEdited set, while the pool itself and its bytes stay
    // untouched.
    EXPECT_TRUE(Ctx().PairingsEdited);
    EXPECT_FALSE(Ctx().pool.PoolChanged);
    EXPECT_EQ(ReadPoolBytes(), before);

    // That flag alone makes exit ask to save. Cancel must keep the main window open.
    ui.QueueAnswer(MsgCancel);
    program->MainWindow()->close();
    EXPECT_TRUE(ui.LastBox().text.startsWith("Save changes to"));
    EXPECT_TRUE(program->MainWindow()->isVisible()) << "Cancel keeps the program running";
}

TEST_F(SetupWindowsTest, CancelAfterEditsOnTwoPagesStoresNothing) {
    const QByteArray before = ReadPoolBytes();
    script = [&](QDialog* d) {
        Type(Box(d, "Round1_Team", 0), "First");
        Region(d, 2);
        Type(Box(d, "Round1_Team", 0), "Second");
        // One question covers the edits on both pages.
        ui.QueueAnswer(MsgYes);  // discard both pages' edits
        d->findChild<QPushButton*>("But_Cancel")->click();
    };
    program->MainWindow()->Dispatch("MNU_Enter_Pairings");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The changes you have made to the pairings have not been stored."));
    EXPECT_FALSE(Ctx().PairingsEdited);
    EXPECT_FALSE(Ctx().pool.PoolChanged);
    EXPECT_EQ(ReadPoolBytes(), before);
    program->MainWindow()->close();
    // With both flags clear, closing the main window raises no further box.
    EXPECT_EQ(ui.Boxes().size(), 1) << "nothing to save";
}

}  // namespace
}  // namespace kv
