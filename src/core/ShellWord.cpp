/*
 * Turns an arbitrary byte string into a single POSIX shell word. A word made only of plain
 * characters is returned as it stands. Otherwise the bytes are decoded one UTF-8 character at a
 * time and emitted as runs of single-quoted text, escaped quotes, and printf octal substitutions
 * for hidden or undecodable bytes. The lambdas share two pieces of state: whether a quote is open,
 * and the octal bytes still pending. A quote is always closed before octal bytes are gathered, and
 * the octal run is flushed before any quote or escaped quote is written.
 */
#include "core/ShellWord.h"

#include <QChar>
#include <algorithm>

#include "platform/PathNames.h"

namespace kv {

namespace {

// An empty string passes all_of trivially, so the caller also checks that the bytes are not empty.
bool Plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("_./:+,@%=-").contains(c);
}

// Whether a character is shown as itself, so that it may stand in the quotes as it is.
bool ShownAsItself(char32_t c) {
    // A line feed may stay inside quotes, because sending it through printf inside "$(...)" would
    // lose it at the end of the substitution.
    if (c == '\n') return true;
    if (c == 0xFFFD) return false;
    if (c == ' ') return true;
    switch (QChar::category(c)) {
        // An accent written apart from its letter shows as one with it, and a paste may join them.
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            return true;
    }
}

}  // namespace

QString ShellWord(const QByteArray& bytes) {
    // Empty input skips this path, produces nothing in the loop, and ends as '' at the bottom.
    if (!bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), Plain)) return QString::fromLatin1(bytes);
    QString word;
    bool quoted = false;  // inside single quotes
    QByteArray octal;     // bytes waiting for their printf
    // Consecutive hidden bytes are gathered into one printf call rather than one call per byte.
    const auto flushOctal = [&] {
        if (octal.isEmpty()) return;
        word += "\"$(printf '" + QString::fromLatin1(octal) + "')\"";
        octal.clear();
    };
    const auto openQuote = [&] {
        flushOctal();
        if (!quoted) word += '\'';
        quoted = true;
    };
    const auto closeQuote = [&] {
        if (quoted) word += '\'';
        quoted = false;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = Utf8CharAt(bytes, i, &c);
        // A length of 0 means no character could be decoded at i, so that one byte is emitted in
        // octal on its own.
        if (length == 0 || !ShownAsItself(c)) {
            closeQuote();
            for (int k = 0; k < (length == 0 ? 1 : length); ++k)
                octal += '\\' + QByteArray::number(static_cast<unsigned char>(bytes[i + k]), 8).rightJustified(3, '0');
            i += length == 0 ? 1 : length;
            continue;
        }
        if (c == '\'') {
            closeQuote();
            flushOctal();
            // "it's" comes out as 'it'\''s': the quote closes, an escaped quote follows, and a new
            // quote opens for the "s".
            word += "\\'";
        } else {
            openQuote();
            word += QString::fromUtf8(bytes.mid(i, length));
        }
        i += length;
    }
    closeQuote();
    flushOctal();
    if (word.isEmpty()) word = "''";
    return word;
}

QString ShellPath(const QByteArray& path) {
    // "-x" becomes "./-x", and a lone "-" becomes "./-". A path not starting with "-" is passed
    // through unchanged.
    return ShellWord(path.startsWith('-') ? "./" + path : path);
}

}  // namespace kv
