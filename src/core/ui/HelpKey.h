#pragma once

#include "core/HelpTopics.h"

class QWidget;

namespace kv {

class Interface;

// A window's own help topic: F1 in the window opens it, unless a control of the window takes
// the key itself. A Help button that sends "Context" (F1 to the active window) so opens it too.
// Called again, it changes the topic (a wizard's step, a window's mode).
void SetWindowHelpTopic(QWidget* window, Interface& iface, help::Topic topic);
// The topic SetWindowHelpTopic gave the window; help::None when it gave none.
help::Topic WindowHelpTopic(const QWidget* window);

// F1 to the focused control, or to the active window when no control has the focus; it climbs
// to the window when no control takes it.
void SendHelpKey();

}  // namespace kv
