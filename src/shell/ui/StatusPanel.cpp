/*
 * Paints a label's text elided in the middle to fit the panel, drawing the passing text instead of
 * the label's own while one is set. The whole text appears as a tool tip only when the shown text
 * is cut.
 */
#include "shell/ui/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace kv {

StatusPanel::StatusPanel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString StatusPanel::ShownText() const {
    // The room is the contents width less the margin on each side, kept at zero or more.
    return fontMetrics().elidedText(Current(), Qt::ElideMiddle, std::max(0, contentsRect().width() - 2 * margin()));
}

void StatusPanel::SetPassingText(const QString& text) {
    if (passing_ == text) return;
    passing_ = text;
    update();
}

QSize StatusPanel::minimumSizeHint() const {
    // As high as a line of text; as narrow as the frame allows.
    const QSize line = QLabel::minimumSizeHint();
    // The width is four average characters plus the frame on both sides, so the text never makes
    // the panel ask for more room.
    return {2 * frameWidth() + fontMetrics().averageCharWidth() * 4, line.height()};
}

QSize StatusPanel::sizeHint() const {
    return minimumSizeHint();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    // QFrame's paint draws only the frame and skips QLabel's own text, so the elided text is drawn
    // once.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

bool StatusPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tip is shown only when the text is cut; the event is consumed either way.
        if (ShownText() != Current())
            QToolTip::showText(help->globalPos(), Current(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

}  // namespace kv
