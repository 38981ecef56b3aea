#include "board/ui/BoardWidget.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace kv {
namespace {

QRect PixelRect(const QRect& twips) {
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

}  // namespace

BoardWidget::BoardWidget(BracketBoard& board, BoardBackground& background, QWidget* parent)
    : QWidget(parent), board_(board), background_(background) {
    setObjectName("frmMainPicTop");
    setFixedSize(sizeHint());
    setMouseTracking(true);

    tieBreaker_ = new QLineEdit(this);
    tieBreaker_->setObjectName("TieBreaker");
    tieBreaker_->setFrame(true);
    QFont font(board_.fontFamily);
    font.setPixelSize(11);
    tieBreaker_->setFont(font);
    connect(tieBreaker_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (syncing_) return;
        board_.tieBreaker.text = text;
        emit TieBreakerEdited(text);
    });

    updateButton_ = new QPushButton(board_.updateButton.text, this);
    updateButton_->setObjectName("BUT_UpdateBracket");
    updateButton_->setToolTip("Update Bracket from the Web");
    Refresh();
}

QSize BoardWidget::sizeHint() const {
    return QSize(TwipsToPixels(kBoardWidth), TwipsToPixels(kBoardHeight));
}

void BoardWidget::Refresh() {
    syncing_ = true;
    tieBreaker_->setGeometry(PixelRect(board_.tieBreaker.rect));
    tieBreaker_->setVisible(board_.tieBreaker.visible);
    if (tieBreaker_->text() != board_.tieBreaker.text) tieBreaker_->setText(board_.tieBreaker.text);
    QPalette palette = tieBreaker_->palette();
    palette.setColor(QPalette::Base, board_.tieBreaker.backColour);
    tieBreaker_->setPalette(palette);
    updateButton_->setGeometry(PixelRect(board_.updateButton.rect));
    updateButton_->setVisible(board_.updateButton.visible);
    if (board_.tieBreakerFocusRequested) {
        board_.tieBreakerFocusRequested = false;
        tieBreaker_->setFocus();
        tieBreaker_->selectAll();
    }
    syncing_ = false;
    update();
}

std::optional<BoardHit> BoardWidget::HitAt(QPoint pixel) const {
    return board_.HitTest(QPoint(PixelsToTwips(pixel.x()), PixelsToTwips(pixel.y())));
}

void BoardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBoard(painter, board_, background_, 1.0, false);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    pressed_.reset();
    if (!CanvasEnabled()) return;
    const auto hit = HitAt(event->position().toPoint());
    if (!hit) return;
    pressed_ = hit;
    emit LabelPressed(*hit, event->button(), event->position().toPoint());
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = pressed_;
    pressed_.reset();
    if (!CanvasEnabled() || !pressed) return;
    const auto hit = HitAt(event->position().toPoint());
    emit LabelReleased(hit, event->button());
    if (event->button() != Qt::LeftButton) return;
    if (hit && hit->round == pressed->round && hit->index == pressed->index) emit LabelClicked(*hit);
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!CanvasEnabled()) return;
    const auto hit = HitAt(event->position().toPoint());
    if (hit) emit LabelDoubleClicked(*hit);
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!CanvasEnabled()) return;
    emit MouseMovedOver(HitAt(event->position().toPoint()), event->buttons(), event->position().toPoint());
}

}  // namespace kv
