#include "reports/HtmlText.h"

#include <QUrl>

namespace kv {

// Only these five characters change; any other character, non-ASCII included, passes through. For
// example, `a<b & "c"` becomes `a&lt;b &amp; &quot;c&quot;`.
QString HtmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#39;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each CR, LF or CR LF pair becomes one "<br>", and the pieces between them are escaped through
// HtmlText. For example, "a\r\nb\nc" gives "a<br>b<br>c", and "a\r\rb" gives two "<br>" tags.
QString TextToHtml(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        out += HtmlText(text.mid(start, i - start));
        out += QLatin1String("<br>");
        // A CR directly followed by LF is one line end, so the LF is skipped here and does not add
        // a second "<br>".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    out += HtmlText(text.mid(start));
    // An empty cell would collapse: a text of blanks only stands as one space.
    if (out.trimmed().isEmpty()) return QStringLiteral("&nbsp;");
    return out;
}

// HtmlText escapes both quote characters, so the value fits inside a double-quoted or a
// single-quoted attribute.
QString HtmlAttribute(const QString& value) {
    return HtmlText(value);
}

QString MailtoHref(const QString& address) {
    // "@" stays readable; everything that could end the address or start a query is encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("@.-_+"));
    return HtmlAttribute(QStringLiteral("mailto:") + QString::fromLatin1(encoded));
}

// The href carries the percent-encoded address, and the visible link text is the address escaped
// as plain text.
QString MailtoLink(const QString& address) {
    return QStringLiteral("<a href=\"") + MailtoHref(address) + QStringLiteral("\">") + HtmlText(address) +
           QStringLiteral("</a>");
}

namespace {

// What the tokenizer takes for blanks (a CR is read as a line end).
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

bool IsAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Whether text at i begins with word (ASCII, any letter case).
bool StartsAt(const QString& text, qsizetype i, QStringView word) {
    // mid stops at the end of the text, so a shorter remainder never matches; "</scr" at the end
    // of a line does not match "</script".
    return QStringView(text).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether text at i holds prefix and name (any letter case) followed by a blank, "/" or ">", as an
// end tag that ends a block, or "<script" that opens a script inside a script's escaped part.
bool NamedTagAt(const QString& text, qsizetype i, QLatin1String prefix, const QString& name) {
    // Both parts are compared without regard to letter case, so "</SCRIPT>" ends a block opened as
    // "script".
    if (!StartsAt(text, i, QString(prefix)) || !StartsAt(text, i + prefix.size(), name)) return false;
    const qsizetype after = i + prefix.size() + name.size();
    // Line appends a line end to each line, so a name that ends the caller's text still has a
    // blank after it.
    if (after >= text.size()) return false;
    const QChar c = text[after];
    return IsBlank(c) || c == QLatin1Char('/') || c == QLatin1Char('>');
}

QByteArray Hex(char32_t value, int digits) {
    // Gives lower-case hex padded to the digit count; for example, Hex(0xE9, 4) gives "00e9".
    return QByteArray::number(static_cast<quint32>(value), 16).rightJustified(digits, '0');
}

// How far the character at i reaches: a surrogate pair is one character.
qsizetype CharacterEnd(const QString& text, qsizetype i) {
    // A lone or out-of-order surrogate counts as one character by itself.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) return i + 2;
    return i + 1;
}

}  // namespace

QByteArray AsciiPageText::Line(const QString& text) {
    // The line end the page puts after the line counts: it ends a tag name, and is a blank.
    const QString line = text + QLatin1Char('\n');
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < line.size();) {
        const State before = state_;
        const qsizetype next = Step(line, i);
        // The bound on text.size() keeps the appended line end out of the output; the page file
        // writes CR LF itself.
        for (qsizetype k = i; k < next && k < text.size();) {
            const char16_t u = text[k].unicode();
            if (u < 0x80) {
                out += static_cast<char>(u);
                ++k;
                continue;
            }
            // The script states are taken as the range of State values from ScriptData to
            // ScriptDoubleEscapedDashDash.
            const bool script = before >= State::ScriptData && before <= State::ScriptDoubleEscapedDashDash;
            if (script) {
                // A script takes the UTF-16 code units, a pair for a character beyond the first plane.
                out += "\\u" + Hex(u, 4);
                ++k;
                continue;
            }
            char32_t code = u;
            if (QChar::isHighSurrogate(u) && k + 1 < text.size() && QChar::isLowSurrogate(text[k + 1].unicode())) {
                code = QChar::surrogateToUcs4(u, text[k + 1].unicode());
                k += 2;
            } else {
                // A lone surrogate stands for no character.
                if (QChar::isSurrogate(u)) code = QChar::ReplacementCharacter;
                ++k;
            }
            // Six hex digits fill the whole CSS escape, so a hex digit that follows in the text
            // cannot be read as part of the escape.
            if (before == State::RawText && blockEnd_ == QLatin1String("style"))
                out += "\\" + Hex(code, 6);
            else
                out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
        }
        i = next;
    }
    return out;
}

// The ">" of a tag: a start tag of a script, a style or an element of text alone starts its block.
void AsciiPageText::EndOfTag() {
    // Every ">" returns to Data; an end tag stops here and opens no block.
    state_ = State::Data;
    if (endTag_) return;
    static const QStringList raw = {QStringLiteral("style"),   QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                    QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("noscript")};
    // "script" leads to script data, the six listed names lead to raw text, and title or textarea
    // lead to RcData. Any other tag stays in Data and leaves blockEnd_ unchanged.
    if (tagName_ == QLatin1String("script"))
        state_ = State::ScriptData;
    else if (raw.contains(tagName_))
        state_ = State::RawText;
    else if (tagName_ == QLatin1String("title") || tagName_ == QLatin1String("textarea"))
        state_ = State::RcData;
    else
        return;
    // The block's name is the only end tag that can close it; for example, "<style>" waits for
    // "</style".
    blockEnd_ = tagName_;
}

// A "<" in a script's escaped part: the script's end tag, a script opened inside, or text.
qsizetype AsciiPageText::ScriptLessThan(const QString& line, qsizetype i) {
    // A "doubled" state is any State value from ScriptDoubleEscaped on.
    const bool doubled = state_ >= State::ScriptDoubleEscaped;
    // Inside an escaped script, "</script" ends the script. Inside a doubly escaped script, it
    // only drops back to the escaped part.
    if (NamedTagAt(line, i, QLatin1String("</"), blockEnd_)) {
        if (doubled) {
            state_ = State::ScriptEscaped;
        } else {
            state_ = State::TagName;
            endTag_ = true;
            tagName_ = blockEnd_;
        }
        // Reading resumes after the name, so the TagName state then sees the ">" or the blank that
        // follows it.
        return i + 2 + blockEnd_.size();
    }
    // A "<script" after a "<!--" in a script opens the doubly escaped part; a "</script" inside
    // that part does not end the script.
    if (!doubled && NamedTagAt(line, i, QLatin1String("<"), blockEnd_)) {
        state_ = State::ScriptDoubleEscaped;
        return i + 1 + blockEnd_.size();
    }
    // Any other "<" is script text.
    state_ = doubled ? State::ScriptDoubleEscaped : State::ScriptEscaped;
    return i + 1;
}

// Reads one character, or a whole matched token such as "<!--", and returns the index to read
// next. Returning i itself means the same character is read again in the new state.
qsizetype AsciiPageText::Step(const QString& line, qsizetype i) {
    const QChar c = line[i];
    const char16_t u = c.unicode();
    const qsizetype next = CharacterEnd(line, i);
    switch (state_) {
        case State::Data:
            if (u == '<') state_ = State::TagOpen;
            return next;
        case State::RcData:
        case State::RawText:
        case State::ScriptData:
            // Only the block's own end tag leaves RcData, raw text or script data; any other "<"
            // here is text.
            if (u == '<' && NamedTagAt(line, i, QLatin1String("</"), blockEnd_)) {
                state_ = State::TagName;
                endTag_ = true;
                tagName_ = blockEnd_;
                return i + 2 + blockEnd_.size();
            }
            // Going straight to the dash-dash state makes "<!-->" return to script data at once.
            if (state_ == State::ScriptData && StartsAt(line, i, u"<!--")) {
                state_ = State::ScriptEscapedDashDash;
                return i + 4;
            }
            return next;
        case State::ScriptEscaped:
        case State::ScriptEscapedDash:
        case State::ScriptEscapedDashDash:
        case State::ScriptDoubleEscaped:
        case State::ScriptDoubleEscapedDash:
        case State::ScriptDoubleEscapedDashDash: {
            if (u == '<') return ScriptLessThan(line, i);
            const bool doubled = state_ >= State::ScriptDoubleEscaped;
            const bool dashDash =
                state_ == State::ScriptEscapedDashDash || state_ == State::ScriptDoubleEscapedDashDash;
            // "-->" ends the escaped part and returns to plain script data.
            if (u == '>' && dashDash) {
                state_ = State::ScriptData;
            } else if (u == '-') {
                if (state_ == State::ScriptEscaped || state_ == State::ScriptDoubleEscaped)
                    state_ = doubled ? State::ScriptDoubleEscapedDash : State::ScriptEscapedDash;
                else
                    state_ = doubled ? State::ScriptDoubleEscapedDashDash : State::ScriptEscapedDashDash;
            } else {
                state_ = doubled ? State::ScriptDoubleEscaped : State::ScriptEscaped;
            }
            return next;
        }
        case State::TagOpen:
            if (u == '!') {
                // For "<!--", i is on the "!", so i + 3 skips "!--". Any other "<!" or "<?" is a
                // bogus comment that runs to the next ">".
                state_ = StartsAt(line, i + 1, u"--") ? State::CommentStart : State::BogusComment;
                return state_ == State::CommentStart ? i + 3 : next;
            }
            if (u == '/') {
                state_ = State::EndTagOpen;
                return next;
            }
            if (IsAsciiLetter(c)) {
                state_ = State::TagName;
                endTag_ = false;
                tagName_ = c.toLower();
                return next;
            }
            if (u == '?') {
                state_ = State::BogusComment;
                return next;
            }
            // A "<" that starts no tag is text.
            state_ = State::Data;
            // The character after "<" is read again in Data, so "a < b" stays text.
            return i;
        case State::EndTagOpen:
            if (IsAsciiLetter(c)) {
                state_ = State::TagName;
                endTag_ = true;
                tagName_ = c.toLower();
                return next;
            }
            if (u == '>') {
                // "</>" is dropped and the page returns to Data.
                state_ = State::Data;
                return next;
            }
            // An end tag opened by a non-letter, such as "</3", becomes a bogus comment, and its
            // first character is read again there.
            state_ = State::BogusComment;
            return i;
        case State::TagName:
            if (IsBlank(c))
                state_ = State::BeforeAttributeName;
            else if (u == '/')
                state_ = State::SelfClosingStartTag;
            else if (u == '>')
                EndOfTag();
            else
                tagName_ += u < 0x80 ? c.toLower() : c;
            return next;
        case State::BeforeAttributeName:
            if (IsBlank(c)) return next;
            if (u == '/' || u == '>') {
                state_ = State::AfterAttributeName;
                // The "/" or ">" is read again in AfterAttributeName, which handles both.
                return i;
            }
            state_ = State::AttributeName;
            // An "=" here begins a name.
            return u == '=' ? next : i;
        case State::AttributeName:
            if (IsBlank(c) || u == '/' || u == '>') {
                state_ = State::AfterAttributeName;
                return i;
            }
            if (u == '=') state_ = State::BeforeAttributeValue;
            return next;
        case State::AfterAttributeName:
            if (IsBlank(c)) return next;
            if (u == '/') {
                state_ = State::SelfClosingStartTag;
                return next;
            }
            if (u == '=') {
                state_ = State::BeforeAttributeValue;
                return next;
            }
            if (u == '>') {
                EndOfTag();
                return next;
            }
            state_ = State::AttributeName;
            return i;
        case State::BeforeAttributeValue:
            if (IsBlank(c)) return next;
            if (u == '"') {
                state_ = State::AttributeValueDoubleQuoted;
                return next;
            }
            if (u == '\'') {
                state_ = State::AttributeValueSingleQuoted;
                return next;
            }
            if (u == '>') {
                EndOfTag();
                return next;
            }
            state_ = State::AttributeValueUnquoted;
            // The first character of an unquoted value is read again as part of that value.
            return i;
        case State::AttributeValueDoubleQuoted:
        case State::AttributeValueSingleQuoted:
            // Only the matching quote ends the value, so in title="a>b" the ">" does not close the
            // tag.
            if (u == (state_ == State::AttributeValueDoubleQuoted ? '"' : '\''))
                state_ = State::AfterAttributeValueQuoted;
            return next;
        case State::AttributeValueUnquoted:
            if (IsBlank(c))
                state_ = State::BeforeAttributeName;
            else if (u == '>')
                EndOfTag();
            return next;
        case State::AfterAttributeValueQuoted:
            if (IsBlank(c)) {
                state_ = State::BeforeAttributeName;
                return next;
            }
            if (u == '/') {
                state_ = State::SelfClosingStartTag;
                return next;
            }
            if (u == '>') {
                EndOfTag();
                return next;
            }
            // A quoted value directly followed by another character, as in a="x"b, starts a new
            // attribute with that character read again.
            state_ = State::BeforeAttributeName;
            return i;
        case State::SelfClosingStartTag:
            // "/>" closes nothing but a foreign element: a script or style opened so goes on.
            if (u == '>') {
                EndOfTag();
                return next;
            }
            state_ = State::BeforeAttributeName;
            return i;
        case State::BogusComment:
            if (u == '>') state_ = State::Data;
            return next;
        case State::CommentStart:
        case State::CommentStartDash:
            if (u == '>') {
                // "<!-->" and "<!--->" are comments of their own.
                state_ = State::Data;
                return next;
            }
            if (u == '-') {
                // A second dash moves to CommentEnd, so "<!---->" closes there at its ">".
                state_ = state_ == State::CommentStart ? State::CommentStartDash : State::CommentEnd;
                return next;
            }
            state_ = State::Comment;
            return i;
        case State::Comment:
            // One dash moves to CommentEndDash and a second to CommentEnd, where ">" ends the
            // comment.
            if (u == '-') state_ = State::CommentEndDash;
            return next;
        case State::CommentEndDash:
            if (u == '-') {
                state_ = State::CommentEnd;
                return next;
            }
            state_ = State::Comment;
            return i;
        case State::CommentEnd:
            if (u == '>')
                state_ = State::Data;
            else if (u == '!')
                state_ = State::CommentEndBang;
            else if (u != '-') {
                // Any character other than ">", "!" or "-" is read again as comment text; extra
                // dashes, as in "--->", keep the comment in CommentEnd.
                state_ = State::Comment;
                return i;
            }
            return next;
        case State::CommentEndBang:
            if (u == '>') {
                state_ = State::Data;
                return next;
            }
            // After "--!", a dash goes to CommentEndDash; any other character is read again as
            // comment text.
            state_ = u == '-' ? State::CommentEndDash : State::Comment;
            return u == '-' ? next : i;
    }
    return next;
}

}  // namespace kv
