#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/BoardPainter.h"
#include "board/ui/BoardEntry.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"

namespace kv {
namespace {

// The board as the main window hosts it: clicks on its canvas and the tree's popup commands
// reach the pick entry.
class PickEntryPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(CustomSites::FilePath());
        test::MakeBoardPool(ctx.pool, 16, 2);
        pane.Startup();
        for (const auto& step : pane.PoolLaidOutSteps()) step();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override { QFile::remove(CustomSites::FilePath()); }

    void ClickLabel(int round, int index) {
        const QPoint twips = pane.board.model.Panel(round, index).TeamRect().center();
        QTest::mouseClick(pane.Widget(), Qt::LeftButton, {},
                          QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y())));
    }

    test::FakeUserInterface ui;
    AppContext ctx{ui};
    // The main window: it deletes the board's canvas and tree, which must not outlive the test.
    QWidget host;
    BoardPane pane{ctx, &host};
};

TEST_F(PickEntryPaneTest, ClicksOnTheHostedBoardEnterPicksOfTheSelectedPlayer) {
    ASSERT_NE(pane.Entry(), nullptr);
    pane.Tree()->SelectPlayerNode(1);
    ASSERT_EQ(ctx.CurrentGrid, "Picks");
    ClickLabel(3, 2);  // T9 wins game 50 in a 16-team pool
    EXPECT_EQ(ctx.pool.Players.Picks[1][49], 8);
    EXPECT_EQ(pane.board.model.TeamText(4, 1), "T9");
    EXPECT_TRUE(ctx.pool.PoolChanged);

    // The canvas of the pairings view takes no clicks.
    pane.Tree()->NodeClick(pane.Tree()->topLevelItem(0));
    ClickLabel(3, 0);
    EXPECT_EQ(ctx.pool.Setup.DefaultPicks[48], 16);
}

TEST_F(PickEntryPaneTest, TreeCommandsCopyOnePlayerToAnother) {
    pane.Tree()->SelectPlayerNode(1);
    ClickLabel(3, 2);
    ASSERT_TRUE(pane.commands.Run("TreeMenu_Copy"));
    EXPECT_EQ(pane.Tree()->pasteGridName().trimmed(), "Player 1");
    pane.Tree()->SelectPlayerNode(2);
    ASSERT_TRUE(pane.commands.Run("TreeMenu_Paste"));
    EXPECT_EQ(ctx.pool.Players.Picks[2], ctx.pool.Players.Picks[1]);
    EXPECT_EQ(pane.board.model.TeamText(4, 1), "T9");
}

// "Pointer" 99 shows the "Mouse Icon" file over the team labels once SetBracketCursor loaded it;
// the other numbers their own shapes. A file that is not a picture changes nothing.
TEST_F(PickEntryPaneTest, TeamLabelsShowTheCustomPointer) {
    test::TempFolder folder;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.Path("pointer.png")));
    ASSERT_TRUE(test::WriteAll(folder.Path("not-a-picture.cur"), "text"));
    // A first-round label of the 16-team board.
    const QPoint twips = pane.board.model.Panel(3, 2).TeamRect().center();
    const QPoint label(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()));
    // The pointer moved over the canvas without a button held.
    const auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, pane.Widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pane.Widget(), &move);
    };

    pane.Tree()->SelectPlayerNode(1);  // the pairings view's canvas takes no mouse
    ctx.settings.Pointer = "99";
    ctx.settings.MouseIcon = folder.Path("not-a-picture.cur");
    pane.SetBracketCursor();
    EXPECT_FALSE(pane.Widget()->CustomPointer());
    ctx.settings.MouseIcon = folder.Path("pointer.png");
    pane.SetBracketCursor();
    ASSERT_TRUE(pane.Widget()->CustomPointer());
    moveTo(label);
    EXPECT_EQ(pane.Widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pane.Widget()->cursor().pixmap().size(), QSize(16, 16));

    ctx.settings.Pointer = "2";
    moveTo(label + QPoint(1, 0));
    EXPECT_EQ(pane.Widget()->cursor().shape(), Qt::CrossCursor);
}

}  // namespace
}  // namespace kv
