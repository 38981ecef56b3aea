#include "core/BackgroundImage.h"

#include <QRegularExpression>

#include "core/Cp1252.h"

namespace kv {

namespace {

// The characters a web address is written with (RFC 3986); any other one is written as %XX.
bool IsAddressCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           QStringLiteral("-._~:/?#[]@!$&'()*+,;=%").contains(c);
}

// Why the text is no plain address or path; empty when it is one.
QString Problem(const QString& image) {
    // A scheme is letters, digits, "+", "-" and "." after a first letter, ended by ":".
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(image);
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name == QLatin1String("file") || name.size() == 1)
            return QStringLiteral("it names a file on this computer, which a page on a web server cannot show");
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return QStringLiteral("it starts with \"") + m.captured(0) +
                   QStringLiteral("\" rather than http:// or https://");
    }
    for (const char32_t c : image.toUcs4()) {
        if (c < 0x10000 && IsAddressCharacter(QChar(static_cast<char16_t>(c)))) continue;
        if (c == '\\') return QStringLiteral("it holds a backslash");
        return QStringLiteral("it holds ") + NamedCharacter(c);
    }
    return {};
}

}  // namespace

QString BackgroundImageNote(const QString& image) {
    const QString text = image.trimmed();
    const QString problem = text.isEmpty() ? QString() : Problem(text);
    if (problem.isEmpty()) return {};
    return QStringLiteral("The background image \"") + ShownText(text) +
           QStringLiteral("\" is not a plain web address or path: ") + problem +
           QStringLiteral(", so players' browsers may not show it.\n\n") +
           QStringLiteral(
               "A plain one is a path such as images/back.jpg, or an address that starts with http:// or "
               "https://, written in letters, digits and the characters of web addresses (a blank as %20). "
               " The pages use the text as it stands, and the players' entries are stored either way.");
}

}  // namespace kv
