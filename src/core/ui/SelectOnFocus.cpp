#include "core/ui/SelectOnFocus.h"

#include <QEvent>
#include <QLineEdit>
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
        }
        return false;
    }
};

}  // namespace

void SelectTextOnFocus(QLineEdit* box) {
    if (!box) return;
    box->installEventFilter(new SelectOnFocusFilter(box));
}

}  // namespace kv
