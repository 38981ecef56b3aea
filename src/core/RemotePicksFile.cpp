#include "core/RemotePicksFile.h"

#include <algorithm>

#include "core/PlayerRecord.h"
#include "core/RemotePicksHeader.h"
#include "core/SetupRecord.h"

namespace kv {

QByteArray RemotePicksFileBytes(const PlayerRecord& entry, const SetupRecord& setup, const QDateTime& now) {
    RemotePicksHeader header;
    header.PlayerID = entry.PlayerID;
    header.PoolSignature = kPoolSignature;
    header.DataVersion.Set(QString::fromLatin1(kCurrentDataVersion));
    header.Status.Set(QStringLiteral("I"));
    header.Date.Set(now.toString(QStringLiteral("MM-dd-yyyy")));
    header.Time.Set(now.toString(QStringLiteral("HH:mm:ss")));
    header.ContactName = setup.ContactName;
    header.PoolSize = setup.PoolSize;
    header.TourneySize = setup.TourneySize;
    return header.ToBytes() + entry.ToBytes();
}

QString PickFileName(int number) { return QString("PICK%1.KVP").arg(number, 4, 10, QChar('0')); }

std::bitset<kPickNumberLimit> TakenPickNumbers(const QStringList& fileNames) {
    std::bitset<kPickNumberLimit> taken;
    for (const QString& name : fileNames) {
        if (name.size() != 12 || !name.startsWith("PICK", Qt::CaseInsensitive) ||
            !name.endsWith(".KVP", Qt::CaseInsensitive))
            continue;
        int number = 0;
        bool digits = true;
        for (int i = 4; i < 8 && digits; ++i) {
            const QChar c = name.at(i);
            digits = c >= '0' && c <= '9';
            number = number * 10 + (c.unicode() - '0');
        }
        if (digits && number > 0) taken.set(static_cast<std::size_t>(number));
    }
    return taken;
}

int NextFreePickNumber(const std::bitset<kPickNumberLimit>& taken, int from) {
    for (int n = std::max(from, 1); n < kPickNumberLimit; ++n)
        if (!taken.test(static_cast<std::size_t>(n))) return n;
    return 0;
}

}  // namespace kv
