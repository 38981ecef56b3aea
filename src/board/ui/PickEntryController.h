#pragma once

#include <QColor>
#include <QObject>
#include <optional>

#include "board/BoardLayout.h"

namespace kv {

struct AppContext;
class Board;
class BoardWidget;
class PickEntry;

// Maps the mouse on the board's team labels and the keys of its tie-breaker box to the pick
// entry procedures: the pressed look and the click in the Point/Click style, dragging and
// dropping in the Drag/Drop style, the drag icons and the labels' mouse pointer. After every
// edit the widget is repainted from the board's model.
// The mouse pointer of a preference "Pointer" number (1 arrow, 2 cross, 3 I-beam, 5 size, 10 up
// arrow; anything else the arrow).
Qt::CursorShape PointerShape(const QString& pointer);

class PickEntryController : public QObject {
    Q_OBJECT
public:
    PickEntryController(BoardWidget& widget, Board& board, PickEntry& entry, AppContext& ctx,
                        QObject* parent = nullptr);

    // A drag is in progress (left button pressed on a team label in the Drag/Drop style).
    bool Dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pressed(BoardHit hit, Qt::MouseButton button);
    void Released(std::optional<BoardHit> hit, Qt::MouseButton button);
    void Clicked(BoardHit hit);
    void MovedOver(std::optional<BoardHit> hit);
    void TieBreakerEdited(const QString& text);
    void PressedLook(const BoardHit& hit);
    void EndPressedLook(const BoardHit& hit);
    void Repaint();

    BoardWidget& widget_;
    Board& board_;
    PickEntry& entry_;
    AppContext& ctx_;
    bool dragging_ = false;
    bool dropped_ = false;
    std::optional<BoardHit> pressedLook_;
};

}  // namespace kv
