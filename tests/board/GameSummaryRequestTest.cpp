#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QWidget>

#include "BoardFixtures.h"
#include "PickEntryFixture.h"
#include "board/BoardPainter.h"
#include "board/Launchers.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"

namespace kv {
namespace {

using test::PickEntryFixture;

const QString kHint = "To see the game summary, right click on the winner of this game.";
const QString kResultsOnly = "You must be in the results screen for this option";
const QString kNotDetermined =
    "The teams for this game have not yet been determined.\n\nOnce the two teams that play have been entered, this "
    "option will be available.";
const QString kBye = "This game is a BYE game.\n\nThis option is not applicable for BYE games.";

// The right button (or another than the left) on the board's team labels.
class GameSummaryRequestTest : public PickEntryFixture {
protected:
    // What a press gives: the message shown ("" for none) and the target ("-" for none).
    std::pair<QString, QString> Press(int round, int index, bool rightButton = true) {
        const qsizetype before = ui.Boxes().size();
        const auto target = entry.GameSummaryFromLabel(round, index, rightButton);
        const QString message = ui.Boxes().size() > before ? ui.LastBox().text : QString();
        return {message, target ? QString("%1/%2").arg(target->round).arg(target->index) : QString("-")};
    }
};

TEST_F(GameSummaryRequestTest, RulesPerColumnOfA64TeamPool) {
    Advance(2, 1, 1);  // game 2 decided: round-2 label 1 holds a team
    EXPECT_EQ(Press(1, 5), std::make_pair(kHint, QString("-")));
    EXPECT_EQ(Press(2, 3), std::make_pair(QString(), QString("1/3")));  // both first-round teams are known
    EXPECT_EQ(Press(2, 3, false), std::make_pair(QString(), QString("1/3"))) << "any button but the left";
    EXPECT_EQ(Press(3, 0), std::make_pair(kNotDetermined, QString("-")));  // game 33: game 1 undecided
    Advance(0, 1, 1);
    EXPECT_EQ(Press(3, 0), std::make_pair(QString(), QString("2/0")));
    EXPECT_EQ(Press(7, 0), std::make_pair(kNotDetermined, QString("-")));
    EXPECT_EQ(Press(7, 0, false), std::make_pair(QString(), QString("-"))) << "the champion takes the right button";

    // A BYE in the game wins over an unknown team.
    pool.Pairings.TeamNames[7].Set("BYE");
    ShowGrid("Results");
    EXPECT_EQ(Press(2, 3), std::make_pair(kBye, QString("-")));

    // The first-round hint depends on the grid shown.
    ShowGrid("Picks", 1);
    EXPECT_EQ(Press(1, 5), std::make_pair(kResultsOnly, QString("-")));
    ShowGrid("Default");
    EXPECT_EQ(Press(1, 5), std::make_pair(kResultsOnly, QString("-")));
    ShowGrid("Clear");
    EXPECT_EQ(Press(1, 5), std::make_pair(kHint, QString("-")));
}

TEST_F(GameSummaryRequestTest, FirstColumnOfSmallerPools) {
    const struct {
        int size;
        int round;  // the pool's first column
    } cases[] = {{32, 2}, {16, 3}, {8, 4}, {4, 5}, {2, 6}};
    for (const auto& c : cases) {
        MakePool(c.size, 1);
        EXPECT_EQ(Press(c.round, 0), std::make_pair(kHint, QString("-"))) << c.size;
        EXPECT_EQ(Press(c.round - 1, 0), std::make_pair(QString(), QString("-"))) << "hidden column " << c.size;
        // The winner of the pool's first game: both its teams stand in the first column.
        const auto next = c.round == 6 ? std::make_pair(7, 0) : std::make_pair(c.round + 1, 0);
        EXPECT_EQ(Press(next.first, next.second), std::make_pair(QString(), QString("%1/0").arg(c.round))) << c.size;
    }
}

TEST_F(GameSummaryRequestTest, ShowGameInfoOnlyOnTheResults) {
    LauncherState state;
    state.GameInfoRound = 5;
    int opened = 0;
    int pointerWhileOpen = -1;
    const auto open = [&] {
        ++opened;
        pointerWhileOpen = ui.MousePointer();
    };
    ShowGrid("Picks", 1);
    ShowGameInfo(ctx, state, 1, open);
    EXPECT_EQ(ui.BoxTexts(), QStringList{kResultsOnly});
    EXPECT_EQ(opened, 0);
    ShowGrid("Results");
    ShowGameInfo(ctx, state, 1, open);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(state.GameInfoIndex, 1);
    EXPECT_EQ(pointerWhileOpen, PointerHourglass);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

// The right button on the hosted board reaches the program's hook.
TEST(GameSummaryPaneTest, RightButtonOnTheBoardOpensTheGameSummary) {
    QFile::remove(CustomSites::FilePath());
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    QWidget host;
    BoardPane pane{ctx, &host};
    test::MakeBoardPool(ctx.pool, 16, 2);
    pane.Startup();
    for (const auto& step : pane.PoolLaidOutSteps()) step();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QList<std::pair<int, int>> opened;
    pane.showGameInfo = [&] { opened << std::make_pair(pane.launchers.GameInfoRound, pane.launchers.GameInfoIndex); };
    const auto press = [&](int round, int index, Qt::MouseButton button) {
        const QPoint twips = pane.board.model.Panel(round, index).TeamRect().center();
        QTest::mousePress(pane.Widget(), button, {}, QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y())));
        QTest::mouseRelease(pane.Widget(), button, {}, QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y())));
    };
    pane.Tree()->SelectResultsNode();
    ASSERT_EQ(ctx.CurrentGrid, "Results");
    press(4, 1, Qt::RightButton);  // the winner of game 50: both teams are the pool's own
    EXPECT_EQ(opened, (QList<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    press(4, 1, Qt::LeftButton);  // the left button is no summary
    EXPECT_EQ(opened.size(), 1);

    pane.Tree()->SelectPlayerNode(1);
    press(4, 1, Qt::RightButton);
    EXPECT_EQ(ui.BoxTexts(), QStringList{kResultsOnly});
    EXPECT_EQ(opened.size(), 1);
    QFile::remove(CustomSites::FilePath());
}

}  // namespace
}  // namespace kv
