/*
 * Drives the Setup Wizard dialog page by page, with a fake user interface that records message
 * boxes and returns queued answers and file paths. The fixture builds a pool in an AppContext and
 * opens a Wizard whose hooks log main-window caption and tie-breaker changes, and which hand the
 * Scoring Scenarios form to a test-supplied callback instead of a modal loop. Tests press Next and
 * Back to reach each page's checks, compare Finish with what the Options dialog stores for the
 * same edits, and cover the 2nd Chance and repick modes that write a new pool file. Comparisons
 * against pool.Setup or a pool image taken beforehand show that Cancel and failed steps leave the
 * open pool untouched.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

#include "FakeUserInterface.h"
#include "SetupTestPools.h"
#include "TestSupport.h"
#include "core/PoolImage.h"
#include "core/ui/HelpKey.h"
#include "scoring/ScoringRules.h"
#include "setup/ui/Scenario.h"
#include "setup/ui/Setup.h"
#include "setup/ui/Wizard.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// A blank tourney name is stored as "<current year> Tournament", so expectations are built from
// the clock rather than from a fixed year.
const QString kThisYear = QString::number(QDate::currentDate().year());

// Members are initialized in declaration order, so ui exists before ctx takes a reference to it,
// and pool aliases the context's pool.
class WizardTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;
    TempFolder folder;
    // Replaced by each Open, which destroys any wizard a previous Open made in the same test.
    std::unique_ptr<Wizard> wizard;
    // Log of main-window hook calls, in order, checked after Finish.
    QStringList mainWindow;
    // How the Scoring Scenarios form is handled when a test opens it.
    std::function<void(Scenario&)> driveScenario;

    // tieBreakerBoxShown always answers true, so the wizard sees the main window's tie-breaker box
    // as shown.
    WizardHooks Hooks() {
        WizardHooks h;
        h.options.setMainCaption = [this] { mainWindow << "caption " + pool.Setup.TourneyName.Trimmed(); };
        h.options.setChampionCaption = [this] { mainWindow << "champion " + pool.Setup.RoundNames[6].Trimmed(); };
        h.options.tieBreakerBoxShown = [] { return true; };
        h.options.showTieBreakerBox = [this](bool shown) { mainWindow << (shown ? "box shown" : "box hidden"); };
        // The runner shows the form without blocking, lets driveScenario click through it, and
        // returns the form's result as if it had run modally.
        h.options.openScenarios = [this](QDialog& caller) {
            ShowScoringScenarios(ctx, caller, [this](QDialog* d) {
                d->show();
                if (driveScenario) driveScenario(*static_cast<Scenario*>(d));
                return d->result();
            });
        };
        h.documentsFolder = folder.Path("Documents");
        return h;
    }

    // Mode 'S' is plain setup and 'M' builds a 2nd Chance or repick pool; an offset of -2 means
    // the round offset is derived from the pool size.
    Wizard& Open(char mode, bool repick = false, int roundOffset = -2) {
        const int k = roundOffset == -2 ? RoundOffset(pool.Setup.PoolSize) : roundOffset;
        wizard = std::make_unique<Wizard>(ctx, mode, repick, k, Hooks());
        wizard->show();
        return *wizard;
    }

    // A missing widget is reported by name and null is returned, so the test continues with the
    // next check.
    template <class T>
    T* Find(const QString& name) {
        T* w = wizard->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* Box(const QString& name) { return Find<QLineEdit>(name); }
    QComboBox* List(const QString& name) { return Find<QComboBox>(name); }
    void Next() { Find<QPushButton>("BUT_Next")->click(); }
    void Back() { Find<QPushButton>("BUT_Back")->click(); }
    // Advances one page per Next and fails as soon as a Next does not move exactly one page,
    // printing the boxes shown so the validation message that held the page can be seen.
    void NextTo(int page) {
        while (wizard->CurrentPage < page) {
            const int before = wizard->CurrentPage;
            Next();
            ASSERT_EQ(wizard->CurrentPage, before + 1) << ui.BoxTexts().join(" | ").toStdString();
        }
    }
    QStringList Items(const QString& list) {
        QStringList items;
        for (int i = 0; i < List(list)->count(); ++i) items << List(list)->itemText(i);
        return items;
    }
    // The boxes of a row that are not hidden.
    int Shown(const QString& pattern, int count) {
        int shown = 0;
        for (int i = 1; i <= count; ++i) shown += Find<QWidget>(pattern.arg(i))->isHidden() ? 0 : 1;
        return shown;
    }
};

// A pool of 64, 16 or 2 teams has 6, 4 or 1 rounds; the round-name row shows one more box than
// there are rounds, for the champion, up to the six boxes the row has.
TEST_F(WizardTest, PagesFollowThePoolSize) {
    struct Case {
        int size;
        int rounds;
        QString firstRoundLabel;
        QString championBox;
        int tieEntries;
    };
    const Case cases[] = {
        {64, 6, "First Round:", "TXT_Champion", 9},
        {16, 4, "Sweet Sixteen:", "TXT_Round5", 7},
        {2, 1, "Championship:", "TXT_Round2", 4},
    };
    for (const Case& c : cases) {
        // Rebuilding the pool and reopening for each case gives every size a fresh wizard.
        test::MakePool(ctx, c.size);
        Wizard& w = Open('S');
        EXPECT_EQ(w.windowTitle(), "Setup Wizard");
        EXPECT_EQ(Shown("TXT_Round%1", 6), std::min(6, c.rounds + 1)) << c.size;
        EXPECT_EQ(Box(c.championBox)->text(), "Champion") << c.size;
        EXPECT_EQ(Find<QLabel>("LAB_R1_Name")->text(), "Round 1:");
        EXPECT_EQ(Shown("Round%1_SeedPlier", 6), c.rounds) << c.size;
        EXPECT_EQ(Shown("LAB_R%1", 6), c.rounds) << c.size;
        EXPECT_EQ(Find<QLabel>("LAB_R1")->text(), c.firstRoundLabel) << c.size;
        EXPECT_EQ(Find<QLabel>("LAB_R1U")->text(), c.firstRoundLabel) << c.size;
        EXPECT_EQ(List("TieBreak1")->count(), c.tieEntries) << c.size;
        // Index 1 is the "Total Pts" tie breaker the pool already stores, selected on load.
        EXPECT_EQ(List("TieBreak1")->currentIndex(), 1) << c.size;  // the stored "Total Pts" tie breaker
        const bool twoTeams = c.size == 2;
        // A two-team pool has no use for regions 2 and 4, so those lists are disabled.
        EXPECT_EQ(List("TXT_Region2")->isEnabled(), !twoTeams) << c.size;
        EXPECT_EQ(List("TXT_Region4")->isEnabled(), !twoTeams) << c.size;
        EXPECT_TRUE(List("TXT_Region3")->isEnabled());
        // The working points follow the boxes as they were filled.
        EXPECT_EQ(ctx.files.RoundPointsEdit[0], 1);
        EXPECT_FALSE(Find<QGroupBox>("RepickFrame")->isVisible());
        EXPECT_FALSE(Find<QGroupBox>("SaveMiniPoolFrame")->isVisible());
        EXPECT_TRUE(Find<QLabel>("LAB_EntryStyle")->isVisible());
        EXPECT_FALSE(w.WizardLoading);
    }
    // After the loop this is the two-team list: with a single round there are no "Most Teams"
    // entries.
    EXPECT_EQ(Items("TieBreak1"),
              (QStringList{"None", "Total Pts in Championship Game", "Picked Champion", "Pick Percentage"}));
}

TEST_F(WizardTest, NextChecksEachPageAndBackGoesBack) {
    test::MakePool(ctx, 16);
    Wizard& w = Open('S');
    auto* back = Find<QPushButton>("BUT_Back");
    auto* next = Find<QPushButton>("BUT_Next");
    EXPECT_FALSE(back->isEnabled());
    // The help topic is 84 plus the page number, so page 1 gives 85 and page 5 gives 89.
    EXPECT_EQ(ctx.iface.HelpContextID, 84);

    // A year with a letter in it keeps the wizard on page 0.
    Box("Game_Year")->setText("20x1");
    Next();
    EXPECT_EQ(ui.BoxTexts().last(), "The current year is invalid.");
    EXPECT_EQ(w.CurrentPage, 0);
    Box("Game_Year")->setText("2031");
    Next();
    EXPECT_EQ(w.CurrentPage, 1);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(w.StepperStep(), 1);
    EXPECT_TRUE(Find<QLabel>("Step1")->font().strikeOut());
    EXPECT_EQ(ctx.iface.HelpContextID, 85);
    EXPECT_TRUE(Find<QWidget>("Frame1")->isVisible());
    EXPECT_FALSE(Find<QWidget>("Frame0")->isVisible());

    // Multipliers are checked by Next and by Back.
    Box("Round2_SeedPlier")->setText("x");
    Back();
    EXPECT_EQ(w.CurrentPage, 1);
    Next();
    EXPECT_EQ(w.CurrentPage, 1);
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"The current year is invalid.", "Seed multiplier must be numeric.",
                                          "Seed multiplier must be numeric."}));
    EXPECT_EQ(Box("Round2_SeedPlier")->selectedText(), "x");
    Box("Round2_SeedPlier")->setText("2");
    // A region name typed on page 1 appears as a label with a colon on page 2.
    List("TXT_Region3")->setEditText("Southeast");
    Next();
    EXPECT_EQ(Find<QLabel>("LAB_Region3")->text(), "Southeast:");
    Next();
    // Blank spaces count as no Player ID.
    Box("TXT_PlayerID")->setText("  ");
    Next();
    EXPECT_EQ(ui.BoxTexts().last(), "Player ID is required.");
    Box("TXT_PlayerID")->setText("Name");
    Next();
    EXPECT_EQ(w.CurrentPage, 4);

    // Scoring: a box that is not a number, then no scoring type at all, on Back as on Next.
    Box("Second_Round_Points")->setText("?");
    Back();
    EXPECT_EQ(ui.BoxTexts().last(), "Points must be numeric.");
    Box("Second_Round_Points")->setText("5");
    // StandardScoring starts checked, so this click leaves no scoring type selected.
    Find<QCheckBox>("StandardScoring")->click();
    Next();
    EXPECT_EQ(ui.BoxTexts().last(), "A scoring type must be selected.");
    EXPECT_EQ(w.CurrentPage, 4);
    Find<QCheckBox>("StandardScoring")->click();
    Next();
    EXPECT_EQ(w.CurrentPage, 5);
    // Second_Round_Points is copied into index 1 of the working points once the page is accepted.
    EXPECT_EQ(ctx.files.RoundPointsEdit[1], 5);

    // "None" in the first list is refused while tie breaking is on.
    List("TieBreak1")->setCurrentIndex(0);
    Next();
    EXPECT_EQ(ui.BoxTexts().last(), "You must select a tie breaker.");
    // Turning tie breaking off sets the lists to "None" and lets the page pass.
    Find<QCheckBox>("BreakTies")->click();  // unchecked: the lists go to "None" without a message
    EXPECT_EQ(List("TieBreak1")->currentIndex(), 0);
    // The setting decides the starting state of DisplayNext on the last page.
    ctx.settings.DisplayPairings = "N";
    Next();
    EXPECT_EQ(w.CurrentPage, 6);
    // The last page renames Next to Finish, and Back restores the original caption.
    EXPECT_EQ(next->text(), "Finish");
    EXPECT_FALSE(Find<QCheckBox>("DisplayNext")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("DisplayNext")->text(), "Display the pairings window when done");
    Back();
    EXPECT_EQ(next->text(), "&Next >");
    EXPECT_FALSE(Find<QLabel>("Step6")->font().strikeOut());
    EXPECT_TRUE(Find<QLabel>("Step5")->font().strikeOut());
    EXPECT_EQ(w.StepperStep(), 5);
    EXPECT_EQ(ctx.iface.HelpContextID, 89);

    // Cancel stores nothing.
    const SetupRecord before = pool.Setup;
    Find<QPushButton>("BUT_Cancel")->click();
    EXPECT_TRUE(pool.Setup == before);
    EXPECT_FALSE(pool.PoolChanged);
    ui.BoxTexts();
}

// The tie-breaker entries are rebuilt from the round names typed on page 1, and the indexes
// already chosen are kept; a 16-team pool gives seven entries.
TEST_F(WizardTest, TheTieBreakerListsFollowTheRoundNamesTypedOnPageTwo) {
    test::MakePool(ctx, 16);
    Open('S');
    List("TieBreak2")->setCurrentIndex(3);
    NextTo(1);
    // In a 16-team pool the fourth round is the final game and the fifth box names the champion.
    Box("TXT_Round4")->setText("The Final");
    Box("TXT_Round5")->setText("Winner");
    NextTo(5);
    EXPECT_EQ(Items("TieBreak1"),
              (QStringList{"None", "Total Pts in The Final Game", "Picked Winner", "Most Teams in The Final",
                           "Most Teams in Final Four", "Most Teams in Elite Eight", "Pick Percentage"}));
    EXPECT_EQ(List("TieBreak2")->currentIndex(), 3);
    EXPECT_EQ(List("TieBreak1")->currentIndex(), 1);
}

// Alt+N and Alt+B press Next and Back, also from a text box, which takes nothing of the keys.
TEST_F(WizardTest, AltNAndAltBPressNextAndBack) {
    test::MakePool(ctx, 64);
    Wizard& w = Open('S');
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* name = Box("TourneyName");
    name->setFocus();
    // Kept to show that Alt+N clicks Next without inserting any text in the box that has focus.
    const QString typed = name->text();
    // A button's access key clicks it the way the desktop shows a click: a moment later.
    QTest::keyClick(name, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(test::WaitUntil([&w] { return w.CurrentPage == 1; }));
    EXPECT_EQ(name->text(), typed);
    // Sent to the window itself, since the text box no longer has to hold the focus.
    QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(test::WaitUntil([&w] { return w.CurrentPage == 0; }));
}

// The comparison works because both pools come from the same MakePool call with the same path, so
// any difference in the stored records comes from the windows.
TEST_F(WizardTest, FinishStoresWhatTheOptionsDialogStoresForTheSameInputs) {
    // The same edits through both windows, on two copies of one pool.
    test::MakePool(ctx, 32);
    FakeUserInterface optionsUi;
    AppContext optionsCtx(optionsUi);
    test::MakePool(optionsCtx, 32);
    optionsCtx.pool.PoolPath = pool.PoolPath;

    // The same edits work in both windows because the wizard and the Options dialog use the same
    // widget names.
    const auto edit = [](QWidget* w, FakeUserInterface& fake) {
        const auto box = [w](const char* name) { return w->findChild<QLineEdit*>(name); };
        const auto list = [w](const char* name) { return w->findChild<QComboBox*>(name); };
        // A blank name and a blank region 4 are stored as defaults, checked below.
        box("TourneyName")->setText("  ");
        box("Game_Year")->setText("2031");
        box("Contact_Name")->setText("Pat");
        box("Contact_Email")->setText("pat@example.org");
        list("TXT_Region3")->setEditText("Southeast");
        list("TXT_Region4")->setEditText("   ");
        box("TXT_Round2")->setText("Sweet 16");
        box("TXT_Round6")->setText("Winner");  // the champion row of a 32-team pool
        box("Round3_SeedPlier")->setText("7");
        box("Region3_Location")->setText("Atlanta");
        box("F4_Date")->setText("April 5");
        box("TXT_PlayerInfo2")->setText("");
        box("TXT_PlayerInfo4")->setText("Paid");
        list("RouteUsing")->setCurrentIndex(0);
        w->findChild<QCheckBox*>("SeedScoring")->click();
        list("SeedScoringType")->setCurrentIndex(3);
        box("First_Round_Points")->setText("3");
        box("Underdog_Second_Round_Points")->setText("4");
        // Answers the question the underdog checkbox raises about showing examples.
        fake.QueueAnswer(MsgNo);  // the underdog scoring examples
        w->findChild<QCheckBox*>("UnderdogScoring")->click();
        // For a 32-team pool this entry is stored as tie-breaker code 8 below.
        list("TieBreak2")->setCurrentIndex(7);  // "Pick Percentage" of a 32-team pool
        list("BreakType")->setCurrentIndex(1);
    };

    Open('S');
    edit(wizard.get(), ui);
    NextTo(6);
    // Unchecking DisplayNext makes Finish clear PairingsWanted and store "N" in the settings.
    Find<QCheckBox>("DisplayNext")->setChecked(false);
    Next();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_FALSE(wizard->PairingsWanted);
    EXPECT_EQ(ctx.settings.DisplayPairings, "N");

    // Opened with empty option hooks, so only the wizard's caption calls reach mainWindow.
    kv::Setup options(optionsCtx, "A", {});
    options.show();
    edit(&options, optionsUi);
    options.findChild<QPushButton*>("BUT_Ok(0)")->click();
    ASSERT_FALSE(options.isVisible());

    EXPECT_TRUE(pool.Setup == optionsCtx.pool.Setup);
    EXPECT_TRUE(pool.Report == optionsCtx.pool.Report);
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(pool.Setup.TourneyName.Trimmed(), kThisYear + " Tournament");
    EXPECT_EQ(pool.Setup.RegionNames[3].Trimmed(), "Region4");
    // Index 0 stays 0 because a 32-team pool has no round of 64.
    EXPECT_EQ(pool.Setup.RoundPoints, (std::array<int16_t, 6>{0, 3, 2, 4, 8, 16}));
    EXPECT_EQ(pool.Setup.TieBreakers, (std::array<int16_t, 3>{1, 8, 0}));
    EXPECT_EQ(mainWindow, (QStringList{"caption " + kThisYear + " Tournament", "champion Winner"}));
    // Both asked about the examples and showed the same removal and addition messages.
    EXPECT_EQ(ui.BoxTexts(), optionsUi.BoxTexts());
    // Both windows showed the same three boxes: the examples question and the removal and addition
    // messages.
    EXPECT_EQ(ui.BoxTexts().size(), 3);
}

// Template 300 makes the wizard warn first that the new pool will be a Custom tournament.
TEST_F(WizardTest, MiniPoolModeStartsFromTheOpenPoolAndItsDefaults) {
    test::MakePool(ctx, 64);
    pool.Setup.TemplateID = 300;
    pool.Template.DefaultTieBreaker = 5;
    pool.Setup.TieBreakers = {3, 2, 8};
    pool.PoolPath = "/pools/office.kv";
    ctx.settings.CarryOverPlayers = "Y";
    // Offset 4 leaves four teams, so two rounds remain and the first label reads "Final Four:".
    Wizard& w = Open('M', false, 4);
    // The custom tournament notice comes first.
    ASSERT_EQ(ui.BoxTexts().size(), 1);
    EXPECT_TRUE(
        ui.BoxTexts()[0].startsWith("The 2nd Chance Pool you are about to create will be generated as a Custom"));
    EXPECT_EQ(w.windowTitle(), "Create 2nd Chance Pool");
    EXPECT_EQ(Find<QGroupBox>("RepickFrame")->title(), "2nd Chance Pool Settings");
    EXPECT_EQ(Find<QLabel>("LAB_MiniPoolTeams")->text(), "4 Team Pool");
    EXPECT_EQ(Find<QLabel>("LAB_MiniPoolType")->text(), "Custom Tournament");
    EXPECT_TRUE(Find<QCheckBox>("CB_CarryOverPlayers")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CB_CarryOverPlayers")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("LAB_EntryStyle")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("BUT_Scenarios")->isHidden());
    // The proposed file is the open pool's name plus "_" and the team count, in the same folder.
    EXPECT_EQ(Box("TXT_MiniPoolFile")->text(), "/pools/office_4.kv");
    // The regions are taken from the open pool, so they cannot be edited.
    for (int j = 1; j <= 4; ++j) EXPECT_FALSE(List(QString("TXT_Region%1").arg(j))->isEnabled());
    // Two rounds left: the lists hold five entries. The template's default, code 5, is taken as
    // the Options dialog takes it (index 1 of this list); the others start at "None".
    EXPECT_EQ(List("TieBreak1")->count(), 5);
    EXPECT_EQ(List("TieBreak1")->currentIndex(), 1);
    EXPECT_EQ(List("TieBreak2")->currentIndex(), 0);
    EXPECT_EQ(List("TieBreak3")->currentIndex(), 0);
    EXPECT_EQ(Find<QLabel>("LAB_R1")->text(), "Final Four:");

    // A 2nd Chance pool under the open pool's name gets a word of advice, and moves on.
    Box("TourneyName")->setText("Office Pool  ");
    Next();
    EXPECT_EQ(ui.BoxTexts().last(), "You should use a different name than your current pool to avoid confusion.");
    EXPECT_EQ(w.CurrentPage, 1);
    Box("TXT_Round1")->setText("Semis");
    NextTo(3);
    // The carried players keep their fields.
    EXPECT_FALSE(Box("TXT_PlayerInfo1")->isEnabled());
    EXPECT_FALSE(List("RouteUsing")->isEnabled());
    Next();
    EXPECT_EQ(Find<QLabel>("LAB_R1")->text(), "Semis:");
    EXPECT_EQ(Find<QLabel>("LAB_R1U")->text(), "Semis:");
    NextTo(6);
    EXPECT_EQ(Find<QCheckBox>("DisplayNext")->text(), "Launch the 2nd Chance Pool when done");
    EXPECT_TRUE(Find<QCheckBox>("DisplayNext")->isChecked());
}

// Carrying players is forced for a repick pool, so the checkbox is checked, disabled and hidden,
// and no Custom notice appears for this pool's template.
TEST_F(WizardTest, ARepickPoolAlwaysCarriesItsPlayers) {
    test::MakePool(ctx, 64);
    pool.PoolPath = kUntitledPool;
    Open('M', true, 1);
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
    EXPECT_EQ(wizard->windowTitle(), "Create Repick Pool");
    auto* carry = Find<QCheckBox>("CB_CarryOverPlayers");
    EXPECT_TRUE(carry->isChecked());
    EXPECT_FALSE(carry->isEnabled());
    EXPECT_TRUE(carry->isHidden());
    EXPECT_EQ(Find<QLabel>("LAB_MiniPoolType")->text(), "NCAA Men's Basketball Championship");
    // An untitled pool has no folder of its own, so the file is proposed in the documents folder
    // under a fixed name.
    EXPECT_EQ(Box("TXT_MiniPoolFile")->text(), folder.Path("Documents") + "/Repickpool.kv");
    EXPECT_TRUE(wizard->MiniPoolPath.isEmpty());
}

// A pool whose path is longer than the 255 characters of old proposes its mini pool's file whole,
// and a file chosen is taken whole: cut to fit, either would name another file.
TEST_F(WizardTest, AMiniPoolFileIsTakenWholeHoweverLongItsPath) {
    test::MakePool(ctx, 64);
    test::DecideRounds(pool, 1, 1);
    const QString longFolder = folder.Path(QString(250, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(longFolder));
    pool.PoolPath = longFolder + "/office.kv";
    Open('M', false, 1);
    NextTo(6);
    const QString proposed = Box("TXT_MiniPoolFile")->text();
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), longFolder);
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith("office_")) << proposed.toStdString();
    const QString chosen = longFolder + "/" + QString(200, QLatin1Char('c')) + ".kv";
    const qsizetype shown = ui.Boxes().size();
    ui.QueuePath(chosen);
    Find<QPushButton>("CB_MiniPoolIO")->click();
    EXPECT_EQ(Box("TXT_MiniPoolFile")->text(), chosen);
    // An unchanged box count shows the long name was taken without any warning.
    EXPECT_EQ(ui.Boxes().size(), shown);
}

// Finish must fail without closing when the target cannot be created, then succeed once the name
// is fixed, and in both cases leave the open pool's image unchanged.
TEST_F(WizardTest, AFailedMiniPoolKeepsTheWizardOnFinish) {
    test::MakePool(ctx, 64);
    test::DecideRounds(pool, 1, 1);
    pool.PoolPath = folder.Path("office.kv");
    // A regular file named "file" makes any path under "file/" impossible to create.
    ASSERT_TRUE(test::WriteAll(folder.Path("file"), "x"));
    Open('M', false, 1);
    NextTo(6);
    // The chooser's name without an extension gets ".kv".
    ui.QueuePath(folder.Path("chosen"));
    Find<QPushButton>("CB_MiniPoolIO")->click();
    EXPECT_EQ(Box("TXT_MiniPoolFile")->text(), folder.Path("chosen.kv"));
    EXPECT_EQ(ui.lastChooserTitle, "Save 2nd Chance Pool As");
    EXPECT_EQ(ui.lastChooserFolder, QFileInfo(folder.Path("office.kv")).absolutePath());
    // The chooser opens in the open pool's folder and does not ask before overwriting.
    EXPECT_FALSE(ui.lastOverwritePrompt);

    const QByteArray image = WritePoolImage(pool);
    Box("TXT_MiniPoolFile")->setText(folder.Path("file/mini.kv"));
    Next();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->CurrentPage, 6);
    EXPECT_TRUE(wizard->MiniPoolPath.isEmpty());
    EXPECT_TRUE(ui.BoxTexts().last().startsWith("Error trying to open " + folder.Path("file/mini.kv")));
    // The failing path is left selected so it can be retyped.
    EXPECT_EQ(Box("TXT_MiniPoolFile")->selectedText(), folder.Path("file/mini.kv"));
    EXPECT_EQ(WritePoolImage(pool), image);

    // A name without a folder goes beside the proposed file.
    Box("TXT_MiniPoolFile")->setText("second.kv");
    Find<QCheckBox>("DisplayNext")->setChecked(false);
    Next();
    EXPECT_FALSE(wizard->isVisible());
    // With DisplayNext unchecked the result path is "NOLAUNCH", and "N" is stored for launching
    // the mini pool.
    EXPECT_EQ(wizard->MiniPoolPath, "NOLAUNCH");
    EXPECT_TRUE(QFileInfo::exists(folder.Path("second.kv")));
    EXPECT_EQ(ctx.settings.LaunchMiniPool, "N");
    EXPECT_EQ(ctx.settings.CarryOverPlayers, "N");
    EXPECT_EQ(WritePoolImage(pool), image);
}

// The seed source has no control of its own; a right-click on the radio button asks, and Yes
// stages "G" in place of "P".
TEST_F(WizardTest, TheHiddenSeedSourceIsStoredByFinishAndDroppedByCancel) {
    test::MakePool(ctx, 16);
    pool.Setup.UseUnderdogScoring.Set("Y");
    pool.Setup.UnderdogMethod.Set("S");
    pool.Setup.UnderdogSeedSource.Set("P");
    // The first pass cancels and the second finishes, each with a freshly opened wizard on the
    // same pool.
    for (bool finish : {false, true}) {
        Open('S');
        ui.QueueAnswer(MsgYes);
        QTest::mouseClick(Find<QRadioButton>("UnderdogSeedScoring"), Qt::RightButton);
        EXPECT_EQ(ui.LastBox().title, "Seed Scoring using Actual Game Seeds");
        EXPECT_EQ(pool.Setup.UnderdogSeedSource.Trimmed(), "P");  // held until Finish
        if (finish) {
            NextTo(6);
            Next();
        } else {
            Find<QPushButton>("BUT_Cancel")->click();
        }
        EXPECT_EQ(pool.Setup.UnderdogSeedSource.Trimmed(), finish ? "G" : "P");
    }
}

// Opened from the wizard, the form reports caller 'W' and shows four point rows for a 16-team
// pool.
TEST_F(WizardTest, ScoringScenariosWriteIntoTheCallersBoxes) {
    test::MakePool(ctx, 16);
    Open('S');
    auto* scenarios = Find<QPushButton>("BUT_Scenarios");
    ASSERT_TRUE(scenarios->isEnabled());
    QStringList seen;
    driveScenario = [&](Scenario& form) {
        EXPECT_EQ(form.ScenarioCaller(), 'W');
        EXPECT_EQ(form.windowTitle(), "Scoring Scenarios");
        EXPECT_EQ(form.findChild<QRadioButton*>("MostTeams")->text(), "Most teams to make the Championship   ");
        EXPECT_EQ(form.findChild<QLabel*>("LAB_R1")->text(), "Sweet Sixteen:");
        EXPECT_TRUE(form.findChild<QLabel*>("Points(3)")->isVisible());
        EXPECT_FALSE(form.findChild<QLabel*>("Points(4)")->isVisible());
        // EarlyRound fills the four used rounds with 4, 3, 2, 1, and the rows beyond stay 0.
        form.findChild<QRadioButton*>("EarlyRound")->click();
        for (int i = 0; i < 6; ++i) seen << form.findChild<QLabel*>(QString("Points(%1)").arg(i))->text();
        form.findChild<QPushButton*>("BUT_Ok")->click();
    };
    scenarios->click();
    EXPECT_EQ(seen, (QStringList{"4", "3", "2", "1", "0", "0"}));
    EXPECT_EQ(Box("First_Round_Points")->text(), "4");
    EXPECT_EQ(Box("Sixth_Round_Points")->text(), "0");
    EXPECT_EQ(ctx.files.RoundPointsEdit, (std::array<int16_t, 6>{4, 3, 2, 1, 0, 0}));

    // Cancel after a scheme writes nothing; a box that is not a number keeps Ok disabled.
    Box("Second_Round_Points")->setText("x");
    driveScenario = [&](Scenario& form) {
        EXPECT_FALSE(form.findChild<QPushButton*>("BUT_Ok")->isEnabled());
        form.findChild<QRadioButton*>("Standard")->click();
        EXPECT_TRUE(form.findChild<QPushButton*>("BUT_Ok")->isEnabled());
        form.findChild<QPushButton*>("BUT_Cancel")->click();
    };
    scenarios->click();
    EXPECT_EQ(Box("First_Round_Points")->text(), "4");
    EXPECT_EQ(Box("Second_Round_Points")->text(), "x");

    // Opening and Ok at once writes the boxes back as plain digits.
    Box("Second_Round_Points")->setText("05");
    driveScenario = [&](Scenario& form) { form.findChild<QPushButton*>("BUT_Ok")->click(); };
    scenarios->click();
    EXPECT_EQ(Box("Second_Round_Points")->text(), "5");
}

// The window's help topic lists the schemes the window offers, by their captions and in order.
TEST_F(WizardTest, TheScoringScenariosTopicListsTheWindowsSchemes) {
    test::MakePool(ctx, 64);
    Open('S');
    QStringList offered;
    QString page;
    driveScenario = [&](Scenario& form) {
        for (const QRadioButton* scheme : form.findChildren<QRadioButton*>())
            if (!scheme->isHidden()) offered << scheme->text().trimmed();
        page = QString(KV_SOURCE_DATA "/help/%1.html").arg(WindowHelpTopic(&form));
        // Rejecting gives the runner a result and closes the form, so the test goes on.
        form.reject();
    };
    Find<QPushButton>("BUT_Scenarios")->click();
    // A 64-team pool offers six schemes.
    ASSERT_EQ(offered.size(), 6);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QStringList listed;
    auto it = QRegularExpression("<li><b>([^<]*)</b>").globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) listed << it.next().captured(1).replace("&amp;", "&");
    EXPECT_EQ(listed, offered);
}

// Opened from the Options dialog, the form reports caller 'S', and a two-team pool hides the
// schemes that rank rounds or count teams.
TEST_F(WizardTest, TheOptionsDialogOpensTheScenariosOnItsScoringTab) {
    test::MakePool(ctx, 2);
    WizardHooks hooks = Hooks();
    driveScenario = [&](Scenario& form) {
        EXPECT_EQ(form.ScenarioCaller(), 'S');
        // Only the current settings and the two flat schemes make sense for one game.
        for (const char* hidden : {"EarlyRound", "LateRound", "MostTeams"})
            EXPECT_TRUE(form.findChild<QRadioButton*>(hidden)->isHidden()) << hidden;
        form.findChild<QRadioButton*>("Standard")->click();
        form.findChild<QPushButton*>("BUT_Ok")->click();
    };
    kv::Setup options(ctx, "A", hooks.options);
    options.show();
    auto* scenarios = options.findChild<QPushButton*>("BUT_Scenarios");
    ASSERT_TRUE(scenarios->isEnabled());
    scenarios->click();
    // Standard scoring doubles per round across all six boxes, 1, 2, 4, 8, 16, 32, so the first
    // and sixth boxes read 1 and 32.
    EXPECT_EQ(options.findChild<QLineEdit*>("First_Round_Points")->text(), "1");
    EXPECT_EQ(options.findChild<QLineEdit*>("Sixth_Round_Points")->text(), "32");
    // Writing points back from the form marks the Options dialog as changed.
    EXPECT_EQ(options.OptionsChanged, "Y");
}

}  // namespace
}  // namespace kv
