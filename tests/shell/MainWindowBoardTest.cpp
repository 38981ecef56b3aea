#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "ToolProgramFixture.h"
#include "board/BoardLayout.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

// The canvas at 96 dots per inch, in pixels.
constexpr double kCanvasWidth = 10095 / 15.0;
constexpr double kCanvasHeight = 6735 / 15.0;

// Where the canvas stands in a viewport it fills: the largest zoom that keeps its proportions,
// centred. Worked out here from the window's sizes alone, not asked of the board.
struct FittedCanvas {
    double zoom = 1;
    QPointF origin;

    explicit FittedCanvas(QSize viewport) {
        zoom = std::min(viewport.width() / kCanvasWidth, viewport.height() / kCanvasHeight);
        origin = QPointF((viewport.width() - kCanvasWidth * zoom) / 2, (viewport.height() - kCanvasHeight * zoom) / 2);
    }
    QPoint At(QPoint twips) const { return (origin + QPointF(twips) * zoom / 15.0).toPoint(); }
};

// A 64-team pool, "Team 1" .. "Team 64", with the final's total points as a tie breaker and Team
// 64 the champion (the tie breaker's total needs one). The first slot of the right half has a
// name no label holds whole.
QString WriteBoardPool(const QString& path) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    for (int slot = 1; slot <= 64; ++slot)
        ctx.pool.Pairings.TeamNames[static_cast<size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
    ctx.pool.Pairings.TeamNames[32].Set("WWWWWWWWWWWWWWWWWWWW");
    ctx.pool.Setup.TieBreakers[0] = 1;
    test::WinThrough(ctx.pool.Pairings.GameResults, 64, kFinalGame);
    ctx.pool.PoolPath = path;
    EXPECT_TRUE(SavePoolFile(ctx));
    return path;
}

class MainWindowBoardTest : public ::testing::Test, public test::ProgramDriver {
protected:
    void SetUp() override {
        Start(WriteBoardPool(folder.Path("office.kv")));
        pane = Main().findChild<BoardPane*>();
        ASSERT_NE(pane, nullptr);
        Trigger("MNU_Game_Results");
        ASSERT_EQ(Ctx().CurrentGrid, "Results");
    }
    // The main window at a desktop size, laid out.
    void ResizeWindow(QSize size) {
        Main().showNormal();
        Main().resize(size);
        QApplication::processEvents();
    }
    QScrollArea& Viewport() { return *Main().BracketViewport(); }
    QWidget& Board() { return *pane->Widget(); }
    const BracketBoard& Model() { return pane->board.model; }

    BoardPane* pane = nullptr;
};

TEST_F(MainWindowBoardTest, TheBoardFillsItsPaneAndClicksPickTheTeamUnderTheMouse) {
    struct Case {
        QSize window;
        int firstRoundLabel;  // clicked: its team wins its first-round game
    };
    for (const Case& c : {Case{{1366, 768}, 0}, Case{{1920, 1080}, 37}}) {
        SCOPED_TRACE(c.window.width());
        ResizeWindow(c.window);
        const QSize viewport = Viewport().viewport()->size();
        // The board takes the whole viewport, with nothing to scroll.
        EXPECT_EQ(Board().size(), viewport);
        EXPECT_FALSE(Viewport().horizontalScrollBar()->isVisible());
        EXPECT_FALSE(Viewport().verticalScrollBar()->isVisible());
        const FittedCanvas canvas(viewport);
        ASSERT_GT(canvas.zoom, 1.3);

        // Painted at that zoom: the strip between the right half's first team label and its
        // seed is the panel's own face, although the name there is far wider than its label.
        const QImage picture = Board().grab().toImage();
        const BoardPanel& panel = Model().Panel(1, 32);
        const QPoint from = canvas.At(QPoint(panel.TeamRect().right() + 8, panel.rect.top() + 40));
        const QPoint to = canvas.At(QPoint(panel.SeedRect().left() - 8, panel.rect.bottom() - 40));
        ASSERT_LT(from.x(), to.x());
        for (int x = from.x(); x <= to.x(); ++x)
            for (int y = from.y(); y <= to.y(); ++y)
                ASSERT_EQ(QColor(picture.pixel(x, y)), kButtonFace) << x << "," << y;

        // A click on a first-round label makes its team the winner of its game.
        const QPoint label = canvas.At(Model().Panel(1, c.firstRoundLabel).TeamRect().center());
        QTest::mouseClick(&Board(), Qt::LeftButton, {}, label);
        EXPECT_EQ(Model().TeamText(2, c.firstRoundLabel / 2), QString("Team %1").arg(c.firstRoundLabel + 1));
        EXPECT_EQ(Ctx().pool.Pairings.GameResults[static_cast<size_t>(c.firstRoundLabel / 2)], c.firstRoundLabel % 16);
    }
}

TEST_F(MainWindowBoardTest, DragAndTheTieBreakerBoxWorkAtTheZoom) {
    ResizeWindow({1920, 1080});
    const FittedCanvas canvas(Viewport().viewport()->size());

    // Drag/Drop entry: Team 6 dragged onto its second-round label.
    Ctx().settings.PickStyle = "1";
    const QPoint from = canvas.At(Model().Panel(1, 5).TeamRect().center());
    const QPoint to = canvas.At(Model().Panel(2, 2).TeamRect().center());
    QTest::mousePress(&Board(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, Board().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Board(), &move);
    QTest::mouseRelease(&Board(), Qt::LeftButton, {}, to);
    EXPECT_EQ(Model().TeamText(2, 2), "Team 6");

    // The tie-breaker box stands where the canvas puts it, its text as large as the zoom makes it.
    auto* box = Board().findChild<QLineEdit*>("TieBreaker");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QRect expected(canvas.At(Model().tieBreaker.rect.topLeft()),
                         canvas.At(Model().tieBreaker.rect.topLeft() +
                                   QPoint(Model().tieBreaker.rect.width(), Model().tieBreaker.rect.height())));
    EXPECT_LE((box->geometry().topLeft() - expected.topLeft()).manhattanLength(), 2);
    EXPECT_LE(std::abs(box->width() - expected.width() + 1), 2);
    EXPECT_LE(std::abs(box->height() - expected.height() + 1), 2);
    EXPECT_EQ(box->font().pixelSize(), std::lround(11 * canvas.zoom));
    EXPECT_EQ(Board().childAt(canvas.At(Model().tieBreaker.rect.center())), box);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "87");
    EXPECT_EQ(Ctx().pool.Pairings.GameResults[63], 87);
}

// The board fills its pane again whatever made the pane change: the tool bar or the status bar
// hidden or shown again, the splitter moved, the window resized; also in a window made just big
// enough for the board at its natural size while a bar was hidden.
TEST_F(MainWindowBoardTest, TheBoardRefitsWheneverItsPaneChanges) {
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"tool bar hidden", [&] { Trigger("MNU_View_Toolbar"); }},
        {"tool bar shown", [&] { Trigger("MNU_View_Toolbar"); }},
        {"status bar hidden", [&] { Trigger("MNU_View_StatusBar"); }},
        {"status bar shown", [&] { Trigger("MNU_View_StatusBar"); }},
        {"splitter moved right", [&] { Main().SizeControls(Main().SplitterLeft() + 120); }},
        {"splitter moved back", [&] { Main().SizeControls(Main().SplitterLeft() - 120); }},
        {"window narrower", [&] { Main().resize(Main().width() - 100, Main().height()); }},
        {"window wider", [&] { Main().resize(Main().width() + 100, Main().height()); }},
    };
    const auto expectFitted = [&] {
        QApplication::processEvents();
        EXPECT_EQ(Board().size(), Viewport().viewport()->size());
        EXPECT_FALSE(Viewport().horizontalScrollBar()->isVisible());
        EXPECT_FALSE(Viewport().verticalScrollBar()->isVisible());
    };
    for (QSize window : {QSize(1366, 768), QSize(1920, 1080)}) {
        ResizeWindow(window);
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << window.width() << ": " << step.what);
            step.act();
            expectFitted();
        }
    }
    for (const char* bar : {"MNU_View_Toolbar", "MNU_View_StatusBar"}) {
        SCOPED_TRACE(bar);
        ResizeWindow({1366, 768});
        Trigger(bar);
        QApplication::processEvents();
        // The window shrunk until the board stands at its natural size, then the bar shown again.
        const QSize spare = Viewport().viewport()->size() - Board().sizeHint();
        Main().resize(Main().size() - spare);
        QApplication::processEvents();
        ASSERT_EQ(Viewport().viewport()->size(), Board().sizeHint());
        Trigger(bar);
        expectFitted();
    }
}

// A window too small for the whole board at its smallest zoom scrolls it instead.
TEST_F(MainWindowBoardTest, ASmallWindowScrollsTheBoard) {
    ResizeWindow({600, 360});
    EXPECT_EQ(Board().size(), Board().minimumSize());
    EXPECT_LT(Board().minimumSize().width(), Board().sizeHint().width());
    EXPECT_TRUE(Viewport().verticalScrollBar()->isVisible() || Viewport().horizontalScrollBar()->isVisible());
}

}  // namespace
}  // namespace kv
