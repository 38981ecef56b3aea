/*
 * Turns report values into output text: HTML table cells, and export records in delimited,
 * spreadsheet, fixed-width or XML form. ExportCellWriter reads the run's type and text qualifier
 * once, then appends each field to a growing record. WriteCell wraps the writer for a single
 * field, and ExportRecordLines runs the listed export names through it to build whole records.
 */
#include "reports/ReportRows.h"

#include <QHash>

#include "core/Interface.h"

namespace kv {

namespace {

// XML element content: markup characters in names players typed would break the file.
void AppendXmlText(QString& out, QStringView text) {
    // plain marks where the not-yet-copied run starts; each markup character flushes that run and
    // then its entity, so "a<b" gives "a", "&lt;", and the tail "b" is added after the loop.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
            case u'&':
                entity = QLatin1String("&amp;");
                break;
            case u'<':
                entity = QLatin1String("&lt;");
                break;
            case u'>':
                entity = QLatin1String("&gt;");
                break;
            case u'"':
                entity = QLatin1String("&quot;");
                break;
            case u'\'':
                entity = QLatin1String("&apos;");
                break;
            default:
                continue;
        }
        out += text.mid(plain, i - plain);
        out += entity;
        plain = i + 1;
    }
    out += text.mid(plain);
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool LooksLikeFormula(QStringView text) {
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c != QLatin1Char('=') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('@')) return false;
    // A leading sign alone is not enough: "-5" or "+1.5" parse as numbers and stay as they are,
    // while "-x" or "=SUM(A1)" count as formulas.
    bool number = false;
    static_cast<void>(text.toDouble(&number));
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

// Any type other than F, X or E, including D or a blank, stays Delimited; the qualifier is trimmed
// here once for every field.
ExportCellWriter::ExportCellWriter(const ExportSettings& settings) : qualifier_(settings.TextSeparator.trimmed()) {
    const QString type = settings.Type.trimmed();
    if (type == QLatin1String("F"))
        type_ = Type::Fixed;
    else if (type == QLatin1String("X"))
        type_ = Type::Xml;
    else if (type == QLatin1String("E"))
        type_ = Type::Spreadsheet;
}

void ExportCellWriter::Append(QString& record, QStringView value, int textFlag, int width, QStringView tag) const {
    QString blanks;
    // value is only a view of blanks, which therefore lives to the end of the call; a negative
    // width gives no blanks.
    if (value.trimmed() == QLatin1String("&nbsp;")) {
        blanks = QString(qMax(0, width), QLatin1Char(' '));
        value = blanks;
    }
    if (type_ == Type::Fixed) {
        // Fixed width takes the value untrimmed, because its padding is what makes the field's
        // width.
        record += value;
        return;
    }
    const QStringView text = value.trimmed();
    if (type_ == Type::Xml) {
        record += QLatin1Char('<');
        record += tag;
        record += QLatin1Char('>');
        AppendXmlText(record, text);
        record += QLatin1String("</");
        record += tag;
        record += QLatin1Char('>');
        return;
    }
    // Flag 0 (number) goes bare; every other flag is treated as text and wrapped.
    if (textFlag == 0) {
        record += text;
        return;
    }
    record += qualifier_;
    // A copy is made only when the text needs an apostrophe or doubling; with qualifier " the text
    // say "hi" is written as "say ""hi""".
    if ((type_ == Type::Spreadsheet && LooksLikeFormula(text)) ||
        (!qualifier_.isEmpty() && text.contains(qualifier_))) {
        QString quoted = text.toString();
        if (type_ == Type::Spreadsheet && LooksLikeFormula(text)) quoted.prepend(QLatin1Char('\''));
        // A qualifier inside the value is doubled, so the reader keeps the field whole.
        if (!qualifier_.isEmpty()) quoted.replace(qualifier_, qualifier_ + qualifier_);
        record += quoted;
    } else {
        record += text;
    }
    record += qualifier_;
}

QString WriteCell(const ExportSettings& settings, const QString& record, const QString& value, int textFlag, int width,
                  const QString& element) {
    // Builds a writer and copies the record on each call; ExportRecordLines keeps one writer and
    // appends in place instead.
    const ExportCellWriter writer(settings);
    QString out = record;
    writer.Append(out, value, textFlag, width, writer.Xml() ? XmlTagName(element) : QString());
    return out;
}

QString RecordDelimiter(const ExportSettings& settings) {
    const QString delimiter = settings.Delimiter.trimmed();
    if (!delimiter.isEmpty()) return delimiter;
    // A tab delimiter trims to nothing as well; only a blank one becomes one blank.
    return settings.Delimiter.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral(" ");
}

QStringList ExportRecordLines(const ExportSettings& settings, const QString& recordElement,
                              const std::vector<ExportField>& table) {
    const ExportCellWriter writer(settings);
    const QString type = settings.Type.trimmed();
    // Only D and E put the delimiter between fields; F fields abut and X fields are separated by
    // their tags.
    const bool delimited = type == QLatin1String("D") || type == QLatin1String("E");
    const QString delimiter = RecordDelimiter(settings);
    // The first field of each caption, so a long list is matched without comparing every pair.
    QHash<QString, int> firstOfCaption;
    firstOfCaption.reserve(static_cast<qsizetype>(table.size()));
    // Walking backwards lets an earlier index replace a later one under the same caption, so the
    // first equal caption in table order is what stays.
    for (std::size_t i = table.size(); i-- > 0;) firstOfCaption.insert(table[i].caption.trimmed(), static_cast<int>(i));
    QString record;
    bool first = true;
    for (const QString& entry : settings.Fields) {
        const QString name = entry.trimmed();
        // A blank entry writes nothing but still ends the leading position, so a name after a
        // leading blank gets a delimiter before it.
        if (name.isEmpty()) {
            first = false;
            continue;
        }
        if (delimited && !first) record += delimiter;
        first = false;
        const auto match = firstOfCaption.constFind(name);
        // An unknown name has already added its delimiter, which keeps the later fields in their
        // columns.
        if (match == firstOfCaption.cend()) continue;
        const ExportField& field = table[static_cast<std::size_t>(*match)];
        // A field without a value function is written as an empty value.
        writer.Append(record, field.value ? field.value() : QString(), field.textFlag, field.width,
                      writer.Xml() ? XmlTagName(field.element) : QString());
    }
    if (writer.Xml())
        return {QLatin1Char('<') + recordElement + QLatin1Char('>'), record,
                QStringLiteral("</") + recordElement + QLatin1Char('>')};
    return {record};
}

}  // namespace kv
