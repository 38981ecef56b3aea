#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kv::test {

// A row of the window table of docs/architecture.md.
struct WindowRow {
    QString className;
    QString file;
    QString caption;   // <...> stands for a part the program fills in
    QString openedBy;  // a menu path of kvpool, "kvremote: " and one of kvremote, or how else
};

// The rows of the table under the header "| Class | File | Caption | Opened by |".
QList<WindowRow> WindowTable();

// A caption of the table as a pattern: each <...> matches any text.
QRegularExpression CaptionPattern(const QString& caption);

QStringList MenuPath(const QString& text);

// A row the tests open: a menu path of either program, or a program's main window.
bool Openable(const WindowRow& row);

}  // namespace kv::test
