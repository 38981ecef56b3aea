#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::test {

// Compares bytes with tests/reports/golden/<name>. On a difference the actual bytes go to
// $TMPDIR/kv-golden/<name> for a look (the source tree is never written).
::testing::AssertionResult MatchesGolden(const QString& name, const QByteArray& actual);
QString GoldenPath(const QString& name);
// Lines joined as a page file holds them: Windows-1252, each ended by CR LF.
QByteArray PageBytes(const QStringList& lines);
// What xmllint --html --noout prints for the file (empty when it parses cleanly).
QString XmllintComplaints(const QString& path);

}  // namespace kv::test
