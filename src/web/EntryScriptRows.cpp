/*
 * Builds the parts of an entry-form script, in Perl or VBScript, from an EntryScriptValues.
 * EntryBracketRows writes the bracket table as output statements: a heading row, then one row per
 * bracket position visited. Each row lists calls such as region, td, vs, gm, champion and centre,
 * written as script text. The single-sided layout stacks two halves of up to 16 rows; the
 * double-sided one puts the second half mirrored beside the first around a centre cell.
 * EntryCommonFills pairs each @@NAME@@ token with its text, both bracket layouts included, and
 * FillEntryTemplate puts those texts into a template. Syntax keeps every choice that depends on
 * the language in one place.
 */
#include "web/EntryScriptRows.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/Cp1252.h"
#include "core/EntryPage.h"

namespace kv {

namespace {

// The spelling of each language. Perl quotes with PerlQuote, joins with " . ", uses the variable
// $regionhead and ends each out(...) statement with ";". VBScript quotes with VbsQuote, joins with
// " & ", uses regionhead and writes an indented Out statement with no terminator.
struct Syntax {
    EntryScriptLanguage language;
    QString Quote(const QString& t) const {
        return language == EntryScriptLanguage::Perl ? PerlQuote(t) : VbsQuote(t);
    }
    QString Join() const { return language == EntryScriptLanguage::Perl ? QStringLiteral(" . ") : QStringLiteral(" & "); }
    QString RegionHead() const {
        return language == EntryScriptLanguage::Perl ? QStringLiteral("$regionhead") : QStringLiteral("regionhead");
    }
    // Wraps the parts in quoted "<TR>" and "</TR>", so each call's output becomes one table row of
    // the form out(<TR> . part . part . </TR>) in Perl.
    QString Statement(const QStringList& parts) const {
        QStringList all{Quote(QStringLiteral("<TR>"))};
        all += parts;
        all << Quote(QStringLiteral("</TR>"));
        if (language == EntryScriptLanguage::Perl) return QStringLiteral("  out(") + all.join(Join()) + QStringLiteral(");\n");
        return QStringLiteral("        Out ") + all.join(Join()) + QStringLiteral("\n");
    }
};

// Arguments go in unquoted, so callers quote string arguments themselves with Syntax::Quote.
QString Call(const QString& name, const QStringList& args) { return name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')'); }

// The opening column of a pool: 1 for 64 teams up to 6 for 2 teams.
int OpeningColumn(int poolSize) {
    int column = 1;
    // Halves n while it is still above the pool size. For 16 teams, n goes 64 then 32 before
    // stopping at 16, which gives column 3. A size that is not a power of two, such as 24, also
    // stops at 16 and gives 3.
    for (int n = 64; n > poolSize; n /= 2) ++column;
    return column;
}

// Columns 1, 3 and 5 use evenrow and columns 2, 4 and 6 use oddrow, so adjacent columns alternate.
const char* const kEven = "evenrow";
const char* const kOdd = "oddrow";

// Column c (1 to 6) of the left half or of the second half at position p: its class, row span,
// and the VERSUS number or game it shows.
struct Cell {
    // false when no td is written at this position, because a cell in an earlier row spans over it
    // or the column comes before the opening one.
    bool exists = false;
    QString cls;
    QString span;
    bool versus = false;
    int number = 0;
};

// The opening column shows vs numbers and the later columns show gm numbers. Per half, the gm
// numbers run 1–16/17–32 in column 2, 33–40/41–48 in column 3, 49–52/53–56, 57–58/59–60, and 61/62
// in column 6; the champion cell holds gm(63). For a 16-team pool at p=5, column 3 gives vs(3),
// and column 4 (5 % 4 == 1) gives gm(48 + 8/4) = gm(50).
Cell ColumnCell(const EntryScriptValues& v, int column, int p, bool secondHalf) {
    const int open = OpeningColumn(v.poolSize);
    Cell c;
    if (column < open) return c;
    const bool versus = column == open;
    int number = 0;
    switch (column) {
        case 1:
            c.exists = true, c.cls = kEven, number = secondHalf ? 16 + p : p;
            break;
        case 2:
            c.exists = true, c.cls = kOdd, number = secondHalf ? 16 + p : p;
            break;
        case 3:
            // The p tests match the rows a cell spans; the rows visited for small pools (every
            // 32/poolSize) always satisfy the opening column's test.
            c.exists = p % 2 == 1, c.cls = kEven, c.span = v.rowSpans[1];
            number = versus ? (secondHalf ? 8 : 0) + (p + 1) / 2 : (secondHalf ? 40 : 32) + (p + 1) / 2;
            break;
        case 4:
            c.exists = p % 4 == 1, c.cls = kOdd, c.span = v.rowSpans[2];
            number = versus ? (secondHalf ? 4 : 0) + (p + 3) / 4 : (secondHalf ? 52 : 48) + (p + 3) / 4;
            break;
        case 5:
            c.exists = p % 8 == 1, c.cls = kEven, c.span = v.rowSpans[3];
            number = versus ? (secondHalf ? 2 : 0) + (p + 7) / 8 : (secondHalf ? 58 : 56) + (p + 7) / 8;
            break;
        case 6:
            c.exists = p == 1, c.cls = kOdd, c.span = v.rowSpans[4];
            number = versus ? (secondHalf ? 2 : 1) : (secondHalf ? 62 : 61);
            break;
        default:
            break;
    }
    c.versus = versus;
    c.number = number;
    return c;
}

QString CellCall(const Syntax& s, const Cell& c) {
    const QString content = Call(c.versus ? QStringLiteral("vs") : QStringLiteral("gm"), {QString::number(c.number)});
    return Call(QStringLiteral("td"), {s.Quote(c.cls), s.Quote(c.span), content});
}

QString RegionCall(const Syntax& s, const EntryScriptValues& v, int region) {
    // The opposite of the opening column's class.
    const QString cls = OpeningColumn(v.poolSize) % 2 == 1 ? QString::fromLatin1(kOdd) : QString::fromLatin1(kEven);
    return Call(QStringLiteral("region"), {QString::number(region), s.Quote(cls), s.Quote(v.rowSpans[0])});
}

QString HeadingCall(const Syntax& s, int round, int width) {
    // Round 7 is the champion column; the field name is quoted, while the width is written as a
    // bare number.
    const QString field = round == 7 ? QStringLiteral("CHAMPIONNAME") : QStringLiteral("ROUND%1NAME").arg(round);
    return Call(QStringLiteral("th"), {s.Quote(field), QString::number(width)});
}

// The heading widths: single-sided first round, later rounds; double-sided first, middle, final.
struct Widths {
    int poolSize, first, later, dFirst, dMiddle, dFinal;
};
constexpr Widths kWidths[] = {{64, 20, 13, 12, 8, 8}, {32, 23, 15, 13, 10, 10}, {16, 28, 18, 18, 12, 12},
                              {8, 31, 23, 24, 16, 16},  {4, 40, 30, 33, 0, 30},    {2, 60, 40, 0, 0, 96}};

QStringList HeadingCells(const Syntax& s, const EntryScriptValues& v, bool doubleSided) {
    // Chosen by exact size. A size missing from kWidths leaves every width at 0 from w{}.
    Widths w{};
    for (const Widths& x : kWidths)
        if (x.poolSize == v.poolSize) w = x;
    const int first = OpeningColumn(v.poolSize);
    QStringList cells;
    if (!doubleSided) {
        // Single-sided headings run from the opening round to round 7. For 16 teams that is rounds
        // 3 to 7 with widths 28, 18, 18, 18, 18.
        cells << HeadingCall(s, first, w.first);
        for (int r = first + 1; r <= 7; ++r) cells << HeadingCall(s, r, w.later);
        return cells;
    }
    // Double-sided headings mirror around round 6 and leave out round 7. For 16 teams that is
    // rounds 3,4,5,6,5,4,3 with widths 18,12,12,12,12,12,18; 2 teams get only the final.
    if (first == 6) return {HeadingCall(s, 6, w.dFinal)};
    cells << HeadingCall(s, first, w.dFirst);
    for (int r = first + 1; r <= 5; ++r) cells << HeadingCall(s, r, w.dMiddle);
    cells << HeadingCall(s, 6, w.dFinal);
    for (int r = 5; r > first; --r) cells << HeadingCall(s, r, w.dMiddle);
    cells << HeadingCall(s, first, w.dFirst);
    return cells;
}

}  // namespace

QString EntryBracketRows(const EntryScriptValues& v, EntryScriptLanguage language, bool doubleSided) {
    const Syntax s{language};
    // Pools of 32 or more visit all 16 positions of a half; an 8-team pool steps by 4 and writes
    // rows p = 1, 5, 9 and 13.
    const int step = v.poolSize >= 32 ? 1 : 32 / v.poolSize;
    const bool secondRegionCell = v.poolSize > 2;
    // The region cell starts at rows 1 and 9, giving regions first and first+1: 1 and 2 in the
    // first half, 3 and 4 in the second.
    const auto regionAt = [&](int p, int first, QStringList& parts) {
        if (p == 1) parts << RegionCall(s, v, first);
        if (p == 9 && secondRegionCell) parts << RegionCall(s, v, first + 1);
    };
    QString out;
    QStringList heading{s.RegionHead()};
    heading += HeadingCells(s, v, doubleSided);
    // The double-sided heading ends with a second region heading, for the region cells on the
    // right.
    if (doubleSided) heading << s.RegionHead();
    QStringList headingRow{s.Quote(QStringLiteral("<TR valign=\"middle\">"))};
    headingRow += heading;
    headingRow << s.Quote(QStringLiteral("</TR>"));
    out += language == EntryScriptLanguage::Perl ? QStringLiteral("  out(") + headingRow.join(s.Join()) + QStringLiteral(");\n")
                                                 : QStringLiteral("        Out ") + headingRow.join(s.Join()) + QStringLiteral("\n");
    // Used only by the single-sided layout, at the end of the first row of the first half.
    const QString champion = Call(QStringLiteral("td"), {s.Quote(QString::fromLatin1(kEven)), s.Quote(v.rowSpans[5]),
                                                         Call(QStringLiteral("champion"), {QStringLiteral("0"), QStringLiteral("gm(63)")})});
    if (doubleSided) {
        // A 2-team pool has no game 61 or 62, so its centre shows the two vs cells instead.
        const QString finalists = v.poolSize == 2 ? QStringLiteral("vs(1), vs(2)") : QStringLiteral("gm(61), gm(62)");
        const QString centre = Call(QStringLiteral("td"), {s.Quote(QString::fromLatin1(kOdd)), s.Quote(v.rowSpans[4]),
                                                           QStringLiteral("centre(") + finalists + QLatin1Char(')')});
        // Each row holds the first half left to right, then the second half from column 5 back to
        // 1. Column 6 is never written; the centre cell in row 1 takes its place.
        for (int p = 1; p <= 16; p += step) {
            QStringList parts;
            regionAt(p, 1, parts);
            for (int c = 1; c <= 5; ++c) {
                const Cell cell = ColumnCell(v, c, p, false);
                if (cell.exists) parts << CellCall(s, cell);
            }
            if (p == 1) parts << centre;
            for (int c = 5; c >= 1; --c) {
                const Cell cell = ColumnCell(v, c, p, true);
                if (cell.exists) parts << CellCall(s, cell);
            }
            regionAt(p, 3, parts);
            out += s.Statement(parts);
        }
        return out;
    }
    // The second half follows the first as further rows, with columns 1 to 6 and regions 3 and 4.
    for (int half = 0; half < 2; ++half) {
        for (int p = 1; p <= 16; p += step) {
            QStringList parts;
            regionAt(p, half == 0 ? 1 : 3, parts);
            for (int c = 1; c <= 6; ++c) {
                const Cell cell = ColumnCell(v, c, p, half == 1);
                if (cell.exists) parts << CellCall(s, cell);
            }
            if (half == 0 && p == 1) parts << champion;
            out += s.Statement(parts);
        }
    }
    return out;
}

namespace {

// A text of any characters as a literal of the language, each character outside ASCII's letters
// and digits by its code point: "A\x{300}" in Perl, "A" & ChrW(768) in VBScript.
QString CodePointLiteral(const QString& text, EntryScriptLanguage language) {
    // Every character other than an ASCII letter or digit is written by its code point, so quotes,
    // "$" and "@" never appear literally inside the Perl string.
    const auto plain = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    if (language == EntryScriptLanguage::Perl) {
        QString literal = QStringLiteral("\"");
        for (const QChar c : text)
            literal +=
                plain(c) ? QString(c) : QStringLiteral("\\x{%1}").arg(QString::number(c.unicode(), 16).toUpper());
        return literal + QLatin1Char('"');
    }
    QStringList parts;
    QString run;
    for (const QChar c : text) {
        if (plain(c)) {
            run += c;
            continue;
        }
        if (!run.isEmpty()) parts << QLatin1Char('"') + run + QLatin1Char('"');
        run.clear();
        parts << QStringLiteral("ChrW(%1)").arg(c.unicode());
    }
    if (!run.isEmpty()) parts << QLatin1Char('"') + run + QLatin1Char('"');
    return parts.join(QStringLiteral(" & "));
}

}  // namespace

std::vector<std::pair<QString, QString>> EntryCommonFills(const EntryScriptValues& v, EntryScriptLanguage language) {
    const Syntax s{language};
    const auto yn = [&s](bool b) { return s.Quote(b ? QStringLiteral("Y") : QStringLiteral("N")); };
    // The results list always starts with -1, followed by v.results in order.
    QStringList labels, included, required, results{QStringLiteral("-1")};
    for (std::size_t n = 0; n < 5; ++n) {
        labels << s.Quote(v.infoLabels[n]);
        included << yn(v.infoIncluded[n]);
        required << yn(v.infoRequired[n]);
    }
    for (int r : v.results) results << QString::number(r);
    // The characters of the code page's bytes 128 to 159, as code points: the rest of the code
    // page is Latin-1.
    QStringList high;
    // 32 entries, one per byte 0x80 to 0x9F: the decimal code point FromCp1252 gives for that
    // byte.
    for (int b = 0x80; b < 0xA0; ++b) {
        const char byte = static_cast<char>(b);
        high << QString::number(FromCp1252(QByteArrayView(&byte, 1)).at(0).unicode());
    }
    // The compositions of the pool manager's text boxes: a Perl hash's entries, one a line, or the
    // two arrays of the written sequences and their letters.
    QString perlCompositions;
    QStringList written, letters;
    // The same compositions are written in both forms. Perl reads @@COMPOSE@@, while
    // @@COMPOSEFROM@@ and @@COMPOSETO@@ are parallel lists whose nth entries belong together.
    for (const Cp1252Composition& c : Cp1252Compositions()) {
        const QString sequence = CodePointLiteral(c.sequence, language);
        const QString letter = CodePointLiteral(QString(c.letter), language);
        perlCompositions += QStringLiteral("  ") + sequence + QStringLiteral(" => ") + letter + QStringLiteral(",\n");
        written << sequence;
        letters << letter;
    }
    const QString comma = QStringLiteral(", ");
    // Both bracket layouts are always generated, and the template chooses between them with
    // @@ROWS_D@@ or @@ROWS_S@@.
    return {{QStringLiteral("@@POOLSIZE@@"), QString::number(v.poolSize)},
            {QStringLiteral("@@COMPOSE@@"), perlCompositions},
            {QStringLiteral("@@COMPOSEFROM@@"), written.join(comma)},
            {QStringLiteral("@@COMPOSETO@@"), letters.join(comma)},
            {QStringLiteral("@@VALID@@"), s.Quote(v.validNumber)},
            {QStringLiteral("@@INCLUDETIES@@"), yn(v.includeTies)},
            {QStringLiteral("@@IDLAB@@"), s.Quote(v.playerIdLabel)},
            {QStringLiteral("@@INFOLABS@@"), labels.join(comma)},
            {QStringLiteral("@@INFOINC@@"), included.join(comma)},
            {QStringLiteral("@@INFOREQ@@"), required.join(comma)},
            {QStringLiteral("@@RESULTS@@"), results.join(comma)},
            {QStringLiteral("@@COMMENTLIMIT@@"), QString::number(kEntryCommentLimit)},
            {QStringLiteral("@@CHARSET@@"), QLatin1String(kEntryCharset)},
            {QStringLiteral("@@SIGNFIELD@@"), s.Quote(QLatin1String(kEntryCharsetSignField))},
            {QStringLiteral("@@HIGHCODES@@"), high.join(comma)},
            {QStringLiteral("@@ROWS_D@@"), EntryBracketRows(v, language, true)},
            {QStringLiteral("@@ROWS_S@@"), EntryBracketRows(v, language, false)}};
}

QString FillEntryTemplate(const QString& templateText, const std::vector<std::pair<QString, QString>>& fills) {
    // Digits are not matched, so a token name holds only capitals and "_".
    static const QRegularExpression token(QStringLiteral("@@[A-Z_]+@@"));
    QString out;
    qsizetype at = 0;
    auto it = token.globalMatch(templateText);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += templateText.mid(at, m.capturedStart() - at);
        QString value = m.captured();
        // Every pair is tried without stopping, so with a duplicate key the last fill wins. A
        // token with no key is kept as written, and a filled value is not scanned again for
        // tokens.
        for (const auto& [key, fill] : fills)
            if (key == m.captured()) value = fill;
        out += value;
        at = m.capturedEnd();
    }
    out += templateText.mid(at);
    return out;
}

}  // namespace kv
