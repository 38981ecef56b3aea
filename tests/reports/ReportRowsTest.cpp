/*
 * Exercises the report-row helpers on their own: captions turned into tag names, the alternating
 * HTML row state, and ExportRecordLines, which builds the text lines of one record from export
 * settings and a table of fields. Each field carries a caption, a tag, a width, a second number
 * and a lambda that yields its cell text. The settings list captions, and the record follows their
 * order.
 */
#include <gtest/gtest.h>

#include "reports/ReportRows.h"

namespace kv {
namespace {

TEST(ReportRows, XmlTagName) {
    // Letters are upper-cased and each blank becomes one underscore, so the two blanks of "Current
    // Standings Report" give two underscores.
    EXPECT_EQ(XmlTagName("Current Standings Report"), "CURRENT_STANDINGS_REPORT");
    EXPECT_EQ(XmlTagName("Total Points  "), "TOTAL_POINTS__");  // blanks become "_" before the trim
    EXPECT_EQ(XmlTagName("place"), "PLACE");
}

TEST(ReportRows, RowClassesAndFirstRowWidths) {
    HtmlRowState row;
    row.NextRowClass();
    EXPECT_EQ(row.RowClass, "oddrow");
    // Only the first row gets the width attribute, with the blanks around the number trimmed.
    // After FlipRow the class turns to evenrow and no width is written.
    EXPECT_EQ(row.FirstRowWidth(" 20 "), " width=\"20%\"");
    row.FlipRow();
    row.NextRowClass();
    EXPECT_EQ(row.RowClass, "evenrow");
    EXPECT_EQ(row.FirstRowWidth("20"), "");
}

std::vector<ExportField> Fields() {
    return {{"Place", "PLACE", 5, -1, [] { return QString("1t   "); }},
            {"Player", "PLAYERID", 10, -1, [] { return QString("Pat & <Co>"); }},
            {"Total Points", "TOTAL_POINTS", 6, 0, [] { return QString("    12"); }},
            {"Blank", "BLANK", 4, -1, [] { return QString("&nbsp;"); }}};
}

TEST(ReportRows, RecordsInEveryType) {
    struct Case {
        const char* type;
        const char* delimiter;
        const char* qualifier;
        QStringList fields;
        QStringList expected;
    };
    // For D the qualifier wraps the text fields but not Total Points, the field whose second
    // number is 0. A blank or unknown caption gives an empty entry, as in ";'1t';;12". For F each
    // field is padded to its width: "1t" to 5, "12" right-aligned in 6, and the blank entity
    // written as four blanks.
    const Case cases[] = {
        {"D", ",", "\"", {"Place", "Player", "Total Points"}, {"\"1t\",\"Pat & <Co>\",12"}},
        {"D", " ", "", {"Place", "Total Points"}, {"1t 12"}},
        {"E", "\t", "", {"Place", "Total Points"}, {"1t\t12"}},
        {"D", ";", "'", {"", "Place", "Nothing", "Total Points"}, {";'1t';;12"}},
        {"F", ",", "\"", {"Place", "Total Points", "Blank"}, {"1t       12    "}},
        {"X",
         ",",
         "\"",
         {"Place", "Player"},
         {"<STANDING>", "<PLACE>1t</PLACE><PLAYERID>Pat &amp; &lt;Co&gt;</PLAYERID>", "</STANDING>"}},
    };
    for (const Case& c : cases) {
        ExportSettings s;
        s.Type = c.type;
        s.Delimiter = c.delimiter;
        s.TextSeparator = c.qualifier;
        s.Fields = c.fields;
        EXPECT_EQ(ExportRecordLines(s, "STANDING", Fields()), c.expected) << c.type << c.delimiter;
    }
}

// When two fields share a caption, the earlier one in the table is used, here giving the
// PLAYERINFO1 tag.
TEST(ReportRows, FirstMatchingCaptionWins) {
    std::vector<ExportField> table = {{"Total Points", "PLAYERINFO1", 50, -1, [] { return QString("info"); }},
                                      {"Total Points", "TOTAL_POINTS", 6, 0, [] { return QString("3"); }}};
    ExportSettings s;
    s.Type = "X";
    s.Fields = {"Total Points"};
    EXPECT_EQ(ExportRecordLines(s, "STANDING", table)[1], "<PLAYERINFO1>info</PLAYERINFO1>");
}

}  // namespace
}  // namespace kv
