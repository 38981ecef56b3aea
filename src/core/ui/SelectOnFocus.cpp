#include "core/ui/SelectOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/ui/QtUserInterface.h"

namespace kv {

namespace {

class SelectOnFocusFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, [box] { SelectAllText(box); });
            else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
                QTimer::singleShot(0, text, [text] { SelectAllText(text); });
        }
        return false;
    }
};

}  // namespace

void SelectTextOnFocus(QLineEdit* box) {
    if (!box) return;
    box->installEventFilter(new SelectOnFocusFilter(box));
}

void SelectTextOnFocus(QPlainTextEdit* box) {
    if (!box) return;
    box->installEventFilter(new SelectOnFocusFilter(box));
}

}  // namespace kv
