#include <gtest/gtest.h>

#include "reports/ReportRows.h"

namespace kv {
namespace {

// A player listing row of Pat Doe: ID, information field 1 (Sales) and the mail flag.
std::vector<ExportField> PatDoe() {
    return {{"Player ID", "PLAYERID", 50, -1, [] { return QString("Pat Doe").leftJustified(50); }},
            {"Info1: Department", "PLAYERINFO1", 50, -1, [] { return QString("Sales").leftJustified(50); }},
            {"Route Mail?", "ROUTE_MAIL", 3, -1, [] { return QString("YES"); }}};
}

ExportSettings Settings(const char* type, const QString& delimiter, const QString& qualifier, QStringList fields) {
    ExportSettings s;
    s.Type = type;
    s.Delimiter = delimiter;
    s.TextSeparator = qualifier;
    s.Fields = std::move(fields);
    return s;
}

TEST(ExportRecord, PatDoeInEveryLayout) {
    const QStringList fields = {"Player ID", "Info1: Department", "Route Mail?"};
    const struct {
        const char* type;
        QString delimiter;
        QString qualifier;
        QStringList expected;
    } cases[] = {
        {"D", ",", "\"", {"\"Pat Doe\",\"Sales\",\"YES\""}},
        {"E", "\t", "", {"Pat Doe\tSales\tYES"}},
        {"F", ",", "\"", {QString("Pat Doe").leftJustified(50) + QString("Sales").leftJustified(50) + "YES"}},
        {"X",
         ",",
         "\"",
         {"<PLAYER>", "<PLAYERID>Pat Doe</PLAYERID><PLAYERINFO1>Sales</PLAYERINFO1><ROUTE_MAIL>YES</ROUTE_MAIL>",
          "</PLAYER>"}},
        // {space}, {tab}, ";" and {none}.
        {"D", " ", "\"", {"\"Pat Doe\" \"Sales\" \"YES\""}},
        {"D", "\t", "\"", {"\"Pat Doe\"\t\"Sales\"\t\"YES\""}},
        {"D", ";", "", {"Pat Doe;Sales;YES"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportRecordLines(Settings(c.type, c.delimiter, c.qualifier, fields), "PLAYER", PatDoe()), c.expected)
            << c.type << " [" << c.delimiter.toStdString() << "]";
}

// An unknown name leaves an empty column in the delimited layouts and nothing in the others.
TEST(ExportRecord, UnknownFieldName) {
    const QStringList fields = {"Player ID", "Shoe Size", "Route Mail?"};
    const struct {
        const char* type;
        QString expected;
    } cases[] = {
        {"D", "\"Pat Doe\",,\"YES\""},
        {"E", "Pat Doe\t\tYES"},
        {"F", QString("Pat Doe").leftJustified(50) + "YES"},
        {"X", "<PLAYERID>Pat Doe</PLAYERID><ROUTE_MAIL>YES</ROUTE_MAIL>"},
    };
    for (const auto& c : cases) {
        const QStringList lines =
            ExportRecordLines(Settings(c.type, QString(c.type) == "E" ? "\t" : ",", QString(c.type) == "E" ? "" : "\"", fields),
                              "PLAYER", PatDoe());
        EXPECT_EQ(QString(c.type) == "X" ? lines.value(1) : lines.value(0), c.expected) << c.type;
    }
}

// What players and organisers type can not break a record: markup is escaped in XML, a qualifier
// inside a value is doubled, and a spreadsheet text that would run as a formula gets an apostrophe.
TEST(ExportRecord, ValuesFromPlayersStayInTheirField) {
    const struct {
        const char* type;
        QString qualifier;
        QString value;
        int textFlag;
        QString expected;
    } cases[] = {
        {"X", "\"", "A & B <C>", -1, "<NAME>A &amp; B &lt;C&gt;</NAME>"},
        {"X", "\"", "O'Neil \"Red\"", -1, "<NAME>O&apos;Neil &quot;Red&quot;</NAME>"},
        {"D", "\"", "Pat \"The Hat\" Doe", -1, "\"Pat \"\"The Hat\"\" Doe\""},
        {"D", "'", "O'Neil", -1, "'O''Neil'"},
        {"D", "", "Say \"hi\"", -1, "Say \"hi\""},
        // The delimited text type leaves formulas alone: only the spreadsheet type runs them.
        {"D", "\"", "=1+1", -1, "\"=1+1\""},
        {"E", "", "=1+1", -1, "'=1+1"},
        {"E", "", "+SUM(A1)", -1, "'+SUM(A1)"},
        {"E", "", "@cmd", -1, "'@cmd"},
        {"E", "", "-A1", -1, "'-A1"},
        {"E", "\"", "=HYPERLINK(\"x\")", -1, "\"'=HYPERLINK(\"\"x\"\")\""},
        // The apostrophe comes first, then qualifiers are doubled: an apostrophe qualifier too.
        {"E", "'", "=1+1", -1, "'''=1+1'"},
        // Numbers stay numbers, in a text field or a number field.
        {"E", "", "-5", -1, "-5"},
        {"E", "", "    -5", 0, "-5"},
        {"E", "", "Sales", -1, "Sales"},
    };
    for (const auto& c : cases) {
        ExportSettings s = Settings(c.type, ",", c.qualifier, {});
        EXPECT_EQ(WriteCell(s, QString(), c.value, c.textFlag, 20, "Name"), c.expected)
            << c.type << " " << c.value.toStdString();
    }
}

// A value of "&nbsp;" (an empty report cell) stands for blanks of the field's width.
TEST(ExportRecord, EmptyCellIsWidthBlanks) {
    const struct {
        const char* type;
        int textFlag;
        QString expected;
    } cases[] = {
        {"F", -1, QString(20, ' ')},
        {"D", -1, "\"\""},
        {"D", 0, ""},
        {"X", -1, "<NAME></NAME>"},
    };
    for (const auto& c : cases) {
        ExportSettings s = Settings(c.type, ",", "\"", {});
        EXPECT_EQ(WriteCell(s, "a", " &nbsp; ", c.textFlag, 20, "Name"), "a" + c.expected) << c.type << c.textFlag;
    }
}

}  // namespace
}  // namespace kv
