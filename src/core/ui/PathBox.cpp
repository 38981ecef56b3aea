/*
 * A line edit that, while unfocused, paints its path elided in the middle inside the rectangle
 * where the line edit lays out its text, and keeps the full path as its tooltip.
 */
#include "core/ui/PathBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "core/ui/TextBoxes.h"

namespace kv {

namespace {

// The line edit's own margins around its text: two pixels on each side, one above and below.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

}  // namespace

PathBox::PathBox(QWidget* parent) : QLineEdit(parent) {
    MarkPathBox(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& path) { setToolTip(path); });
}

QRect PathBox::TextRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    // The style's contents area, less the box's text margins and the fixed inner margins, so the
    // elided text sits where the line edit would draw it.
    return r.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QString PathBox::ShownText() const {
    if (hasFocus() || echoMode() != QLineEdit::Normal) return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextRect().width());
}

void PathBox::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    // Text that already fits, or a focused box, is painted by the line edit itself.
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace kv
