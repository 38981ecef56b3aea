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
