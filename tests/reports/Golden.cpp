/*
 * Helpers for golden-file tests: a byte comparison against the folder named by the
 * KV_REPORTS_GOLDEN macro, page bytes in the form a report file holds, and an xmllint run over an
 * HTML file.
 */
#include "Golden.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "TestSupport.h"
#include "core/Cp1252.h"

namespace kv::test {

QString GoldenPath(const QString& name) {
    return QStringLiteral(KV_REPORTS_GOLDEN) + QLatin1Char('/') + name;
}

::testing::AssertionResult MatchesGolden(const QString& name, const QByteArray& actual) {
    QFile file(GoldenPath(name));
    const QByteArray expected = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A missing or unreadable golden reads as empty and never matches. Its first run therefore
    // fails and writes the candidate out.
    if (expected == actual && !expected.isEmpty()) return ::testing::AssertionSuccess();
    const QString dir = QDir::tempPath() + QStringLiteral("/kv-golden");
    QDir().mkpath(dir);
    QFile out(dir + QLatin1Char('/') + name);
    if (out.open(QIODevice::WriteOnly)) out.write(actual);
    return ::testing::AssertionFailure() << "differs from golden " << name.toStdString() << "; actual written to "
                                         << out.fileName().toStdString();
}

QByteArray PageBytes(const QStringList& lines) {
    QByteArray bytes;
    // Every line, the last one too, ends with CR LF.
    for (const QString& l : lines) bytes += ToCp1252(l).value() + "\r\n";
    return bytes;
}

QString XmllintComplaints(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    // If xmllint is absent or runs past kPatienceMs, this returns non-empty text, so a check
    // expecting empty fails.
    if (!p.waitForFinished(test::kPatienceMs)) return QStringLiteral("xmllint did not run");
    return QString::fromLocal8Bit(p.readAll());
}

}  // namespace kv::test
