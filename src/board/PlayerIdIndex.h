#pragma once

#include <QHash>
#include <QString>

#include "core/PlayerTable.h"

namespace kv {

// Player IDs are compared without regard to case and surrounding blanks. This is the key they
// are compared by.
QString PlayerIdKey(const QString& id);

// The players' IDs of the open pool by comparison key, for finding an ID without scanning every
// row. A loading run builds it once (LoadSortedPlayers) and adds each player it adds; it is
// valid only until rows are deleted.
class PlayerIdIndex {
public:
    // Every row 1 to PlayerCount.
    void LoadSortedPlayers(const PlayerTable& players);
    // Row n now holds the given ID.
    void Add(const QString& id, int row);
    bool Contains(const QString& id) const { return rows_.contains(PlayerIdKey(id)); }
    // The row whose ID matches; when several do, the last; 0 when none.
    int FindPlayer(const QString& id) const { return rows_.value(PlayerIdKey(id), 0); }
    int Size() const { return static_cast<int>(rows_.size()); }

private:
    QHash<QString, int> rows_;
};

// The same search straight over the table, for callers without an index.
int FindPlayer(const PlayerTable& players, const QString& id);

}  // namespace kv
