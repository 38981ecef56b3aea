/*
 * Reads and writes INI text in the layout QSettings uses, so that this code and QSettings can each
 * read what the other wrote. ParseIniText splits the text into lines and tracks the current
 * section. It unescapes each key with UnescapeKey and turns each value into an IniValue with
 * ParseValue, keyed by "section/key". FormatIniText groups the keys by their first part and writes
 * each group under a bracketed header, using EscapeKey for keys and EscapeValue for plain values;
 * values that are not plain go back out as their stored text.
 */
#include "platform/IniText.h"

#include <QList>

namespace kv {

namespace {

// Upper-case digits for the escapes EscapeKey and EscapeValue write; the readers accept either
// case.
const char kHex[] = "0123456789ABCDEF";

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Precondition: c passes IsHex. OR with 0x20 turns 'A'-'F' into 'a'-'f', so both cases give 10 to
// 15.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Key parts: letters, digits, "_", "-" and "." as they are; "/" becomes "\"; anything else %XX
// (or %UXXXX beyond Latin-1).
QByteArray EscapeKey(const QString& key) {
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
            ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch == '/') {
            out += '\\';
        } else if (ch <= 0xFF) {
            // For example, a blank (0x20) becomes "%20" and "é" (0xE9) becomes "%E9".
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 0xF];
        } else {
            // Four hex digits of the UTF-16 unit, for example U+20AC becomes "%U20AC"; each half
            // of a surrogate pair gets its own %U form.
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
        }
    }
    return out;
}

// Reverses EscapeKey. "%" not followed by enough hex digits, and every other byte, is taken as one
// Latin-1 character, so the bytes of UTF-8 text in a key are not combined.
QString UnescapeKey(QByteArrayView raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            out += '/';
        } else if (c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U' && IsHex(raw[i + 2]) && IsHex(raw[i + 3]) &&
                   IsHex(raw[i + 4]) && IsHex(raw[i + 5])) {
            // The i + 5 test above keeps all four digits inside raw; i then steps past them.
            char16_t ch = 0;
            for (int k = 2; k <= 5; ++k) ch = static_cast<char16_t>((ch << 4) | HexValue(raw[i + k]));
            out += QChar(ch);
            i += 5;
        } else if (c == '%' && i + 2 < raw.size() && IsHex(raw[i + 1]) && IsHex(raw[i + 2])) {
            out += QChar(static_cast<char16_t>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2])));
            i += 2;
        } else {
            out += QChar::fromLatin1(c);
        }
    }
    return out;
}

// Writes the text as a quoted UTF-8 string. Bytes of 0x80 and above go out unchanged, and ";" and
// "," need no escape because they sit inside the quotes.
QByteArray EscapeValue(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out = "\"";
    // A value that starts with "@" would be read as a typed value; "@@" stands for one "@".
    if (utf8.startsWith('@')) out += '@';
    bool hexBefore = false;  // after \xHH a following hex digit must be escaped too
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // ParseValue's \x reads every hex digit that follows, so 0x01 followed by "A" is written
        // "\x01\x41"; written "\x01A" it would read back as the single byte 0x1A. hexBefore stays
        // set, because the escaped digit also ends in hex digits.
        if (hexBefore && IsHex(c)) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
            continue;
        }
        hexBefore = false;
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    out += "\\x";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                    hexBefore = true;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Reads one value: quoted parts and bare parts with escapes; a comma outside quotes makes a list,
// a ";" outside quotes starts a comment. Bare text loses its surrounding blanks.
IniValue ParseValue(QByteArrayView raw) {
    // One entry per comma-separated item. It starts with one empty item, so an empty value reads
    // as a plain empty text.
    QList<QByteArray> parts(1);
    bool quoted = false;
    QByteArray pendingBlanks;  // blanks outside quotes, kept only when more text follows
    for (qsizetype i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (!quoted && c == ';') break;
        if (!quoted && c == ',') {
            parts.append(QByteArray());
            pendingBlanks.clear();
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            // An opening or closing quote keeps the blanks before it, so a "b" (a, blank, then "b"
            // in quotes) reads as "a b".
            parts.last() += pendingBlanks;
            pendingBlanks.clear();
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            // Blanks before any text of the item are dropped. Later blanks wait in pendingBlanks
            // and vanish if the item ends first.
            if (!parts.last().isEmpty()) pendingBlanks += c;
            continue;
        }
        parts.last() += pendingBlanks;
        pendingBlanks.clear();
        // A backslash that is the last byte is kept as it is.
        if (c != '\\' || i + 1 >= raw.size()) {
            parts.last() += c;
            continue;
        }
        c = raw[++i];
        switch (c) {
            case 'a': parts.last() += '\a'; break;
            case 'b': parts.last() += '\b'; break;
            case 'f': parts.last() += '\f'; break;
            case 'n': parts.last() += '\n'; break;
            case 'r': parts.last() += '\r'; break;
            case 't': parts.last() += '\t'; break;
            case 'v': parts.last() += '\v'; break;
            case 'x': {
                // Takes every hex digit that follows and keeps the low 8 bits; with no digits it
                // gives a zero byte.
                int value = 0;
                while (i + 1 < raw.size() && IsHex(raw[i + 1])) value = (value * 16 + HexValue(raw[++i])) & 0xFF;
                parts.last() += static_cast<char>(value);
                break;
            }
            default:
                if (c >= '0' && c <= '7') {
                    // Octal takes any number of digits, also masked to 8 bits: "\101" gives 1*64 +
                    // 0*8 + 1 = 65, 'A'.
                    int value = c - '0';
                    while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7')
                        value = (value * 8 + (raw[++i] - '0')) & 0xFF;
                    parts.last() += static_cast<char>(value);
                } else {
                    parts.last() += c;  // \" \\ \' \? and anything else stand for themselves
                }
        }
    }
    IniValue value;
    // QSettings keeps a text holding a zero character as @String(...).
    if (parts.size() == 1 && parts[0].startsWith("@String(") && parts[0].endsWith(')')) {
        // 8 is the length of "@String("; the slice drops it and the closing ")".
        value.text = QString::fromUtf8(parts[0].sliced(8, parts[0].size() - 9));
        return value;
    }
    if (parts.size() != 1 || (parts[0].startsWith('@') && !parts[0].startsWith("@@"))) {
        // A list, or a text with a single leading "@", is kept as the trimmed raw text, so that
        // FormatIniText writes it back unchanged.
        value.plain = false;
        value.stored = raw.trimmed().toByteArray();
        return value;
    }
    QByteArray text = parts[0];
    // Undoes the doubling EscapeValue applies to a leading "@".
    if (text.startsWith("@@")) text.remove(0, 1);
    value.text = QString::fromUtf8(text);
    return value;
}

}  // namespace

IniValues ParseIniText(QByteArrayView text) {
    IniValues values;
    QString section;
    qsizetype start = 0;
    // The <= makes sure a last line without a line feed is read. Text that ends in a line feed
    // gives one more, empty, line, which is skipped.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        QByteArrayView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            // A header without "]" is skipped, and the current section stays as it was.
            if (close < 0) continue;
            const QByteArrayView raw = line.sliced(1, close - 1).trimmed();
            // "[General]" holds the keys without a section; a real section of that name is "%General".
            if (raw.compare("General", Qt::CaseInsensitive) == 0) section.clear();
            else if (raw.compare("%General", Qt::CaseInsensitive) == 0) section = raw.sliced(1).toByteArray();
            else section = UnescapeKey(raw);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // A line with no "=", or with "=" first (an empty key), is skipped.
        if (eq <= 0) continue;
        const QString key = UnescapeKey(line.first(eq).trimmed());
        if (key.isEmpty()) continue;
        // A repeated key replaces the earlier value, so the last line wins.
        values.insert(section.isEmpty() ? key : section + '/' + key, ParseValue(line.sliced(eq + 1)));
    }
    return values;
}

QByteArray FormatIniText(const IniValues& values) {
    // Sections in order, the unnamed one first.
    QMap<QString, QList<QPair<QString, const IniValue*>>> sections;
    // QMap keeps the sections in order, and the empty name used for keys without "/" sorts first.
    // Within a section, keys follow the order of the full keys.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf('/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        // Only the first "/" splits. Later ones stay in the key, and EscapeKey writes them as "\".
        sections[section].append({slash < 0 ? it.key() : it.key().mid(slash + 1), &it.value()});
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // A blank line goes between sections.
        if (!out.isEmpty()) out += '\n';
        if (it.key().isEmpty()) {
            out += "[General]\n";
        } else {
            out += '[';
            // A real section named General, in any case, gets a "%" prefix so that ParseIniText
            // does not read it as the unnamed section.
            if (it.key().compare("General", Qt::CaseInsensitive) == 0) out += '%';
            out += EscapeKey(it.key());
            out += "]\n";
        }
        for (const auto& [key, value] : it.value()) {
            out += EscapeKey(key);
            out += '=';
            out += value->plain ? EscapeValue(value->text) : value->stored;
            out += '\n';
        }
    }
    return out;
}

}  // namespace kv
