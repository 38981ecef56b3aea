#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/PoolImage.h"
#include "core/RemotePicksHeader.h"

// Any bytes: the pool reader either refuses them and leaves the pool alone, or reads them so
// that writing gives back the same bytes (up to the last whole player record).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    auto pool = std::make_unique<kv::Pool>();
    pool->Players.PlayerCapacity = 3;  // small, so that loads of a few players grow the table
    const kv::PoolImageResult result = kv::ReadPoolImage(bytes, *pool);
    if (result.Ok()) {
        const qsizetype whole = kv::kPoolSectionsSize + result.playerCount * kv::PlayerRecord::kSize;
        if (pool->Players.PlayerCount != result.playerCount) std::abort();
        const QByteArray written = kv::WritePoolImage(*pool);
        if (written != bytes.first(whole)) std::abort();
        auto again = std::make_unique<kv::Pool>();
        if (!kv::ReadPoolImage(written, *again).Ok()) std::abort();
    } else {
        if (pool->Players.PlayerCount != 0 || pool->Players.Rows() != 0) std::abort();
        if (!(pool->Setup == kv::SetupRecord())) std::abort();
    }

    // The same bytes as a remote-picks file: header, then one player record.
    kv::RemotePicksHeader header;
    kv::PlayerRecord player;
    if (header.Read(bytes) && player.Read(bytes.sliced(qMin<qsizetype>(bytes.size(), kv::RemotePicksHeader::kSize)))) {
        if (header.ToBytes() != bytes.first(kv::RemotePicksHeader::kSize)) std::abort();
        if (player.ToBytes() != bytes.sliced(kv::RemotePicksHeader::kSize, kv::PlayerRecord::kSize)) std::abort();
    }
    return 0;
}
