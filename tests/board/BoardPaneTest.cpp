/*
 * Tests BoardPane wiring: startup, laying the pool out through ordered steps, custom sites saved
 * across panes, binding to a host menu, recolouring after a preference change, the launcher
 * functions, and form centring. The Pane fixture deletes the custom-sites file before and after
 * each test, so the persistence test starts empty. It builds a 32-team pool with 2 players.
 * FakeHost records which menu items the pane asks for and which handlers it registers, so the
 * tests can fire them as the main window would.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "board/PlayerTreeRules.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"

namespace kv {
namespace {

using test::Advance;
using test::FakeUserInterface;
using test::MakeBoardPool;

// A stand-in for the main window's menu: actions by control name and its own handlers.
struct FakeHost {
    // The actions are created on demand and owned here. qDeleteAll in the destructor frees them.
    QHash<QString, QAction*> items;
    QHash<QString, std::function<void()>> handlers;
    // The names of the items dispatched, in call order.
    QStringList dispatched;
    // Each name maps to one QAction, so the pane and the test see the same item's enabled state.
    QAction* Item(const QString& name) {
        if (!items.contains(name)) items.insert(name, new QAction(name));
        return items.value(name);
    }
    ~FakeHost() { qDeleteAll(items); }
    // The four callbacks are, in order: look up an item, ask whether a handler exists, dispatch by
    // name, and register a handler.
    void Bind(BoardPane& pane) {
        pane.BindHost([this](const QString& n) { return Item(n); },
                      [this](const QString& n) { return handlers.contains(n); },
                      [this](const QString& n) {
                          dispatched << n;
                          handlers.value(n)();
                      },
                      [this](const QString& n, std::function<void()> h) { handlers.insert(n, std::move(h)); });
    }
};

class Pane : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(CustomSites::FilePath());
        MakeBoardPool(ctx.pool, 32, 2);
    }
    void TearDown() override { QFile::remove(CustomSites::FilePath()); }
    // The steps run in the order given. The pool only ends up laid out after the last one.
    void LayPool(BoardPane& pane) {
        for (const auto& step : pane.PoolLaidOutSteps()) step();
    }
    FakeUserInterface ui;
    AppContext ctx{ui};
};

TEST_F(Pane, StepsLayThePoolIntoTheBoardAndTree) {
    BoardPane pane(ctx);
    pane.Startup();
    // Startup alone lays out for 64, before any pool is shown.
    EXPECT_EQ(pane.board.model.LayoutSize(), 64);
    LayPool(pane);
    EXPECT_EQ(pane.board.model.LayoutSize(), 32);
    EXPECT_EQ(ctx.CurrentGrid, "Clear");
    // Round 2 index 1 of a 32-team pool shows slot 1 + 1 * 2 = 3.
    EXPECT_EQ(pane.board.model.TeamText(2, 1), "T3");
    EXPECT_EQ(pane.Tree()->PlayersNode()->childCount(), 2);
    // The player count goes to status pane 2.
    EXPECT_TRUE(ui.statusTexts.contains(qMakePair(2, QString(" Number of Players: 2"))));
    // Laying out is not an edit, so the pool stays unchanged.
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(Pane, CustomSitesPersistAcrossRuns) {
    {
        BoardPane first(ctx);
        first.Startup();
        // This scripted dialog fills both fields, presses OK and returns the dialog's own result,
        // as a real modal run would.
        first.showModal = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("TXT_CustomWebSite")->setText("League");
            dialog->findChild<QLineEdit*>("TXT_CustomWebURL")->setText("https://league.example.org");
            dialog->findChild<QPushButton*>("BUT_Ok")->click();
            return dialog->result();
        };
        LayPool(first);
        first.Tree()->NewCustomSite();
        EXPECT_EQ(first.sites.CustomSiteCount(), 1);
        // Shutdown has to save the sites before the first pane goes out of scope.
        first.Shutdown();
    }
    BoardPane second(ctx);
    // The second pane gets the site back only from the file written by the first.
    second.Startup();
    LayPool(second);
    ASSERT_EQ(second.sites.CustomSiteCount(), 1);
    EXPECT_EQ(second.sites.Site(1), (CustomSite{"League", "https://league.example.org"}));
    // The first custom site appears in the tree under key W1.
    ASSERT_NE(second.Tree()->NodeWithKey("W1"), nullptr);
    EXPECT_EQ(second.Tree()->NodeWithKey("W1")->text(0), "League");
}

TEST_F(Pane, HostItemsFollowTheBoardsCommands) {
    BoardPane pane(ctx);
    QStringList shown;
    // Each dialog is only recorded and rejected, so nothing in the pool changes.
    pane.showModal = [&shown](QDialog* dialog) {
        shown << dialog->objectName();
        return static_cast<int>(QDialog::Rejected);
    };
    FakeHost host;
    pane.Startup();
    host.Bind(pane);
    LayPool(pane);
    // With no player selected, the player items stay disabled.
    EXPECT_FALSE(host.Item("MNU_Players_Update")->isEnabled());
    EXPECT_FALSE(host.Item("UpdatePlayer")->isEnabled());
    pane.Tree()->SelectPlayerNode(1);
    // Selecting a player node switches the grid to Picks and enables the player items.
    EXPECT_EQ(ctx.CurrentGrid, "Picks");
    EXPECT_TRUE(host.Item("MNU_Players_Update")->isEnabled());
    EXPECT_TRUE(host.Item("UpdatePlayer")->isEnabled());
    EXPECT_TRUE(host.Item("MNU_Players_Delete")->isEnabled());

    // The popup's Update and the host's menu item open the same player dialog.
    pane.commands.Run("TreeMenu_Players_Update");
    ASSERT_TRUE(host.handlers.contains("MNU_Players_Update"));
    host.handlers.value("MNU_Players_Update")();
    EXPECT_EQ(shown, QStringList({"PlayerA", "PlayerA"}));
    // Entry Style and Pick Verification are the pane's too.
    EXPECT_TRUE(host.handlers.contains("MNU_Tournament_Entry"));
    EXPECT_TRUE(host.handlers.contains("MNU_Tools_Pick_Verify"));

    // Results through the host's menu item.
    ASSERT_TRUE(host.handlers.contains("MNU_Game_Results"));
    // Switching to Results through the host disables the player items again.
    host.handlers.value("MNU_Game_Results")();
    EXPECT_EQ(ctx.CurrentGrid, "Results");
    EXPECT_FALSE(host.Item("MNU_Players_Update")->isEnabled());
}

TEST_F(Pane, ChangingCarryForwardRecoloursTheLastPlayer) {
    BoardPane pane(ctx);
    pane.Startup();
    LayPool(pane);
    auto& picks = ctx.pool.Players.Picks[2];
    // Position 0 is advanced through game 49. Game 33 then goes against it, so the later picks are
    // of a team that has already lost.
    Advance(picks, 49, 0);
    ctx.pool.Pairings.GameResults[32] = 2;  // slot 1 lost its first game of the pool
    ctx.settings.CarryForwardWrongPicks = "N";
    pane.Tree()->SelectPlayerNode(2);
    // With carry-forward off, the round-4 pick is not judged yet and shows blue.
    EXPECT_EQ(pane.board.model.TeamColour(4, 0), kLabelBlue);
    ctx.settings.CarryForwardWrongPicks = "Y";
    // AfterPreferences gets the old value "N". Since the setting is now "Y", the grid is redrawn
    // and the pick turns red.
    pane.AfterPreferences("N");
    EXPECT_EQ(pane.board.model.TeamColour(4, 0), kLabelRed);
    EXPECT_FALSE(pane.Tree()->ForceNodeClick);
}

TEST_F(Pane, LaunchersCheckBeforeTheyOpen) {
    BoardPane pane(ctx);
    int opened = 0;
    int calculated = 0;
    int progress = 0;
    auto open = [&] { ++opened; };
    // With the first argument true, the progress callback runs and the standings open with type
    // "P".
    ShowStandings(ctx, pane.launchers, true, [&] { ++progress; }, [&] { ++calculated; }, open);
    EXPECT_EQ(pane.launchers.StandingsType, "P");
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(opened, 1);
    ctx.settings.StandingsCalculationStatus = "N";
    // With the calculation status "N", the calculate callback runs.
    ShowStandings(ctx, pane.launchers, false, [&] { ++progress; }, [&] { ++calculated; }, open);
    EXPECT_EQ(calculated, 1);
    MakeBoardPool(ctx.pool, 32, 0);
    // The pool now has no players. Across the second and third calls, opened rises by one.
    ShowStandings(ctx, pane.launchers, false, {}, {}, open);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"There are no players."});

    // The kind is recorded and the pointer is left as an hourglass.
    EditTournamentText(ctx, pane.launchers, "P", open);
    EXPECT_EQ(pane.launchers.TournamentTextKind, "P");
    EXPECT_EQ(ui.MousePointer(), PointerHourglass);

    ShowDeployWeb(ctx, pane.launchers, open);
    EXPECT_FALSE(pane.launchers.PairingsIncomplete);
    // Index 2 is named and index 0 is cleared, so the pairings count as incomplete.
    ctx.pool.Pairings.TeamNames[2].Set("T3");  // a team outside the pool's slots
    ctx.pool.Pairings.TeamNames[0].Clear();
    ShowDeployWeb(ctx, pane.launchers, open);
    EXPECT_TRUE(pane.launchers.PairingsIncomplete);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // The warning is given only while PairingsLoaded is not "Y".
    WarnPairingsNotFromTemplate(ctx);
    EXPECT_EQ(ui.warningsShown, QStringList{"VERIFYTEMPLATE"});
    ctx.pool.Setup.PairingsLoaded.Set("Y");
    WarnPairingsNotFromTemplate(ctx);
    EXPECT_EQ(ui.warningsShown.size(), 1);

    // Flag 9 of the report package follows the history menus: "Y" when shown, "N" when hidden.
    ctx.pool.Report.ReportPackageFlags.Set(QString(25, 'N'));
    ShowHistoryMenus(ctx, pane.commands, true);
    EXPECT_TRUE(pane.commands.IsVisible("MNU_Tools_History"));
    EXPECT_EQ(ctx.pool.Report.ReportPackageFlags.Text().at(9), 'Y');
    ShowHistoryMenus(ctx, pane.commands, false);
    EXPECT_FALSE(pane.commands.IsVisible("MNU_Print_Tournament_History"));
    EXPECT_EQ(ctx.pool.Report.ReportPackageFlags.Text().at(9), 'N');
}

TEST(CenterForm, CentresAndKeepsTheFormOnTheScreen) {
    // 100 + (800 - 200) / 2 = 400 and 100 + (600 - 100) / 2 = 350.
    EXPECT_EQ(CenterFormPosition(QRect(100, 100, 800, 600), QSize(200, 100), QSize(1920, 1080)), QPoint(400, 350));
    // The centred point would be (1800, 1150). It is clamped to 1920 - 200 = 1720 and 1080 - 100 =
    // 980.
    EXPECT_EQ(CenterFormPosition(QRect(1500, 900, 800, 600), QSize(200, 100), QSize(1920, 1080)), QPoint(1720, 980));
    // No lower limit at 0.
    EXPECT_EQ(CenterFormPosition(QRect(-500, -400, 200, 100), QSize(300, 200), QSize(1920, 1080)), QPoint(-550, -450));
}

}  // namespace
}  // namespace kv
