#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv {

// The row state of the HTML page being written, shared by the page header and the row writers.
struct HtmlRowState {
    int RowCount = 0;  // rows counted on the page; the style sheet build sets it to 0
    int OddRow = -1;   // -1 the next row is odd, 0 even; every row writer flips it
    QString RowClass;  // "oddrow" or "evenrow", of the last counted row

    void NextRowClass() {
        ++RowCount;
        RowClass = OddRow == -1 ? QStringLiteral("oddrow") : QStringLiteral("evenrow");
    }
    void FlipRow() { OddRow = OddRow == -1 ? 0 : -1; }
    // " width=\"w%\"" on the first row counted on the page, else nothing: only that row (and the
    // heading row) carries the column widths.
    QString FirstRowWidth(const QString& width) const {
        return RowCount == 1 ? QStringLiteral(" width=\"") + width.trimmed() + QStringLiteral("%\"") : QString();
    }
};

// The column-getter contract of the tabular reports. A getter is asked for a column position
// (1..n) in mode 'H' (heading) or 'D' (a data row's cell); it looks for the field whose layout
// position equals the asked one. Field 0: no field stands there (nothing else is set, apart from
// the standings' heading spans). Otherwise Width is the field's percent width as text, Text the
// heading ('H') or the cell text ('D'; HTML text already escaped where the report writes HTML),
// Align the field's alignment ("Left", "Center", "Right") where the layout has one.
struct ColumnAnswer {
    int Field = 0;
    QString Text;
    QString Width;
    QString Align;
    // The standings' heading spans: "rowspan=\"2\"" / "rowspan=\"1\"", " colspan=\"n\"".
    QString HeadingRowSpan;
    QString HeadingColSpan;
    double SubColumnWidth = 0;
};
using ColumnGetter = std::function<ColumnAnswer(int position, QChar mode, int row)>;

// Heading parts of two or three words are joined by the line separator of the medium.
inline QString HeadingSeparator(bool paper) {
    return paper ? QStringLiteral("\n") : QStringLiteral("<br>");
}

// One HTML data cell: "     <td class=\"oddrow\" width=\"20%\" align=\"Left\">text</td>".
QString HtmlCellLine(const HtmlRowState& row, const ColumnAnswer& column, const QString& align, const QString& text);

// --- export records

// The export choices of a run: type "D" delimited, "E" spreadsheet (tab-separated .xls), "F"
// fixed width, "X" XML; the delimiter and text qualifier as characters; the field names in order.
struct ExportSettings {
    QString Type = QStringLiteral("D");
    QString Delimiter = QStringLiteral(",");
    QString TextSeparator = QStringLiteral("\"");
    QStringList Fields;  // up to 100 names; blank entries are skipped
    // The game each name was chosen for (0 none), parallel to Fields; may be shorter (no games).
    QList<int> FieldGames;
    QString ObjectName;
};

// A caption's XML element name: blanks to "_", trailing ones dropped, upper case.
QString XmlTagName(const QString& caption);

// Appends one field to a record: a value of "&nbsp;" stands for width blanks; "F" appends the
// value as formatted; "D"/"E" trim it and wrap text (textFlag -1) in the qualifier, doubling a
// qualifier inside it ("E" puts an apostrophe before a text that a spreadsheet would run as a
// formula); "X" writes the element with the markup characters escaped.
QString WriteCell(const ExportSettings& settings, const QString& record, const QString& value, int textFlag, int width,
                  const QString& element);

// WriteCell's rules with a run's choices worked out once, appending to the record in place: a
// record of many fields is then not copied once per field.
class ExportCellWriter {
public:
    explicit ExportCellWriter(const ExportSettings& settings);
    bool Xml() const { return type_ == Type::Xml; }
    bool Fixed() const { return type_ == Type::Fixed; }
    // Appends one field as WriteCell does; tag is the element as XmlTagName gives it.
    void Append(QString& record, QStringView value, int textFlag, int width, QStringView tag) const;

private:
    enum class Type { Fixed, Xml, Delimited, Spreadsheet };
    Type type_ = Type::Delimited;
    QString qualifier_;
};

// What separates a record's fields: the delimiter trimmed; a blank one is one blank, a tab a tab.
QString RecordDelimiter(const ExportSettings& settings);

// One field of a report's export table: the caption the export list names it by, its element,
// width, text flag and value.
struct ExportField {
    QString caption;
    QString element;
    int width = 0;
    int textFlag = -1;  // -1 text, 0 number
    std::function<QString()> value;
};

// The lines of one record of the report's element: every listed name matched against the
// captions in table order (the first equal caption wins; an unknown name adds only its
// delimiter). "X" gives three lines (open tag, fields, close tag), the others one.
QStringList ExportRecordLines(const ExportSettings& settings, const QString& recordElement,
                              const std::vector<ExportField>& table);

}  // namespace kv
