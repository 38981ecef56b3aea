#include "TestSupport.h"

#include <QFile>
#include <QProcess>

#include "core/BracketCodes.h"

namespace kv::test {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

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

void WinThrough(std::array<int16_t, 64>& grid, int slot, int lastGame) {
    for (int game = (slot + 1) / 2; game != 0 && game <= lastGame; game = NextGame(game)) {
        int code = PositionOfSlot(slot);
        if (game == kFinalGame) code = RegionOfSlot(slot) <= 2 ? 0 : 1;
        else if (!IsRegionalGame(game)) code = (RegionOfSlot(slot) - 1) % 2;
        grid[static_cast<size_t>(game - 1)] = static_cast<int16_t>(code);
    }
}

QString SourceDataDir() { return QStringLiteral(KV_SOURCE_DATA "/"); }
QString FixturesDir() { return QStringLiteral(KV_TEST_FIXTURES "/"); }

}  // namespace kv::test
