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

}  // namespace kv
