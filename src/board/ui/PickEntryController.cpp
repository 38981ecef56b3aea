#include "board/ui/PickEntryController.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "board/Board.h"
#include "board/PickEntry.h"
#include "board/TieBreaker.h"
#include "board/ui/BoardWidget.h"
#include "core/AppContext.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

namespace {

bool IsTeamLabel(const std::optional<BoardHit>& hit) {
    return hit && hit->kind == BoardHit::Kind::TeamLabel && hit->round >= 1 && hit->round <= 7;
}

}  // namespace

Qt::CursorShape PointerShape(const QString& pointer) {
    switch (pointer.toInt()) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
            return Qt::SizeAllCursor;
        case 10:
            return Qt::UpArrowCursor;
        default:
            return Qt::ArrowCursor;
    }
}

PickEntryController::PickEntryController(BoardWidget& widget, Board& board, PickEntry& entry, AppContext& ctx,
                                         QObject* parent)
    : QObject(parent), widget_(widget), board_(board), entry_(entry), ctx_(ctx) {
    connect(&widget_, &BoardWidget::LabelPressed, this,
            [this](BoardHit hit, Qt::MouseButton button, QPoint) { Pressed(hit, button); });
    connect(&widget_, &BoardWidget::LabelReleased, this, &PickEntryController::Released);
    connect(&widget_, &BoardWidget::LabelClicked, this, &PickEntryController::Clicked);
    connect(&widget_, &BoardWidget::MouseMovedOver, this,
            [this](std::optional<BoardHit> hit, Qt::MouseButtons, QPoint) { MovedOver(hit); });
    connect(&widget_, &BoardWidget::TieBreakerEdited, this, &PickEntryController::TieBreakerEdited);
    if (QLineEdit* box = widget_.TieBreakerBox()) {
        box->installEventFilter(this);
        GiveBoxVoice(box, ctx_.iface);
    }
}

void PickEntryController::Repaint() {
    widget_.Refresh();
}

void PickEntryController::Pressed(BoardHit hit, Qt::MouseButton button) {
    dragging_ = false;
    dropped_ = false;
    pressedLook_.reset();
    if (!IsTeamLabel(hit)) return;
    // Other buttons ask for the game's summary (BoardPane).
    if (button != Qt::LeftButton) return;
    const bool dragStyle = ctx_.settings.PickStyle == QLatin1String("1");
    if (hit.round == 7) {
        if (!dragStyle) return;
        entry_.BeginTeamDrag(7, hit.index);
        dragging_ = true;
        widget_.setCursor(Qt::DragMoveCursor);
        return;
    }
    if (!entry_.PressTeam(hit.round, hit.index)) return;
    if (dragStyle) {
        entry_.BeginTeamDrag(hit.round, hit.index);
        dragging_ = true;
        widget_.setCursor(Qt::DragMoveCursor);
        return;
    }
    PressedLook(hit);
    pressedLook_ = hit;
    Repaint();
}

void PickEntryController::PressedLook(const BoardHit& hit) {
    BoardPanel& panel = board_.model.Panel(hit.round, hit.index);
    panel.backColour = hit.round == 1 ? kLabelBlack : panel.teamColour;
    panel.teamColour = kButtonFace;
    // The seed turns with the team: black on the black panel it would vanish. A smaller pool's
    // first round lies in a later board round and shows its seeds there.
    panel.seedColour = kButtonFace;
}

void PickEntryController::EndPressedLook(const BoardHit& hit) {
    if (hit.round < 1 || hit.round > 6) return;
    if (entry_.LabelText(hit.round, hit.index).isEmpty() || entry_.InByeGame(hit.round, hit.index) || entry_.GridLocked)
        return;
    BoardPanel& panel = board_.model.Panel(hit.round, hit.index);
    if (hit.round == 1) {
        panel.backColour = kButtonFace;
        panel.teamColour = kLabelBlack;
        panel.seedColour = kLabelBlack;
    } else if (panel.teamColour == kButtonFace) {
        panel.teamColour = panel.backColour;
        panel.backColour = kButtonFace;
        panel.seedColour = kLabelBlack;
    }
}

void PickEntryController::Released(std::optional<BoardHit> hit, Qt::MouseButton button) {
    if (dragging_) {
        dragging_ = false;
        widget_.unsetCursor();
        if (button != Qt::LeftButton || !IsTeamLabel(hit)) return;
        // A release over a round-1 label drops only where the allowed-drop icon showed.
        if (hit->round == 1 && !entry_.DropAllowed(1, hit->index)) return;
        dropped_ = true;
        entry_.DropTeam(hit->round, hit->index);
        Repaint();
        return;
    }
    // The release belongs to the label that was pressed, wherever the mouse is now.
    if (!pressedLook_) return;
    const BoardHit pressed = *pressedLook_;
    pressedLook_.reset();
    EndPressedLook(pressed);
    Repaint();
}

void PickEntryController::Clicked(BoardHit hit) {
    // In the Drag/Drop style the press started a drag, and the release was its drop.
    if (dropped_ || ctx_.settings.PickStyle == QLatin1String("1")) return;
    if (!IsTeamLabel(hit) || hit.round > 6) return;
    entry_.Click(hit.round, hit.index);
    Repaint();
}

void PickEntryController::MovedOver(std::optional<BoardHit> hit) {
    if (dragging_) {
        const bool allowed = IsTeamLabel(hit) && entry_.DropAllowed(hit->round, hit->index);
        widget_.setCursor(allowed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return;
    }
    if (!IsTeamLabel(hit))
        widget_.unsetCursor();
    else if (ctx_.settings.Pointer.trimmed() == "99" && widget_.CustomPointer())
        widget_.setCursor(*widget_.CustomPointer());
    else
        widget_.setCursor(PointerShape(ctx_.settings.Pointer));
}

void PickEntryController::TieBreakerEdited(const QString& text) {
    const QString shown = TieBreakerChanged(board_, ctx_, text);
    if (shown != text) Repaint();
}

bool PickEntryController::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || box != widget_.TieBreakerBox()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Selected after the focus change is complete, so that the click into the box keeps it;
        // the focus back from a message or a menu over the window leaves the caret alone.
        if (FocusEntersBox(box, event)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Moving inside the box and leaving it stay as they are; every key that types is checked.
    switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
    }
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) return false;
    QChar typed;
    if (key->key() == Qt::Key_Backspace)
        typed = QChar(8);
    else if (!key->text().isEmpty())
        typed = key->text().at(0);
    else if (key->key() == Qt::Key_Delete)
        typed = QChar(8);  // deletes digits as backspace does
    else
        return false;
    switch (TieBreakerKeyPress(board_, ctx_, typed)) {
        case TieBreakerKey::Accepted:
            return false;
        case TieBreakerKey::Refused:
            box->selectAll();
            return true;
        case TieBreakerKey::Ignored:
            return true;
    }
    return true;
}

}  // namespace kv
