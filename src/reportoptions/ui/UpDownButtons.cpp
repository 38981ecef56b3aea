/*
 * Puts a pair of small arrow buttons beside a number box; each arrow changes the box's text by one
 * step, kept within a fixed range. Held or repeated presses keep stepping.
 */
#include "reportoptions/ui/UpDownButtons.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "reportoptions/OptionTab.h"

namespace kv {

UpDownButtons::UpDownButtons(QLineEdit* buddy, int min, int max, const QString& objectName, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(objectName + (up ? "Up" : "Down"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        // The arrows never take focus, so the number box keeps the keyboard while the arrows are
        // clicked.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
        layout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, up] { Step(up ? 1 : -1); });
    }
}

// For example, with range 1..10, text "10" and up gives clamp(11) = 10, and text "3" and down
// gives 2.
void UpDownButtons::Step(int delta) {
    const auto current = NumberBoxValue(buddy_->text());
    const int next = current ? std::clamp(static_cast<int>(*current) + delta, min_, max_) : min_;
    buddy_->setText(QString::number(next));
}

}  // namespace kv
