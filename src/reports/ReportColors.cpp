/*
 * Turns a pool's stored report settings into HTML colour text and CSS declarations. Colour
 * settings are list indexes resolved through ColorTables; the custom index uses the RGB value kept
 * in the record's CustomColors. BuildStyleSheet joins RuleStart's font and colour declarations
 * with each element's alignment, background or decoration, and writes the results into the
 * caller's StyleRules.
 */
#include "reports/ReportColors.h"

#include <cmath>

#include "core/ReportRecord.h"

namespace kv {

// Reads the lowest byte first, so red leads: 255 (0x0000FF) gives "#FF0000" and 0xFF0000 gives
// "#0000FF". The unsigned cast keeps a negative value's bit pattern.
QString RgbToHex(qint32 value) {
    const auto v = static_cast<quint32>(value);
    const auto pair = [](quint32 c) { return QStringLiteral("%1").arg(c & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("#") + pair(v) + pair(v >> 8) + pair(v >> 16);
}

// Text that is not a whole number gives 0 for every component.
int ColorComponentHex(const QString& decimalValue, int component) {
    bool ok = false;
    const qlonglong value = decimalValue.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    // Only the low 32 bits become hex, padded to six digits. right(6) then keeps the low 24 bits,
    // leaving blue, green and red pairs in that order.
    QString hex = QString::number(static_cast<quint32>(value), 16).rightJustified(6, QLatin1Char('0'));
    hex = hex.right(6);
    // "255" becomes "0000ff", so component 1 (the last pair) is 255 and components 2 and 3 are 0.
    // "-1" becomes "ffffff", so every component is 255.
    switch (component) {
        case 1:
            return hex.mid(4, 2).toInt(nullptr, 16);
        case 2:
            return hex.mid(0, 2).toInt(nullptr, 16);
        case 3:
            return hex.mid(2, 2).toInt(nullptr, 16);
        default:
            return 0;
    }
}

QString HtmlColor(const ColorTables& tables, int index, qint32 custom) {
    if (index == kColorCustom) return RgbToHex(custom);
    // Indexes from 0 up to just below kColorCustom read the table. Negative or larger ones give
    // empty text.
    if (index < 0 || index >= kColorCustom) return {};
    return tables.HtmlColorTable[static_cast<std::size_t>(index)];
}

// The entry chooses which CustomColors value stands in when index is the custom one; otherwise
// HtmlColor ignores it.
QString ReportHtmlColor(const ColorTables& tables, const ReportRecord& report, int index, CustomColorEntry entry) {
    return HtmlColor(tables, index, report.CustomColors[static_cast<std::size_t>(entry)]);
}

qint32 ReportColorValue(const ColorTables& tables, const ReportRecord& report, int index, CustomColorEntry entry) {
    return ColorValue(tables, index, report.CustomColors[static_cast<std::size_t>(entry)]);
}

QString CssFontSize(int points) {
    // rint rounds halves to the even neighbour (the default rounding mode).
    auto n = static_cast<long>(std::rint(points * 1.25));
    // Examples: 10 points gives 12.5, rounded to 12, so "13px". 5 points gives 6, raised to 9, so
    // "10px". 11 points gives 13.75, rounded to 14, so "15px".
    if (n < 9) n = 9;
    return QString::number(n + 1) + QStringLiteral("px");
}

// Trailing spaces are dropped only for the test. A name with an inner space comes back trimmed and
// single-quoted ("Times New Roman " gives "'Times New Roman'"); any other name is returned as
// given.
QString QuoteFontName(const QString& name) {
    QString trimmed = name;
    while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
    if (trimmed.contains(QLatin1Char(' '))) return QLatin1Char('\'') + trimmed + QLatin1Char('\'');
    return name;
}

// Only an exact "Y" counts, so callers trim the flag first; a lower-case "y" gives "normal".
QString CssFontWeight(const QString& boldFlag) {
    return boldFlag == QLatin1String("Y") ? QStringLiteral("bold") : QStringLiteral("normal");
}

QString CssFontStyle(const QString& italicFlag) {
    return italicFlag == QLatin1String("Y") ? QStringLiteral("italic") : QStringLiteral("normal");
}

QString AlignmentName(int index) {
    switch (index) {
        case 0:
            return QStringLiteral("Left");
        case 1:
            return QStringLiteral("Right");
        case 2:
            return QStringLiteral("Center");
        default:
            return {};
    }
}

// These are the four codes whose catalogue rows are of kind Bracket, including the entry page TE.
bool IsBracketReportCode(const QString& code) {
    return code == QLatin1String("PS") || code == QLatin1String("PP") || code == QLatin1String("TR") ||
           code == QLatin1String("TE");
}

namespace {

// The five declarations every element rule starts with.
QString RuleStart(const QString& selector, const ReportFontStyle& style, const QString& color) {
    // The rule is left open after FONT-STYLE, with no trailing semicolon. Each caller appends ";",
    // its own declarations and the closing brace.
    return selector + QStringLiteral(" {FONT-SIZE: ") + CssFontSize(style.Size) + QStringLiteral(";COLOR: ") +
           color.trimmed() + QStringLiteral(";FONT-FAMILY: ") + QuoteFontName(style.Font.Text()).trimmed() +
           QStringLiteral(";FONT-WEIGHT: ") + CssFontWeight(style.Bold.Trimmed()) + QStringLiteral(";FONT-STYLE: ") +
           CssFontStyle(style.Italic.Trimmed());
}

}  // namespace

// Overwrites every field of rules except btn, which is written only when reportCode is a bracket
// code.
void BuildStyleSheet(StyleRules& rules, const ReportRecord& report, const ColorTables& tables,
                     const QString& reportCode) {
    const ReportStyleFields& s = report.ReportStyle;
    const auto& colors = report.ReportColors;
    // Trimmed so padding in a table entry or stored value does not land inside the CSS.
    const auto color = [&](int index, CustomColorEntry entry) {
        return ReportHtmlColor(tables, report, index, entry).trimmed();
    };
    const bool bracket = IsBracketReportCode(reportCode);
    const QString left = QStringLiteral(";TEXT-ALIGN: left;}");
    const QString headingBack = color(colors[kColorHeadingBack], kCustomHeadingBack);
    const QString headingFore = color(colors[kColorHeadingFore], kCustomHeadingFore);
    const QString oddFore = color(colors[kColorOddFore], kCustomOddFore);
    const QString oddBack = color(colors[kColorOddBack], kCustomOddBack);
    const QString evenFore = color(colors[kColorEvenFore], kCustomEvenFore);
    const QString evenBack = color(colors[kColorEvenBack], kCustomEvenBack);
    const QString correct = color(colors[kColorCorrectPick], kCustomCorrectPick);
    const QString wrong = color(colors[kColorWrongPick], kCustomWrongPick);
    const QString notPlayed = color(colors[kColorNotPlayed], kCustomNotPlayed);
    const QString strike =
        report.StrikeWrongPicks.Is("Y") ? QStringLiteral("TEXT-DECORATION: line-through") : QString();
    const QString oddTail = QStringLiteral(";BACKGROUND-COLOR: ") + oddBack + QStringLiteral(";}");
    const QString evenTail = QStringLiteral(";BACKGROUND-COLOR: ") + evenBack + QStringLiteral(";}");

    rules.title = RuleStart(QStringLiteral(".title"), s.Title, color(colors[kColorTitle], kCustomTitle)) +
                  QStringLiteral(";TEXT-ALIGN: center;}");
    // The title takes its colour from ReportColors. The subtitle and the text elements after it
    // take theirs from the Color index in their own style settings.
    rules.subtitle = RuleStart(QStringLiteral(".subtitle"), s.SubTitle, color(s.SubTitle.Color, kCustomSubTitle)) +
                     QStringLiteral(";TEXT-ALIGN: center;}");
    rules.asoftitle = RuleStart(QStringLiteral(".asoftitle"), s.AsOfTitle, color(s.AsOfTitle.Color, kCustomAsOfTitle)) +
                      QStringLiteral(";}");
    rules.TH = RuleStart(QStringLiteral("TH"), s.ColumnHeading, headingFore) + QStringLiteral(";TEXT-ALIGN: ") +
               AlignmentName(s.ColumnHeadingAlignment) + QStringLiteral(";BACKGROUND-COLOR: ") + headingBack +
               QStringLiteral(";}");
    rules.footer = RuleStart(QStringLiteral(".footer"), s.Footer, color(s.Footer.Color, kCustomFooter)) + left;
    rules.instructions =
        RuleStart(QStringLiteral(".instructions"), s.Instructions, color(s.Instructions.Color, kCustomInstructions)) +
        left;
    rules.tiebreak =
        RuleStart(QStringLiteral(".tiebreak"), s.TieBreakerRules, color(s.TieBreakerRules.Color, kCustomTieBreak)) +
        left;
    rules.scoring =
        RuleStart(QStringLiteral(".scoring"), s.ScoringRules, color(s.ScoringRules.Color, kCustomScoring)) + left;
    // The border width carries no unit: pages are written without a document type, so browsers
    // read them in quirks mode, where a bare number is taken as pixels.
    rules.comments = RuleStart(QStringLiteral(".comments"), s.Comments, color(s.Comments.Color, kCustomComments)) +
                     QStringLiteral(";TEXT-ALIGN: left;BORDER-STYLE: solid;BORDER-WIDTH: 1;BORDER-COLOR: #000000;}");
    rules.playerheading = RuleStart(QStringLiteral(".playerheading"), s.PlayerInfoHeading,
                                    color(s.PlayerInfoHeading.Color, kCustomPlayerHeading)) +
                          QStringLiteral(";TEXT-ALIGN: right;}");
    rules.playerdata =
        RuleStart(QStringLiteral(".playerdata"), s.PlayerInfoData, color(s.PlayerInfoData.Color, kCustomPlayerData)) +
        left;
    rules.links = RuleStart(QStringLiteral(".links"), s.Hyperlink, color(s.Hyperlink.Color, kCustomHyperlink)) +
                  QStringLiteral(";}");
    rules.oddrow = RuleStart(QStringLiteral(".oddrow"), s.DataRows, oddFore) + oddTail;
    // Bracket pages colour both kinds of rows' text alike; only the background alternates.
    rules.evenrow = RuleStart(QStringLiteral(".evenrow"), s.DataRows, bracket ? oddFore : evenFore) + evenTail;
    // A tabular page skips this, so btn keeps whatever value it already held.
    if (bracket)
        rules.btn = QStringLiteral(".btn {COLOR: ") + headingFore + QStringLiteral(";BACKGROUND-COLOR: ") +
                    headingBack + QStringLiteral(";}");
    // With strike empty, the rule ends ";BACKGROUND-COLOR: <odd back>;}", the same shape as
    // oddTail. Otherwise the line-through declaration sits just before the brace.
    rules.oddwrongpick = RuleStart(QStringLiteral(".oddwrongpick"), s.DataRows, wrong) +
                         QStringLiteral(";BACKGROUND-COLOR: ") + oddBack + QStringLiteral(";") + strike +
                         QStringLiteral("}");
    rules.oddcorrectpick = RuleStart(QStringLiteral(".oddcorrectpick"), s.DataRows, correct) + oddTail;
    rules.oddnotplayed = RuleStart(QStringLiteral(".oddnotplayed"), s.DataRows, notPlayed) + oddTail;
    rules.evenwrongpick = RuleStart(QStringLiteral(".evenwrongpick"), s.DataRows, wrong) +
                          QStringLiteral(";BACKGROUND-COLOR: ") + evenBack + QStringLiteral(";") + strike +
                          QStringLiteral("}");
    rules.evencorrectpick = RuleStart(QStringLiteral(".evencorrectpick"), s.DataRows, correct) + evenTail;
    rules.evennotplayed = RuleStart(QStringLiteral(".evennotplayed"), s.DataRows, notPlayed) + evenTail;
}

}  // namespace kv
