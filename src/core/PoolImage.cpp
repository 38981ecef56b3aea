/*
 * Turns a pool file's bytes into a Pool and back. Reading checks the signature, setup section,
 * data version and sizes in that order, then fills a scratch pool and moves it into the caller's
 * pool only at the end, so any refusal leaves the open pool unchanged. Writing lays out setup,
 * pairings and report sections, then one fixed-size record per player, each passed through the
 * table's LoadedPlayer.
 */
#include "core/PoolImage.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kv {

namespace {

constexpr int kPairingsOffset = SetupRecord::kSize;
constexpr int kReportOffset = SetupRecord::kSize + PairingsRecord::kSize;

PoolImageResult Fail(PoolImageStatus status, QString version = {}, qint64 players = 0) {
    PoolImageResult result;
    result.status = status;
    result.dataVersion = std::move(version);
    result.playerCount = players;
    return result;
}

}  // namespace

bool PoolSizesValid(int poolSize, int tourneySize) {
    // The pool size must be a power of two: 48 fails because 48 & 47 is 32, while 32 & 31 is 0.
    const bool poolSizeOk = poolSize >= 2 && poolSize <= 64 && (poolSize & (poolSize - 1)) == 0;
    return poolSizeOk && tourneySize >= 2 && tourneySize <= 65;
}

bool HasPoolSignature(QByteArrayView image) {
    // An image too short to hold the two signature bytes counts as unsigned rather than being read
    // past its end.
    if (image.size() < kPoolSignatureOffset + 2) return false;
    int16_t signature = 0;
    field::Decode(image.data() + kPoolSignatureOffset, signature);
    return signature == kPoolSignature;
}

PoolImageResult ReadPoolImage(QByteArrayView image, Pool& pool) {
    if (!HasPoolSignature(image)) return Fail(PoolImageStatus::BadSignature);

    // Parse into a scratch pool so a refused image leaves the open one alone.
    auto scratch = std::make_unique<Pool>();
    if (!scratch->Setup.Read(image)) return Fail(PoolImageStatus::TooShort);

    const QByteArrayView version = scratch->Setup.DataVersion.TrimmedBytes();
    const QString versionText = scratch->Setup.DataVersion.Trimmed();
    // Versions compare as text, so "10" counts as older than "7".
    if (version != QByteArrayView(kCurrentDataVersion)) {
        // Bytes compare one by one, so a shorter prefix such as "1" sorts before "10".
        return Fail(version < QByteArrayView(kCurrentDataVersion) ? PoolImageStatus::OlderVersion
                                                                  : PoolImageStatus::NewerVersion,
                    versionText);
    }

    // Values no pool can have would give negative counts everywhere.
    if (!PoolSizesValid(scratch->Setup.PoolSize, scratch->Setup.TourneySize))
        return Fail(PoolImageStatus::BadSizes, versionText);

    // All three fixed sections must be present before pairings and report are read from their
    // offsets.
    if (image.size() < kPoolSectionsSize) return Fail(PoolImageStatus::TooShort, versionText);
    scratch->Pairings.Read(image.sliced(kPairingsOffset));
    scratch->Report.Read(image.sliced(kReportOffset));

    // Integer division drops trailing bytes that do not fill a whole player record.
    const qint64 count = (image.size() - kPoolSectionsSize) / PlayerRecord::kSize;
    if (count > kMaxPlayers) return Fail(PoolImageStatus::TooManyPlayers, versionText, count);

    PlayerTable& table = scratch->Players;
    // The capacity only grows, in steps, until every record has a row.
    int capacity = std::max(pool.Players.PlayerCapacity, 1);
    while (capacity < count) capacity = std::min(kMaxPlayers, capacity + kPlayerCapacityStep);
    table.PlayerCapacity = capacity;

    const int players = static_cast<int>(count);
    if (players == 0) {
        // Without players the columns keep PlayerCapacity cleared rows.
        table.PlayerCount = capacity;
        table.ResetPlayerArrays();
        table.PlayerCount = 0;
    } else {
        table.PlayerCount = players;
        table.ResetPlayerArrays();
    }
    for (int row = 1; row <= players; ++row) {
        const qsizetype at = kPoolSectionsSize + static_cast<qsizetype>(row - 1) * PlayerRecord::kSize;
        table.LoadedPlayer.Read(image.sliced(at, PlayerRecord::kSize));
        table.PlayerRow = row;
        table.MoveRecordToPlayer();
    }
    // Leaves the row cursor one past the last player.
    table.PlayerRow = players + 1;

    // The import list belongs to a running import, not to the pool being read.
    PlayerTable& target = pool.Players;
    // After the swaps the scratch table holds the running import's lists, and the move into target
    // carries them over unchanged.
    std::swap(table.ImportPlayerIDs, target.ImportPlayerIDs);
    std::swap(table.ImportRecordPositions, target.ImportRecordPositions);
    std::swap(table.ImportSelectedPositions, target.ImportSelectedPositions);
    table.ImportPlayerCount = target.ImportPlayerCount;
    table.ImportRow = target.ImportRow;

    pool.Setup = std::move(scratch->Setup);
    pool.Pairings = std::move(scratch->Pairings);
    pool.Report = std::move(scratch->Report);
    target = std::move(table);

    PoolImageResult result;
    result.dataVersion = versionText;
    result.playerCount = count;
    return result;
}

QByteArray WritePoolImage(Pool& pool, SaveMode mode, bool isRepickPool) {
    // The signature is stamped into the pool itself, so every written image is recognised by
    // HasPoolSignature.
    pool.Setup.PoolSignature = kPoolSignature;
    PlayerTable& table = pool.Players;
    // A negative PlayerCount writes no players. MiniWithoutPlayers always writes only the three
    // sections.
    const int players = mode == SaveMode::MiniWithoutPlayers ? 0 : std::max(0, table.PlayerCount);

    // Bytes no section writes stay as spaces.
    QByteArray image(kPoolSectionsSize + static_cast<qsizetype>(players) * PlayerRecord::kSize, ' ');
    pool.Setup.Write(image.data());
    pool.Pairings.Write(image.data() + kPairingsOffset);
    pool.Report.Write(image.data() + kReportOffset);
    for (int row = 1; row <= players; ++row) {
        table.PlayerRow = row;
        // Each row is moved into LoadedPlayer first. This leaves PlayerRow on the last row
        // written.
        table.MovePlayerToRecord(mode, pool.Pairings.GameResults, isRepickPool);
        table.LoadedPlayer.Write(image.data() + kPoolSectionsSize +
                                 static_cast<qsizetype>(row - 1) * PlayerRecord::kSize);
    }
    return image;
}

}  // namespace kv
