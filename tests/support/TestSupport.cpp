#include "TestSupport.h"

#include <QFile>

namespace kv::test {

TempFolder::TempFolder() = default;

QString TempFolder::Path(const QString& name) const {
    return name.isEmpty() ? dir_.path() + '/' : dir_.filePath(name);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

QString SourceDataDir() { return QStringLiteral(KV_SOURCE_DATA "/"); }
QString FixturesDir() { return QStringLiteral(KV_TEST_FIXTURES "/"); }

}  // namespace kv::test
