/*
 * Checks and normalises the entry service address, names the service's script for a pool size,
 * recognises the hosted-page switch word, keeps the five-digit check number and builds a pool's
 * entry page address. PoolEntryUrl hands the pool's setup to BuildEntryUrl, which takes its page
 * from EntryPageBase and appends the query; EntryPageBase joins a relative template page to what
 * EntryServiceAddress returns. EnsureEntryCheckNumber is the only call that changes the settings,
 * so the caller must save them for the number to last.
 */
#include "core/EntryPage.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include "core/Pool.h"

namespace kv {

namespace {

// localhost, 127.0.0.0/8 written as four numbers, or ::1.
bool IsLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    if (host == QLatin1String("::1") || host == QLatin1String("[::1]")) return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127")) return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 0 || n > 255 || p.isEmpty()) return false;
    }
    return true;
}

}  // namespace

std::optional<QString> EntryServiceAddress(const EntryServiceSettings& settings, QString* problem) {
    const QString text = settings.Address.trimmed();
    const auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("No address of the hosted entry service has been set (the preference "
                                     "\"Entry Service Address\")."));
    // Strict parsing makes malformed text fail isValid instead of being corrected.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return refuse(QStringLiteral("The entry service address ") + text + QStringLiteral(" is not a web address."));
    if (scheme == QLatin1String("http") && !IsLoopback(url.host()))
        return refuse(QStringLiteral("The entry service address ") + text + QStringLiteral(" must begin with https://."));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("The entry service address ") + text +
                      QStringLiteral(" may not hold a user name, password, query or fragment."));
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

QString EntryServicePath(int poolSize) {
    // 64 uses the unsuffixed script name; the smaller powers of two take the size as a suffix (8
    // gives "_8.asp"); any other size yields an empty path the caller must test.
    switch (poolSize) {
        case 64: return QStringLiteral("/cgi-bin/pickentry2002.asp");
        case 32:
        case 16:
        case 8:
        case 4:
        case 2: return QStringLiteral("/cgi-bin/pickentry2002_") + QString::number(poolSize) + QStringLiteral(".asp");
        default: return {};
    }
}

bool IsHostedServicePage(const EntryServiceSettings& settings, const QString& sendTo) {
    const QString word = settings.SwitchWord.trimmed();
    // Both sides are trimmed, and the comparison is exact and case-sensitive, so a lowercase form
    // of the word does not match.
    return !word.isEmpty() && sendTo.trimmed() == word;
}

bool IsEntryCheckNumber(const QString& text) {
    // Exactly five ASCII digits, leading zeros allowed: "00042" is a check number, "4242" is not.
    if (text.size() != 5) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString EnsureEntryCheckNumber(EntryServiceSettings& settings, bool* drawn) {
    if (drawn) *drawn = false;
    const QString stored = settings.CheckNumber.trimmed();
    if (IsEntryCheckNumber(stored)) return stored;
    // bounded(10000, 100000) gives 10000 to 99999, always five digits with no leading zero, so the
    // drawn number passes IsEntryCheckNumber on the next call.
    settings.CheckNumber = QString::number(QRandomGenerator::global()->bounded(10000, 100000));
    if (drawn) *drawn = true;
    return settings.CheckNumber;
}

QString EntryPageBase(const Pool& pool, const EntryServiceSettings& settings) {
    const bool roundByRound = pool.Setup.EntryStyle.Is("Y");
    QString page = (roundByRound ? pool.Template.EntryPageRound : pool.Template.EntryPageWhole).trimmed();
    if (page.isEmpty()) return {};
    // A template page with a scheme is used as it stands, even when no service address is set.
    if (!QUrl(page).isRelative()) return page;
    const std::optional<QString> service = EntryServiceAddress(settings);
    if (!service) return {};
    while (page.startsWith(QLatin1Char('/'))) page.remove(0, 1);
    return *service + QLatin1Char('/') + page;
}

QString BuildEntryUrl(const Pool& pool, const EntryServiceSettings& settings, const QString& email,
                      const QString& poolId, bool playerCopy, bool oneFileReceipt) {
    const QString base = EntryPageBase(pool, settings);
    if (base.isEmpty()) return {};
    QUrl url(base);
    // The template's own query, if it has one, stays; ours follows it, every value encoded so
    // that an "&" or "?" in a typed address cannot add or change a parameter.
    QUrlQuery query(url);
    const QString id = poolId.trimmed();
    // Values go in percent-encoded: a "+" would otherwise be read back as a blank.
    const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    query.addQueryItem(QStringLiteral("AdminEmail"), encoded(email.trimmed()));
    query.addQueryItem(QStringLiteral("PoolID"), id.isEmpty() ? QStringLiteral("0") : encoded(id));
    query.addQueryItem(QStringLiteral("PlayerCopy"), playerCopy ? QStringLiteral("Y") : QStringLiteral("N"));
    query.addQueryItem(QStringLiteral("ReceiptMode"), oneFileReceipt ? QStringLiteral("F") : QStringLiteral("M"));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString PoolEntryUrl(const Pool& pool, const EntryServiceSettings& settings) {
    const SetupRecord& s = pool.Setup;
    // The pool ID goes through QString::number, so an ID of 0 is sent as "0", the same as a blank
    // one.
    return BuildEntryUrl(pool, settings, s.SendToEmail.Text(), QString::number(s.PoolID), s.PlayerCopy.Is("Y"),
                         s.ReceiptMode.Is("F"));
}

}  // namespace kv
