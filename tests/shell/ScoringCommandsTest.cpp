/*
 * Tests the main window's scoring commands on a 64-team pool with three players: current and
 * projected standings, the player summary, printing the standings, entering game scores from the
 * board, and the champions summary. SetUp writes the pool, starts Program with its settings in a
 * temporary folder, and installs a showModal hook. The hook records each modal window's object
 * name, runs the test's script for it, and then rejects the window if it is still open. Progress
 * windows are run through exec with holdMs set to 0, so they finish on their own. Tests trigger
 * menu items or toolbar actions and check the recorded windows, the list contents, the message
 * boxes and the pool fields.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "scoring/ui/PlyrSumm.h"
#include "scoring/ui/Progress.h"
#include "scoring/ui/ScoringWindows.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// A 64-team pool "Team 1" .. "Team 64" with three players: Ann picks Team 1 as champion,
// "Bob & Co" Team 17, cy Team 33. Results: Team 1 has won through its semifinal (game 61),
// Team 17 through its regional final.
QString WritePoolWithPlayers(const QString& path) {
    // A context of its own writes the file before the program under test opens it.
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    Pool& pool = ctx.pool;
    for (int slot = 1; slot <= 64; ++slot) {
        pool.Pairings.TeamNames[static_cast<size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        // Seeds cycle 1 to 16, so slots 1, 17, 33 and 49 each get seed 1.
        pool.Pairings.TeamSeeds[static_cast<size_t>(slot - 1)] = static_cast<int16_t>((slot - 1) % 16 + 1);
    }
    // A copy of the results taken before any wins is the blank start of every player's picks.
    const auto open = pool.Pairings.GameResults;
    test::WinThrough(pool.Pairings.GameResults, 1, kSemifinal1);
    test::WinThrough(pool.Pairings.GameResults, 17, 58);
    const std::pair<const char*, int> players[] = {{"Ann", 1}, {"Bob & Co", 17}, {"cy", 33}};
    for (const auto& [id, champion] : players) {
        PlayerTable& table = pool.Players;
        // The count is raised and the arrays resized before writing, so entry PlayerCount exists;
        // the players are stored at indices 1, 2 and 3.
        ++table.PlayerCount;
        table.ResizePlayerArrays();
        table.PlayerID[table.PlayerCount].Set(id);
        table.Picks[table.PlayerCount] = open;
        // Each player's picks have their champion winning every game up to kFinalGame.
        test::WinThrough(table.Picks[table.PlayerCount], champion, kFinalGame);
    }
    pool.PoolPath = path;
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

// The pool manager started on that pool; modal windows are handled by the test's scripts
// (by object name) and recorded. Without a script a window is closed at once; the Progress
// window runs as the program runs it.
class ScoringCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are written before the program starts, so start-up reads "N" for both keys.
        // Each QSettings object writes its file when it is destroyed.
        for (const auto& [name, value] : {std::pair{"First Time", "N"}, std::pair{"Tip Of The Day", "N"}}) {
            QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
            s.setValue(SettingsKey() + '/' + name, value);
        }
        Program::Options o;
        // The splash timer is set to one hour so it cannot fire during SetUp, and it is stopped
        // outright once Main returns.
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        o.showModal = [this](QDialog* d) {
            shown << d->objectName();
            if (auto* progress = qobject_cast<Progress*>(d)) {
                progress->holdMs = 0;
                return d->exec();
            }
            // open() does not block, so the script can work the window. Any window left open
            // afterwards is rejected, so a window without a script closes at once.
            d->open();
            if (scripts.contains(d->objectName())) scripts[d->objectName()](d);
            if (d->isVisible()) d->reject();
            return d->result();
        };
        program = std::make_unique<Program>(ui, o);
        // An ASSERT in SetUp aborts the test if the program cannot open the written pool.
        ASSERT_TRUE(program->Main(WritePoolWithPlayers(folder.Path("office.kv"))));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_EQ(program->Context().pool.Players.PlayerCount, 3);
        // Windows from start-up are cleared, so each test records only what its own command opens.
        shown.clear();
    }

    frmMain& Main() { return *program->MainWindow(); }
    Pool& pool() { return program->Context().pool; }
    // Column collects the display text of every row in one column.
    QStringList Column(QTreeView* list, int column) {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, column).data().toString();
        return out;
    }
    QStringList Headers(QTreeView* list) {
        QStringList out;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            out << list->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The right button on a team label of the board in the main window.
    void RightClick(int round, int index) {
        BoardPane* pane = Main().findChild<BoardPane*>();
        ASSERT_NE(pane, nullptr);
        // The centre of the team label is mapped from board coordinates to widget pixels, and a
        // right press and release are sent there.
        const QPoint at = pane->Widget()->PixelAt(pane->board.model.Panel(round, index).TeamRect().center());
        QTest::mousePress(pane->Widget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(pane->Widget(), Qt::RightButton, {}, at);
    }

    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<Program> program;
    QStringList shown;
    QMap<QString, std::function<void(QDialog*)>> scripts;
};

TEST_F(ScoringCommandsTest, StandingsCommandsAreSwitchedOn) {
    for (const char* item : {"MNU_Calculate_Standings", "MNU_Calculate_Projected_Standings", "MNU_Tournament_Summary"})
        EXPECT_TRUE(Main().Item(item)->isEnabled()) << item;
    for (const char* button : {"CurrentStandings", "ProjectedStandings", "ChampionsSummary"})
        EXPECT_TRUE(Main().findChild<QAction*>(button)->isEnabled()) << button;
    EXPECT_EQ(Main().Item("MNU_Calculate_Standings")->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(Main().Item("MNU_Tournament_Summary")->shortcut(), QKeySequence("F8"));
}

TEST_F(ScoringCommandsTest, CurrentStandingsShowProgressThenTheListAndADoubleClickTheSummary) {
    QStringList ids, headers, summaryIds;
    scripts["Standings"] = [&](QDialog* d) {
        auto* list = d->findChild<QTreeView*>("Standings_List");
        ids = Column(list, 1);
        headers = Headers(list);
        EXPECT_EQ(d->windowTitle(), "Current Standings");
        // The list opens with its first row current, and the summary button stays disabled until a
        // row is clicked.
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_FALSE(d->findChild<QPushButton*>("BUT_Summary")->isEnabled());
        EXPECT_TRUE(d->findChild<QPushButton*>("Print_Standings")->isEnabled()) << "the standings report is built in";
        // Row 1, column 1 is the second player's ID cell. The single click selects it, and the
        // double click opens PlyrSumm inside this script.
        const QPoint at = list->visualRect(list->model()->index(1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    scripts["PlyrSumm"] = [&](QDialog* d) { summaryIds << static_cast<PlyrSumm*>(d)->Shown("PlayerID"); };
    Main().Item("MNU_Calculate_Standings")->trigger();
    EXPECT_EQ(shown, QStringList({"Progress", "Standings", "PlyrSumm"}));
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], "Ann") << "Ann's champion is still alive with the most points";
    // Columns 2 and 3 hold the totals; the projected test below expects them in the other order.
    EXPECT_EQ(headers.mid(2, 2), QStringList({"Total Pts", "Possible Pts"}));
    EXPECT_EQ(summaryIds, QStringList{ids[1]});
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(ScoringCommandsTest, ProjectedStandingsSwapTheTotals) {
    QStringList headers;
    scripts["Standings"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Projected Standings");
        headers = Headers(d->findChild<QTreeView*>("Standings_List"));
    };
    Main().findChild<QAction*>("ProjectedStandings")->trigger();
    EXPECT_EQ(shown, QStringList({"Progress", "Standings"}));
    EXPECT_EQ(headers.mid(2, 2), QStringList({"Possible Pts", "Total Pts"}));
}

TEST_F(ScoringCommandsTest, WithoutProgressStatusTheListOpensDirectly) {
    // With the status setting "N", the standings open without the Progress window.
    program->Context().settings.StandingsCalculationStatus = "N";
    Main().Item("MNU_Calculate_Standings")->trigger();
    EXPECT_EQ(shown, QStringList{"Standings"});
}

TEST_F(ScoringCommandsTest, PrintIsRefusedWhileRound3IsPlayedWithRootForAndRunsTheReportOtherwise) {
    QList<QPair<QString, char>> runs;
    // The hook takes the place of running a report and records its code and type, so no report is
    // written.
    program->ScoringWindowsHost()->runReport = [&](const QString& code, char type) { runs.append({code, type}); };
    // Rounds 1 and 2 complete, round 3 begun; the current standings show "Root For".
    auto& results = pool().Pairings.GameResults;
    // Games 1 to 49 are decided and the rest are undecided: the 48 games of rounds 1 and 2 plus
    // one game of round 3.
    for (int g = 1; g <= 49; ++g) results[static_cast<size_t>(g - 1)] = static_cast<int16_t>(PositionsOfGame(g).first);
    for (int g = 50; g <= kFinalGame; ++g) results[static_cast<size_t>(g - 1)] = static_cast<int16_t>(UndecidedCode(g));
    // A non-zero position includes the Root For field (index 24) in the current standings layout.
    pool().Report.ColumnLayout[1].Position[24] = 7;
    bool stayed = false;
    scripts["Standings"] = [&](QDialog* d) {
        auto* print = d->findChild<QPushButton*>("Print_Standings");
        ASSERT_TRUE(print->isEnabled());
        print->click();
        // Whether the window is still visible after the click shows whether the print was refused.
        stayed = d->isVisible();
        EXPECT_TRUE(runs.isEmpty());
    };
    Main().Item("MNU_Calculate_Standings")->trigger();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.endsWith("Currently, Round 3 is in-progress.")) << ui.LastBox().text.toStdString();
    EXPECT_TRUE(runs.isEmpty());

    // Without the scenario fields the window closes and the report runs.
    pool().Report.ColumnLayout[1].Position[24] = 0;
    scripts["Standings"] = [&](QDialog* d) {
        d->findChild<QPushButton*>("Print_Standings")->click();
        EXPECT_FALSE(d->isVisible());
    };
    Main().Item("MNU_Calculate_Standings")->trigger();
    // The standings report runs once, with code "ST" and type 'C'.
    EXPECT_EQ(runs, (QList<QPair<QString, char>>{{"ST", 'C'}}));
}

TEST_F(ScoringCommandsTest, RightClickOnASemifinalWinnerTakesTheScores) {
    Main().Dispatch("MNU_Game_Results");
    ASSERT_EQ(program->Context().CurrentGrid, "Results");
    // The flag is cleared so that only the score window can set it again.
    pool().PoolChanged = false;
    QString title, picked1;
    scripts["GameInfo"] = [&](QDialog* d) {
        title = d->windowTitle();
        picked1 = d->findChild<QLabel*>("Team1_Picked")->text();
        auto* score1 = d->findChild<QLineEdit*>("TXT_Team1Score");
        auto* score2 = d->findChild<QLineEdit*>("TXT_Team2Score");
        auto* ok = d->findChild<QPushButton*>("BUT_OK");
        // A non-numeric score is refused: the window stays open, and neither the score nor the
        // change flag is stored.
        score1->setText("ab");
        ok->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.BoxTexts(), QStringList{"Team score must be numeric."});
        // Index 60 is game 61, the semifinal; the first index picks the team, 0 for the first and
        // 1 for the second.
        EXPECT_TRUE(pool().Pairings.GameScores[0][60].IsBlank());
        EXPECT_FALSE(pool().PoolChanged);
        score1->setText("72");
        score2->setText("65");
        ok->click();
        EXPECT_FALSE(d->isVisible());
    };
    RightClick(6, 0);  // the winner of game 61
    EXPECT_EQ(shown, QStringList{"GameInfo"});
    EXPECT_EQ(title, "Team 1 vs. Team 17");
    EXPECT_EQ(picked1, "Picked by  1");
    // Scores are stored as three-byte fields, so "72" is kept with one trailing space.
    EXPECT_EQ(pool().Pairings.GameScores[0][60].Bytes(), "72 ");
    EXPECT_EQ(pool().Pairings.GameScores[1][60].Bytes(), "65 ");
    EXPECT_TRUE(pool().PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

// The game summary's scores are no part of the locked results grid: they are typed and stored.
TEST_F(ScoringCommandsTest, LockedResultsLeaveTheScoresOpen) {
    Main().Dispatch("MNU_Game_Results");
    // Locking is switched on after the grid opens, and the score boxes below are still expected to
    // accept typing.
    pool().Setup.LockResults.SetFlag(true);
    pool().PoolChanged = false;
    scripts["GameInfo"] = [&](QDialog* d) {
        for (const char* box : {"TXT_Team1Score", "TXT_Team2Score"}) {
            auto* edit = d->findChild<QLineEdit*>(box);
            EXPECT_FALSE(edit->isReadOnly()) << box;
            QTest::keyClicks(edit, "7");
        }
        d->findChild<QPushButton*>("BUT_OK")->click();
    };
    RightClick(6, 0);
    EXPECT_EQ(shown, QStringList{"GameInfo"});
    // A one-digit score is stored with two trailing spaces in the three-byte field.
    EXPECT_EQ(pool().Pairings.GameScores[0][60].Bytes(), "7  ");
    EXPECT_EQ(pool().Pairings.GameScores[1][60].Bytes(), "7  ");
    EXPECT_TRUE(pool().PoolChanged);
}

TEST_F(ScoringCommandsTest, ChampionsSummaryOpensTheGraph) {
    QString title;
    scripts["Summary"] = [&](QDialog* d) { title = d->windowTitle(); };
    Main().Item("MNU_Tournament_Summary")->trigger();
    EXPECT_EQ(shown, QStringList{"Summary"});
    EXPECT_TRUE(title.endsWith(" Champions Summary"));
    // Once the window has closed, the scoring side no longer counts the summary window as open.
    EXPECT_FALSE(program->Scoring().SummaryWindowOpen);
}

}  // namespace
}  // namespace kv
