/*
 * Draws the bracket canvas centred at the zoom that fits the widget, and converts between widget
 * pixels and canvas twips in both directions. The tie-breaker box and the update button are real
 * child widgets laid over the canvas. Refresh copies the model's text, colour, visibility and
 * focus request into them under a syncing flag, so only the user's edits of the box reach the
 * model and TieBreakerEdited. While the canvas is enabled, mouse events are hit-tested into board
 * labels and sent on as signals; a click needs a press and a release on the same label.
 */
#include "board/ui/BoardWidget.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "board/TieBreaker.h"

namespace kv {
namespace {

// The tie-breaker box's text at 96 dots per inch.
constexpr int kTieBreakerFontPixels = 11;

}  // namespace

BoardWidget::BoardWidget(BracketBoard& board, BoardBackground& background, QWidget* parent)
    : QWidget(parent), board_(board), background_(background) {
    setObjectName("frmMainPicTop");
    const QSizeF smallest = BoardPixelSize(kSmallestBoardZoom);
    // Rounded up, so the canvas at the smallest zoom always fits inside the minimum size.
    setMinimumSize(static_cast<int>(std::ceil(smallest.width())), static_cast<int>(std::ceil(smallest.height())));
    resize(sizeHint());
    // Tracking makes move events arrive with no button held, so MouseMovedOver also reports plain
    // hovering.
    setMouseTracking(true);

    tieBreaker_ = new QLineEdit(this);
    tieBreaker_->setObjectName("TieBreaker");
    tieBreaker_->setFrame(true);
    // Whole points only: a paste of anything else, or past the most the box takes, is refused
    // aloud by the paste guard (TextBoxes.h) rather than turned back in silence.
    tieBreaker_->setValidator(new QIntValidator(0, kMostTieBreakerPoints, tieBreaker_));
    connect(tieBreaker_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Refresh sets syncing_, so text written from the model into the box is not echoed back as
        // a user edit.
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

QPoint BoardWidget::CanvasOrigin() const {
    const QSizeF canvas = BoardPixelSize(Zoom());
    // Each axis gets half the spare room; a widget smaller than the canvas clamps this to 0, which
    // pins the canvas to the top-left. Example: width 1000 and canvas width 800 give x = 100.
    return QPoint(std::max(0, static_cast<int>((width() - canvas.width()) / 2)),
                  std::max(0, static_cast<int>((height() - canvas.height()) / 2)));
}

QPoint BoardWidget::PixelAt(QPoint twips) const {
    const double zoom = Zoom();
    return CanvasOrigin() + QPoint(TwipsToPixels(twips.x(), zoom), TwipsToPixels(twips.y(), zoom));
}

QRect BoardWidget::PixelRect(const QRect& twips) const {
    const QPoint topLeft = PixelAt(twips.topLeft());
    // Both corners go through PixelAt and the size is their difference, so rounding and the
    // centring offset match those of single points.
    const QPoint end = PixelAt(twips.topLeft() + QPoint(twips.width(), twips.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

void BoardWidget::PlaceControls() {
    // The controls' text grows with the canvas.
    const int textPixels = std::max(1, static_cast<int>(std::lround(kTieBreakerFontPixels * Zoom())));
    tieBreaker_->setGeometry(PixelRect(board_.tieBreaker.rect));
    // The box takes the board's font family, while the button keeps its own family and only takes
    // the size.
    QFont font(board_.fontFamily);
    font.setPixelSize(textPixels);
    tieBreaker_->setFont(font);
    updateButton_->setGeometry(PixelRect(board_.updateButton.rect));
    QFont buttonFont = updateButton_->font();
    buttonFont.setPixelSize(textPixels);
    updateButton_->setFont(buttonFont);
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void BoardWidget::Refresh() {
    syncing_ = true;
    PlaceControls();
    tieBreaker_->setVisible(board_.tieBreaker.visible);
    // Text is set only when it differs, so an unchanged box keeps its cursor and selection.
    if (tieBreaker_->text() != board_.tieBreaker.text) tieBreaker_->setText(board_.tieBreaker.text);
    QPalette palette = tieBreaker_->palette();
    palette.setColor(QPalette::Base, board_.tieBreaker.backColour);
    tieBreaker_->setPalette(palette);
    updateButton_->setVisible(board_.updateButton.visible);
    if (board_.tieBreakerFocusRequested) {
        // The request is cleared before it is acted on, so later refreshes do not take the focus
        // again.
        board_.tieBreakerFocusRequested = false;
        tieBreaker_->setFocus();
        tieBreaker_->selectAll();
    }
    syncing_ = false;
    update();
}

std::optional<BoardHit> BoardWidget::HitAt(QPoint pixel) const {
    const double zoom = Zoom();
    // The centring offset is removed before converting back to twips, which reverses PixelAt.
    const QPoint onCanvas = pixel - CanvasOrigin();
    return board_.HitTest(QPoint(PixelsToTwips(onCanvas.x(), zoom), PixelsToTwips(onCanvas.y(), zoom)));
}

void BoardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint origin = CanvasOrigin();
    const double zoom = Zoom();
    painter.translate(origin);
    // The background fills the whole widget; the canvas stands in its middle.
    PaintBoardBackground(painter, background_, QRectF(rect()).translated(-origin), zoom);
    PaintBoard(painter, board_, background_, zoom, false, false);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    // Any earlier press is dropped first, so a press off the labels or on a disabled canvas leaves
    // no pending click.
    pressed_.reset();
    if (!CanvasEnabled()) return;
    const auto hit = HitAt(event->position().toPoint());
    if (!hit) return;
    pressed_ = hit;
    emit LabelPressed(*hit, event->button(), event->position().toPoint());
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The press is copied and then cleared, so it ends whatever the release lands on.
    const auto pressed = pressed_;
    pressed_.reset();
    if (!CanvasEnabled() || !pressed) return;
    const auto hit = HitAt(event->position().toPoint());
    // LabelReleased goes out for any button, even off the labels; only a left release on the
    // pressed label's round and index also raises LabelClicked.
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
    // The hit is empty when the pointer is off the labels, but the signal is still raised.
    emit MouseMovedOver(HitAt(event->position().toPoint()), event->buttons(), event->position().toPoint());
}

}  // namespace kv
