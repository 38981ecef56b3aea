#include "reports/ReportRows.h"

#include <QHash>

#include "core/Interface.h"

namespace kv {

namespace {

// XML element content: markup characters in names players typed would break the file.
QString XmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else if (c == QLatin1Char('\''))
            out += QLatin1String("&apos;");
        else
            out += c;
    }
    return out;
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool LooksLikeFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c != QLatin1Char('=') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('@')) return false;
    bool number = false;
    text.toDouble(&number);
    return !number;
}

}  // namespace

QString HtmlCellLine(const HtmlRowState& row, const ColumnAnswer& column, const QString& align, const QString& text) {
    return QStringLiteral("     <td class=\"") + row.RowClass + QStringLiteral("\"") + row.FirstRowWidth(column.Width) +
           QStringLiteral(" align=\"") + align.trimmed() + QStringLiteral("\">") + text + QStringLiteral("</td>");
}

QString XmlTagName(const QString& caption) {
    QString name = caption;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return RightTrimmed(name).toUpper();
}

QString WriteCell(const ExportSettings& settings, const QString& record, const QString& value, int textFlag, int width,
                  const QString& element) {
    QString v = value;
    if (v.trimmed() == QLatin1String("&nbsp;")) v = QString(qMax(0, width), QLatin1Char(' '));
    const QString type = settings.Type.trimmed();
    if (type == QLatin1String("F")) return record + v;
    if (type == QLatin1String("X")) {
        const QString tag = XmlTagName(element);
        return record + QLatin1Char('<') + tag + QLatin1Char('>') + XmlText(v.trimmed()) + QStringLiteral("</") + tag +
               QLatin1Char('>');
    }
    if (textFlag != 0) {
        const QString q = settings.TextSeparator.trimmed();
        QString text = v.trimmed();
        if (type == QLatin1String("E") && LooksLikeFormula(text)) text.prepend(QLatin1Char('\''));
        // A qualifier inside the value is doubled, so the reader keeps the field whole.
        if (!q.isEmpty()) text.replace(q, q + q);
        return record + q + text + q;
    }
    return record + v.trimmed();
}

QString RecordDelimiter(const ExportSettings& settings) {
    const QString delimiter = settings.Delimiter.trimmed();
    if (!delimiter.isEmpty()) return delimiter;
    // A tab delimiter trims to nothing as well; only a blank one becomes one blank.
    return settings.Delimiter.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral(" ");
}

QStringList ExportRecordLines(const ExportSettings& settings, const QString& recordElement,
                              const std::vector<ExportField>& table) {
    const QString type = settings.Type.trimmed();
    const bool delimited = type == QLatin1String("D") || type == QLatin1String("E");
    const QString delimiter = RecordDelimiter(settings);
    // The first field of each caption, so a long list is matched without comparing every pair.
    QHash<QString, int> firstOfCaption;
    firstOfCaption.reserve(static_cast<qsizetype>(table.size()));
    for (std::size_t i = table.size(); i-- > 0;) firstOfCaption.insert(table[i].caption.trimmed(), static_cast<int>(i));
    QString record;
    bool first = true;
    for (const QString& entry : settings.Fields) {
        const QString name = entry.trimmed();
        if (name.isEmpty()) {
            first = false;
            continue;
        }
        if (delimited && !first) record += delimiter;
        first = false;
        const auto match = firstOfCaption.constFind(name);
        if (match == firstOfCaption.cend()) continue;
        const ExportField& field = table[static_cast<std::size_t>(*match)];
        record = WriteCell(settings, record, field.value ? field.value() : QString(), field.textFlag, field.width,
                           field.element);
    }
    if (type == QLatin1String("X"))
        return {QLatin1Char('<') + recordElement + QLatin1Char('>'), record,
                QStringLiteral("</") + recordElement + QLatin1Char('>')};
    return {record};
}

}  // namespace kv
