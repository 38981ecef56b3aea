#pragma once

#include <QCursor>
#include <QWidget>
#include <optional>

#include "board/BoardLayout.h"
#include "board/BoardPainter.h"

class QLineEdit;
class QPushButton;

namespace kv {

// The board canvas (frmMainPicTop): paints a BracketBoard and turns mouse events into events on
// its labels. It holds no pool logic; the board's procedures change the model and call
// Refresh(). The canvas keeps its proportions and is drawn at the largest zoom the widget's size
// allows, centred; it is never smaller than at kSmallestBoardZoom (its minimum size), so a scroll
// area that resizes it fits it to its viewport, and provides the scroll bars of a small window.
// Its natural size (the size hint) is the canvas at 96 dots per inch.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    BoardWidget(BracketBoard& board, BoardBackground& background, QWidget* parent = nullptr);

    // Repaints and moves the live controls (tie-breaker box, update button) to the model's state.
    void Refresh();

    // The label or panel under a widget point.
    std::optional<BoardHit> HitAt(QPoint pixel) const;
    // The widget point of a canvas point (twips), and the widget rectangle of a canvas one.
    QPoint PixelAt(QPoint twips) const;
    QRect PixelRect(const QRect& twips) const;
    // Pixels per 1/15 of a twip-pixel (1 at 96 dots per inch) and where the canvas's corner is.
    double Zoom() const { return ZoomToFit(size()); }
    QPoint CanvasOrigin() const;

    // "Disable clicks on the board canvas": label events are not raised while false.
    void SetCanvasEnabled(bool enabled) { canvasEnabled_ = enabled; }
    bool CanvasEnabled() const { return canvasEnabled_ && board_.canvasEnabled; }

    QLineEdit* TieBreakerBox() const { return tieBreaker_; }
    QPushButton* UpdateBracketButton() const { return updateButton_; }

    QSize sizeHint() const override;

    // The pointer the team labels show when the preference "Pointer" is 99 (custom), loaded from
    // the "Mouse Icon" file; none until one was loaded.
    void SetCustomPointer(std::optional<QCursor> pointer) { customPointer_ = std::move(pointer); }
    const std::optional<QCursor>& CustomPointer() const { return customPointer_; }

signals:
    // A mouse press and a completed click (press and release on the same label) on a label.
    void LabelPressed(kv::BoardHit hit, Qt::MouseButton button, QPoint pixel);
    void LabelClicked(kv::BoardHit hit);
    // Any button released after a press on a label; hit is what lies under the release point
    // (empty off the labels). Raised before LabelClicked, so a drop or the end of a pressed look
    // comes first.
    void LabelReleased(std::optional<kv::BoardHit> hit, Qt::MouseButton button);
    void LabelDoubleClicked(kv::BoardHit hit);
    // The mouse moved over the canvas; hit is empty off the labels (drag feedback).
    void MouseMovedOver(std::optional<kv::BoardHit> hit, Qt::MouseButtons buttons, QPoint pixel);
    void TieBreakerEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The live controls where the canvas stands at the widget's size.
    void PlaceControls();

    BracketBoard& board_;
    BoardBackground& background_;
    QLineEdit* tieBreaker_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    std::optional<BoardHit> pressed_;
    bool canvasEnabled_ = true;
    bool syncing_ = false;
    std::optional<QCursor> customPointer_;
};

}  // namespace kv
