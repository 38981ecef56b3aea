/*
 * Reads the window table of docs/architecture.md into rows and offers helpers over them: a caption
 * as a pattern, a menu path split on " > ", and whether a row is one the tests can open.
 */
#include "WindowTable.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kv::test {

namespace {

// "`frmMain`" or "**frmMain**" both become "frmMain".
QString TableCell(QString text) {
    return text.remove('`').remove("**").trimmed();
}

}  // namespace

QList<WindowRow> WindowTable() {
    QFile file(QStringLiteral(KV_SOURCE_DIR) + "/docs/architecture.md");
    // A file that cannot be opened gives no rows.
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    QList<WindowRow> rows;
    bool inTable = false;
    for (const QString& line : text.split('\n')) {
        if (line.startsWith("| Class | File | Caption | Opened by |")) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line after the header that is not a table line ends the table.
        if (!line.startsWith('|')) break;
        if (line.startsWith("|---")) continue;
        const QStringList cells = line.split('|');
        // "| a | b | c | d |" splits into six pieces, the first and last empty.
        if (cells.size() < 6) {
            ADD_FAILURE() << "a window table row without four cells: " << line.toStdString();
            continue;
        }
        rows.append({TableCell(cells[1]), TableCell(cells[2]), TableCell(cells[3]), TableCell(cells[4])});
    }
    return rows;
}

QRegularExpression CaptionPattern(const QString& caption) {
    QStringList parts = caption.split(QRegularExpression("<[^>]*>"));
    for (QString& part : parts) part = QRegularExpression::escape(part);
    // Each <...> must stand for at least one character.
    return QRegularExpression("^" + parts.join(".+") + "$");
}

QStringList MenuPath(const QString& text) {
    return text.split(" > ");
}

bool Openable(const WindowRow& row) {
    static const QRegularExpression menuPath("^(kvremote: )?[^<>,()]+( > [^<>,()]+)+$");
    return menuPath.match(row.openedBy).hasMatch() || row.openedBy == "kvpool at its start" ||
           row.openedBy == "kvremote at its start" || row.openedBy == "kvfileup at its start";
}

}  // namespace kv::test
