/*
 * Checks the helpers that turn report settings into CSS and paper colours, then BuildStyleSheet,
 * which fills one StyleRules of CSS rule strings from the pool's ReportRecord for a given report
 * code. Colours are integers with red in the low byte. Indices pick from the tables made by
 * InitColorTable, where one index means no colour and another means the report's custom value. The
 * fixture's Examples spreads fonts, sizes and colours over the elements. Tests build for a bracket
 * code ("PP") and a tabular code ("ST"), then compare single rules and a golden file of both
 * builds.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reports/ReportColors.h"

namespace kv {
namespace {

TEST(ReportColors, CssFontSizeRoundsHalvesToEven) {
    // Sizes 1 through 7 points all give the 10px floor; larger sizes grow from 11px at 8 points.
    const std::pair<int, const char*> cases[] = {{1, "10px"},  {6, "10px"},  {7, "10px"},  {8, "11px"},
                                                 {9, "12px"},  {10, "13px"}, {11, "15px"}, {12, "16px"},
                                                 {14, "19px"}, {22, "29px"}, {18, "23px"}};
    for (const auto& [points, css] : cases) EXPECT_EQ(CssFontSize(points), QLatin1String(css)) << points;
}

TEST(ReportColors, HexAndComponents) {
    // Red sits in the low byte: 246 red, 230 green, 172 blue, written as #F6E6AC.
    const qint32 tan = 246 + 230 * 256 + 172 * 65536;
    EXPECT_EQ(RgbToHex(tan), "#F6E6AC");
    // A bare 5 is red 5, which is written first.
    EXPECT_EQ(RgbToHex(5), "#050000");
    EXPECT_EQ(RgbToHex(0x7F000000 | 0x010203), "#030201");  // only the low three bytes count
    const QString value = QString::number(tan);
    // Index 1 is red, 3 is green and 2 is blue; any other index gives 0.
    EXPECT_EQ(ColorComponentHex(value, 1), 246);
    EXPECT_EQ(ColorComponentHex(value, 3), 230);
    EXPECT_EQ(ColorComponentHex(value, 2), 172);
    EXPECT_EQ(ColorComponentHex(value, 4), 0);
    // A short value yields 0 for the components it lacks.
    EXPECT_EQ(ColorComponentHex("5", 1), 5);
    EXPECT_EQ(ColorComponentHex("5", 2), 0);
}

TEST(ReportColors, HtmlAndPaperColours) {
    const ColorTables t = InitColorTable();
    const qint32 tan = 246 + 230 * 256 + 172 * 65536;
    EXPECT_EQ(HtmlColor(t, 8, 0), "#800000");  // Maroon on the web
    EXPECT_EQ(ColorValue(t, 8, 0), 64);        // and red 64 on paper
    // Index 19 yields no colour on the web and 0 on paper, whatever custom value is passed.
    EXPECT_EQ(HtmlColor(t, 19, tan), "");      // Default: no colour
    EXPECT_EQ(ColorValue(t, 19, tan), 0);
    // Index 20 uses the custom value passed in, as hex on the web and unchanged on paper.
    EXPECT_EQ(HtmlColor(t, 20, tan), "#F6E6AC");
    // Index 17 is a table colour equal to this tan, with no custom value needed.
    EXPECT_EQ(HtmlColor(t, 17, 0), "#F6E6AC");
    EXPECT_EQ(ColorValue(t, 20, tan), tan);
    // A damaged pool's index reads as Default.
    EXPECT_EQ(HtmlColor(t, 21, tan), "");
    // Negative and too-large indices read as Default as well.
    EXPECT_EQ(HtmlColor(t, -1, tan), "");
    EXPECT_EQ(ColorValue(t, 300, tan), 0);
}

TEST(ReportColors, FontNamesWeightsAlignment) {
    EXPECT_EQ(QuoteFontName("Arial"), "Arial");
    // Names with a space are quoted and their trailing spaces dropped; single words keep their
    // spaces and stay unquoted.
    EXPECT_EQ(QuoteFontName("Comic Sans MS"), "'Comic Sans MS'");
    EXPECT_EQ(QuoteFontName("Arial     "), "Arial     ");
    EXPECT_EQ(QuoteFontName("Times New Roman   "), "'Times New Roman'");
    // Only "Y" turns bold or italic on; "N" and empty give normal.
    EXPECT_EQ(CssFontWeight("Y"), "bold");
    EXPECT_EQ(CssFontWeight("N"), "normal");
    EXPECT_EQ(CssFontStyle("Y"), "italic");
    EXPECT_EQ(CssFontStyle(""), "normal");
    EXPECT_EQ(AlignmentName(0), "Left");
    EXPECT_EQ(AlignmentName(1), "Right");
    EXPECT_EQ(AlignmentName(2), "Center");
    // An alignment outside 0 to 2 gives an empty name.
    EXPECT_EQ(AlignmentName(3), "");
}

class StyleSheetTest : public ::testing::Test {
protected:
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    ReportRecord& report = ctx.pool.Report;
    // One rule set is reused across builds within a test, so a build that skips a rule leaves the
    // earlier text in place.
    StyleRules rules;

    void SetUp() override { NewPool(ctx); }
    // Sets one element's font, flags, point size and colour index.
    static void Style(ReportFontStyle& s, const char* font, const char* bold, const char* italic, int size, int color) {
        s.Font.Set(font);
        s.Bold.Set(bold);
        s.Italic.Set(italic);
        s.Size = static_cast<int16_t>(size);
        s.Color = static_cast<int16_t>(color);
    }
    // Lists the rules in a fixed order, one golden line each.
    static QStringList Lines(const StyleRules& r) {
        return {r.title,          r.subtitle,      r.asoftitle,     r.TH,
                r.footer,         r.instructions,  r.tiebreak,      r.scoring,
                r.comments,       r.playerheading, r.playerdata,    r.links,
                r.oddrow,         r.evenrow,       r.btn,           r.oddwrongpick,
                r.oddcorrectpick, r.oddnotplayed,  r.evenwrongpick, r.evencorrectpick,
                r.evennotplayed};
    }
    // Sizes 1, 6, 7, 8, 22, a Default, a custom and a Maroon colour across the elements.
    void Examples() {
        Style(report.ReportStyle.Title, "Times New Roman", "Y", "N", 18, 0);
        report.ReportColors[kColorTitle] = 2;                                     // Blue
        Style(report.ReportStyle.SubTitle, "Arial", "N", "Y", 1, 8);              // Maroon
        // Trailing spaces test the font-name trimming, and colour 19 gives the empty "COLOR: ;".
        Style(report.ReportStyle.AsOfTitle, "Comic Sans MS  ", "N", "N", 6, 19);  // Default
        Style(report.ReportStyle.ColumnHeading, "Arial", "Y", "N", 7, 0);
        report.ReportStyle.ColumnHeadingAlignment = 2;
        report.ReportColors[kColorHeadingFore] = 15;
        report.ReportColors[kColorHeadingBack] = 20;  // custom
        // Custom value 5 is red 5, so the heading background is #050000.
        report.CustomColors[kCustomHeadingBack] = 5;
        Style(report.ReportStyle.DataRows, "Verdana", "N", "N", 8, 0);
        report.ReportColors[kColorOddFore] = 1;
        report.ReportColors[kColorOddBack] = 18;
        report.ReportColors[kColorEvenFore] = 9;
        report.ReportColors[kColorEvenBack] = 17;
        report.ReportColors[kColorCorrectPick] = 5;
        report.ReportColors[kColorWrongPick] = 12;
        report.ReportColors[kColorNotPlayed] = 6;
        // Size 22 gives 29px, and colour 20 takes the tan custom value set below.
        Style(report.ReportStyle.Footer, "Arial", "N", "Y", 22, 20);
        report.CustomColors[kCustomFooter] = 246 + 230 * 256 + 172 * 65536;
    }
};

TEST_F(StyleSheetTest, WorkedExampleTitleRule) {
    Examples();
    // "ST" is a tabular code; the title gets size 18 as 23px, Blue as #0000FF and the quoted font
    // name.
    BuildStyleSheet(rules, report, ctx.colorTables, "ST");
    EXPECT_EQ(rules.title,
              ".title {FONT-SIZE: 23px;COLOR: #0000FF;FONT-FAMILY: 'Times New Roman';FONT-WEIGHT: bold;"
              "FONT-STYLE: normal;TEXT-ALIGN: center;}");
    EXPECT_EQ(rules.asoftitle,
              ".asoftitle {FONT-SIZE: 10px;COLOR: ;FONT-FAMILY: 'Comic Sans MS';FONT-WEIGHT: normal;"
              "FONT-STYLE: normal;}");
    // Heading size 7 falls to the 10px floor; colour 15 gives #FFFFFF and alignment 2 gives
    // Center.
    EXPECT_TRUE(rules.TH.startsWith("TH {FONT-SIZE: 10px;COLOR: #FFFFFF;"));
    EXPECT_TRUE(rules.TH.endsWith(";TEXT-ALIGN: Center;BACKGROUND-COLOR: #050000;}"));
    EXPECT_TRUE(rules.subtitle.contains("COLOR: #800000;"));
    EXPECT_TRUE(rules.footer.startsWith(".footer {FONT-SIZE: 29px;COLOR: #F6E6AC;"));
    // The comments border keeps its bare width (pages carry no document type).
    EXPECT_TRUE(
        rules.comments.endsWith(";TEXT-ALIGN: left;BORDER-STYLE: solid;BORDER-WIDTH: 1;BORDER-COLOR: #000000;}"));
}

TEST_F(StyleSheetTest, StrikeAndBracketDifferences) {
    Examples();
    report.StrikeWrongPicks.Set("Y");
    // "PP" is a bracket page, where the strike flag adds line-through to wrong picks.
    BuildStyleSheet(rules, report, ctx.colorTables, "PP");
    EXPECT_TRUE(rules.oddwrongpick.endsWith(";BACKGROUND-COLOR: #F2F2DB;TEXT-DECORATION: line-through}"));
    // Odd text colour index 1 gives #000000.
    EXPECT_TRUE(rules.evenrow.contains("COLOR: #000000;"));  // the odd text colour on bracket pages
    EXPECT_EQ(rules.btn, ".btn {COLOR: #FFFFFF;BACKGROUND-COLOR: #050000;}");
    const QString bracketButton = rules.btn;

    report.StrikeWrongPicks.Set("N");
    BuildStyleSheet(rules, report, ctx.colorTables, "ST");
    EXPECT_TRUE(rules.oddwrongpick.endsWith(";BACKGROUND-COLOR: #F2F2DB;}"));
    // Even text colour index 9 gives #000080.
    EXPECT_TRUE(rules.evenrow.contains("COLOR: #000080;"));  // the even text colour on tabular pages
    EXPECT_EQ(rules.btn, bracketButton);                     // a tabular page leaves the button rule alone
}

TEST_F(StyleSheetTest, AllRulesGolden) {
    Examples();
    report.StrikeWrongPicks.Set("Y");
    BuildStyleSheet(rules, report, ctx.colorTables, "PP");
    QStringList lines = Lines(rules);
    report.StrikeWrongPicks.Set("N");
    // Both builds go into one golden file, bracket rules first.
    BuildStyleSheet(rules, report, ctx.colorTables, "ST");
    lines += Lines(rules);
    EXPECT_TRUE(test::MatchesGolden("stylesheet.txt", test::PageBytes(lines)));
}

}  // namespace
}  // namespace kv
