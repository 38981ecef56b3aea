/*
 * Drives the Options dialog (kv::Setup) through its six tabs with real mouse clicks and keystrokes
 * against a fake user interface. It checks what the dialog shows, which message boxes it raises
 * and what it writes back to the pool. Each test gets a fresh pool from SetUp, optionally cuts it
 * to a size with MakePool, then calls Open, whose hooks log every main-window effect into
 * mainWindow. Widgets are found by object name. Per-tab buttons carry the tab index in their name,
 * so Press acts on whichever tab is current. pool.Setup and pool.PoolChanged are checked after Ok,
 * Cancel or close.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/ScoringServices.h"
#include "setup/ui/Setup.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Taken from the clock at run time, so the blank-name expectation ("2026 Tournament" in 2026)
// holds in any year.
const QString kYear = QString::number(QDate::currentDate().year());

// Members are built in declaration order: ui before ctx, which is constructed from it, and ctx
// before the pool reference into it. Reordering them would bind to unconstructed objects.
class SetupDialogTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Pool& pool = ctx.pool;
    // Kept in the fixture so the dialog outlives Open. Reassigning it in a later Open destroys the
    // previous dialog, which lets one test reopen several times.
    std::unique_ptr<kv::Setup> dialog;
    // What the dialog did to the main window.
    QStringList mainWindow;
    // Stands in for the main window's tie-breaker box visibility. The hooks read it and write it,
    // and a test may set it before Open to start with the box hidden.
    bool tieBreakerBox = true;

    // Every test starts from a new pool, which MakePool and Open then work on.
    void SetUp() override { NewPool(ctx); }

    // A new pool cut to `size` teams with the defaults of that size.
    void MakePool(int size) {
        // A 64-team pool is left as NewPool made it, without a resize or a reset of its scoring.
        if (size == 64) return;
        // The bracket is resized first; the three size fields and the default scoring for the new
        // size follow.
        ResetBracketForSize(pool, size, 64, 0, 64);
        pool.Setup.PoolSize = pool.Setup.SetupPoolSize = pool.Setup.TourneySize = static_cast<int16_t>(size);
        SetDefaultScoring(pool.Setup, 1);
    }
    void EnterTeams() {
        // Fills all 64 name slots whatever the pool size: slot s gets "T<s>" at index s - 1.
        for (int s = 1; s <= 64; ++s) pool.Pairings.TeamNames[static_cast<std::size_t>(s - 1)].Set(QString("T%1").arg(s));
    }

    // The start tab is passed through unchanged. Tests show that "P" opens Players and any other
    // letter, including unknown ones, opens General.
    kv::Setup& Open(const QString& startTab = "A") {
        OptionsHooks hooks;
        // Each hook logs the pool's value at the moment the dialog calls it, so the log shows what
        // was stored by then.
        hooks.setMainCaption = [this] { mainWindow << "caption " + pool.Setup.TourneyName.Trimmed(); };
        // RoundNames[6] holds the champion caption, as the matchup test confirms with "champion
        // Champs".
        hooks.setChampionCaption = [this] { mainWindow << "champion " + pool.Setup.RoundNames[6].Trimmed(); };
        hooks.tieBreakerBoxShown = [this] { return tieBreakerBox; };
        // Updates tieBreakerBox so a later tieBreakerBoxShown call sees the new state, and logs
        // which way it went.
        hooks.showTieBreakerBox = [this](bool shown) {
            tieBreakerBox = shown;
            mainWindow << (shown ? "tie-breaker box shown" : "tie-breaker box hidden");
        };
        dialog = std::make_unique<kv::Setup>(ctx, startTab, hooks);
        // The dialog must be shown for the isVisible checks and the tab-bar mouse clicks to mean
        // anything.
        dialog->show();
        return *dialog;
    }

    template <class T>
    T* Find(const QString& name) {
        // A missing widget records a non-fatal failure naming it, and the null pointer is still
        // returned.
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* Box(const QString& name) { return Find<QLineEdit>(name); }
    QTabWidget* Tabs() { return Find<QTabWidget>("SetupTabs"); }
    void ClickTab(int index) {
        QTabBar* bar = Tabs()->tabBar();
        // A real click on the tab's centre, so the dialog's tab-leaving checks run as they would
        // for a user.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Buttons are named "<name>(<tab index>)". After ClickTab(1), Press("BUT_Ok") clicks
    // "BUT_Ok(1)".
    void Press(const char* button) { Find<QPushButton>(QString("%1(%2)").arg(button).arg(Tabs()->currentIndex()))->click(); }
    void Type(const QString& box, const QString& text) {
        // Clearing first makes the typed text replace the old value. keyClicks then types one
        // character at a time, so length limits and per-key handling apply.
        Box(box)->clear();
        QTest::keyClicks(Box(box), text);
    }
    QStringList Entries(const QString& list) {
        QStringList out;
        auto* combo = Find<QComboBox>(list);
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
};

TEST_F(SetupDialogTest, OpensOnPlayersForPAndOnGeneralOtherwise) {
    // Each tuple holds the start-tab argument, the expected tab index, the CurrentTab letter and
    // the help context ID. "X" shows that an unknown letter falls back to General.
    for (const auto& [tab, index, letter, topic] : {std::tuple{QString("P"), 5, QString("P"), 48},
                                                    std::tuple{QString("A"), 0, QString("G"), 13},
                                                    std::tuple{QString("X"), 0, QString("G"), 13}}) {
        kv::Setup& d = Open(tab);
        EXPECT_EQ(d.windowTitle(), "Options");
        EXPECT_EQ(Tabs()->currentIndex(), index);
        EXPECT_EQ(d.CurrentTab, letter);
        EXPECT_EQ(ctx.iface.HelpContextID, topic);
        EXPECT_EQ(d.OptionsLoading, "N");
        EXPECT_EQ(d.OptionsChanged, "N");
        // The default button follows the shown tab: the Ok named with that tab's index.
        EXPECT_TRUE(Find<QPushButton>(QString("BUT_Ok(%1)").arg(index))->isDefault());
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
    }
    EXPECT_EQ(Tabs()->tabText(2), " Tie Breaker ");
    // Tab 3 has a Defaults button, but it is hidden.
    EXPECT_TRUE(Find<QPushButton>("BUT_Defaults(3)")->isHidden());
}

TEST_F(SetupDialogTest, ABlankNameIsStoredAsTheYearsTournamentWithoutMarkingThePool) {
    pool.Setup.TourneyName.Clear();
    pool.Setup.TourneySize = 64;
    kv::Setup& d = Open();
    // A blank name is shown as the year's tournament, with kYear filled in.
    EXPECT_EQ(Box("TourneyName")->text(), kYear + " Tournament");
    EXPECT_EQ(Find<QLabel>("LAB_TourneySize")->text(), "64 Teams");
    EXPECT_EQ(Find<QLabel>("LAB_EntryStyle")->text(), "Fill Out Entire Bracket");
    EXPECT_TRUE(Find<QLabel>("LAB_NFLNote")->isHidden());
    Press("BUT_Ok");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(pool.Setup.TourneyName.Trimmed(), kYear + " Tournament");
    // Substituting the default name is not counted as a change: the name is stored, yet neither
    // OptionsChanged nor PoolChanged is set.
    EXPECT_EQ(d.OptionsChanged, "N");
    EXPECT_FALSE(pool.PoolChanged);
    EXPECT_TRUE(mainWindow.contains("caption " + kYear + " Tournament"));
}

TEST_F(SetupDialogTest, TheYearIsRefusedOnLeavingTheTabAndOnOk) {
    kv::Setup& d = Open();
    // An empty year and one with a letter in it are both refused.
    for (const QString& bad : {QString(""), QString("20x5")}) {
        Type("Game_Year", bad);
        ClickTab(1);
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        EXPECT_EQ(d.TabRejected, "Y");
        EXPECT_EQ(ui.LastBox().text, "The current year is invalid.");
        // The offending text is left selected so the user can type over it.
        EXPECT_EQ(Box("Game_Year")->selectedText(), bad);
        Press("BUT_Ok");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.LastBox().text, "The current year is invalid.");
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
        // The keyboard cannot get round the check either.
        QTest::keyClick(Tabs(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(Tabs()->tabBar(), Qt::Key_Right);
        EXPECT_EQ(Tabs()->currentIndex(), 0);
        // Boxes() accumulates across passes. Each pass adds four refusals (tab click, Ok,
        // Ctrl+Tab, Right arrow), giving 4 after the empty year and 8 after "20x5".
        EXPECT_EQ(ui.Boxes().size(), bad.isEmpty() ? 4 : 8);
    }
    // Boxes keep their field's width: a fifth digit is not taken.
    Type("Game_Year", "20261");
    // The year box keeps four characters, so the fifth keystroke of "20261" is dropped.
    EXPECT_EQ(Box("Game_Year")->text(), "2026");
    // A two-digit year is enough to leave the tab here.
    Type("Game_Year", "26");
    ClickTab(1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(d.CurrentTab, "S");
    // Moving to the Scoring tab switches the CurrentTab letter, the help context and the default
    // button to that tab.
    EXPECT_EQ(ctx.iface.HelpContextID, 14);
    EXPECT_TRUE(Find<QPushButton>("BUT_Ok(1)")->isDefault());
    Press("BUT_Ok");
    EXPECT_EQ(pool.Setup.TournamentYear.Trimmed(), "26");
    EXPECT_TRUE(pool.PoolChanged);
}

TEST_F(SetupDialogTest, ClickingTheShownTabChecksNothing) {
    Open();
    Type("Game_Year", "");
    // Clicking the tab already shown is not a tab change, so even an empty year raises nothing.
    ClickTab(0);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(SetupDialogTest, TheHiddenSeedSourceChoiceIsKeptUntilOk) {
    pool.Setup.UseUnderdogScoring.Set("Y");
    pool.Setup.UnderdogMethod.Set("S");
    pool.Setup.UnderdogSeedSource.Set("P");
    kv::Setup& d = Open();
    EXPECT_TRUE(ui.Boxes().isEmpty());  // opening with underdog scoring on offers no examples
    ClickTab(1);
    auto* seedDifference = Find<QRadioButton>("UnderdogSeedScoring");
    ASSERT_TRUE(seedDifference->isChecked());
    // The queued answer is what the fake interface returns to the next question box.
    ui.QueueAnswer(MsgYes);
    // A right press on the selected "Seed Difference" button asks whether to switch the seed
    // source. Yes changes it only inside the dialog.
    QTest::mouseClick(seedDifference, Qt::RightButton);
    EXPECT_EQ(ui.LastBox().title, "Seed Scoring using Actual Game Seeds");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNoCancel);
    // Exactly one sound or beep goes with the question; the two counters are summed so either one
    // qualifies.
    EXPECT_EQ(ui.playedSounds.size() + static_cast<qsizetype>(ui.beeps), 1);
    EXPECT_EQ(d.OptionsChanged, "Y");
    Press("BUT_Cancel");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel drops the switched source, so the stored "P" stays.
    EXPECT_EQ(pool.Setup.UnderdogSeedSource.Trimmed(), "P");
    EXPECT_FALSE(pool.PoolChanged);

    Open();
    ClickTab(1);
    ui.QueueAnswer(MsgYes);
    QTest::mouseClick(Find<QRadioButton>("UnderdogSeedScoring"), Qt::RightButton);
    ui.Boxes();
    Press("BUT_Ok");
    // Yes followed by Ok stores "G" and marks the pool.
    EXPECT_EQ(pool.Setup.UnderdogSeedSource.Trimmed(), "G");
    EXPECT_TRUE(pool.PoolChanged);

    // Cancel in the question, and a right press on "Round Points", change nothing.
    pool.PoolChanged = false;
    kv::Setup& again = Open();
    ClickTab(1);
    ui.QueueAnswer(MsgCancel);
    // Answering Cancel leaves the source as the previous opening stored it ("G").
    QTest::mouseClick(Find<QRadioButton>("UnderdogSeedScoring"), Qt::RightButton);
    ui.Boxes();
    Find<QRadioButton>("UnderdogRoundScoring")->click();
    // Right presses on "Round Points", and on "Seed Difference" once it is no longer selected, ask
    // nothing. The count stays at one question per opening.
    QTest::mouseClick(Find<QRadioButton>("UnderdogRoundScoring"), Qt::RightButton);
    QTest::mouseClick(Find<QRadioButton>("UnderdogSeedScoring"), Qt::RightButton);  // no longer selected
    EXPECT_EQ(ui.Boxes().size(), 3);  // the three questions of the three openings
    Press("BUT_Ok");
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(pool.Setup.UnderdogSeedSource.Trimmed(), "G");
    // The left click on "Round Points" is what changes the method to "R".
    EXPECT_EQ(pool.Setup.UnderdogMethod.Trimmed(), "R");
}

TEST_F(SetupDialogTest, UnderdogChecksItsPointsBeforeTheyAreDisabled) {
    Open();
    ClickTab(1);
    auto* underdog = Find<QCheckBox>("UnderdogScoring");
    auto* seedDifference = Find<QRadioButton>("UnderdogSeedScoring");
    // "Seed Difference" stays disabled while underdog scoring is off.
    EXPECT_FALSE(seedDifference->isEnabled());
    ui.QueueAnswer(MsgNo);
    // Turning underdog scoring on asks a question titled "Underdog Scoring"; the No queued above
    // answers it.
    underdog->click();
    EXPECT_EQ(ui.LastBox().title, "Underdog Scoring");
    EXPECT_TRUE(Box("Underdog_Third_Round_Points")->isEnabled());
    Type("Underdog_Third_Round_Points", "x");

    // Before the points are disabled, they are checked: "x" is not numeric, so the checkbox stays
    // on and "x" is left selected.
    underdog->click();  // unchecking is refused
    EXPECT_TRUE(underdog->isChecked());
    EXPECT_EQ(ui.LastBox().text, "Points must be numeric.");
    EXPECT_EQ(Box("Underdog_Third_Round_Points")->selectedText(), "x");
    EXPECT_EQ(ui.Boxes().size(), 2);  // the examples question is not asked again

    // Choosing "Seed Difference" would disable the same boxes, so it runs the same check. "Round
    // Points" stays selected and the boxes stay enabled.
    seedDifference->click();  // so is "Seed Difference"
    EXPECT_TRUE(Find<QRadioButton>("UnderdogRoundScoring")->isChecked());
    EXPECT_TRUE(Box("Underdog_Third_Round_Points")->isEnabled());
    EXPECT_EQ(ui.LastBox().text, "Points must be numeric.");

    ClickTab(2);  // and leaving the tab
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    // Four boxes by now: the underdog question plus three "Points must be numeric." refusals.
    EXPECT_EQ(ui.Boxes().size(), 4);

    Type("Underdog_Third_Round_Points", "7");
    // With a valid 7 the switch goes through, and the round-point boxes become disabled.
    seedDifference->click();
    EXPECT_FALSE(Box("Underdog_Third_Round_Points")->isEnabled());
    Find<QCheckBox>("StandardScoring")->click();
    // With both Standard and Underdog off no scoring type is left, so leaving the tab is refused.
    underdog->click();
    ClickTab(2);
    EXPECT_EQ(ui.LastBox().text, "A scoring type must be selected.");
    EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(SetupDialogTest, ScoringBoxesFollowThePoolSizeAndStoreByAbsoluteRound) {
    MakePool(32);
    pool.Setup.RoundNames[5].Set("Title");
    kv::Setup& d = Open();
    // A 32-team pool has one round fewer than 64 teams, so box or label i stands for absolute
    // round i + 1.
    EXPECT_EQ(d.RoundOffset(), 1);
    ClickTab(1);
    for (int i = 1; i <= 6; ++i) {
        // Only five of the six round rows show for 32 teams.
        EXPECT_EQ(Find<QLabel>(QString("LAB_R%1").arg(i))->isVisible(), i <= 5) << i;
        EXPECT_EQ(Find<QLabel>(QString("LAB_R%1U").arg(i))->isVisible(), i <= 5) << i;
    }
    // Label 5 reads RoundNames[5] (index 5 - 1 + offset 1).
    EXPECT_EQ(Find<QLabel>("LAB_R5")->text(), "Title:");
    EXPECT_FALSE(Box("Sixth_Round_Points")->isVisible());
    EXPECT_EQ(Box("First_Round_Points")->text(), "1");
    EXPECT_FALSE(Find<QPushButton>("BUT_Scenarios")->isEnabled());  // until the scenarios form exists
    Type("First_Round_Points", "3");
    // The edit buffer is indexed by box: First_Round_Points is index 0, while the stored
    // RoundPoints use the absolute round.
    EXPECT_EQ(ctx.files.RoundPointsEdit[0], 3);
    Press("BUT_Ok");
    // With offset 1, box 1's "3" lands in RoundPoints[1]. Slot 0 stays 0 and the later defaults
    // (2, 4, 8, 16) shift along.
    EXPECT_EQ(pool.Setup.RoundPoints, (std::array<int16_t, 6>{0, 3, 2, 4, 8, 16}));
}

TEST_F(SetupDialogTest, ScoringDefaultsAndTheSeedTypeAlone) {
    MakePool(16);
    pool.Setup.UseStandardScoring.Set("N");
    pool.Setup.UseSeedScoring.Set("Y");
    // Method 3 selects "Seed# x Pts/Round", the fourth item of the list checked below.
    pool.Setup.SeedScoringMethod = 3;
    pool.Setup.RoundPoints = {0, 0, 5, 5, 5, 5};
    Open();
    ClickTab(1);
    auto* seedType = Find<QComboBox>("SeedScoringType");
    EXPECT_EQ(Entries("SeedScoringType"),
              (QStringList{"Seed#", "Seed# x Round#", "Seed# + Round#", "Seed# x Pts/Round", "Seed# + Pts/Round"}));
    EXPECT_TRUE(Box("First_Round_Points")->isEnabled());  // points-based seed type with Standard off
    // "Seed#" does not use round points, so with Standard off the point boxes become disabled.
    seedType->setCurrentIndex(0);
    EXPECT_FALSE(Box("First_Round_Points")->isEnabled());
    EXPECT_EQ(dialog->OptionsChanged, "N");  // the list marks nothing itself
    Press("BUT_Defaults");
    for (int i = 0; i < 6; ++i) {
        const char* words[6] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
        // Defaults fill boxes 0 to 3 with 1 << i (1, 2, 4, 8) and underdog boxes with i + 1 (1 to
        // 4). Rows past a 16-team pool's four rounds get 0.
        EXPECT_EQ(Box(QString("%1_Round_Points").arg(words[i]))->text(), QString::number(i < 4 ? 1 << i : 0));
        EXPECT_EQ(Box(QString("Underdog_%1_Round_Points").arg(words[i]))->text(), QString::number(i < 4 ? i + 1 : 0));
    }
    EXPECT_TRUE(Find<QCheckBox>("StandardScoring")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("SeedScoring")->isChecked());
    EXPECT_FALSE(seedType->isEnabled());
    EXPECT_EQ(seedType->currentIndex(), 0);
    EXPECT_FALSE(Box("Underdog_First_Round_Points")->isEnabled());
    Press("BUT_Ok");
    // With offset 2 the four box values land in RoundPoints[2..5]; slots 0 and 1 stay 0.
    EXPECT_EQ(pool.Setup.RoundPoints, (std::array<int16_t, 6>{0, 0, 1, 2, 4, 8}));
    EXPECT_EQ(pool.Setup.UnderdogRoundPoints, (std::array<int16_t, 6>{0, 0, 1, 2, 3, 4}));
    // Defaults also reset the seed type to index 0, and Ok stores it as method 0.
    EXPECT_EQ(pool.Setup.SeedScoringMethod, 0);

    // The seed type alone marks the pool through the saver.
    pool.PoolChanged = false;
    Open();
    ClickTab(1);
    // Changing only the seed type leaves OptionsChanged at "N", yet Ok still marks the pool.
    Find<QComboBox>("SeedScoringType")->setCurrentIndex(2);
    EXPECT_EQ(dialog->OptionsChanged, "N");
    Press("BUT_Ok");
    EXPECT_TRUE(pool.PoolChanged);
}

TEST_F(SetupDialogTest, TieBreakerListsTheirRulesAndTheTiming) {
    MakePool(16);
    pool.Setup.RoundNames[5].Set("Final");
    pool.Setup.RoundNames[6].Set("Champ");
    pool.Setup.TieBreakers = {1, 8, 0};
    Open();
    ClickTab(2);
    EXPECT_EQ(Entries("TieBreak1").size(), 7);
    // Item 1 is built from the final's round name, RoundNames[5] in a 16-team pool.
    EXPECT_EQ(Entries("TieBreak1")[1], "Total Pts in Final Game");
    auto* list1 = Find<QComboBox>("TieBreak1");
    auto* list2 = Find<QComboBox>("TieBreak2");
    auto* list3 = Find<QComboBox>("TieBreak3");
    // List position is not the stored code: code 1 is item 1, code 8 is item 6 and code 0 is item
    // 0 ("None").
    EXPECT_EQ(list1->currentIndex(), 1);
    EXPECT_EQ(list2->currentIndex(), 6);  // code 8 is "Pick Percentage", last of seven
    EXPECT_EQ(list3->currentIndex(), 0);
    // Picking a choice already used by list 1 is refused with a message, and the list goes back to
    // its previous item.
    list2->setCurrentIndex(1);
    EXPECT_EQ(ui.LastBox().text, "Tie Breaker #2 cannot be the same as Tie Breaker #1.");
    EXPECT_EQ(list2->currentIndex(), 6);
    list3->setCurrentIndex(1);
    EXPECT_EQ(ui.LastBox().text, "Tie Breaker #3 cannot be the same as Tie Breaker #1.");
    EXPECT_EQ(list3->currentIndex(), 0);
    EXPECT_EQ(dialog->OptionsChanged, "N");

    // Only the timing: the saver marks the pool.
    Find<QComboBox>("BreakType")->setCurrentIndex(1);
    Press("BUT_Ok");
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(pool.Setup.TieBreakTiming, 1);
    EXPECT_EQ(pool.Setup.TieBreakers, (std::array<int16_t, 3>{1, 8, 0}));
    // Changing the timing does not call the main-window box hooks.
    EXPECT_TRUE(mainWindow.filter("tie-breaker").isEmpty());  // the box keeps its visibility
}

TEST_F(SetupDialogTest, UncheckingUseTieBreakersClearsTheListsAndHidesTheMainWindowsBox) {
    pool.Setup.TieBreakers = {1, 2, 3};
    Open();
    ClickTab(2);
    auto* breakTies = Find<QCheckBox>("BreakTies");
    // Unchecking disables all four lists and resets the three choice lists to "None" without any
    // message.
    breakTies->click();
    for (const char* name : {"TieBreak1", "TieBreak2", "TieBreak3", "BreakType"}) {
        EXPECT_FALSE(Find<QComboBox>(name)->isEnabled()) << name;
        if (QString(name) != "BreakType") {
            EXPECT_EQ(Find<QComboBox>(name)->currentIndex(), 0) << name;
        }
    }
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // Checking it again proposes the template's default; leaving "None" there is refused.
    breakTies->click();
    // Re-checking proposes item 1 in the first list.
    EXPECT_EQ(Find<QComboBox>("TieBreak1")->currentIndex(), 1);
    Find<QComboBox>("TieBreak1")->setCurrentIndex(0);
    // "None" in the first list while tie breakers are on is refused when leaving the tab.
    ClickTab(3);
    EXPECT_EQ(ui.LastBox().text, "You must select a tie breaker.");
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    breakTies->click();
    Press("BUT_Ok");
    // Off is stored as 1, the codes as zeros, and the main window's box is hidden through the
    // hook.
    EXPECT_EQ(pool.Setup.TieBreakersOff, 1);
    EXPECT_EQ(pool.Setup.TieBreakers, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(mainWindow.filter("tie-breaker"), QStringList{"tie-breaker box hidden"});
    EXPECT_TRUE(pool.PoolChanged);
}

TEST_F(SetupDialogTest, SwitchedOffTieBreakersKeepTheirStoredCodes) {
    // The pool starts switched off with stored codes, and the main-window box starts hidden.
    pool.Setup.TieBreakersOff = 1;
    pool.Setup.TieBreakers = {2, 1, 0};
    tieBreakerBox = false;
    Open();
    ClickTab(2);
    EXPECT_FALSE(Find<QCheckBox>("BreakTies")->isChecked());
    EXPECT_FALSE(Find<QComboBox>("TieBreak1")->isEnabled());
    // Code 1 is shown at index 1 even though the lists are disabled.
    EXPECT_EQ(Find<QComboBox>("TieBreak2")->currentIndex(), 1);
    Press("BUT_Ok");
    // Ok keeps the stored codes. It calls the show hook with true, and with nothing changed the
    // pool is not marked.
    EXPECT_EQ(pool.Setup.TieBreakers, (std::array<int16_t, 3>{2, 1, 0}));
    EXPECT_EQ(mainWindow.filter("tie-breaker"), QStringList{"tie-breaker box shown"});
    EXPECT_FALSE(pool.PoolChanged);
}

TEST_F(SetupDialogTest, LocationsShowRegionsOneThreeFourTwoAndTheFinalsMarkTheOptions) {
    for (int r = 0; r < 4; ++r) pool.Setup.RegionNames[static_cast<std::size_t>(r)].Set(QString("Area%1").arg(r + 1));
    pool.Setup.RegionLocations[2].Set("Denver");
    Open();
    ClickTab(3);
    // The label takes the region's name from RegionNames[2] with a colon added.
    EXPECT_EQ(Find<QLabel>("LAB_Region3")->text(), "Area3:");
    EXPECT_EQ(Box("Region3_Location")->text(), "Denver");
    Type("F4_Location", "Houston");
    // Typing in a location box marks OptionsChanged at once, unlike the lists on the other tabs.
    EXPECT_EQ(dialog->OptionsChanged, "Y");
    Press("BUT_Ok");
    // The finals location is stored in RegionLocations[4].
    EXPECT_EQ(pool.Setup.RegionLocations[4].Trimmed(), "Houston");
    EXPECT_TRUE(pool.PoolChanged);
    // Slot 2 of the file's location field (byte 106) holds region 3's location.
    const QByteArray bytes = pool.Setup.ToBytes();
    // mid(105) is zero-based, so it reads from byte 106 onward.
    EXPECT_EQ(bytes.mid(105, 6), "Denver");
}

TEST_F(SetupDialogTest, MatchupConfirmationNoKeepsTheTabAndYesCarriesTheNamesToTheOtherTabs) {
    MakePool(32);
    EnterTeams();
    Open();
    ClickTab(4);
    auto* region3 = Find<QComboBox>("TXT_Region3");
    // The region boxes are editable combo boxes holding the template's four region names.
    EXPECT_EQ(region3->count(), 4);  // the template's region names
    EXPECT_EQ(Find<QLabel>("Q3")->text(), "Region 3");
    EXPECT_EQ(Find<QLabel>("LAB_Champion_Name")->isVisible(), false);
    // In a 32-team pool the sixth row is the champion row, while the separate champion label stays
    // hidden.
    EXPECT_TRUE(Box("TXT_Round6")->isVisible());  // the champion row of a 32-team pool
    EXPECT_EQ(Find<QLabel>("LAB_R6_Name")->text(), "Champion:");
    // A region name that differs only in letter case is taken without the confirmation question.
    region3->setEditText("region3");  // a change of letter case alone
    ClickTab(0);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_TRUE(ui.Boxes().isEmpty());

    ClickTab(4);
    region3->setEditText("Lakes");
    Type("TXT_Round5", "Title");
    Type("TXT_Round6", "Champs");
    // No keeps the dialog on the matchup tab.
    ui.QueueAnswer(MsgNo);
    ClickTab(0);
    EXPECT_EQ(Tabs()->currentIndex(), 4);
    EXPECT_EQ(ui.LastBox().title, "Matchup Confirmation");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo);
    // The confirmation only adds the recorded-results wording when results exist; none do here.
    EXPECT_FALSE(ui.LastBox().text.contains("AND have recorded"));
    // The case-only rename from the first pass already reached the other tabs; "Lakes" has not
    // yet.
    EXPECT_EQ(Find<QLabel>("LAB_Region3")->text(), "region3:");  // from the pass before

    ui.QueueAnswer(MsgYes);
    ClickTab(2);
    ui.Boxes();
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    // Yes carries the new round and champion names into the tie-breaker items before the target
    // tab shows.
    EXPECT_EQ(Entries("TieBreak1")[1], "Total Pts in Title Game");
    EXPECT_EQ(Entries("TieBreak1")[2], "Picked Champs");
    EXPECT_EQ(Find<QComboBox>("TieBreak1")->currentIndex(), 1);
    EXPECT_EQ(Find<QLabel>("LAB_Region3")->text(), "Lakes:");
    EXPECT_EQ(Find<QLabel>("LAB_R5")->text(), "Title:");
    Press("BUT_Ok");
    EXPECT_EQ(pool.Setup.RegionNames[2].Trimmed(), "Lakes");
    EXPECT_EQ(pool.Setup.RoundNames[5].Trimmed(), "Title");
    EXPECT_EQ(pool.Setup.RoundNames[6].Trimmed(), "Champs");
    // A 32-team pool has no first 64-team round, so RoundNames[0] stays blank.
    EXPECT_TRUE(pool.Setup.RoundNames[0].IsBlank());
    EXPECT_TRUE(mainWindow.contains("champion Champs"));
}

TEST_F(SetupDialogTest, MatchupMultipliersAndTwoTeamPools) {
    MakePool(2);
    pool.Setup.RegionNames[0].Set("North");
    Open();
    ClickTab(4);
    // A two-team pool uses one region pair, so regions 2 and 4 are disabled.
    EXPECT_FALSE(Find<QComboBox>("TXT_Region2")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("TXT_Region4")->isEnabled());
    EXPECT_TRUE(Box("Round1_SeedPlier")->isVisible());
    EXPECT_FALSE(Box("Round2_SeedPlier")->isVisible());
    // With a single round, row 2 is already the champion row.
    EXPECT_EQ(Find<QLabel>("LAB_R2_Name")->text(), "Champion:");
    Type("Round1_SeedPlier", "");
    ClickTab(0);
    // An empty multiplier is not numeric, so leaving the tab is refused.
    EXPECT_EQ(ui.LastBox().text, "Seed multiplier must be numeric.");
    EXPECT_EQ(Tabs()->currentIndex(), 4);
    Type("Round1_SeedPlier", "4");
    // A region name of only spaces is stored as the default "Region1".
    Find<QComboBox>("TXT_Region1")->setEditText("  ");
    // A region box holding 15 characters takes no sixteenth: it beeps.
    auto* region3 = Find<QComboBox>("TXT_Region3");
    region3->setEditText("ABCDEFGHIJKLMNO");
    const int beeps = ui.beeps;
    // The sixteenth key is refused with a beep through the fake interface's counter.
    QTest::keyClick(region3->lineEdit(), Qt::Key_P);
    EXPECT_EQ(region3->currentText(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(ui.beeps, beeps + 1);
    QTest::keyClick(region3->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(region3->currentText(), "ABCDEFGHIJKLMN");
    Press("BUT_Ok");
    EXPECT_EQ(pool.Setup.RegionNames[0].Trimmed(), "Region1");
    EXPECT_EQ(pool.Setup.RegionNames[2].Trimmed(), "ABCDEFGHIJKLMN");
    // The one box of a two-team pool is absolute round 6 (offset 5), so its 4 lands in
    // SeedPliers[5].
    EXPECT_EQ(pool.Setup.SeedPliers, (std::array<int16_t, 6>{0, 0, 0, 0, 0, 4}));
}

TEST_F(SetupDialogTest, MatchupDefaultsTakeTheTemplatesNames) {
    MakePool(8);
    Open();
    ClickTab(4);
    Type("TXT_Round1", "x");
    Press("BUT_Defaults");
    // Defaults replace typed text with the template's names for an 8-team pool: three rounds, then
    // the champion row.
    EXPECT_EQ(Box("TXT_Round1")->text(), "Elite Eight");
    EXPECT_EQ(Box("TXT_Round3")->text(), "Championship");
    EXPECT_EQ(Box("TXT_Round4")->text(), "Champion");
    EXPECT_EQ(Box("Round3_SeedPlier")->text(), "3");
    // The champion row's multiplier defaults to 0.
    EXPECT_EQ(Box("Round4_SeedPlier")->text(), "0");
}

TEST_F(SetupDialogTest, PlayersTabRequiresAnIdAndStoresTheFields) {
    Open("P");
    EXPECT_EQ(Box("TXT_PlayerID")->text(), "Name Last,First");
    EXPECT_EQ(Entries("RouteUsing"), (QStringList{"PlayerID", "PlayerInfo1", "PlayerInfo2", "PlayerInfo3", "No Routing"}));
    // This box is disabled when the Players tab first opens.
    EXPECT_FALSE(Box("TXT_CheckBox")->isEnabled());
    Type("TXT_PlayerID", "  ");
    // A blank player ID stops Ok, and a tab change too, leaving the dialog on tab 5.
    Press("BUT_Ok");
    EXPECT_EQ(ui.LastBox().text, "Player ID is required.");
    ClickTab(0);
    EXPECT_EQ(Tabs()->currentIndex(), 5);
    ui.Boxes();
    Type("TXT_PlayerID", "Entrant");
    Type("TXT_PlayerInfo4", "Paid");
    // A new fourth info caption given a default raises a notice on Ok; the check stops after its
    // first 24 characters.
    Find<QComboBox>("PlayerInfo4Default")->setCurrentIndex(1);
    Press("BUT_Ok");
    EXPECT_EQ(ui.LastBox().text.left(24), "You have added Paid to t");
    EXPECT_EQ(pool.Setup.PlayerIDCaption.Trimmed(), "Entrant");
    EXPECT_EQ(pool.Setup.PlayerInfoCaptions[3].Trimmed(), "Paid");
    EXPECT_EQ(pool.Setup.PlayerInfo4Default, 1);

    // Only a list: the pool is marked by the saver.
    pool.PoolChanged = false;
    Open("P");
    // Changing only the routing list still has Ok mark the pool.
    Find<QComboBox>("RouteUsing")->setCurrentIndex(0);
    Press("BUT_Ok");
    EXPECT_TRUE(pool.PoolChanged);
}

TEST_F(SetupDialogTest, CancelAndTheCloseBoxStoreNothing) {
    // The whole record is copied so both exits can be compared field by field against it.
    const SetupRecord before = pool.Setup;
    for (bool closeBox : {false, true}) {
        kv::Setup& d = Open();
        Type("TourneyName", "Other");
        Type("Contact_Name", "Pat");
        ClickTab(5);
        Type("TXT_PlayerInfo1", "");
        // The window's close and the Cancel button must discard the edits on General and Players
        // alike, and call no main-window hooks.
        if (closeBox) d.close();
        else Press("BUT_Cancel");
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(pool.Setup == before);
        EXPECT_FALSE(pool.PoolChanged);
        EXPECT_TRUE(mainWindow.isEmpty());
    }
}

}  // namespace
}  // namespace kv
