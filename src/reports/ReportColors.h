#pragma once

#include <QString>
#include <cstdint>

#include "core/ColorTable.h"

namespace kv {

struct ReportRecord;

// Entries of ReportFields::CustomColors, the RGB values used when a colour is "Custom" (index 20).
enum CustomColorEntry {
    kCustomHeadingBack = 0,
    kCustomHeadingFore,
    kCustomOddFore,
    kCustomOddBack,
    kCustomEvenFore,
    kCustomEvenBack,
    kCustomTitle,
    kCustomCorrectPick,
    kCustomWrongPick,
    kCustomNotPlayed,
    kCustomSubTitle,
    kCustomAsOfTitle,
    kCustomBodyBackground,
    kCustomFooter,
    kCustomLine,
    kCustomInstructions,
    kCustomTieBreak,
    kCustomScoring,
    kCustomComments,
    kCustomPlayerHeading,
    kCustomPlayerData,
    kCustomHyperlink,
};

// Entries of ReportFields::ReportColors (colour-list indexes).
enum ReportColorEntry {
    kColorHeadingBack = 0,
    kColorHeadingFore,
    kColorOddFore,
    kColorOddBack,
    kColorEvenFore,
    kColorEvenBack,
    kColorTitle,
    kColorCorrectPick,
    kColorWrongPick,
    kColorNotPlayed,
};

// "#" and two upper-case hex digits each for red, green and blue (red is the lowest byte).
QString RgbToHex(qint32 value);
// Component 1 red, 2 blue, 3 green of a colour value written as decimal text; 0 otherwise.
int ColorComponentHex(const QString& decimalValue, int component);
// The HTML colour text of a colour setting: the custom value for index 20, else the table's
// entry. "Default" and an index outside the list (a damaged pool) give no colour.
QString HtmlColor(const ColorTables& tables, int index, qint32 custom);
// The HTML colour of a report setting by its list index and its CustomColors entry.
QString ReportHtmlColor(const ColorTables& tables, const ReportRecord& report, int index, CustomColorEntry entry);
qint32 ReportColorValue(const ColorTables& tables, const ReportRecord& report, int index, CustomColorEntry entry);

// Point size to CSS pixels: 1.25 times, halves to even, at least 9, plus 1 ("13px").
QString CssFontSize(int points);
QString QuoteFontName(const QString& name);
QString CssFontWeight(const QString& boldFlag);
QString CssFontStyle(const QString& italicFlag);
// 0 "Left", 1 "Right", 2 "Center"; anything else "".
QString AlignmentName(int index);

// The bracket-shaped reports; every other code is tabular.
bool IsBracketReportCode(const QString& code);

// One CSS rule per report element, rebuilt from the report settings for every HTML page.
struct StyleRules {
    QString title, subtitle, asoftitle, TH, footer, instructions, tiebreak, scoring, comments, playerheading,
        playerdata, links, oddrow, evenrow, btn, oddwrongpick, oddcorrectpick, oddnotplayed, evenwrongpick,
        evencorrectpick, evennotplayed;
};

// Builds the rules for a page of reportCode. btn is rebuilt only for bracket reports; a tabular
// run leaves it as the last bracket page made it.
void BuildStyleSheet(StyleRules& rules, const ReportRecord& report, const ColorTables& tables,
                     const QString& reportCode);

}  // namespace kv
