/*
 * Tests the tournament Options command by running the whole program on a pool file written to a
 * temporary folder. The Setup dialog is reached four ways: F2, the toolbar action, the menu item
 * and the player dialog's Options button. Start installs a showModal hook that records each
 * modal's object name in `shown`, shows the window, and either runs the handler registered under
 * that name in `drive` or rejects the window. Handlers click tabs, type into fields and press the
 * per-tab OK or Cancel. The tests then check the pool in memory and the main window, and after a
 * save they check the file as read back by a separate context.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/ScoringServices.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// A 16-team pool with its teams, written through the program's own writer.
QString WriteSixteenTeamPool(const QString& path) {
    FakeUserInterface ui;
    // The pool is built in a context of its own with a throwaway interface, apart from the program
    // the test starts later.
    AppContext ctx(ui);
    NewPool(ctx);
    Pool& pool = ctx.pool;
    ResetBracketForSize(pool, 16, 64, 0, 64);
    pool.Setup.PoolSize = pool.Setup.SetupPoolSize = pool.Setup.TourneySize = 16;
    SetDefaultScoring(pool.Setup, 1);
    pool.Setup.TourneyName.Set("Office Pool");
    // All 64 team-name slots are filled even though the pool has 16 teams; s is 1-based, so slot 0
    // gets "T1" and slot 63 gets "T64".
    for (int s = 1; s <= 64; ++s) pool.Pairings.TeamNames[static_cast<std::size_t>(s - 1)].Set(QString("T%1").arg(s));
    pool.PoolPath = path;
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; a failed save is still reported and the path is still returned.
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

// Each test constructs a Program through Start, then drives modal windows through `drive` and
// checks what `shown` recorded.
class OptionsCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<Program> program;
    // How each modal window is handled, by object name; a window without a handler is closed.
    QHash<QString, std::function<int(QDialog*)>> drive;
    // Object names of the modal windows shown, in order, so a test can check which dialogs opened
    // and how many times.
    QStringList shown;

    // The order matters: the showModal hook goes into the options before Program is built, Main
    // loads the given pool, and the splash window's timer is stopped before InitializeProgram is
    // called by hand, so start-up finishes inside this call.
    void Start(const QString& pool) {
        Program::Options o = test::TestProgramOptions(folder);
        // Each modal is shown before its handler runs so that tab clicks and typed keys reach
        // visible widgets; the handler's return value becomes the modal's result, and a window
        // without a handler is rejected with 0.
        o.showModal = [this](QDialog* d) {
            shown << d->objectName();
            d->show();
            if (drive.contains(d->objectName())) return drive[d->objectName()](d);
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(pool));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
    }
    Pool& ThePool() { return program->Context().pool; }

    template <class T>
    static T* Find(QDialog* d, const QString& name) {
        T* w = d->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Clicks inside the tab's own rectangle rather than calling setCurrentIndex, so whatever the
    // dialog does on a user's tab change also runs, as the matchup confirmation raised by leaving
    // tab 4 shows.
    static void ClickTab(QDialog* d, int index) {
        QTabBar* bar = Find<QTabWidget>(d, "SetupTabs")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void Type(QDialog* d, const QString& box, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(d, box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The OK and Cancel buttons exist once per tab and are named with the tab index, so on tab 5
    // "BUT_Ok" is looked up as "BUT_Ok(5)"; the dialog's result() is what the handler returns.
    static int Press(QDialog* d, const char* button) {
        const int tab = Find<QTabWidget>(d, "SetupTabs")->currentIndex();
        Find<QPushButton>(d, QString("%1(%2)").arg(button).arg(tab))->click();
        return d->result();
    }
};

TEST_F(OptionsCommandTest, F2EditsEveryTabAndTheSavedPoolHoldsTheValuesWhereTheyBelong) {
    const QString path = WriteSixteenTeamPool(folder.Path("office.kv"));
    Start(path);
    frmMain* w = program->MainWindow();
    QAction* item = w->Item("MNU_Tournament_Options");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(item->text(), "&Options...");
    EXPECT_TRUE(w->findChild<QAction*>("Options")->isEnabled());

    // One handler edits a field on each of the six tabs, in tab order, and then presses OK on the
    // last tab.
    drive["Setup"] = [this](QDialog* d) {
        EXPECT_EQ(Find<QTabWidget>(d, "SetupTabs")->currentIndex(), 0);
        Type(d, "Game_Year", "2031");
        ClickTab(d, 1);
        Find<QCheckBox>(d, "SeedScoring")->click();
        Find<QComboBox>(d, "SeedScoringType")->setCurrentIndex(1);  // "Seed# x Round#"
        ClickTab(d, 2);
        Find<QComboBox>(d, "TieBreak2")->setCurrentIndex(6);  // "Pick Percentage" of a 16-team pool
        ClickTab(d, 3);
        Type(d, "F4_Location", "Arena");
        ClickTab(d, 4);
        Find<QComboBox>(d, "TXT_Region3")->setEditText("Lakes");
        // The answer is queued before the tab switch because leaving the regions tab raises a
        // "Matchup Confirmation" box that the fake interface answers from its queue.
        ui.QueueAnswer(MsgYes);
        ClickTab(d, 5);
        EXPECT_EQ(ui.LastBox().title, "Matchup Confirmation");
        // Clearing the second player-information caption removes Fax Number, which the later
        // message box and the read-back column layout both check.
        Type(d, "TXT_PlayerInfo2", "");
        return Press(d, "BUT_Ok");
    };
    // The window must be active for the F2 key press to reach the menu item's shortcut.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(shown, QStringList{"Setup"});
    EXPECT_EQ(ui.LastBox().text,
              "You have removed Fax Number from the player information.  This field will no "
              "longer be displayed on the reports.");
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_EQ(w->windowTitle(), "Korvalt Pro - Office Pool");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // Saving clears PoolChanged, so the cancelled second opening can be checked against a clean
    // pool.
    w->Item("MNU_Game_Save")->trigger();
    ASSERT_FALSE(ThePool().PoolChanged);

    // A second opening, from the toolbar, cancelled after edits on three tabs.
    const SetupRecord saved = ThePool().Setup;
    drive["Setup"] = [](QDialog* d) {
        Type(d, "TourneyName", "Other");
        ClickTab(d, 2);
        Find<QCheckBox>(d, "BreakTies")->click();
        ClickTab(d, 5);
        Type(d, "TXT_PlayerID", "Someone");
        return Press(d, "BUT_Cancel");
    };
    w->findChild<QAction*>("Options")->trigger();
    EXPECT_EQ(shown.size(), 2);
    // Cancel must leave every setup field unchanged, including the ones edited on tabs other than
    // the one it was pressed on.
    EXPECT_TRUE(ThePool().Setup == saved);
    EXPECT_FALSE(ThePool().PoolChanged);

    // Reopened from the file: every value is where the pool file keeps it.
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, path));
    const SetupRecord& s = reader.pool.Setup;
    EXPECT_EQ(s.TournamentYear.Trimmed(), "2031");
    EXPECT_EQ(s.RegionLocations[4].Trimmed(), "Arena");
    EXPECT_TRUE(s.RegionLocations[0].IsBlank());
    EXPECT_EQ(s.UseSeedScoring.Trimmed(), "Y");
    EXPECT_EQ(s.SeedScoringMethod, 1);
    // The tie breakers are stored as codes, not as combo indexes: the item at index 6 of TieBreak2
    // is saved as 8.
    EXPECT_EQ(s.TieBreakers, (std::array<int16_t, 3>{1, 8, 0}));
    EXPECT_EQ(s.RegionNames[2].Trimmed(), "Lakes");
    // The caption that was typed empty reads back as "(Not used)".
    EXPECT_EQ(s.PlayerInfoCaptions[1].Trimmed(), "(Not used)");
    EXPECT_EQ(reader.pool.Report.ColumnLayout[4].Position[2], 0);  // the player listing's Fax Number
    EXPECT_EQ(s.RoundPoints, (std::array<int16_t, 6>{0, 0, 1, 2, 4, 8}));
    const QByteArray file = test::ReadAll(path);
    EXPECT_EQ(file.mid(13, 4), "2031");             // TourneyYear at byte 14
    EXPECT_EQ(file.mid(180, 5), "Arena");           // the finals' location, fifth location slot
    // Region names sit 15 bytes apart from byte 306, so region 3 (index 2) starts at 306 + 30 =
    // 336.
    EXPECT_EQ(file.mid(306 + 2 * 15, 5), "Lakes");  // region 3's name
}

// The board's TieBreaker box is shown only while tie breaking is on; unchecking BreakTies must
// hide it and set TieBreakersOff.
TEST_F(OptionsCommandTest, UncheckingUseTieBreakersHidesTheBoardsTieBreakerBox) {
    Start(WriteSixteenTeamPool(folder.Path("office.kv")));
    frmMain* w = program->MainWindow();
    auto* box = w->findChild<QLineEdit*>("TieBreaker");
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isHidden());  // total points is the first tie breaker
    drive["Setup"] = [](QDialog* d) {
        ClickTab(d, 2);
        Find<QCheckBox>(d, "BreakTies")->click();
        return Press(d, "BUT_Ok");
    };
    w->Item("MNU_Tournament_Options")->trigger();
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(ThePool().Setup.TieBreakersOff, 1);
    EXPECT_TRUE(ThePool().PoolChanged);
}

TEST_F(OptionsCommandTest, ThePlayerDialogsOptionsButtonOpensThePlayersTabAndRelabelsItsFields) {
    Start(WriteSixteenTeamPool(folder.Path("office.kv")));
    // The Options button opens Setup from inside this handler, so when click() returns, the Setup
    // handler has already run and the label already shows the new caption.
    drive["PlayerA"] = [](QDialog* d) {
        auto* options = Find<QPushButton>(d, "BUT_Options");
        EXPECT_TRUE(options->isEnabled());
        options->click();
        EXPECT_EQ(Find<QLabel>(d, "LAB_PlayerInfo1")->text().remove('&'), "Mobile:");
        d->reject();
        return static_cast<int>(QDialog::Rejected);
    };
    drive["Setup"] = [](QDialog* d) {
        // Opened from the player dialog, Setup starts on the Players tab, index 5, rather than on
        // tab 0.
        EXPECT_EQ(Find<QTabWidget>(d, "SetupTabs")->currentIndex(), 5);
        Type(d, "TXT_PlayerInfo1", "Mobile");
        return Press(d, "BUT_Ok");
    };
    program->MainWindow()->Item("MNU_Players_New")->trigger();
    ui.allowUnseenBoxes = true;  // the autosave advice of a pool's first player
    EXPECT_EQ(shown, (QStringList{"PlayerA", "Setup"}));
    EXPECT_EQ(ThePool().Setup.PlayerInfoCaptions[0].Trimmed(), "Mobile");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

}  // namespace
}  // namespace kv
