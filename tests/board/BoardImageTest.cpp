#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <set>

#include "BoardFixtures.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/Board.h"
#include "board/BoardPainter.h"
#include "core/AppContext.h"

namespace kv {
namespace {

using test::Advance;
using test::FakeUserInterface;
using test::MakeBoardPool;

// Reference pictures of the board in tests/fixtures/board/board<size>.png were rendered by this
// test with KV_UPDATE_BOARD_IMAGES=1 and checked by eye. They use DejaVu Sans, which ships with
// the build machines, so the pictures render alike everywhere.
QImage RenderFixtureBoard(int size) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    MakeBoardPool(ctx.pool, size, 1);
    ctx.pool.Pairings.TeamNames[0].Set("Texas A&M");
    Board board{ctx};
    board.InitBracketLabels();
    board.model.fontFamily = "DejaVu Sans";
    board.RefreshMainWindow();
    board.ShowPairingsView();
    // The player picks slot 1 all the way; it won its first game and lost its second.
    auto& picks = ctx.pool.Players.Picks[1];
    Advance(picks, 57, 0);
    picks[60] = 0;
    picks[62] = 0;
    picks[63] = 120;
    auto& results = ctx.pool.Pairings.GameResults;
    const int first = PoolFirstGame(size);
    if (first <= 60) {
        results[first - 1] = static_cast<int16_t>(FoldedWinnerCode(first));
        const int next = NextGame(first);
        if (next <= 60) results[next - 1] = static_cast<int16_t>(PositionsOfGame(next).first + PositionsOfGame(next).count - 1);
    }
    ctx.CurrentGrid = "Picks";
    ctx.SelectedPlayer = 1;
    board.ShowSelectedGrid();
    return RenderBoardImage(board.model, board.background);
}

// Share of pixels that differ clearly between two pictures of one size.
double DifferentShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            if (d > 64) ++different;
        }
    }
    return static_cast<double>(different) / (static_cast<double>(x.width()) * x.height());
}

class BoardImage : public ::testing::TestWithParam<int> {};

TEST_P(BoardImage, MatchesTheReferencePicture) {
    const int size = GetParam();
    const QImage image = RenderFixtureBoard(size);
    EXPECT_EQ(image.size(), QSize(673, 449));
    const QString reference = test::FixturesDir() + QString("board/board%1.png").arg(size);
    if (qEnvironmentVariableIsSet("KV_UPDATE_BOARD_IMAGES")) {
        QDir().mkpath(test::FixturesDir() + "board");
        ASSERT_TRUE(image.save(reference));
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    // Font rendering may move a few pixels of text; anything more is a change of the board.
    EXPECT_LT(DifferentShare(image, expected), 0.004);
}

INSTANTIATE_TEST_SUITE_P(EverySize, BoardImage, ::testing::Values(64, 32, 16, 8, 4, 2));

TEST(BoardPicture, TheComparisonSeesAMovedPanel) {
    const QImage image = RenderFixtureBoard(16);
    FakeUserInterface ui;
    AppContext ctx{ui};
    MakeBoardPool(ctx.pool, 16);
    Board board{ctx};
    board.InitBracketLabels();
    board.model.fontFamily = "DejaVu Sans";
    board.RefreshMainWindow();
    board.ShowPairingsView();
    board.model.Panel(3, 0).rect.translate(300, 0);
    EXPECT_GT(DifferentShare(image, RenderBoardImage(board.model, board.background)), 0.004);
}

TEST(BoardPicture, PaintedColoursFollowTheModel) {
    BracketBoard board;
    board.InitBracketLabels();
    board.SetupGrid(64);
    board.fontFamily = "DejaVu Sans";
    board.SetTeamText(3, 0, "WWWWWWWW");
    board.SetTeamColour(3, 0, kLabelRed);
    BoardBackground background;
    background.style = "C";
    const QImage image = RenderBoardImage(board, background);
    const QRect r(TwipsToPixels(board.Panel(3, 0).TeamRect().left()), TwipsToPixels(board.Panel(3, 0).rect.top()),
                  TwipsToPixels(900), TwipsToPixels(200));
    int red = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90) ++red;
        }
    }
    EXPECT_GT(red, 20);
    // Hidden panels are not painted: the background shows there.
    board.SetupGrid(2);
    const QImage small = RenderBoardImage(board, background);
    EXPECT_EQ(small.pixel(TwipsToPixels(300), TwipsToPixels(100)), background.colour.rgb());
}

// The tie-breaker note "(Total Points in" / "Final Game)" is painted in its two caption boxes as the
// board places them, the second line's box set in from the first's: every pixel row of each box
// starts and ends at that box's own columns, where the board shows again.
TEST(BoardPicture, TheTieBreakerNoteLinesStandInTheirOwnBoxes) {
    BracketBoard board;
    board.InitBracketLabels();
    board.SetupGrid(64);
    board.fontFamily = "DejaVu Sans";
    board.SetTieBreakerVisible(true);
    BoardBackground background;
    background.style = "C";
    const QImage image = RenderBoardImage(board, background);
    const auto edges = [&](const QRect& caption) {
        std::set<std::pair<int, int>> found;
        for (int y = TwipsToPixels(caption.top()) + 1; y < TwipsToPixels(caption.bottom()); ++y) {
            int first = -1;
            int last = -1;
            for (int x = TwipsToPixels(caption.left()) - 10; x <= TwipsToPixels(caption.right()) + 10; ++x) {
                if (image.pixel(x, y) == background.colour.rgb()) continue;
                if (first < 0) first = x;
                last = x;
            }
            found.insert({first, last});
        }
        return found;
    };
    const auto first = edges(board.tieBreak2.rect);
    const auto second = edges(board.tieBreak3.rect);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(first.begin()->first, TwipsToPixels(4320), 1);
    EXPECT_NEAR(second.begin()->first, TwipsToPixels(4380), 1);
    EXPECT_GT(second.begin()->second, first.begin()->second);
}

TEST(BoardBackground, PreferencesChooseColourGraphicOrPicture) {
    FakeUserInterface ui;
    AppContext ctx{ui};
    BoardBackground background;
    EXPECT_TRUE(SetGridBackground(background, "255", "C", "", ctx.iface));
    EXPECT_EQ(background.colour, QColor(255, 0, 0));
    EXPECT_EQ(background.style, "C");
    EXPECT_EQ(ColourFromWindowsNumber("16711680"), QColor(0, 0, 255));
    EXPECT_EQ(ColourFromWindowsNumber("grey"), QColor(128, 128, 128));

    test::TempFolder folder;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(1, 2, 3));
    ASSERT_TRUE(picture.save(folder.Path("back.png")));
    EXPECT_TRUE(SetGridBackground(background, "8421504", "I", folder.Path("back.png"), ctx.iface));
    EXPECT_EQ(background.style, "I");
    BracketBoard board;
    board.InitBracketLabels();
    board.SetupGrid(2);
    const QImage image = RenderBoardImage(board, background);
    EXPECT_EQ(image.pixel(5, 5), QColor(1, 2, 3).rgb());
    EXPECT_EQ(image.pixel(40, 5), QColor(128, 128, 128).rgb());

    // A picture that is missing or no picture: reported, the colour stays.
    EXPECT_FALSE(SetGridBackground(background, "65280", "I", folder.Path("none.png"), ctx.iface));
    EXPECT_EQ(ui.LastBox().text, "Error trying to set grid background.\n\nError: 53/File not found");
    test::WriteAll(folder.Path("bad.png"), "not a picture");
    EXPECT_FALSE(SetGridBackground(background, "65280", "I", folder.Path("bad.png"), ctx.iface));
    EXPECT_EQ(ui.LastBox().text, "Error trying to set grid background.\n\nError: 481/Invalid picture");
    // A FIFO under the name is not waited on, and is said to be one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.png")).constData(), 0600), 0);
    EXPECT_FALSE(SetGridBackground(background, "65280", "I", folder.Path("fifo.png"), ctx.iface));
    EXPECT_EQ(ui.LastBox().text,
              "Error trying to set grid background.\n\nError: 75/Path/File access error: not a file but a FIFO (named "
              "pipe)");
    EXPECT_EQ(ui.Boxes().size(), 3);
    EXPECT_EQ(background.colour, QColor(0, 255, 0));
}

}  // namespace
}  // namespace kv
