#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "PlayersTestSupport.h"
#include "TestSupport.h"
#include "core/Pool.h"
#include "core/RemotePicksHeader.h"
#include "core/SetupRecord.h"

namespace kv::test {

// A 64-team pool with every pairing entered, open picks and the given players, duplicates
// updated and new IDs added without asking: a pool that takes remote entries.
inline void SetUpRemotePool(Pool& pool, const QStringList& ids) {
    SetUpPlayersPool(pool, 64, ids);
    pool.Setup.TourneySize = 64;
    pool.Setup.ContactName.Set("Pat Organiser");
    pool.Setup.DuplicatePlayerAction = 2;
    pool.Setup.NoDuplicatePlayerAction = 2;
    pool.Pairings.GameResults = pool.Setup.DefaultPicks;
    for (int slot = 1; slot <= 64; ++slot) pool.Pairings.TeamNames[slot - 1].Set("Team " + QString::number(slot));
}

// The 700 bytes of a remote-picks file for the pool: an entry of player id with status "I",
// every pick undecided (the pool's default picks), made from the pool's own copy.
struct RemotePicksFileFields {
    QString id = {};
    QString status = "I";
    QString contact = {};  // the administrator's name; the pool's when empty
    QString date = "03-14-2026";
    QString time = "14:05:09";
    int tieBreaker = 140;
};

inline RemotePicksHeader RemotePicksHeaderFor(const Pool& pool, const RemotePicksFileFields& fileFields) {
    RemotePicksHeader header;
    header.PlayerID.Set(fileFields.id);
    header.PoolSignature = kPoolSignature;
    header.DataVersion.Set(kCurrentDataVersion);
    header.Status.Set(fileFields.status);
    header.Date.Set(fileFields.date);
    header.Time.Set(fileFields.time);
    header.ContactName.Set(fileFields.contact.isEmpty() ? pool.Setup.ContactName.Trimmed() : fileFields.contact);
    header.PoolSize = pool.Setup.PoolSize;
    header.TourneySize = pool.Setup.TourneySize;
    return header;
}

inline PlayerRecord RemotePicksRecordFor(const Pool& pool, const RemotePicksFileFields& fileFields) {
    PlayerRecord record;
    record.PlayerID.Set(fileFields.id);
    record.Picks = pool.Setup.DefaultPicks;
    record.Picks[63] = static_cast<int16_t>(fileFields.tieBreaker);
    return record;
}

inline QByteArray RemotePicksBytes(const RemotePicksHeader& header, const PlayerRecord& record) {
    return header.ToBytes() + record.ToBytes();
}

inline QByteArray RemotePicksBytes(const Pool& pool, const RemotePicksFileFields& fileFields) {
    return RemotePicksBytes(RemotePicksHeaderFor(pool, fileFields), RemotePicksRecordFor(pool, fileFields));
}

// Bytes written as the file name in folder; its path (the test fails when they could not be).
inline QString WriteTestFile(const TempFolder& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.Path(name);
    EXPECT_TRUE(WriteAll(path, bytes)) << path.toStdString();
    return path;
}

}  // namespace kv::test
