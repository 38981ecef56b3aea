#include "core/Cp1252.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/PathNames.h"

namespace kv {
namespace {

// Unicode code points of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

QString FromCp1252(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> ToCp1252(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(text[i].unicode());
        if (b < 0) return std::nullopt;
        out[i] = static_cast<char>(b);
    }
    return out;
}

void LogRefusedRecordText(const QString& text) {
    static const QLoggingCategory category(kCodePageLogCategory);
    qCCritical(category).noquote() << "A record field refused a text:" << OutsideCp1252Text(text);
}

namespace {

// Every way to write a letter whose canonical decomposition is `decomposition` from `at` on: each
// piece of it written as one code point whose own decomposition is that piece (the piece itself
// when it is one code point), and the pieces one after the other.
void Spellings(const QString& decomposition, qsizetype at, const QString& written,
               const QHash<QString, QList<char16_t>>& decomposingTo, QStringList& ways) {
    if (at == decomposition.size()) {
        ways << written;
        return;
    }
    for (qsizetype length = 1; at + length <= decomposition.size(); ++length) {
        const QString piece = decomposition.mid(at, length);
        QList<char16_t> codes = decomposingTo.value(piece);
        if (length == 1) codes.prepend(piece.at(0).unicode());
        for (const char16_t c : codes) Spellings(decomposition, at + length, written + QChar(c), decomposingTo, ways);
    }
}

QList<Cp1252Composition> DeriveCompositions() {
    // The code points (of the first plane, where every letter of the code page and every mark that
    // makes one lie) that decompose, by their full decomposition.
    QHash<QString, QList<char16_t>> decomposingTo;
    for (uint c = 0; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c) || QChar::decompositionTag(c) != QChar::Canonical) continue;
        const QString one(QChar(static_cast<char16_t>(c)));
        decomposingTo[one.normalized(QString::NormalizationForm_D)].append(static_cast<char16_t>(c));
    }
    QList<Cp1252Composition> table;
    for (int b = 0; b < 256; ++b) {
        if (IsUndefinedCp1252Byte(static_cast<unsigned char>(b))) continue;
        const char byte = static_cast<char>(b);
        const QString letter = FromCp1252(QByteArrayView(&byte, 1));
        QStringList ways;
        Spellings(letter.normalized(QString::NormalizationForm_D), 0, {}, decomposingTo, ways);
        ways.sort();
        for (const QString& way : std::as_const(ways)) {
            // Only what Unicode composes to the letter itself (a mark written out of its canonical
            // order makes none).
            if (way == letter || way.normalized(QString::NormalizationForm_C) != letter) continue;
            table.append({way, letter.at(0)});
        }
    }
    return table;
}

// The table by sequence, and the characters that a sequence holds and the code page lacks: every
// sequence holds one, so a text of the code page composes to itself.
struct CompositionIndex {
    QHash<QString, QChar> letterOf;
    qsizetype longest = 0;
    QSet<char16_t> outside;
};

const CompositionIndex& Compositions() {
    static const CompositionIndex index = [] {
        CompositionIndex i;
        for (const Cp1252Composition& c : Cp1252Compositions()) {
            i.letterOf.insert(c.sequence, c.letter);
            i.longest = std::max(i.longest, c.sequence.size());
            for (const QChar ch : c.sequence)
                if (ByteOf(ch.unicode()) < 0) i.outside.insert(ch.unicode());
        }
        return i;
    }();
    return index;
}

}  // namespace

const QList<Cp1252Composition>& Cp1252Compositions() {
    static const QList<Cp1252Composition> table = DeriveCompositions();
    return table;
}

QString Composed(const QString& text) {
    if (FitsCp1252(text)) return text;
    const CompositionIndex& index = Compositions();
    // Whether a sequence can start at `at`: one of the characters it would take is one the code
    // page lacks.
    const auto mayStart = [&](qsizetype at) {
        for (qsizetype k = at; k < std::min(text.size(), at + index.longest); ++k)
            if (index.outside.contains(text.at(k).unicode())) return true;
        return false;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype taken = 0;
        if (mayStart(at)) {
            for (qsizetype length = std::min(index.longest, text.size() - at); length > 0 && taken == 0; --length) {
                const auto it = index.letterOf.constFind(text.mid(at, length));
                if (it == index.letterOf.cend()) continue;
                out += *it;
                taken = length;
            }
        }
        if (taken == 0) {
            out += text.at(at);
            taken = 1;
        }
        at += taken;
    }
    return out;
}

QString FromUtf8Composed(QByteArrayView bytes) {
    return Composed(QString::fromUtf8(bytes));
}

bool FitsCp1252(const QString& text) {
    for (QChar c : text)
        if (ByteOf(c.unicode()) < 0) return false;
    return true;
}

QString OutsideCp1252(const QString& text) {
    QString out;
    QSet<char32_t> seen;
    // Whole code points, so that a character beyond the first plane shows as itself.
    for (const char32_t c : text.toUcs4()) {
        if ((c <= 0xFFFF && ByteOf(static_cast<char16_t>(c)) >= 0) || seen.contains(c)) continue;
        seen.insert(c);
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

namespace {

QString CodePoint(char32_t c) {
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

// The name of a character that cannot be seen (CannotBeSeen; a blank included), or nothing for one
// that can.
QString InvisibleName(char32_t c) {
    if (!CannotBeSeen(c)) return {};
    if (c == '\t') return QStringLiteral("a tab");
    if (IsLineBreak(c)) return QStringLiteral("a line break");
    if (c == ' ') return QStringLiteral("a blank");
    if (c == 0xA0) return QStringLiteral("a no-break space");
    switch (QChar::category(c)) {
        case QChar::Other_Control:
            return QStringLiteral("a control character (") + CodePoint(c) + QStringLiteral(")");
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return QStringLiteral("a blank (") + CodePoint(c) + QStringLiteral(")");
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            return QStringLiteral("an accent on its own (") + CodePoint(c) + QStringLiteral(")");
        default:  // formatting, not assigned, private use
            return QStringLiteral("an invisible character (") + CodePoint(c) + QStringLiteral(")");
    }
}

// Each character once: the ones that can be seen quoted ('ż', 'ł'), the others by name.
QString CharacterList(const QString& characters) {
    QStringList quoted;
    QStringList named;
    for (const char32_t c : characters.toUcs4()) {
        const QString name = InvisibleName(c);
        if (name.isEmpty())
            quoted << "'" + QString::fromUcs4(&c, 1) + "'";
        else if (!named.contains(name))  // CR and LF are both a line break
            named << name;
    }
    QStringList parts;
    if (!quoted.isEmpty())
        parts << (quoted.size() == 1 ? QStringLiteral("the character ") : QStringLiteral("the characters ")) +
                     quoted.join(QStringLiteral(", "));
    parts += named;
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString Capitalised(const QString& text) {
    return text.left(1).toUpper() + text.mid(1);
}

bool OnlyOne(const QString& characters) {
    return characters.toUcs4().size() == 1;
}

const char* const kCharacterSetNote =
    "A pool keeps its names and texts in the Western European character set (Windows-1252) only.";

// A text a refusal quotes: cut when long (never inside a character), each character that cannot be
// seen shown by its name, so that the message says exactly what was left out.
QString QuotedText(const QString& text) {
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown) return ShownText(text);
    qsizetype cut = kShown;
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return ShownText(text.left(cut)) + QStringLiteral("...");
}

}  // namespace

QString OutsideCp1252Text(const QString& text) {
    return Capitalised(CharacterList(OutsideCp1252(text))) +
           QStringLiteral(" cannot be stored in the Western European character set (Windows-1252).");
}

QString NamedCharacter(char32_t c) {
    const QString name = InvisibleName(c);
    return name.isEmpty() ? QStringLiteral("the character '") + QString::fromUcs4(&c, 1) + QStringLiteral("'") : name;
}

QString ShownText(const QString& text) {
    QString shown;
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        // CR LF is one line break.
        if (c == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') continue;
        if (c == ' ' || InvisibleName(c).isEmpty()) {
            shown += QString::fromUcs4(&c, 1);
            continue;
        }
        shown += QStringLiteral("[") +
                 (c == '\t'        ? QStringLiteral("tab")
                  : IsLineBreak(c) ? QStringLiteral("line break")
                                   : CodePoint(c)) +
                 QStringLiteral("]");
    }
    return shown;
}

QString PasswordRefusalMessage(bool controlCharacter) {
    return QStringLiteral(
               "What was typed or pasted was not entered: it holds a character that a password here cannot "
               "hold.\n\n") +
           (controlCharacter
                ? QStringLiteral("A password here is one line: it may hold no tab, line break or other control "
                                 "character.")
                : QStringLiteral("A password here may hold only the characters of the Western European character "
                                 "set (Windows-1252)."));
}

bool IsLineBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

bool IsControlCharacter(char32_t c) {
    return QChar::category(c) == QChar::Other_Control;
}

QString RefusedInBox(const QString& text, bool multiLine) {
    QString out;
    QSet<char32_t> seen;
    for (const char32_t c : text.toUcs4()) {
        const bool refused =
            multiLine ? IsControlCharacter(c) && !IsLineBreak(c) : IsControlCharacter(c) || IsLineBreak(c);
        if (!refused || seen.contains(c)) continue;
        seen.insert(c);
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString TooLongRefusalMessage(int maxChars, bool multiLine) {
    return QStringLiteral("The text was not entered, because this box takes at most ") + QString::number(maxChars) +
           QStringLiteral(" characters") + (multiLine ? QStringLiteral(" (a line break counts as two)") : QString()) +
           QStringLiteral(" and the text would make it longer.");
}

QString RangeRefusalMessage(const QString& refusedText, const QString& lowest, const QString& highest) {
    return QStringLiteral("The text \"") + QuotedText(refusedText) +
           QStringLiteral("\" was not entered, because this box takes a number from ") + lowest +
           QStringLiteral(" to ") + highest + QStringLiteral(" only.");
}

QString TooManyLinesRefusalMessage(int maxLines) {
    return QStringLiteral("The text was not entered, because this box takes at most ") + QString::number(maxLines) +
           QStringLiteral(" lines and the text would make more.");
}

QString Cp1252RefusalMessage(const QString& refusedText) {
    const QString outside = OutsideCp1252(refusedText);
    const bool one = OnlyOne(outside);
    const QString characters = CharacterList(outside) + QStringLiteral(" cannot be stored in this pool");
    // Only such characters (a key typed, or a paste of nothing else): those were not entered.
    bool onlyThose = true;
    for (const char32_t c : refusedText.toUcs4()) onlyThose = onlyThose && outside.toUcs4().contains(c);
    if (onlyThose) {
        return Capitalised(characters) + QStringLiteral(" and ") +
               (one ? QStringLiteral("was") : QStringLiteral("were")) + QStringLiteral(" not entered.\n\n") +
               kCharacterSetNote;
    }
    // A text with other characters too was not entered either, none of it: it is quoted, shortened
    // when long, so that the message says what was left out.
    return QStringLiteral("The text \"") + QuotedText(refusedText) + QStringLiteral("\" was not entered, because ") +
           characters + QStringLiteral(".\n\n") + kCharacterSetNote;
}

QString ControlRefusalMessage(const QString& refusedText, bool multiLine) {
    const QString refused = RefusedInBox(refusedText, multiLine);
    const QString characters = CharacterList(refused) + QStringLiteral(" cannot be entered in this box");
    const QString note = multiLine ? QStringLiteral(
                                         "A box of several lines takes line breaks, but no tab or other "
                                         "control character.")
                                   : QStringLiteral(
                                         "A box of one line takes no tab, line break or other control "
                                         "character.");
    const QList<uint> refusedCodes = refused.toUcs4();
    bool onlyThose = true;
    for (const char32_t c : refusedText.toUcs4()) onlyThose = onlyThose && refusedCodes.contains(c);
    if (onlyThose)
        return Capitalised(characters) + QStringLiteral(" and ") +
               (OnlyOne(refused) ? QStringLiteral("was") : QStringLiteral("were")) +
               QStringLiteral(" not entered.\n\n") + note;
    return QStringLiteral("The text \"") + QuotedText(refusedText) + QStringLiteral("\" was not entered, because ") +
           characters + QStringLiteral(".\n\n") + note;
}

QString FromCharacterReferences(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("&#(?:([0-9]{1,7})|[xX]([0-9A-Fa-f]{1,6}));"));
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const uint code = m.captured(1).isEmpty() ? m.captured(2).toUInt(&ok, 16) : m.captured(1).toUInt(&ok, 10);
        // Only a character there can be: no surrogate half, nothing beyond U+10FFFF, no NUL.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        out += QStringView(text).sliced(at, m.capturedStart() - at);
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

bool HoldsCharacterReference(QByteArrayView bytes) {
    for (qsizetype i = 0; i + 3 < bytes.size(); ++i) {
        if (bytes[i] != '&' || bytes[i + 1] != '#') continue;
        qsizetype j = i + 2;
        const bool hex = bytes[j] == 'x' || bytes[j] == 'X';
        if (hex) ++j;
        const qsizetype digits = j;
        while (j < bytes.size() && (hex ? std::isxdigit(static_cast<unsigned char>(bytes[j]))
                                        : std::isdigit(static_cast<unsigned char>(bytes[j]))))
            ++j;
        if (j > digits && j < bytes.size() && bytes[j] == ';') return true;
    }
    return false;
}

bool IsUtf8File(QByteArrayView bytes) {
    bool high = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        // The sequence's length and the range its second byte must lie in (no overlong forms,
        // surrogates or code points beyond U+10FFFF).
        int length = 0;
        unsigned char low = 0x80, top = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) top = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) top = 0x8F;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? top : 0xBF)) return false;
        }
        i += length;
    }
    return high;
}

QString FromTextFile(QByteArrayView bytes) {
    if (!IsUtf8File(bytes)) return FromCp1252(bytes);
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kByteOrderMark)) bytes = bytes.sliced(3);
    return FromUtf8Composed(bytes);
}

QByteArray ToCp1252WithReferences(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const int b = c <= 0xFFFF ? ByteOf(static_cast<char16_t>(c)) : -1;
        if (b >= 0)
            out += static_cast<char>(b);
        else
            out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
    }
    return out;
}

}  // namespace kv
