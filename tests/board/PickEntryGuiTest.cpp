#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "PickEntryFixture.h"
#include "TestSupport.h"
#include "board/BoardPainter.h"
#include "board/TieBreaker.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PickEntryController.h"
#include "core/Cp1252.h"

namespace kv {
namespace {

using test::PickEntryFixture;

// The board window driven offscreen with the mouse and the keyboard.
class PickEntryGuiTest : public PickEntryFixture {
protected:
    void SetUp() override {
        PickEntryFixture::SetUp();
        board.InitBracketLabels();  // the main window's load: panel tops and fonts
        board.SetupGrid(64);
        pool.Setup.TieBreakers = {1, 0, 0};
        ShowGrid("Picks", 1);
        widget.Refresh();
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    QPoint Centre(int round, int index) const {
        const QPoint twips = board.model.Panel(round, index).TeamRect().center();
        return QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()));
    }
    void ClickLabel(int round, int index) { QTest::mouseClick(&widget, Qt::LeftButton, {}, Centre(round, index)); }
    void Drag(int fromRound, int fromIndex, int toRound, int toIndex) {
        QTest::mousePress(&widget, Qt::LeftButton, {}, Centre(fromRound, fromIndex));
        QTest::mouseMove(&widget, Centre(toRound, toIndex));
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, Centre(toRound, toIndex));
    }

    BoardWidget widget{board.model, board.background};
    PickEntryController controller{widget, board, entry, ctx};
};

TEST_F(PickEntryGuiTest, ClickOnATeamAdvancesItOnTheShownGrid) {
    ClickLabel(1, 4);
    EXPECT_EQ(Value("Picks", 3, 1), 4);
    EXPECT_EQ(board.model.TeamText(2, 2), "T05");
    ClickLabel(2, 2);
    EXPECT_EQ(board.model.TeamText(3, 1), "T05");
    ClickLabel(1, 4);  // back out
    EXPECT_EQ(board.model.TeamText(2, 2), "");
    EXPECT_EQ(board.model.TeamText(3, 1), "");
    EXPECT_EQ(Value("Picks", 34, 1), 16);
}

TEST_F(PickEntryGuiTest, PressedLookLastsUntilTheRelease) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, Centre(1, 4));
    EXPECT_EQ(board.model.Panel(1, 4).backColour, kLabelBlack);
    EXPECT_EQ(board.model.Panel(1, 4).teamColour, kButtonFace);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Centre(1, 4));
    EXPECT_EQ(board.model.Panel(1, 4).backColour, kButtonFace);
    EXPECT_EQ(board.model.Panel(1, 4).teamColour, kLabelBlack);
    EXPECT_EQ(board.model.TeamText(2, 2), "T05");
}

// The pressed first-round team's seed turns to the button face with the name, so that it stays
// readable on the black panel; the release turns it black again. A smaller pool's first round is
// a later round of the board, whose labels show the seeds.
TEST_F(PickEntryGuiTest, PressedFirstRoundTeamKeepsItsSeedReadable) {
    const struct {
        int poolSize;
        int round;  // the board round of the pool's first round
        int index;
    } cases[] = {{64, 1, 4}, {16, 3, 5}, {4, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.poolSize);
        MakePool(c.poolSize, 2);
        for (std::size_t slot = 0; slot < pool.Pairings.TeamSeeds.size(); ++slot)
            pool.Pairings.TeamSeeds[slot] = static_cast<int16_t>(slot % 16 + 1);
        ShowGrid("Picks", 1);
        widget.Refresh();
        const BoardPanel& panel = board.model.Panel(c.round, c.index);
        ASSERT_TRUE(panel.hasSeed && panel.seedVisible);
        ASSERT_FALSE(panel.seedText.isEmpty());
        // Light and dark pixels painted inside the seed label's box.
        const auto seedPixels = [&] {
            const QRect twips = panel.SeedRect();
            const QRect box(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
                            TwipsToPixels(twips.height()));
            const QImage image = widget.grab().toImage();
            std::pair<int, int> lightDark{0, 0};
            for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
                for (int x = box.left() + 2; x < box.right() - 1; ++x)
                    ++(qGray(image.pixel(x, y)) > 128 ? lightDark.first : lightDark.second);
            return lightDark;
        };
        QTest::mousePress(&widget, Qt::LeftButton, {}, Centre(c.round, c.index));
        const auto [pressedLight, pressedDark] = seedPixels();
        EXPECT_GT(pressedLight, 0);  // the seed's figures on the black panel
        EXPECT_GT(pressedDark, pressedLight);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, Centre(c.round, c.index));
        const auto [releasedLight, releasedDark] = seedPixels();
        EXPECT_GT(releasedDark, 0);  // black figures on the button face
        EXPECT_GT(releasedLight, releasedDark);
    }
}

TEST_F(PickEntryGuiTest, LockedGridRefusesTheClickOnceWithItsMessage) {
    pool.Setup.LockPlayers.SetFlag(true);
    ClickLabel(1, 4);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, PickEntry::LockMessage("Picks"));
    EXPECT_EQ(Value("Picks", 3, 1), 16);
    EXPECT_EQ(board.model.TeamText(2, 2), "");
}

TEST_F(PickEntryGuiTest, DragOntoALaterRoundAdvancesTheTeam) {
    ctx.settings.PickStyle = "1";
    Drag(1, 4, 4, 3);
    EXPECT_EQ(board.model.TeamText(4, 0), "T05");
    EXPECT_EQ(Value("Picks", 3, 1), 4);
    EXPECT_EQ(Value("Picks", 34, 1), 4);
    EXPECT_EQ(Value("Picks", 49, 1), 4);
    EXPECT_EQ(Value("Picks", 57, 1), 16);
    EXPECT_FALSE(controller.Dragging());

    // The click that follows a press and release on one label is no click in this style.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Centre(1, 5));
    EXPECT_EQ(Value("Picks", 3, 1), 4);

    // Back onto its first-round label: out of every later round.
    Drag(4, 0, 1, 4);
    EXPECT_EQ(board.model.TeamText(2, 2), "");
    EXPECT_EQ(Value("Picks", 49, 1), 16);
}

TEST_F(PickEntryGuiTest, DragIconShowsWhereTheTeamMayBeDropped) {
    ctx.settings.PickStyle = "1";
    QTest::mousePress(&widget, Qt::LeftButton, {}, Centre(1, 4));
    ASSERT_TRUE(controller.Dragging());
    QTest::mouseMove(&widget, Centre(2, 2));
    EXPECT_EQ(widget.cursor().shape(), Qt::DragMoveCursor);
    QTest::mouseMove(&widget, Centre(2, 3));
    EXPECT_EQ(widget.cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(&widget, Centre(7, 0));
    EXPECT_EQ(widget.cursor().shape(), Qt::DragMoveCursor);
    QTest::mouseMove(&widget, QPoint(266, 33));  // the canvas off every panel
    EXPECT_EQ(widget.cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Centre(1, 4));
    EXPECT_NE(widget.cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(Value("Picks", 3, 1), 16);
}

TEST_F(PickEntryGuiTest, DropOnARefusedFirstRoundLabelChangesNothing) {
    ctx.settings.PickStyle = "1";
    Drag(1, 4, 3, 1);
    Drag(3, 1, 1, 6);  // T07 is not on T05's path
    EXPECT_EQ(Value("Picks", 4, 1), 16);
    EXPECT_EQ(board.model.TeamText(3, 1), "T05");
}

TEST_F(PickEntryGuiTest, TieBreakerBoxTakesOnlyDigitsAndNeedsAChampion) {
    QLineEdit* box = widget.TieBreakerBox();
    ASSERT_TRUE(box->isVisibleTo(&widget));
    QTest::keyClicks(box, "5");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "Tie breaker points cannot be entered without a winning team.");
    EXPECT_EQ(box->text(), "0");

    Advance(4, 1, 6);
    widget.Refresh();
    box->selectAll();
    QTest::keyClicks(box, "1x2-3");
    EXPECT_EQ(box->text(), "123");
    EXPECT_EQ(Value("Picks", 64, 1), 123);
    EXPECT_TRUE(pool.PoolChanged);

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(Value("Picks", 64, 1), 0);

    box->setText("70000");  // pasted text that is no 16-bit number
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(Value("Picks", 64, 1), 0);
    EXPECT_EQ(ui.Boxes().size(), 1);
}

// Without a champion the tie breaker takes no points: a paste is refused with the words a typed
// digit gets, on a player's picks as on the pairings alone, and the box and the grid keep what
// they held.
TEST_F(PickEntryGuiTest, APasteWithoutAChampionIsRefusedAsTypingIs) {
    QLineEdit* box = widget.TieBreakerBox();
    for (const char* grid : {"Picks", "Clear"}) {
        for (const bool selected : {true, false}) {
            SCOPED_TRACE(std::string(grid) + (selected ? ", over the selection" : ", at the caret"));
            ShowGrid(grid, 1);
            widget.Refresh();
            ASSERT_TRUE(box->isVisibleTo(&widget));
            const qsizetype shown = ui.Boxes().size();
            if (selected)
                box->selectAll();
            else
                box->setCursorPosition(static_cast<int>(box->text().size()));
            test::PasteInto(box, "400");
            EXPECT_EQ(ui.BoxTexts().mid(shown), QStringList{kNoChampionTieBreakerMessage});
            EXPECT_EQ(box->text(), "0");
            EXPECT_EQ(Value("Picks", 64, 1), 0);
        }
    }
    EXPECT_FALSE(pool.PoolChanged);
}

// A paste into the tie breaker of anything but whole points up to the most it takes is refused
// aloud, naming the range, and the box and the grid keep the guess; a paste that fits is stored.
TEST_F(PickEntryGuiTest, APastePastTheTieBreakersRangeIsRefusedAloud) {
    QLineEdit* box = widget.TieBreakerBox();
    Advance(4, 1, 6);
    widget.Refresh();
    box->setText("123");
    const struct {
        const char* pasted;
        QString kept;  // the box's text afterwards
        bool refused;
    } cases[] = {
        {"40000", "123", true},    {"99999999", "123", true}, {"12a", "123", true},
        {"32767", "32767", false}, {"456", "456", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        const qsizetype shown = ui.Boxes().size();
        box->selectAll();
        test::PasteInto(box, c.pasted);
        EXPECT_EQ(box->text(), c.kept);
        EXPECT_EQ(Value("Picks", 64, 1), c.kept.toInt());
        EXPECT_EQ(ui.BoxTexts().mid(shown),
                  c.refused ? QStringList{RangeRefusalMessage(c.pasted, "0", "32767")} : QStringList());
    }
}

}  // namespace
}  // namespace kv
