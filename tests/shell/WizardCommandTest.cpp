/*
 * Tests the running program's wizard commands (Create Repick Pool, 2nd Chance Pool, Setup Wizard
 * and the scoring scenarios). Each test writes a 64-team pool with round one decided, starts the
 * program on it through ToolProgramFixture, and works each modal window by object name through
 * `drive`. A `drive` entry must be set before the action that opens its window, because showModal
 * looks the name up at that moment. ToFinish and Finish step a wizard to its last page and press
 * Next there. Each test then checks the boxes shown, the open pool, the source file's bytes and,
 * through ReadBack, the pool file the wizard wrote.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/ScoringServices.h"
#include "setup/ui/Wizard.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Fifty players give every value of MissedGames, 0 to 7, several times over.
constexpr int kPlayers = 50;

// Player n missed the first n mod 8 games of round 1 (picking the other team of each).
int MissedGames(int row) {
    // Rows start at 1, so rows 1 to 7 miss that many games, and rows 8, 16, and so on up to 48
    // miss none.
    return row % 8;
}

// A 64-team pool of template 7 with round 1 decided (the second team of every odd game, the first
// of every even one) and `players` players who picked the results but for their missed games.
QString WritePoolWithRoundOneDecided(const QString& path, int players) {
    // The pool is built and saved in a context of its own; the program under test later opens it
    // only from disk.
    FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ReadTemplate(ctx, 7);
    ApplyTemplate(ctx.pool);
    Pool& pool = ctx.pool;
    // All three sizes start at 64; the repick test expects the new pool's PoolSize to drop to 32
    // while SetupPoolSize stays 64.
    pool.Setup.PoolSize = pool.Setup.SetupPoolSize = pool.Setup.TourneySize = 64;
    SetDefaultScoring(pool.Setup, 1);
    pool.Setup.TourneyName.Set("Office Pool");
    for (int s = 1; s <= 64; ++s) {
        pool.Pairings.TeamNames[At(s)].Set(QString("Team %1").arg(s));
        // Seeds run 1 to 16 in each block of sixteen slots: slot 17 gets seed 1, slot 64 gets seed
        // 16.
        pool.Pairings.TeamSeeds[At(s)] = static_cast<int16_t>((s - 1) % 16 + 1);
    }
    // For odd g the result code is one past the game's first position; for even g it is that
    // position itself.
    for (int g = 1; g <= 32; ++g)
        pool.Pairings.GameResults[At(g)] = static_cast<int16_t>(PositionsOfGame(g).first + (g % 2 == 1 ? 1 : 0));
    pool.Players.PlayerCount = players;
    // The loop below writes rows 1 to players, so the count is set before the arrays are resized.
    pool.Players.ResizePlayerArrays();
    for (int row = 1; row <= players; ++row) {
        pool.Players.PlayerID[row].Set(QString("Player %1").arg(row));
        auto picks = pool.Pairings.GameResults;
        // XOR 1 swaps a result code for the other team of the same game: code 2 becomes 3 and 3
        // becomes 2.
        for (int g = 1; g <= MissedGames(row); ++g) picks[At(g)] = static_cast<int16_t>(picks[At(g)] ^ 1);
        pool.Players.Picks[row] = picks;
    }
    pool.PoolPath = path;
    // EXPECT, not ASSERT, because the function returns a value; a failed save is recorded and the
    // path is still returned.
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

class WizardCommandTest : public test::ToolProgramFixture {
protected:
    Pool& ThePool() { return Ctx().pool; }

    template <class T>
    static T* Find(QDialog* d, const QString& name) {
        // A missing child is recorded as a failure, and the null pointer is still returned to the
        // caller.
        T* w = d->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Next through the pages to Finish, with the file and the launch box set on the last page.
    static void ToFinish(QDialog* d, const QString& file, bool launch) {
        auto* wizard = static_cast<Wizard*>(d);
        // Page 6 is the last page; a click that leaves CurrentPage unchanged ends the walk early,
        // before the fields below are set.
        while (wizard->CurrentPage < 6) {
            const int before = wizard->CurrentPage;
            Find<QPushButton>(d, "BUT_Next")->click();
            if (wizard->CurrentPage == before) return;  // refused: the test sees the message
        }
        // An empty file keeps the name the wizard proposed, as the Setup Wizard test relies on.
        if (!file.isEmpty()) Find<QLineEdit>(d, "TXT_MiniPoolFile")->setText(file);
        Find<QCheckBox>(d, "DisplayNext")->setChecked(launch);
    }
    static int Finish(QDialog* d) {
        // On the last page Next acts as Finish; the dialog's result goes back through showModal.
        Find<QPushButton>(d, "BUT_Next")->click();
        return d->result();
    }
    static Pool ReadBack(const QString& path) {
        Pool read;
        // The file's bytes are decoded directly, not through the program, so the test sees exactly
        // what was written.
        EXPECT_TRUE(ReadPoolImage(test::ReadAll(path), read).Ok()) << path.toStdString();
        return read;
    }
};

// Creating a repick pool must leave the open pool's path, changed flag, image and file bytes as
// they were, and must write a folded 32-game pool that carries each player's round-one results.
TEST_F(WizardCommandTest, RepickPoolOfARoundOneCompletePoolLeavesTheOpenPoolAsItWas) {
    const QString path = WritePoolWithRoundOneDecided(folder.Path("office.kv"), kPlayers);
    const QByteArray onDisk = test::ReadAll(path);
    Start(path);
    frmMain* w = program->MainWindow();
    QAction* item = w->Item("MNU_Tools_Repick_Pool");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "Create &Repick Pool...");
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_TRUE(w->findChild<QAction*>("CreateRepickPool")->isEnabled());
    // The image is taken after loading, so the later comparison shows that the wizard did not
    // touch the pool in memory.
    const QByteArray image = WritePoolImage(ThePool());

    const QString mini = folder.Path("repick.kv");
    drive["Wizard"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Create Repick Pool");
        // The proposed file is the open pool's file name with "_32" added before the extension.
        EXPECT_EQ(Find<QLineEdit>(d, "TXT_MiniPoolFile")->text(), folder.Path("office_32.kv"));
        ToFinish(d, mini, false);
        return Finish(d);
    };
    item->trigger();
    EXPECT_EQ(shown, QStringList{"Wizard"});
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Your Repick Pool was created."});
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    EXPECT_EQ(ThePool().PoolPath, path);
    EXPECT_FALSE(ThePool().PoolChanged);
    EXPECT_EQ(WritePoolImage(ThePool()), image);
    EXPECT_EQ(test::ReadAll(path), onDisk);
    // Leaving the launch box unticked stores "N" in the LaunchMiniPool setting.
    EXPECT_EQ(program->Context().settings.LaunchMiniPool, "N");

    const Pool repick = ReadBack(mini);
    EXPECT_EQ(repick.Setup.PoolSize, 32);
    EXPECT_EQ(repick.Setup.TourneySize, 32);
    EXPECT_EQ(repick.Setup.TemplateID, 2);
    EXPECT_EQ(repick.Setup.SetupPoolSize, 64);
    EXPECT_EQ(repick.Setup.GamesPlayedBefore, 32);
    // The folded bracket: game 1 went to slot 2, game 2 to slot 3.
    EXPECT_EQ(repick.Pairings.TeamNames[0].Trimmed(), "Team 2");
    EXPECT_EQ(repick.Pairings.TeamNames[2].Trimmed(), "Team 3");
    EXPECT_TRUE(repick.Pairings.TeamNames[1].IsBlank());
    for (int g = 1; g <= 32; ++g) EXPECT_EQ(repick.Pairings.GameResults[At(g)], FoldedWinnerCode(g)) << g;
    EXPECT_EQ(repick.Pairings.GameResults[At(33)], 16);
    ASSERT_EQ(repick.Players.PlayerCount, kPlayers);
    for (int row = 1; row <= kPlayers; ++row) {
        // Carried points equal correct round-one picks: player 3 missed 3 of 32 games, so carries
        // 29 of each.
        EXPECT_EQ(repick.Players.CarriedPoints[row][0], 32 - MissedGames(row)) << row;
        EXPECT_EQ(repick.Players.CarriedCorrectPicks[row][0], 32 - MissedGames(row)) << row;
        // In the repick pool each player's picks start out equal to the decided results.
        EXPECT_EQ(repick.Players.Picks[row], repick.Pairings.GameResults) << row;
    }
}

// Each case starts a new program on the same file and resets it at the end, so the next Start
// builds a new Program.
TEST_F(WizardCommandTest, SecondChancePoolsWithAndWithoutPlayersOpenWhenAsked) {
    const QString path = WritePoolWithRoundOneDecided(folder.Path("office.kv"), kPlayers);
    const QByteArray onDisk = test::ReadAll(path);
    struct Case {
        bool carry;
        int players;
    };
    for (const Case c : {Case{true, kPlayers}, Case{false, 0}}) {
        Start(path);
        frmMain* w = program->MainWindow();
        QAction* item = w->Item("MNU_Tools_2nd_Chance_Pool");
        ASSERT_TRUE(item->isEnabled());
        EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+C"));
        const QString mini = folder.Path(QString("second_%1.kv").arg(c.players));
        // The lambda captures c and mini by reference; each pass replaces the entry before its
        // trigger.
        drive["Wizard"] = [&](QDialog* d) {
            Find<QLineEdit>(d, "TourneyName")->setText("Second Chance");
            Find<QCheckBox>(d, "CB_CarryOverPlayers")->setChecked(c.carry);
            ToFinish(d, mini, true);
            return Finish(d);
        };
        // Opening the new pool first offers to save the open pool's changes.
        ThePool().PoolChanged = true;
        ui.QueueAnswer(MsgNo);
        // Only boxes from the trigger on are compared; BoxTexts also marks the earlier ones as
        // seen.
        const qsizetype boxesBefore = ui.BoxTexts().size();
        w->findChild<QAction*>("CreateMiniPool")->trigger();
        EXPECT_EQ(ui.BoxTexts().mid(boxesBefore), QStringList{"Save changes to Office Pool?"});
        // The new pool is open with the folded bracket and the mini template.
        EXPECT_EQ(ThePool().PoolPath, mini);
        EXPECT_EQ(ThePool().Setup.PoolSize, 32);
        EXPECT_EQ(ThePool().Setup.TemplateID, 2);
        EXPECT_EQ(ThePool().Setup.SetupPoolSize, 32);
        EXPECT_EQ(ThePool().Setup.TourneyName.Trimmed(), "Second Chance");
        EXPECT_EQ(ThePool().Pairings.TeamNames[0].Trimmed(), "Team 2");
        EXPECT_EQ(ThePool().Players.PlayerCount, c.players);
        // Unlike the repick pool, a second chance pool carries no points for its players.
        for (int row = 1; row <= c.players; ++row) EXPECT_EQ(ThePool().Players.CarriedPoints[row][0], 0);
        EXPECT_EQ(program->Context().settings.CarryOverPlayers, c.carry ? "Y" : "N");
        EXPECT_EQ(test::ReadAll(path), onDisk);
        program.reset();
    }
}

TEST_F(WizardCommandTest, AFailedSaveKeepsTheWizardOnFinishAndTheOpenPoolWhole) {
    const QString path = WritePoolWithRoundOneDecided(folder.Path("office.kv"), kPlayers);
    Start(path);
    const QByteArray image = WritePoolImage(ThePool());
    // A plain file named "plain" cannot hold "plain/repick.kv", so the wizard's save must fail.
    ASSERT_TRUE(test::WriteAll(folder.Path("plain"), "not a folder"));
    const QString target = folder.Path("plain/repick.kv");
    drive["Wizard"] = [&](QDialog* d) {
        ToFinish(d, target, true);
        // The result is not used: the failed save keeps the wizard open on page 6, and Cancel
        // below closes it.
        Finish(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(static_cast<Wizard*>(d)->CurrentPage, 6);
        EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to open " + target));
        Find<QPushButton>(d, "BUT_Cancel")->click();
        return d->result();
    };
    program->MainWindow()->Item("MNU_Tools_Repick_Pool")->trigger();
    // Only the error box appears; no success box follows the cancelled wizard.
    EXPECT_EQ(ui.BoxTexts().size(), 1);
    EXPECT_EQ(ThePool().PoolPath, path);
    EXPECT_EQ(WritePoolImage(ThePool()), image);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(WizardCommandTest, RefusalsComeBeforeTheWizard) {
    // A pool with no players, so the repick command is refused with a box and no wizard opens.
    Start(WritePoolWithRoundOneDecided(folder.Path("empty.kv"), 0));
    frmMain* w = program->MainWindow();
    w->Item("MNU_Tools_Repick_Pool")->trigger();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"There are no players."});
    // With round 2 under way neither kind is offered.
    ThePool().Pairings.GameResults[At(33)] = 0;
    w->Item("MNU_Tools_2nd_Chance_Pool")->trigger();
    EXPECT_EQ(ui.BoxTexts().last(),
              "A 2nd Chance Pool is only available after the completion of a full round.\n\n"
              "Currently, Second Round is in-progress.");
    // An empty list shows that neither refusal opened a modal window.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(WizardCommandTest, FirstRunWelcomeStartsTheSetupWizardWhichOpensThePairings) {
    // These drives are set before Start because the Welcome window opens during startup.
    drive["Welcome"] = [](QDialog* d) {
        Find<QPushButton>(d, "BUT_SetupWizard")->click();
        return d->result();
    };
    drive["Wizard"] = [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Setup Wizard");
        Find<QLineEdit>(d, "TourneyName")->setText("Family Pool");
        Find<QLineEdit>(d, "Contact_Name")->setText("Pat");
        ToFinish(d, {}, true);
        return Finish(d);
    };
    Start({}, true);
    frmMain* w = program->MainWindow();
    // Finish with "Display the pairings window when done" ticked opens the Pairings window.
    ASSERT_TRUE(test::WaitUntil([&] { return shown.size() >= 3; })) << shown.join(", ").toStdString();
    EXPECT_EQ(shown, (QStringList{"Welcome", "Wizard", "Pairings"}));
    EXPECT_EQ(program->Context().settings.DisplayPairings, "Y");
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_EQ(ThePool().Setup.TourneyName.Trimmed(), "Family Pool");
    EXPECT_EQ(w->windowTitle(), "Korvalt Pro - Family Pool");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // The Options dialog reads back and stores exactly what the wizard stored.
    const SetupRecord stored = ThePool().Setup;
    // Ok with no edits must store back exactly the Setup record the wizard left.
    drive["Setup"] = [](QDialog* d) {
        Find<QPushButton>(d, "BUT_Ok(0)")->click();
        return d->result();
    };
    w->Item("MNU_Tournament_Options")->trigger();
    EXPECT_TRUE(ThePool().Setup == stored);

    // Tools > Setup Wizard again: Cancel changes nothing.
    QAction* item = w->Item("MNU_Tools_Setup_Wizard");
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Z"));
    drive["Wizard"] = [](QDialog* d) {
        Find<QLineEdit>(d, "TourneyName")->setText("Other");
        Find<QPushButton>(d, "BUT_Cancel")->click();
        return d->result();
    };
    // The SetupWizard action is a second way in, beside the menu item, and opens the same wizard.
    w->findChild<QAction*>("SetupWizard")->trigger();
    EXPECT_TRUE(ThePool().Setup == stored);
    // Cancel must not open the Pairings window a second time.
    EXPECT_EQ(shown.count("Pairings"), 1);
}

TEST_F(WizardCommandTest, ScoringScenariosOpenFromTheOptionsScoringTabAndFromTheWizard) {
    Start(WritePoolWithRoundOneDecided(folder.Path("office.kv"), 0));
    // Builds a drive function that clicks the scheme's radio button by name and then Ok.
    const auto choose = [](const char* scheme) {
        return [scheme](QDialog* d) {
            Find<QRadioButton>(d, scheme)->click();
            Find<QPushButton>(d, "BUT_Ok")->click();
            return d->result();
        };
    };
    // Tournament > Options, the scoring tab's "Scenarios...", then the dialog's Ok stores the points.
    drive["Scenario"] = choose("LateRound");
    drive["Setup"] = [](QDialog* d) {
        // Tab index 1 is the scoring tab that holds the Scenarios button.
        Find<QTabWidget>(d, "SetupTabs")->setCurrentIndex(1);
        auto* scenarios = Find<QPushButton>(d, "BUT_Scenarios");
        EXPECT_TRUE(scenarios->isEnabled());
        scenarios->click();
        // The Scenario dialog has already filled the points fields before Options' Ok is pressed:
        // LateRound gives 6 for the sixth round.
        EXPECT_EQ(Find<QLineEdit>(d, "Sixth_Round_Points")->text(), "6");
        Find<QPushButton>(d, "BUT_Ok(1)")->click();
        return d->result();
    };
    Trigger("MNU_Tournament_Options");
    EXPECT_EQ(shown, (QStringList{"Setup", "Scenario"}));
    EXPECT_EQ(ThePool().Setup.RoundPoints, (std::array<int16_t, 6>{1, 2, 3, 4, 5, 6}));

    // Tools > Setup Wizard, the scoring page's "Scenarios...", then Finish.
    shown.clear();
    drive["Scenario"] = choose("MostGames");
    drive["Wizard"] = [](QDialog* d) {
        auto* wizard = static_cast<Wizard*>(d);
        // Four Next clicks lead from page 0 to page 4, the scoring page.
        for (int page = 0; page < 4; ++page) Find<QPushButton>(d, "BUT_Next")->click();
        EXPECT_EQ(wizard->CurrentPage, 4);
        Find<QPushButton>(d, "BUT_Scenarios")->click();
        ToFinish(d, {}, false);
        return Finish(d);
    };
    Trigger("MNU_Tools_Setup_Wizard");
    EXPECT_EQ(shown, (QStringList{"Wizard", "Scenario"}));
    // MostGames sets one point for every round.
    EXPECT_EQ(ThePool().Setup.RoundPoints, (std::array<int16_t, 6>{1, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace kv
