#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "board/ui/BoardWidget.h"

namespace kv {
namespace {

class BoardCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        board.InitBracketLabels();
        board.SetupGrid(64);
        widget.show();
    }
    // The widget pixel at the middle of a label.
    static QPoint Centre(const QRect& twips) {
        return QPoint(TwipsToPixels(twips.center().x()), TwipsToPixels(twips.center().y()));
    }
    BracketBoard board;
    BoardBackground background;
    BoardWidget widget{board, background};
};

TEST_F(BoardCanvas, ClicksMapToTheLabelUnderTheMouse) {
    QSignalSpy clicked(&widget, &BoardWidget::LabelClicked);
    QSignalSpy pressed(&widget, &BoardWidget::LabelPressed);
    const QRect team = board.Panel(4, 5).TeamRect();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Centre(team));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<BoardHit>(), (BoardHit{BoardHit::Kind::TeamLabel, 4, 5}));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);

    // Off every panel: nothing.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(TwipsToPixels(5000), TwipsToPixels(30)));
    EXPECT_EQ(clicked.count(), 1);

    // Pressed on one label and released on another is no click.
    QTest::mousePress(&widget, Qt::LeftButton, {}, Centre(board.Panel(1, 0).TeamRect()));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, Centre(board.Panel(1, 2).TeamRect()));
    EXPECT_EQ(clicked.count(), 1);

    // A canvas the board disabled (a root or web-site node is selected) takes no clicks.
    board.canvasEnabled = false;
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Centre(team));
    EXPECT_EQ(clicked.count(), 1);
    board.canvasEnabled = true;
    widget.SetCanvasEnabled(false);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, Centre(team));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(BoardCanvas, LiveControlsFollowTheModel) {
    auto* box = widget.findChild<QLineEdit*>("TieBreaker");
    auto* button = widget.findChild<QPushButton*>("BUT_UpdateBracket");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(widget.size(), QSize(673, 449));
    EXPECT_EQ(box->geometry(), QRect(336, 376, 33, 19));
    EXPECT_EQ(box->text(), "0");
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->toolTip(), "Update Bracket from the Web");

    board.tieBreaker.text = "87";
    board.updateButton.visible = true;
    widget.Refresh();
    EXPECT_EQ(box->text(), "87");
    EXPECT_FALSE(button->isHidden());

    QSignalSpy edited(&widget, &BoardWidget::TieBreakerEdited);
    box->setText("91");
    EXPECT_EQ(board.tieBreaker.text, "91");
    ASSERT_EQ(edited.count(), 1);
    board.tieBreaker.text = "5";
    widget.Refresh();  // a fill is no edit
    EXPECT_EQ(edited.count(), 1);

    // The end of a verification flash on the box leaves its text selected.
    board.tieBreakerFocusRequested = true;
    widget.Refresh();
    EXPECT_FALSE(board.tieBreakerFocusRequested);
    EXPECT_EQ(box->selectedText(), "5");
}

}  // namespace
}  // namespace kv
