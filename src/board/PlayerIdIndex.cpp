/*
 * Finds players by a trimmed, case-folded ID key, either through a hash from key to row or by
 * scanning the table backwards. When keys repeat, both return the highest matching row.
 */
#include "board/PlayerIdIndex.h"

namespace kv {

QString PlayerIdKey(const QString& id) { return id.trimmed().toCaseFolded(); }

void PlayerIdIndex::LoadSortedPlayers(const PlayerTable& players) {
    rows_.clear();
    rows_.reserve(players.PlayerCount);
    // insert replaces an earlier value, so the later row wins for a repeated key.
    for (int row = 1; row <= players.PlayerCount; ++row) rows_.insert(PlayerIdKey(players.PlayerID[row].Text()), row);
}

void PlayerIdIndex::Add(const QString& id, int row) {
    const QString key = PlayerIdKey(id);
    auto it = rows_.find(key);
    if (it == rows_.end()) rows_.insert(key, row);
    else if (row > it.value()) it.value() = row;
}

int FindPlayer(const PlayerTable& players, const QString& id) {
    const QString key = PlayerIdKey(id);
    // Scanning from the last row makes the first match the highest one.
    for (int row = players.PlayerCount; row >= 1; --row)
        if (PlayerIdKey(players.PlayerID[row].Text()) == key) return row;
    return 0;
}

}  // namespace kv
