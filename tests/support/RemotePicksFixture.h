#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/Pool.h"
#include "core/RemotePicksHeader.h"
#include "core/SetupRecord.h"

namespace kv::test {

// A 64-team pool with every pairing entered, open picks and the given players, duplicates
// updated and new IDs added without asking: a pool that takes remote entries.
inline void SetUpRemotePool(Pool& pool, const QStringList& ids) {
    pool.Setup.PoolSize = 64;
    pool.Setup.TourneySize = 64;
    pool.Setup.ContactName.Set("Pat Organiser");
    pool.Setup.PlayerIDCaption.Set("Player Name");
    pool.Setup.DuplicatePlayerAction = 2;
    pool.Setup.NoDuplicatePlayerAction = 2;
    for (int g = 1; g <= 64; ++g)
        pool.Setup.DefaultPicks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 60 ? 16 : (g <= 63 ? 2 : 0));
    pool.Pairings.GameResults = pool.Setup.DefaultPicks;
    for (int slot = 1; slot <= 64; ++slot) pool.Pairings.TeamNames[slot - 1].Set("Team " + QString::number(slot));
    PlayerTable& p = pool.Players;
    p.PlayerCount = static_cast<int>(ids.size());
    p.ResetPlayerArrays();
    for (int row = 1; row <= p.PlayerCount; ++row) {
        p.PlayerID[row].Set(ids[row - 1]);
        p.Picks[row] = pool.Setup.DefaultPicks;
    }
}

// The 700 bytes of a remote-picks file for the pool: an entry of player id with status "I",
// every pick undecided (the pool's default picks), made from the pool's own copy.
struct RemotePicksFileSpec {
    QString id = {};
    QString status = "I";
    QString contact = {};  // the administrator's name; the pool's when empty
    QString date = "03-14-2026";
    QString time = "14:05:09";
    int tieBreaker = 140;
};

inline RemotePicksHeader RemotePicksHeaderFor(const Pool& pool, const RemotePicksFileSpec& spec) {
    RemotePicksHeader header;
    header.PlayerID.Set(spec.id);
    header.PoolSignature = kPoolSignature;
    header.DataVersion.Set("7");
    header.Status.Set(spec.status);
    header.Date.Set(spec.date);
    header.Time.Set(spec.time);
    header.ContactName.Set(spec.contact.isEmpty() ? pool.Setup.ContactName.Trimmed() : spec.contact);
    header.PoolSize = pool.Setup.PoolSize;
    header.TourneySize = pool.Setup.TourneySize;
    return header;
}

inline PlayerRecord RemotePicksRecordFor(const Pool& pool, const RemotePicksFileSpec& spec) {
    PlayerRecord record;
    record.PlayerID.Set(spec.id);
    record.Picks = pool.Setup.DefaultPicks;
    record.Picks[63] = static_cast<int16_t>(spec.tieBreaker);
    return record;
}

inline QByteArray RemotePicksBytes(const RemotePicksHeader& header, const PlayerRecord& record) {
    return header.ToBytes() + record.ToBytes();
}

inline QByteArray RemotePicksBytes(const Pool& pool, const RemotePicksFileSpec& spec) {
    return RemotePicksBytes(RemotePicksHeaderFor(pool, spec), RemotePicksRecordFor(pool, spec));
}

}  // namespace kv::test
