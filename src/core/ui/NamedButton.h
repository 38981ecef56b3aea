#pragma once

#include <QPushButton>

namespace kv {

// A push button that carries its control name, by which tests and the window's own code find it.
inline QPushButton* NamedPushButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace kv
