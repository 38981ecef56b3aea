#pragma once

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

namespace kv::test {

// The rows of the tables of a report page, each row its cells' texts (tags dropped, entities
// decoded, blanks trimmed); rows without cells (headings) are left out.
inline QList<QStringList> TableRows(const QString& html) {
    static const QRegularExpression rowPattern("<tr[^>]*>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption |
                                                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cellPattern("<td[^>]*>(.*?)</td>", QRegularExpression::DotMatchesEverythingOption |
                                                                           QRegularExpression::CaseInsensitiveOption);
    QList<QStringList> rows;
    for (auto r = rowPattern.globalMatch(html); r.hasNext();) {
        QStringList cells;
        for (auto c = cellPattern.globalMatch(r.next().captured(1)); c.hasNext();)
            cells << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText().trimmed();
        if (!cells.isEmpty()) rows << cells;
    }
    return rows;
}

// The first row whose cell `column` is `text`; empty when none is.
inline QStringList RowOf(const QList<QStringList>& rows, const QString& text, int column) {
    for (const QStringList& row : rows)
        if (row.value(column) == text) return row;
    return {};
}

}  // namespace kv::test
