#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/Pool.h"

namespace kv {

// Layout of a pool file: the three settings sections fill the first 35,000 bytes, then one
// 500-byte player record per player. There is no count field: whole records after the sections
// are the players, and a trailing partial record is ignored.
inline constexpr int kPoolSectionsSize = SetupRecord::kSize + PairingsRecord::kSize + ReportRecord::kSize;
inline constexpr int kPoolSignatureOffset = 71;  // byte 72, 0-based
// A pool file is at most the sections and kMaxPlayers records (and a partial one); a longer file
// is refused before it is read into memory.
inline constexpr qint64 kLargestPoolImage = kPoolSectionsSize + qint64(kMaxPlayers + 1) * PlayerRecord::kSize;

enum class PoolImageStatus {
    Ok,
    BadSignature,    // byte 72 does not hold the pool signature (or the image is too short to hold it)
    TooShort,        // the signature is right but a settings section cannot be read in full
    OlderVersion,    // DataVersion sorts before the current one: convert with the upgrade wizard
    NewerVersion,    // any other version that is not the current one
    TooManyPlayers,  // more player records than a table can address
    BadSizes,        // PoolSize is not 2, 4, 8, 16, 32 or 64, or TourneySize is outside 2 to 65
};

struct PoolImageResult {
    PoolImageStatus status = PoolImageStatus::Ok;
    // The trimmed DataVersion text as read (for the version messages); empty when not read.
    QString dataVersion;
    // Player records found (also when there were too many).
    qint64 playerCount = 0;

    bool Ok() const { return status == PoolImageStatus::Ok; }
};

// True for the sizes a pool can have: PoolSize 2, 4, 8, 16, 32 or 64 and TourneySize 2 to 65.
// Every count of games and byes is worked out from these two.
bool PoolSizesValid(int poolSize, int tourneySize);

// True when the image holds the pool signature at byte 72.
bool HasPoolSignature(QByteArrayView image);

// Reads a whole pool file image into the pool's sections and player table. The checks run in
// file order: signature, setup section, version, the pool and tournament sizes, the other
// sections, the player count. On any
// failure nothing in the pool changes. The player table's capacity starts from the pool's
// current PlayerCapacity and grows in steps as a bulk load does; PoolPath, PoolChanged and
// FileError are the caller's.
PoolImageResult ReadPoolImage(QByteArrayView image, Pool& pool);

// The whole file image of the pool as saved in the given mode: the signature is stored first,
// then the sections and (except for MiniWithoutPlayers) rows 1 to PlayerCount through
// MovePlayerToRecord. isRepickPool picks the carry-over of a MiniWithPlayers save.
QByteArray WritePoolImage(Pool& pool, SaveMode mode = SaveMode::Normal, bool isRepickPool = false);

}  // namespace kv
