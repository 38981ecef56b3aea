#pragma once

#include <QLabel>
#include <QPushButton>

namespace kv {

// The labels and buttons of the web windows carry their control names, by which tests and the
// windows' own code find them. Labels show text as it stands (file and server texts are no markup).
inline QLabel* NamedLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

inline QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace kv
