/*
 * Tests drive the Load Pairings/Results window through RunLoadPairingsResults, using a fake user
 * interface that hands back queued file paths and message-box answers and records each box it
 * shows. The fixture writes a bracket file into a temp folder and sets up a 65-team pool whose
 * four regions are named Pool 1 to Pool 4. Its Run passes a show callback that opens each dialog
 * and gives it to inWindow or inMatchups. A dialog still visible afterwards is rejected. Tests set
 * those callbacks before calling Run, then check the pool, the redraw count and the recorded
 * boxes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "BracketFileFixture.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "setup/ui/LoadPair.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// The Load Pairings/Results window opened by the command on a bracket file; each test acts in
// the window while it is up.
class LoadPairWindowTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    QString path;
    // Acts on the window while it is open; when unset, the window is just rejected, as a Cancel
    // would be.
    std::function<void(LoadPair&)> inWindow;
    // Returns the Verify Matchups dialog's result; when unset, that dialog falls through to the
    // reject path.
    std::function<int(frmMatchups&)> inMatchups;
    // Counts calls of the movePairingsToScreen hook, so a test can tell whether the board was
    // redrawn.
    int redrawn = 0;

    void SetUp() override {
        WriteFile();
        NewPool(ctx);
        // The region labels Pool 1 to Pool 4 differ from the file's own region names, so a test
        // can tell which side a caption came from.
        ctx.pool.Setup.TourneySize = 65;
        for (int r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(QString("Pool %1").arg(r + 1));
    }
    // Rewrites the same path, so a test calling it again replaces the file SetUp wrote; change
    // edits the Pool before its bytes are made.
    void WriteFile(const std::function<void(Pool&)>& change = {}) {
        path = folder.Path("bracket.kvb");
        ASSERT_TRUE(test::WriteAll(path, test::BracketFileBytes(change)));
    }
    bool Run(LoadPairingsMode mode = LoadPairingsMode::Local) {
        // Only Local mode asks for a file, so only then is the path queued for the fake prompt to
        // return.
        if (mode == LoadPairingsMode::Local) ui.QueuePath(path);
        LoadPairingsHooks board;
        board.movePairingsToScreen = [this] { ++redrawn; };
        return RunLoadPairingsResults(ctx, mode, board, [this](QDialog* d) {
            // open() shows the dialog without blocking, so the callbacks can click in it while it
            // is up.
            d->open();
            if (auto* w = qobject_cast<LoadPair*>(d); w && inWindow) inWindow(*w);
            if (auto* m = qobject_cast<frmMatchups*>(d); m && inMatchups) return inMatchups(*m);
            // A dialog the callbacks left open is rejected, so RunLoadPairingsResults always gets
            // a result back and returns.
            if (d->isVisible()) d->reject();
            return d->result();
        });
    }
};

TEST_F(LoadPairWindowTest, OpensWithTheStoredChoicesAndTheFilesRegions) {
    ctx.pool.Setup.LoadPairChoices = {1, 0, 1, 1, 1, 1, 0};
    // The first map entry 2 appears as combo index 1, and the captions follow the map: Midwest
    // first, then East.
    ctx.pool.Setup.LoadPairRegionMap = {2, 1, 3, 4};
    bool seen = false;
    inWindow = [&](LoadPair& w) {
        seen = true;
        EXPECT_EQ(w.windowTitle(), "Load Pairings/Results");
        EXPECT_EQ(w.AssignRegions->title(), "Region Assignments");
        EXPECT_EQ(w.DisplayRegions->title(), "Region Assignments");
        EXPECT_EQ(w.LoadRegions->text(), "Region Matchups");
        EXPECT_TRUE(w.RB_Pairings->isChecked());
        EXPECT_TRUE(w.LoadTeams->isChecked());
        EXPECT_FALSE(w.LoadShortTeams->isChecked());
        EXPECT_FALSE(w.LoadSeeds->isChecked());
        EXPECT_TRUE(w.DisplayRegions->isVisibleTo(&w));
        EXPECT_FALSE(w.AssignRegions->isVisibleTo(&w));
        EXPECT_EQ(w.ExportRegion[0]->text(), "Pool 1");
        EXPECT_EQ(w.PairingsRegion[0]->count(), 4);
        EXPECT_EQ(w.PairingsRegion[0]->itemText(3), "West");
        EXPECT_EQ(w.PairingsRegion[0]->currentIndex(), 1);
        EXPECT_EQ(w.RegionTeam[0]->text(), "Midwest        ");  // the full 15 characters
        EXPECT_EQ(w.RegionTeam[1]->text(), "East           ");
        EXPECT_EQ(w.FormReady, "Y");

        // Results swaps the display panel for the assignment panel and disables the pairing-only
        // boxes without unchecking them.
        QTest::mouseClick(w.RB_Results, Qt::LeftButton);
        EXPECT_TRUE(w.AssignRegions->isVisibleTo(&w));
        EXPECT_FALSE(w.DisplayRegions->isVisibleTo(&w));
        EXPECT_FALSE(w.LoadTeams->isEnabled());
        EXPECT_TRUE(w.LoadTeams->isChecked());  // values are kept
        QTest::mouseClick(w.RB_Pairings, Qt::LeftButton);
        EXPECT_TRUE(w.LoadTeams->isEnabled());
    };
    EXPECT_FALSE(Run());
    EXPECT_TRUE(seen);
    EXPECT_EQ(redrawn, 1);  // Cancel: nothing loaded, the board still redrawn
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// The captions start as East, Midwest, South, West. Flip12 swaps the first two and Flip34 the last
// two, giving Midwest, East, West, South. Flop then swaps slot 0 with 2 and slot 1 with 3.
TEST_F(LoadPairWindowTest, FlipAndFlopExchangeTheCaptions) {
    inWindow = [&](LoadPair& w) {
        QTest::mouseClick(w.Flip12, Qt::LeftButton);
        EXPECT_EQ(w.RegionTeam[0]->text().trimmed(), "Midwest");
        EXPECT_EQ(w.RegionTeam[1]->text().trimmed(), "East");
        QTest::mouseClick(w.Flip34, Qt::LeftButton);
        EXPECT_EQ(w.RegionTeam[2]->text().trimmed(), "West");
        QTest::mouseClick(w.Flop, Qt::LeftButton);
        const QStringList shown{w.RegionTeam[0]->text().trimmed(), w.RegionTeam[1]->text().trimmed(),
                                w.RegionTeam[2]->text().trimmed(), w.RegionTeam[3]->text().trimmed()};
        EXPECT_EQ(shown, (QStringList{"West", "South", "Midwest", "East"}));
    };
    Run();
}

// Three clicks uncheck, recheck and uncheck LoadRegions; only the first uncheck shows the advice,
// so exactly one box is recorded.
TEST_F(LoadPairWindowTest, MatchupsAdviceComesOnceAWindow) {
    inWindow = [&](LoadPair& w) {
        w.LoadRegions->click();
        EXPECT_TRUE(w.AssignRegions->isVisibleTo(&w));
        w.LoadRegions->click();
        EXPECT_TRUE(w.DisplayRegions->isVisibleTo(&w));
        w.LoadRegions->click();
    };
    Run();
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "If you choose not to load the region matchups then you must match up the correct regions to the regions "
              "you have defined in your pool file in order for the pairings to be loaded correctly.");
}

TEST_F(LoadPairWindowTest, WhatTheFileAndTemplateLackIsOff) {
    // A file without team records and a template without a play-in game leave their load options
    // off and unchecked.
    WriteFile([](Pool& p) { p.Setup.UseTeamRecords.Set("N"); });
    ctx.pool.Template.TemplatePlayIn = "N";
    inWindow = [&](LoadPair& w) {
        EXPECT_FALSE(w.LoadRecords->isEnabled());
        EXPECT_FALSE(w.LoadRecords->isChecked());
        EXPECT_FALSE(w.LoadTeams6465->isVisibleTo(&w));
        EXPECT_FALSE(w.LoadTeams6465->isChecked());
    };
    Run();
}

// With two teams there is no second pair to flip, but Flop still swaps East in slot 0 with South
// in slot 2.
TEST_F(LoadPairWindowTest, TwoTeamPoolHasNoFlips) {
    WriteFile([](Pool& p) {
        p.Setup.PoolSize = 2;
        p.Setup.TourneySize = 2;
    });
    ctx.pool.Setup.PoolSize = 2;
    ctx.pool.Setup.TourneySize = 2;
    inWindow = [&](LoadPair& w) {
        EXPECT_FALSE(w.Flip12->isVisibleTo(&w));
        EXPECT_FALSE(w.Flip34->isEnabled());
        EXPECT_FALSE(w.PairingsRegion[1]->isEnabled());
        EXPECT_FALSE(w.PairingsRegion[3]->isEnabled());
        QTest::mouseClick(w.Flop, Qt::LeftButton);
        EXPECT_EQ(w.RegionTeam[0]->text().trimmed(), "South");
        EXPECT_EQ(w.RegionTeam[2]->text().trimmed(), "East");
    };
    Run();
}

TEST_F(LoadPairWindowTest, StartLoadingLoadsAndCloses) {
    inWindow = [&](LoadPair& w) {
        // Flop before loading makes the stored region names and pairings follow the flopped order,
        // so pool region 0 becomes South.
        QTest::mouseClick(w.Flop, Qt::LeftButton);
        QTest::mouseClick(w.BUT_Ok, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(ctx.pool.Pairings.TeamNames[0].Trimmed(), "Team 33");
    EXPECT_EQ(ctx.pool.Setup.RegionNames[0].Trimmed(), "South");
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(LoadPairWindowTest, VerifyMatchupsCancelKeepsTheWindowContinueLoads) {
    // GameResults filled with 16 marks results that were not loaded, and the renamed team 10 shows
    // the pool's name beside the file's name.
    test::FillBracket(ctx.pool);
    ctx.pool.Pairings.GameResults.fill(16);
    ctx.pool.Pairings.TeamNames[9].Set("Rivertown");
    for (int r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(test::kFileRegions[r]);
    QStringList listed;
    int matchupsShown = 0;
    inMatchups = [&](frmMatchups& m) {
        ++matchupsShown;
        EXPECT_EQ(m.windowTitle(), "Verify Matchups");
        // The columns line up only when every character is as wide as every other, whichever
        // font the machine gives for the fixed-pitch request.
        const QFontMetrics metrics(m.Matchups->font());
        EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
        for (int i = 0; i < m.Matchups->count(); ++i) listed << m.Matchups->item(i)->text();
        // Cancel on the first showing and OK on the second, found by object name.
        auto* button = m.findChild<QPushButton*>(matchupsShown == 1 ? "BUT_Cancel" : "BUT_Ok");
        QTest::mouseClick(button, Qt::LeftButton);
        return m.result();
    };
    inWindow = [&](LoadPair& w) {
        QTest::mouseClick(w.RB_Results, Qt::LeftButton);
        // Each Start Loading press uses one queued Yes before Verify Matchups appears.
        ui.QueueAnswer(MsgYes);
        QTest::mouseClick(w.BUT_Ok, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());  // Cancel in Verify Matchups: back here, nothing loaded
        EXPECT_FALSE(w.CB_Matchups->isChecked());
        EXPECT_EQ(ctx.pool.Pairings.GameResults[0], 16);
        ui.QueueAnswer(MsgYes);
        QTest::mouseClick(w.BUT_Ok, Qt::LeftButton);
        EXPECT_TRUE(w.CB_Matchups->isChecked());
        EXPECT_FALSE(w.isVisible());
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(matchupsShown, 2);
    ASSERT_EQ(listed.size(), 6);
    // Each side is a seed in parentheses followed by a team name padded to a fixed width, so the
    // columns line up in the fixed-pitch font.
    EXPECT_EQ(listed[2], "(10) Rivertown           <--->(10) Team 10             ");
    // The 16 marker was replaced, so the results were loaded only after Continue.
    EXPECT_EQ(ctx.pool.Pairings.GameResults[0], 3);
    ui.Boxes();
    // Confirms both queued Yes answers were used, one per Start Loading press.
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv
