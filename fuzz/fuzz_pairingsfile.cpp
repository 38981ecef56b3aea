#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Pool.h"
#include "setup/PairingsFile.h"

// Any bytes as a pairings file for a 64-team pool: a file that passes the check holds only
// values in range, and every reader and results assignment keeps the pool's codes in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kv::PairingsFileCheck check = kv::ReadPairingsFile(bytes, 64);
    if (check.status != kv::PairingsFileStatus::Ok) return 0;
    const kv::PairingsFileImage& f = check.image;
    kv::Pool pool;
    pool.Setup.PoolSize = 64;
    pool.Setup.TourneySize = 64;
    pool.Pairings.GameResults.fill(16);
    for (const kv::FileRegionMap& map :
         {kv::FileRegionMap{1, 2, 3, 4}, kv::FileRegionMap{4, 3, 2, 1}, kv::FileRegionMap{2, 1, 4, 3}}) {
        kv::LoadSeedsFromFile(f, map, pool);
        kv::LoadTeamNamesFromFile(f, map, pool);
        kv::LoadShortNamesFromFile(f, map, pool);
        kv::LoadTeamRecordsFromFile(f, map, pool);
        kv::LoadLocationsFromFile(f, map, pool);
        kv::LoadPlayInFromFile(f, map, pool);
        kv::LoadRegionNamesFromFile(f, map, pool);
        kv::LoadResultsFromFile(f, map, pool);
        for (int g = 1; g <= 63; ++g) {
            const int code = pool.Pairings.GameResults[g - 1];
            if (code < 0 || code > (g <= 60 ? 16 : 2)) std::abort();
        }
        if (pool.Setup.TourneySize < 2 || pool.Setup.TourneySize > 65) std::abort();
        for (int s = 0; s < 64; ++s)
            if (pool.Pairings.TeamSeeds[s] < 0 || pool.Pairings.TeamSeeds[s] > 99) std::abort();
        (void)kv::CompareMatchups(f, map, pool);
    }
    return 0;
}
