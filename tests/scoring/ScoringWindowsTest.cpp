/*
 * Drives the scoring windows on a real Qt event loop against the 8-team fixture pool. The windows
 * covered are the Progress dialog that runs a standings calculation, the Standings list and its
 * Player Summary, the Game Info score editor, and the Champions Summary chart with its picture
 * export. FakeUserInterface stands in for message boxes and the mouse pointer, so tests compare
 * the texts shown and check that the pointer ends at default. Windows that open further dialogs
 * expose a showModal hook, which tests replace to record each dialog's object name and return at
 * once instead of blocking. Calculate fills scoring.Standings before any window that only displays
 * it is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "scoring/ScoringContext.h"
#include "scoring/ui/GameInfo.h"
#include "scoring/ui/PlyrSumm.h"
#include "scoring/ui/Progress.h"
#include "scoring/ui/ScoringWindows.h"
#include "scoring/ui/Standings.h"
#include "scoring/ui/Summary.h"

namespace kv {
namespace {

using test::AddPlayer;
using test::ChalkCode;
using test::FakeUserInterface;

// An 8-team pool (slots 1, 9, ..., 57) with three players: "Zed & Co" picks T1 as champion,
// "amy" T9, "Bob" T33. The first round is played: T1, T25, T33 and T49 won.
class ScoringWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.pool = test::MakeFixturePool(8);
        Pool& pool = ctx.pool;
        pool.Setup.PlayerIDCaption.Set("Player Name");
        pool.Setup.RoundNames[6].Set("Champion");
        pool.Setup.TournamentYear.Set("2026");
        pool.Template.ScoreWord = "Score";
        // Seeds 1 to 8 go to slots 1, 9, ..., 57 in order, so slot 1 is seed 1 and slot 57 is seed
        // 8.
        for (int slot = 1; slot <= 64; slot += 8) pool.Pairings.TeamSeeds[slot - 1] = int16_t((slot - 1) / 8 + 1);
        // The grid is copied before any result is set, so each player's picks start from nothing
        // played.
        const WinnerGrid open = pool.Pairings.GameResults;
        // 58 + (slot - 1) / 16 - 1 is the first-round game of the slot's region: slot 1 wins game
        // 57, slot 25 game 58, slot 33 game 59 and slot 49 game 60.
        for (int slot : {1, 25, 33, 49}) test::WinThrough(pool.Pairings.GameResults, slot, 58 + (slot - 1) / 16 - 1);
        // Each player's grid has its champion winning every game from its first up to the final.
        const auto player = [&](const char* id, int champion) {
            WinnerGrid picks = open;
            test::WinThrough(picks, champion, kFinalGame);
            return AddPlayer(pool, id, picks);
        };
        player("Zed & Co", 1);
        player("amy", 9);
        player("Bob", 33);
    }
    void Calculate(char type = 'C') {
        QString failure;
        // The failure text is streamed, so a failed calculation names its reason.
        ASSERT_TRUE(CalculateWholeStandings(ctx, scoring.Standings, type, &failure)) << failure.toStdString();
    }
    template <typename T>
    T* Child(QWidget& window, const char* name) {
        // A missing name is recorded as a failure without stopping the test, and null is returned.
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
};

TEST_F(ScoringWindowsTest, ProgressRunsTheCalculationOnceShownAndClosesItself) {
    Progress window(ctx, scoring.Standings, 'P', nullptr);
    // With holdMs at 0 the dialog closes as soon as the calculation ends.
    window.holdMs = 0;
    EXPECT_EQ(window.windowTitle(), "Please wait...");
    EXPECT_EQ(Child<QLabel>(window, "Process")->text(), "Projecting Player Points...");
    EXPECT_EQ(Child<QLabel>(window, "Process_Sort")->text(), "Sorting by Projected Points...");
    window.reject();  // Escape does nothing
    // exec starts the calculation once the dialog is shown and returns when the dialog closes
    // itself.
    window.exec();
    EXPECT_TRUE(window.Calculated());
    EXPECT_EQ(scoring.Standings.StandingsRows.size(), 3u);
    EXPECT_EQ(scoring.Standings.StandingsType, 'P');
    // Each of the four bars ends with both maximum and value equal to the 3 players.
    for (const char* bar : {"Progress_Points", "Progress_Sort", "Progress_TieBreakCalc", "Progress_TieBreakSort"}) {
        EXPECT_EQ(Child<QProgressBar>(window, bar)->maximum(), 3) << bar;
        EXPECT_EQ(Child<QProgressBar>(window, bar)->value(), 3) << bar;
    }
    EXPECT_FALSE(scoring.Standings.Progress) << "the bars are no longer moved";
}

TEST_F(ScoringWindowsTest, FailedCalculationClosesTheProgressWindowAndIsReported) {
    // A calculation stopped from inside the working window: the only way it returns unfinished.
    ctx.iface.WorkingWindowOpen = -1;
    ctx.iface.WorkingCancelled = -1;
    ScoringWindows windows(ctx, scoring, nullptr);
    QStringList shown;
    // Records each modal dialog's name; a Progress dialog also gets holdMs 0 so it closes without
    // waiting.
    windows.showModal = [&](QDialog* d) {
        shown << d->objectName();
        if (auto* progress = qobject_cast<Progress*>(d)) progress->holdMs = 0;
        return d->exec();
    };
    // RunProgress and Calculate each report the stop, giving two identical boxes, while only one
    // Progress dialog passes through showModal.
    EXPECT_FALSE(windows.RunProgress('C'));
    EXPECT_FALSE(windows.Calculate('C'));
    EXPECT_EQ(shown, QStringList{"Progress"});
    EXPECT_EQ(ui.BoxTexts(), QStringList(2, "The standings could not be calculated.\n\nThe calculation was stopped."));
    // The pointer is back to default even though the calculation failed.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(ScoringWindowsTest, StandingsListsTheRowsWithTheFirstSelected) {
    Calculate();
    Standings window(ctx, scoring, 'C', false, nullptr);
    QStringList summaries;
    // Every dialog the window asks to show is a PlyrSumm; its displayed PlayerID is recorded and 0
    // returned, so nothing blocks.
    window.showModal = [&](QDialog* d) {
        summaries << static_cast<PlyrSumm*>(d)->Shown("PlayerID");
        return 0;
    };
    window.show();
    EXPECT_EQ(window.windowTitle(), "Current Standings");
    QTreeView* list = Child<QTreeView>(window, "Standings_List");
    QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              QStringList({"Place", "Player Name", "Total Pts", "Possible Pts", "Pick Pct.", "Predicted Champion"}));
    EXPECT_EQ(list->columnWidth(0), 40);  // 600 twips
    for (int r = 0; r < 3; ++r) {
        const StandingsRow& row = scoring.Standings.StandingsRows[static_cast<size_t>(r)];
        EXPECT_EQ(model->index(r, 1).data().toString(), row.PlayerID.Trimmed());
        // Totals are right-justified to five characters.
        EXPECT_EQ(model->index(r, 2).data().toString(), QString::number(row.TotalPoints).rightJustified(5));
    }
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    QPushButton* summary = Child<QPushButton>(window, "BUT_Summary");
    // Summary stays disabled until a row is clicked, even though row 0 is already current.
    EXPECT_FALSE(summary->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "Print_Standings")->isEnabled()) << "no report runner";
    const QRect second = list->visualRect(model->index(1, 1));
    // Clicking the second row enables Summary, whose click then shows row 1's summary. The
    // double-click on the third row shows row 2's, which gives the two IDs expected below.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(summary->isEnabled());
    summary->click();
    const QPoint third = list->visualRect(model->index(2, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(summaries, QStringList({scoring.Standings.StandingsRows[1].PlayerID.Trimmed(),
                                      scoring.Standings.StandingsRows[2].PlayerID.Trimmed()}));
}

TEST_F(ScoringWindowsTest, PrintWithScenarioFieldsDuringARoundIsRefusedAndTheWindowStays) {
    // Round 2 of the pool (board round 5) half played; the current standings show "Root For".
    ctx.pool.Pairings.GameResults[kSemifinal1 - 1] = 0;
    // A non-zero position 24 in layout 1 is what makes Print refuse below; setting it back to 0
    // lets Print through.
    ctx.pool.Report.ColumnLayout[1].Position[24] = 6;
    Calculate();
    Standings window(ctx, scoring, 'C', true, nullptr);
    window.show();
    QPushButton* print = Child<QPushButton>(window, "Print_Standings");
    ASSERT_TRUE(print->isEnabled());
    print->click();
    // One box whose text mentions "in-progress"; the window stays open and no print is requested.
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.contains("in-progress")) << ui.LastBox().text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.PrintRequested());
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // Without the scenario fields Print closes the window for the report.
    ctx.pool.Report.ColumnLayout[1].Position[24] = 0;
    // The same button now closes the window and records the print request.
    print->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.PrintRequested());
}

TEST_F(ScoringWindowsTest, PlayerSummaryOfAProjectedRow) {
    // Tie breakers {2, 8, 0} leave the tie-breaker line hidden, while {0, 1, 0} further down show
    // it.
    ctx.pool.Setup.TieBreakers = {2, 8, 0};
    Calculate('P');
    const StandingsRow* zed = nullptr;
    for (const StandingsRow& row : scoring.Standings.StandingsRows)
        if (row.PlayerID.Trimmed() == "Zed & Co") zed = &row;
    ASSERT_NE(zed, nullptr);
    PlyrSumm window(ctx, *zed, 'P', nullptr);
    EXPECT_EQ(window.Shown("PlayerID"), "Zed & Co");  // a label without mnemonics: "&" shows as typed
    EXPECT_EQ(window.Shown("PlayerIDLAB"), "Player Name");
    // In a projected ('P') summary the two totals appear crosswise: the TotalPoints label shows
    // PossiblePoints, and the PossiblePoints label shows TotalPoints.
    EXPECT_EQ(window.Shown("TotalPoints"), QString::number(zed->PossiblePoints)) << "the actual total";
    EXPECT_EQ(window.Shown("PossiblePoints"), QString::number(zed->TotalPoints));
    EXPECT_EQ(window.Shown("PredictedChamp"), "T1");
    // The 8-team pool labels its rows from "Final 4:" to "Picked Champion:" and hides the fourth
    // row onward.
    EXPECT_EQ(window.Shown("Lab_R1"), "Final 4:");
    EXPECT_EQ(window.Shown("Lab_R3"), "Picked Champion:");
    EXPECT_EQ(window.Shown("LAB_8"), "??");
    EXPECT_TRUE(Child<QLabel>(window, "LAB_8")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Child<QLabel>(window, "Lab_R4")->isHidden());
    EXPECT_TRUE(Child<QLabel>(window, "TieBreaker")->isHidden());
    EXPECT_EQ(window.Shown("StandardPoints"), QString::number(zed->StandardPoints));
    EXPECT_EQ(window.Shown("PStandardPoints"), QString::number(zed->PossibleStandardPoints));

    // A repick pool made from a 64-team pool shows all six rows; the tie breaker of method 1.
    ctx.pool.Setup.SetupPoolSize = 64;
    ctx.pool.Setup.TieBreakers = {0, 1, 0};
    PlyrSumm repick(ctx, *zed, 'C', nullptr);
    EXPECT_FALSE(repick.findChild<QLabel*>("Lab_R6")->isHidden());
    EXPECT_EQ(repick.Shown("Lab_R1"), "Final 32:");
    EXPECT_FALSE(repick.findChild<QLabel*>("TieBreaker")->isHidden());
}

TEST_F(ScoringWindowsTest, GameInfoShowsTheGameAndStoresCheckedScores) {
    ctx.pool.Pairings.TeamNames[0].Set("Texas A&M");
    // Index 8 is slot 9; with its seed cleared, its label reads "# seed".
    ctx.pool.Pairings.TeamSeeds[8] = 0;
    // Scores are indexed [side][game - 1], so side 0 of game 57 starts as "70".
    ctx.pool.Pairings.GameScores[0][56].Set("70");
    GameInfo window(ctx, 4, 0, nullptr);  // game 57: Texas A&M (won) against T9
    window.show();
    EXPECT_EQ(window.windowTitle(), "Texas A&M vs. T9");
    EXPECT_EQ(Child<QLabel>(window, "Team1_Name")->text(), "Texas A&M");
    EXPECT_EQ(Child<QLabel>(window, "Winner")->text(), "Texas A&M");
    EXPECT_EQ(Child<QGroupBox>(window, "Frame_Team1")->title(), "Players who picked Texas A&&M");  // one "&" shown
    EXPECT_EQ(Child<QLabel>(window, "LAB_Assignment")->text(), "Region:");
    EXPECT_EQ(Child<QLabel>(window, "LAB_ScoreLabel")->text(), "Score:");
    EXPECT_EQ(Child<QLabel>(window, "Team1_Seed")->text(), "#1 seed");
    EXPECT_EQ(Child<QLabel>(window, "Team2_Seed")->text(), "# seed");
    // There are two blanks between "by" and the count.
    EXPECT_EQ(Child<QLabel>(window, "Team1_Picked")->text(), "Picked by  1");
    EXPECT_EQ(Child<QLabel>(window, "Team2_Picked")->text(), "Picked by  1");
    EXPECT_EQ(Child<QListWidget>(window, "Team1_List")->item(0)->text(), "Zed & Co");
    QLineEdit* score1 = Child<QLineEdit>(window, "TXT_Team1Score");
    QLineEdit* score2 = Child<QLineEdit>(window, "TXT_Team2Score");
    EXPECT_EQ(score1->text(), "70");
    EXPECT_FALSE(window.ScoresChanged());

    // At most three characters of the code page; one outside it is refused with a message.
    score2->setFocus();
    score2->clear();
    // Each character goes in as its own key event, so the line edit's own input checks apply. "6"
    // and "€" are kept, "✓" is refused with a box, "5" makes the third character, and "a" and "b"
    // are dropped at the limit.
    for (const QString& typed : QString::fromUtf8("6€✓5ab").split("", Qt::SkipEmptyParts)) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(score2, &key);
    }
    EXPECT_EQ(score2->text(), QString::fromUtf8("6€5"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith(QString::fromUtf8("The character '✓' cannot be stored in this pool")));
    // Ok with a non-numeric score shows a message, keeps the window open and selects the bad text.
    // It stores nothing, so the stored "70 " and PoolChanged stay as they were.
    score1->setText("ab");
    window.Ok();
    ASSERT_EQ(ui.BoxTexts().mid(1), QStringList{"Team score must be numeric."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(score1->selectedText(), "ab");
    // Stored scores are padded with blanks to three bytes.
    EXPECT_EQ(ctx.pool.Pairings.GameScores[0][56].Bytes(), "70 ");
    EXPECT_FALSE(ctx.pool.PoolChanged);

    // With two numeric scores, Ok accepts, stores both sides of game 57 and marks the pool
    // changed.
    score1->setText("72");
    score2->setText("65");
    window.Ok();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ctx.pool.Pairings.GameScores[0][56].Bytes(), "72 ");
    EXPECT_EQ(ctx.pool.Pairings.GameScores[1][56].Bytes(), "65 ");
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

// Cancel stores nothing; Lock Results does not keep the scores from being typed and stored.
TEST_F(ScoringWindowsTest, GameInfoCancelStoresNothingAndTheLocksDoNotApply) {
    {
        GameInfo window(ctx, 5, 0, nullptr);  // game 61: T1 against T25, nobody's semifinal pick
        window.show();
        EXPECT_EQ(Child<QLabel>(window, "Winner")->text(), "Not yet played");
        // An empty picker list shows a single "None" item.
        EXPECT_EQ(Child<QListWidget>(window, "Team2_List")->item(0)->text(), "None");
        EXPECT_EQ(Child<QLabel>(window, "Team2_Picked")->text(), "Picked by  0");
        Child<QLineEdit>(window, "TXT_Team1Score")->setText("50");
        // Cancel closes the window without storing the typed 50.
        Child<QPushButton>(window, "BUT_Cancel")->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(ctx.pool.Pairings.GameScores[0][60].IsBlank());
    EXPECT_FALSE(ctx.pool.PoolChanged);

    // LockResults on and TemplateID 120 change the region label to "Quadrant:" but leave both
    // score boxes editable.
    ctx.pool.Setup.LockResults.SetFlag(true);
    ctx.pool.Setup.TemplateID = 120;
    GameInfo locked(ctx, 5, 0, nullptr);
    locked.show();
    EXPECT_EQ(Child<QLabel>(locked, "LAB_Assignment")->text(), "Quadrant:");
    QLineEdit* box = Child<QLineEdit>(locked, "TXT_Team1Score");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_FALSE(Child<QLineEdit>(locked, "TXT_Team2Score")->isReadOnly());
    box->setFocus();
    QTest::keyClicks(box, "50");
    EXPECT_EQ(box->text(), "50");
    locked.Ok();
    EXPECT_FALSE(locked.isVisible());
    // Ok stores the score despite the lock and marks the pool changed.
    EXPECT_EQ(ctx.pool.Pairings.GameScores[0][60].Bytes(), "50 ");
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

// Tab goes from the first score to the second, then to the two lists of pickers and the buttons;
// Shift+Tab comes back the same way.
TEST_F(ScoringWindowsTest, GameInfoTabsFromScoreToScore) {
    GameInfo window(ctx, 4, 0, nullptr);
    window.show();
    window.activateWindow();
    // The window must be active for Tab and Shift+Tab to move the application's focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QStringList expected = {"TXT_Team1Score", "TXT_Team2Score", "Team1_List", "Team2_List",
                                  "BUT_OK",         "BUT_Cancel",     "BUT_Help"};
    Child<QLineEdit>(window, "TXT_Team1Score")->setFocus();
    QStringList forward = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        // Each Tab is sent to whichever widget has focus at that moment, and the new focus
        // widget's name is appended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(forward, expected);
    QStringList back = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // The Backtab walk prepends, so the collected list reads in forward order and compares
        // with the same expected list.
        back.prepend(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(back, expected);
}

TEST_F(ScoringWindowsTest, SummaryChartFollowsThePreferencesAndTheClicks) {
    // Settings "P" and "N" give ChartType 1; the Bar click makes it 3 and the Effects click 4, and
    // closing writes "B" and "Y" back to the settings.
    ctx.settings.GraphType = "P";
    ctx.settings.Graph3D = "N";
    auto window = std::make_unique<Summary>(ctx, scoring, nullptr);
    window->show();
    // The open flag is set while the window is shown and cleared when it closes.
    EXPECT_TRUE(scoring.SummaryWindowOpen);
    EXPECT_EQ(window->windowTitle(), "2026 Champions Summary");
    EXPECT_EQ(window->ChartType(), 1);
    ASSERT_EQ(window->Chart()->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(window->Chart()->series()[0]);
    ASSERT_NE(pie, nullptr);
    // One slice per distinct champion: the three players each picked a different one.
    ASSERT_EQ(pie->count(), 3);
    // The label's blanks are kept from folding.
    EXPECT_EQ(pie->slices()[0]->label(), QString("T1(    1)").replace(' ', QChar(0x00A0)));
    EXPECT_EQ(pie->slices()[2]->label(), QString("T33(    1)").replace(' ', QChar(0x00A0)));
    QTest::mouseClick(Child<QRadioButton>(*window, "Bar"), Qt::LeftButton);
    EXPECT_EQ(window->ChartType(), 3);
    QTest::mouseClick(Child<QCheckBox>(*window, "Effects"), Qt::LeftButton);
    EXPECT_EQ(window->ChartType(), 4);
    window->close();  // the close box keeps the style as Ok does
    EXPECT_EQ(ctx.settings.GraphType, "B");
    EXPECT_EQ(ctx.settings.Graph3D, "Y");
    EXPECT_FALSE(scoring.SummaryWindowOpen);
}

TEST_F(ScoringWindowsTest, SummaryOfOneChampionDrawsOneSlice) {
    // Players 2 and 3 have their final picks cleared, leaving T1 as the only champion and a single
    // slice.
    for (int p = 2; p <= 3; ++p) ctx.pool.Players.Picks[p][kFinalGame - 1] = kSideUndecided;
    ctx.settings.GraphType = "P";
    Summary window(ctx, scoring, nullptr);
    auto* pie = qobject_cast<QPieSeries*>(window.Chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 1);
    EXPECT_EQ(pie->slices()[0]->label(), QString("T1(    1)").replace(' ', QChar(0x00A0)));
    EXPECT_EQ(window.ChartType(), 2);
}

// The picture goes into the pool's report folder, made when it is not there yet.
TEST_F(ScoringWindowsTest, MakeBmpWritesAPictureOrReportsWhyNot) {
    // The "Office Pool" folder inside the scratch folder does not exist yet, so MakeBMP must
    // create it.
    test::TempFolder folder;
    ctx.pool.Setup.ReportFolder.Set(folder.Path("Office Pool"));
    Summary window(ctx, scoring, nullptr);
    window.show();
    window.MakeBMP();
    const QString path = QDir(folder.Path("Office Pool")).filePath("SUMMARY.BMP");
    // The success message carries the path with native separators.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The graph has been saved as " + QDir::toNativeSeparators(path)});
    QImage picture(path, "BMP");
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);

    // A folder that cannot be written.
    test::WriteAll(folder.Path("plain-file"), "x");
    window.pictureFolder = folder.Path("plain-file");
    window.MakeBMP();
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The graph could not not be saved as a BMP.\n\nError: "))
        << ui.LastBox().text.toStdString();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ScoringWindowsTest, FailedPictureWriteLeavesThePreviousFileWhole) {
    test::TempFolder folder;
    const QString path = folder.Path("SUMMARY.BMP");
    ASSERT_TRUE(test::WriteAll(path, "previous picture"));
    QString text;
    // The writer writes part of a picture and then reports failure, so the whole write is reported
    // as failed.
    EXPECT_FALSE(WriteFileAtomically(
        path, [](QIODevice& d) { return d.write("half a pict") > 0 && false; }, &text));
    EXPECT_TRUE(text.startsWith("\n\nError: ")) << text.toStdString();
    // The previous content is intact, and no temporary file is left beside it.
    EXPECT_EQ(test::ReadAll(path), "previous picture");
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"SUMMARY.BMP"}) << "no temporary left";
    // A writer that succeeds replaces the file's content.
    EXPECT_TRUE(WriteFileAtomically(
        path, [](QIODevice& d) { return d.write("new") == 3; }, &text));
    EXPECT_EQ(test::ReadAll(path), "new");
}

TEST_F(ScoringWindowsTest, SummaryWithoutChampionsShowsTheNote) {
    // With all three finals cleared there is no champion: the note is shown, the chart hidden, and
    // the picture and style controls disabled.
    for (int p = 1; p <= 3; ++p) ctx.pool.Players.Picks[p][kFinalGame - 1] = kSideUndecided;
    Summary window(ctx, scoring, nullptr);
    window.show();
    EXPECT_FALSE(Child<QLabel>(window, "NoTeams")->isHidden());
    EXPECT_TRUE(Child<QWidget>(window, "Graph")->isHidden());
    for (const char* name : {"MakeBMP", "Effects", "Bar", "Pie"})
        EXPECT_FALSE(Child<QWidget>(window, name)->isEnabled()) << name;
}

TEST_F(ScoringWindowsTest, ChampionsSummaryRefusals) {
    ScoringWindows windows(ctx, scoring, nullptr);
    QStringList shown;
    windows.showModal = [&](QDialog* d) {
        shown << d->objectName();
        return 0;
    };
    // A round-by-round entry style and a pool with no players each refuse with one box and show no
    // dialog. With the players back, the Summary dialog goes through showModal.
    ctx.pool.Setup.EntryStyle.Set("Y");
    windows.ShowChampionsSummary();
    ctx.pool.Setup.EntryStyle.Set("N");
    ctx.pool.Players.PlayerCount = 0;
    windows.ShowChampionsSummary();
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"The Champions Summary report is not available on Round-By-Round tournaments.",
                           "There are no players."}));
    ctx.pool.Players.PlayerCount = 3;
    windows.ShowChampionsSummary();
    EXPECT_EQ(shown, QStringList{"Summary"});
    // The pointer ends at default after both the refusals and the shown dialog.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

}  // namespace
}  // namespace kv
