#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/BracketCodes.h"
#include "core/LoadedPlayerCheck.h"
#include "core/Pool.h"
#include "core/RemotePicksFile.h"

// Any bytes as a remote-picks file from a player: the reader takes exactly 700 bytes or nothing,
// and a record that passes the field check holds only what the pool can store and show.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto picks = kv::ReadRemotePicks(bytes);
    if (picks.has_value() != (size == 700)) std::abort();
    if (!picks) return 0;
    if (picks->header.ToBytes() != bytes.first(kv::RemotePicksHeader::kSize)) std::abort();

    // A full pool and one of 16 teams, whose earlier games take the pool's results.
    static const auto makePool = [](int poolSize) {
        auto p = std::make_unique<kv::Pool>();
        p->Setup.PoolSize = static_cast<int16_t>(poolSize);
        p->Setup.TourneySize = 64;
        for (int g = 1; g <= 63; ++g)
            p->Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(kv::UndecidedCode(g));
        return p;
    };
    static const auto full = makePool(64);
    static const auto sixteen = makePool(16);
    const kv::Pool* pool = (data[size - 1] & 1) ? full.get() : sixteen.get();
    (void)kv::CheckRemotePicksHeader(picks->header, pool->Setup);
    kv::PlayerRecord record = picks->record;
    const kv::LoadedPlayerCheck check = kv::CheckLoadedPlayer(*pool, record);
    if (!check.Ok()) return 0;
    if (record.PlayerID.IsBlank()) std::abort();
    if (record.Picks[63] < 0) std::abort();
    const int first = kv::PoolFirstGame(pool->Setup.PoolSize);
    for (int g = 1; g <= 63; ++g) {
        const int code = record.Picks[static_cast<std::size_t>(g - 1)];
        if (g < first && code != pool->Pairings.GameResults[static_cast<std::size_t>(g - 1)]) std::abort();
        if (g >= first && code != kv::UndecidedCode(g) && !kv::IsDecidedCode(g, code)) std::abort();
    }
    for (int i = 0; i < 50; ++i)
        if (static_cast<unsigned char>(record.PlayerID.Data()[i]) < 0x20) std::abort();
    return 0;
}
