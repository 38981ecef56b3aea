#include "core/ui/SelectOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVariant>

#include "core/ui/QtUserInterface.h"

namespace kv {

namespace {

// Whether the box last lost the focus with its whole window: a message box, a menu or another
// program that takes the focus takes it from the window, and the focus the window gets back is the
// same. Kept on the box as a property, which the watch below, put on the box once, keeps up.
constexpr const char* kLeftWithWindow = "kvFocusLeftWithWindow";
constexpr const char* kWatched = "kvFocusWatched";
// How often the box lost the focus: a selection asked for before the last time is not made.
constexpr const char* kFocusOuts = "kvFocusOuts";

bool WithWindow(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

class FocusReturn : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) CountFocusOut(static_cast<QWidget*>(watched), event);
        return false;
    }
};

void WatchFocusReturn(QWidget* box) {
    if (box->property(kWatched).toBool()) return;
    box->setProperty(kWatched, true);
    box->installEventFilter(new FocusReturn(box));
}

class SelectOnFocusFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !FocusEntersBox(static_cast<QWidget*>(watched), event)) return false;
        // Once the focus change is complete, unless the box lost the focus meanwhile: taking it
        // back would undo that move.
        const int outs = watched->property(kFocusOuts).toInt();
        const auto stillThere = [watched, outs] { return watched->property(kFocusOuts).toInt() == outs; };
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box, stillThere] {
                if (stillThere()) SelectAllText(box);
            });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
            QTimer::singleShot(0, text, [text, stillThere] {
                if (stillThere()) SelectAllText(text);
            });
        return false;
    }
};

void Watch(QWidget* box) {
    if (!box) return;
    WatchFocusReturn(box);
    box->installEventFilter(new SelectOnFocusFilter(box));
}

}  // namespace

void SelectTextOnFocus(QLineEdit* box) {
    Watch(box);
}

void SelectTextOnFocus(QPlainTextEdit* box) {
    Watch(box);
}

void CountFocusOut(QWidget* box, const QEvent* event) {
    if (!box || event->type() != QEvent::FocusOut) return;
    box->setProperty(kLeftWithWindow, WithWindow(event));
    box->setProperty(kFocusOuts, box->property(kFocusOuts).toInt() + 1);
}

bool FocusEntersBox(QWidget* box, const QEvent* event) {
    if (!box || event->type() != QEvent::FocusIn) return false;
    WatchFocusReturn(box);
    return !(box->property(kLeftWithWindow).toBool() && WithWindow(event));
}

}  // namespace kv
