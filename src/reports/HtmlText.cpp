#include "reports/HtmlText.h"

#include <QUrl>

namespace kv {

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

QString TextToHtml(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        out += HtmlText(text.mid(start, i - start));
        out += QLatin1String("<br>");
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    out += HtmlText(text.mid(start));
    // An empty cell would collapse: a text of blanks only stands as one space.
    if (out.trimmed().isEmpty()) return QStringLiteral("&nbsp;");
    return out;
}

QString HtmlAttribute(const QString& value) {
    return HtmlText(value);
}

QString MailtoHref(const QString& address) {
    // "@" stays readable; everything that could end the address or start a query is encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("@.-_+"));
    return HtmlAttribute(QStringLiteral("mailto:") + QString::fromLatin1(encoded));
}

QString MailtoLink(const QString& address) {
    return QStringLiteral("<a href=\"") + MailtoHref(address) + QStringLiteral("\">") + HtmlText(address) +
           QStringLiteral("</a>");
}

namespace {

// Whether text at i begins with word (ASCII, any letter case).
bool StartsAt(const QString& text, qsizetype i, QLatin1String word) {
    return QStringView(text).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether text at i opens the element name (a tag "<name" followed by a blank, "/" or ">").
bool OpensElement(const QString& text, qsizetype i, QLatin1String tagStart) {
    if (!StartsAt(text, i, tagStart)) return false;
    const qsizetype after = i + tagStart.size();
    if (after >= text.size()) return true;
    const QChar c = text[after];
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/');
}

QByteArray Hex(char32_t value, int digits) {
    return QByteArray::number(static_cast<quint32>(value), 16).rightJustified(digits, '0');
}

}  // namespace

QByteArray AsciiPageText::Line(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        switch (mode_) {
            case Mode::Markup:
                if (StartsAt(text, i, QLatin1String("<!--")))
                    mode_ = Mode::Comment;
                else if (OpensElement(text, i, QLatin1String("<script")))
                    mode_ = Mode::ScriptTag;
                else if (OpensElement(text, i, QLatin1String("<style")))
                    mode_ = Mode::StyleTag;
                break;
            case Mode::Comment:
                if (StartsAt(text, i, QLatin1String("-->"))) {
                    out += "-->";
                    i += 3;
                    mode_ = Mode::Markup;
                    continue;
                }
                break;
            case Mode::ScriptTag:
            case Mode::StyleTag:
                if (text[i] == QLatin1Char('>')) {
                    out += '>';
                    ++i;
                    mode_ = mode_ == Mode::ScriptTag ? Mode::Script : Mode::Style;
                    continue;
                }
                break;
            case Mode::Script:
            case Mode::Style:
                if (StartsAt(text, i, mode_ == Mode::Script ? QLatin1String("</script") : QLatin1String("</style")))
                    mode_ = Mode::Markup;
                break;
        }
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
            ++i;
            continue;
        }
        if (mode_ == Mode::Script) {
            // A script takes the UTF-16 code units, a pair for a character beyond the first plane.
            out += "\\u" + Hex(u, 4);
            ++i;
            continue;
        }
        char32_t code = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            code = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            i += 2;
        } else {
            // A lone surrogate stands for no character.
            if (QChar::isSurrogate(u)) code = QChar::ReplacementCharacter;
            ++i;
        }
        if (mode_ == Mode::Style)
            out += "\\" + Hex(code, 6);
        else
            out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

}  // namespace kv
