#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/PairingsRecord.h"
#include "core/SetupRecord.h"
#include "upgrade/PlayerRecordV6.h"
#include "upgrade/RecordConversion.h"

// Any 500 bytes read as an old player record convert for every old version and pool size: the
// identity keeps its bytes, the adjustments start at zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray record(reinterpret_cast<const char*>(data), static_cast<qsizetype>(qMin<size_t>(size, 500)));
    record.append(QByteArray(500 - record.size(), '\0'));
    kv::upgrade::PlayerRecordV6 old;
    if (!old.Read(record)) std::abort();
    kv::SetupRecord setup;
    kv::PairingsRecord pairings;
    for (int16_t poolSize : {64, 32, 16, 8, 4, 2}) {
        setup.PoolSize = poolSize;
        for (int version = 2; version <= 6; ++version) {
            const kv::PlayerRecord out =
                kv::upgrade::ConvertPlayerRecord(record, version, setup, pairings, size % 2 == 0);
            const QByteArray bytes = out.ToBytes();
            if (bytes.size() != 500) std::abort();
            if (std::memcmp(bytes.constData(), record.constData(), 30) != 0) std::abort();
            if (bytes.mid(362, 34) != QByteArray(34, '\0')) std::abort();
        }
    }
    return 0;
}
