#include "core/ui/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "core/Interface.h"

namespace kv {
namespace {

constexpr const char* kTopicProperty = "HelpContextID";
constexpr const char* kFilterName = "WindowHelpFilter";

// Sees the F1 keys that reach the window because no control took them.
class WindowHelpFilter : public QObject {
public:
    WindowHelpFilter(QWidget* window, Interface& iface) : QObject(window), iface_(iface) {
        setObjectName(kFilterName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        iface_.ShowHelpTopic(WindowHelpTopic(static_cast<QWidget*>(watched)));
        return true;
    }

private:
    Interface& iface_;
};

}  // namespace

void SetWindowHelpTopic(QWidget* window, Interface& iface, help::Topic topic) {
    window->setProperty(kTopicProperty, static_cast<int>(topic));
    // Found by name: the filter has no meta-object of its own to be told apart by.
    if (window->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly)) return;
    window->installEventFilter(new WindowHelpFilter(window, iface));
}

help::Topic WindowHelpTopic(const QWidget* window) {
    return static_cast<help::Topic>(window->property(kTopicProperty).toInt());
}

void SendHelpKey() {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

}  // namespace kv
